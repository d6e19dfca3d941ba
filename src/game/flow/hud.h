// The HUD line over the stage (score, weapons, reserve ships) and the pause
// menu when it is open.
#pragma once

namespace krolan {

void DrawHud();

}  // namespace krolan
