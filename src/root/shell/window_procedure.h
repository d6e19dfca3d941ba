// What the game does with the window's messages: closing, activation, the
// cursor and the song's notifications. The main loop hands it every message
// the queue gives; a demo's recorded activations come through it too.
#pragma once
#include <cstdint>

#include "settings/key_timeline.h"

namespace krolan {

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The application-active flag, written only by the window procedure.
extern int32_t applicationActive;

// A focus change a timeline recorded, handed to the window procedure as the
// live run had it. True when passes may follow (it activated the program);
// false after a deactivation, and for a close, which is left to the caller:
// each ends a run its own way.
bool DeliverFocusEvent(TimelineEvent event);

}  // namespace krolan
