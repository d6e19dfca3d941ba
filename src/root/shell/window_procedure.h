// What the game does with the window's messages: closing, activation, the
// cursor and the song's notifications. The main loop hands it every message
// the queue gives; a demo's recorded activations come through it too.
#pragma once
#include <cstdint>

namespace krolan {

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The application-active flag, written only by the window procedure.
extern int32_t applicationActive;

}  // namespace krolan
