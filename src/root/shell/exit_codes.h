// How the program ends: 0 when the player quits ("Quit Game", closing the
// window, or a stop signal), 1 when the game cannot start (no data, no window,
// a device that fails). 2, a command line or a demo file that cannot be used,
// is kExitUsage in settings/command_line.h.
#pragma once

namespace krolan {

inline constexpr int kExitPlayed = 0;
inline constexpr int kExitCannotStart = 1;

}  // namespace krolan
