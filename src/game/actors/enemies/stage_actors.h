// Maps a stage-script record type to the actor it creates.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

// A new actor for the record type at world (x, y), not yet appended; null for
// types the script does not know (and when allocation fails).
Actor* CreateStageActor(int32_t type, int32_t worldX, int32_t worldY);

}  // namespace krolan
