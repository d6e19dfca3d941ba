// The program itself: window, start-up and the main loop.
#pragma once

#include "shell/exit_codes.h"
#include "shell/player_setup.h"

namespace krolan {

class GameFlow;

// How the last GameMain ended.
enum class Ending { CannotStart, QuitGame, WindowClosed };
extern Ending lastEnding;

// The program: finds its data folder (setup.run.dataDir, else the working
// folder, "data" beside the executable, the installed folder), enters it,
// runs the game with what the player chose beside it, and releases every
// device at the end. Gives kExitUsage when a demo cannot be read or recorded,
// before any window opens. With setup.gameAlone, the game alone instead (see
// PlayerSetup).
int GameMain(const PlayerSetup& setup);

// The flow while the main loop runs (null otherwise); the tools read it.
extern GameFlow* activeFlow;

}  // namespace krolan
