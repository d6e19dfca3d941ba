// The assists the player chose (settings/assists.h), as the game's rules and
// drawing read them. All off unless the shell or krolan-replay sets them
// before the game starts.
#pragma once
#include "settings/assists.h"

namespace krolan {

// The global object, defined with the others in the composition root.
extern Assists assists;

}  // namespace krolan
