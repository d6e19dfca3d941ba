// The hit sweep the player's shots share.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

// Walks the actor list for the first enemy (group 2200, or an item carrier)
// that `shot` touches and tells it of the hit; when `withSpark`, leaves a
// HitSpark at the shot showing whether the hit counted. True when something
// was hit: the shot must then remove itself.
bool SweepShotHit(Actor* shot, bool withSpark);

// Whether a shot at world (x, y) has left the screen with its margins.
bool ShotOutsideScreen(int32_t x, int32_t y);

}  // namespace krolan
