// Placeholder until the enemies exist.
#include "actors/enemies/stage_actors.h"

namespace krolan {
Actor* CreateStageActor(int32_t, int32_t, int32_t) { return nullptr; }
}  // namespace krolan
