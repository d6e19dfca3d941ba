// The ship's three weapons. The fire routine itself is PlayerShip::Fire, kept
// in player_ship_fire.cpp with the salvo tables.
#pragma once
#include <cstdint>

namespace krolan {

enum WeaponKind : int32_t {
    WeaponKindFrontCannon = 0,
    WeaponKindSpreadGun = 1,
    WeaponKindBackLaser = 2,
};

namespace weapon {
constexpr int32_t kSalvoPeriod = 8;        // calls between main salvos
constexpr int32_t kOptionShotPeriod = 12;  // calls between option shots
constexpr int32_t kMuzzleFlashFrames = 5;
}  // namespace weapon

}  // namespace krolan
