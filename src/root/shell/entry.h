// The program itself: window, start-up, main loop and the window procedure.
#pragma once
#include <cstdint>

namespace krolan {

class GameFlow;

// Runs the game from start-up to the end of the main loop and returns the exit
// code: 0 when the window could not be made or a device failed to start (or
// the window was destroyed), 1 when the game chose to quit.
int GameMain();

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The application-active flag, written only by the window procedure.
extern int32_t applicationActive;
// The flow while the main loop runs (null otherwise); the replay tool reads it.
extern GameFlow* activeFlow;

}  // namespace krolan
