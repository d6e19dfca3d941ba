// The program itself: window, start-up, main loop and the window procedure.
#pragma once
#include <cstdint>
#include <string>

namespace krolan {

class GameFlow;

// Exit codes: 0 when the player quits ("Quit Game", closing the window, or a
// stop signal), 1 when the game cannot start (no data, no window, a device
// that fails).
inline constexpr int kExitPlayed = 0;
inline constexpr int kExitCannotStart = 1;

// How the last GameMain ended.
enum class Ending { CannotStart, QuitGame, WindowClosed };
extern Ending lastEnding;

// The program: finds its data folder (--data DIR, the working folder, "data"
// beside the executable, the installed folder), enters it and runs the game.
int GameMain(int argc, char** argv);
// The same with the --data option already read (empty when not given).
int GameMainWithData(const std::string& dataOption);
// The game with its data in the working folder, as the tools and tests run it.
int GameMain();

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The application-active flag, written only by the window procedure.
extern int32_t applicationActive;
// The flow while the main loop runs (null otherwise); the replay tool reads it.
extern GameFlow* activeFlow;

}  // namespace krolan
