// The hit points of the actors that have them, for the state dump.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace replay {

// False for actors without hit points.
bool HitPointsOf(const krolan::Actor& actor, int32_t* hitPoints);

}  // namespace replay
