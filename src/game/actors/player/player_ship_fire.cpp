// PlayerShip::Fire: the three weapons' patterns at each level.
#include "actors/player/laser_segment.h"
#include "actors/player/muzzle_flash.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "actors/player/weapon_system.h"
#include "world/append_new.h"
#include "world/game_state.h"

namespace krolan {

namespace {

constexpr int32_t kSpreadSpeed = 24;
constexpr int32_t kOptionDx = 20;
constexpr int32_t kOptionDy = 10;
constexpr int32_t kBackShotDx = -23;

// StraightShot stores the address of the frame, so BankFrame must return a reference that outlives
// the shot.
void Straight(SpriteBankId bank, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t frame,
              int32_t damage) {
    AppendNew<StraightShot>(x, y, dx, dy, BankFrame(bank, frame), damage);
}

void Spread(int32_t x, int32_t y, int32_t angle, int32_t damage) {
    AppendNew<SpreadShot>(x, y, angle, kSpreadSpeed, damage);
}

// One option's shot from (x + ox, y + oy). The cannon and the spread gun aim
// it up for an option above the ship and down otherwise; the back laser's
// option shots always fly backwards.
void OptionShot(int32_t weapon, int32_t level, int32_t x, int32_t y, int32_t ox, int32_t oy) {
    // Screen y grows downward, so a negative offset is above; an option exactly level, with oy 0,
    // aims down.
    const bool up = oy < 0;
    const int32_t dy = up ? -kOptionDy : kOptionDy;
    const int32_t sx = x + ox;
    const int32_t sy = y + oy;
    switch (weapon) {
        case WeaponKindFrontCannon:
            if (level == 1) {
                Straight(BankFrontCannon, sx + 7, sy + 7, 23, 0, 3, 5);
            } else if (level == 2) {
                Straight(BankFrontCannon, sx, sy, kOptionDx, dy, up ? 4 : 5, 5);
            } else {
                Straight(BankFrontCannon, sx, sy, kOptionDx, dy, up ? 6 : 7, 7);
            }
            break;
        case WeaponKindSpreadGun: {
            // Levels 1..3 use frame pairs 5/6, 7/8, 9/10.
            const int32_t frame = 3 + 2 * level + (up ? 0 : 1);
            Straight(BankSpreadShot, sx, sy, kOptionDx, dy, frame, level == 3 ? 7 : 5);
            break;
        }
        case WeaponKindBackLaser: {
            // Indexed by level - 1; Fire lets only levels 1..3 through, which keeps these lookups
            // in range.
            static constexpr int32_t kDown[3] = {7, 6, 5};
            static constexpr int32_t kFrame[3] = {19, 21, 23};
            static constexpr int32_t kDamage[3] = {5, 7, 9};
            Straight(BankBackLaser, sx, sy + kDown[level - 1], kBackShotDx, 0, kFrame[level - 1],
                     kDamage[level - 1]);
            break;
        }
        default:
            break;
    }
}

// Higher levels add weak shots around the strong middle one: total damage grows from 10 to 4 + 10
// + 4 = 18, then 4 * 3 + 12 = 24. At level 3 the speeds 23, 24, 25, 24, 23 draw the row into a
// wedge.
void CannonSalvo(int32_t level, int32_t x, int32_t y) {
    if (level == 1) {
        Straight(BankFrontCannon, x + 29, y + 5, 24, 0, 1, 10);
    } else if (level == 2) {
        Straight(BankFrontCannon, x + 27, y - 1, 23, 0, 0, 4);
        Straight(BankFrontCannon, x + 29, y + 5, 24, 0, 1, 10);
        Straight(BankFrontCannon, x + 27, y + 15, 23, 0, 0, 4);
    } else {
        Straight(BankFrontCannon, x + 27, y - 6, 23, 0, 0, 3);
        Straight(BankFrontCannon, x + 27, y - 1, 24, 0, 0, 3);
        Straight(BankFrontCannon, x + 29, y + 4, 25, 0, 2, 12);
        Straight(BankFrontCannon, x + 27, y + 15, 24, 0, 0, 3);
        Straight(BankFrontCannon, x + 27, y + 20, 23, 0, 0, 3);
    }
}

// Angles count 1024 to a turn, so 976 is 48 short of a full circle and mirrors 48, about 17
// degrees either side of the horizontal. Level 3 pairs 24, 48 and 72 units, roughly 8, 17 and 25
// degrees.
void SpreadSalvo(int32_t level, int32_t x, int32_t y) {
    if (level == 1) {
        Spread(x + 17, y + 5, 976, 4);
        Spread(x + 17, y + 5, 48, 4);
        Straight(BankSpreadShot, x + 17, y + 7, 24, 0, 0, 10);
        return;
    }
    // Steepest up first, then shallower, then the same below the horizontal.
    static constexpr int32_t kLevel2[] = {976, 1000, 48, 24};
    static constexpr int32_t kLevel3[] = {952, 976, 1000, 72, 48, 24};
    if (level == 2) {
        for (int32_t angle : kLevel2) Spread(x + 17, y + 5, angle, 3);
    } else {
        for (int32_t angle : kLevel3) Spread(x + 17, y + 5, angle, 3);
    }
    Straight(BankSpreadShot, x + 17, y + 5, 22, 0, 1, 12);
}

void BackLaserForwardShot(int32_t level, int32_t x, int32_t y) {
    static constexpr int32_t kDown[3] = {7, 6, 5};
    static constexpr int32_t kFrame[3] = {19, 20, 22};
    static constexpr int32_t kDamage[3] = {5, 9, 12};
    Straight(BankBackLaser, x + 24, y + kDown[level - 1], 23, 0, kFrame[level - 1],
             kDamage[level - 1]);
}

void BackLaserSegment(int32_t level, int32_t n) {
    // Each level's four-step beam head, its body frame and its damage.
    static constexpr int32_t kHead[3] = {1, 10, 15};
    // LaserSegment picks its box height by comparing against 9 and 14, so a change to these body
    // frames must be made there too.
    static constexpr int32_t kBody[3] = {0, 9, 14};
    // The counter steps the head through four frames: at level 2, n = 6 gives 6 % 4 + 10 = 12. The
    // level itself serves as the damage.
    AppendNew<LaserSegment>(n % 4 + kHead[level - 1], kBody[level - 1], level);
}

}  // namespace

// Paces all weapons from one counter, raised before any check. A salvo falls on every 8th call and
// option shots on every 12th, so both meet on every 24th. The count survives releasing the key, so
// a new press brings its first salvo anywhere from its 1st to its 8th call.
void PlayerShip::Fire() {
    const int32_t n = ++fireCounter;
    const int32_t weapon = gameState.currentWeapon;
    // weaponLevel is indexed by the weapon, so the range test has to come first.
    if (weapon < WeaponKindFrontCannon || weapon > WeaponKindBackLaser) return;
    const int32_t level = gameState.weaponLevel[weapon];

    if (weapon == WeaponKindFrontCannon) {
        // The local variable weapon does not hide the namespace, because lookup before :: skips
        // variables.
        AppendNew<MuzzleFlash>(n % weapon::kMuzzleFlashFrames);
    }
    if (level < 1 || level > 3) return;

    if (hasOptions != 0 && n % weapon::kOptionShotPeriod == 0) {
        for (int i = 0; i < 2; ++i)
            OptionShot(weapon, level, x, y, optionOffsetX[i], optionOffsetY[i]);
    }
    if (n % weapon::kSalvoPeriod == 0) {
        switch (weapon) {
            case WeaponKindFrontCannon:
                CannonSalvo(level, x, y);
                break;
            case WeaponKindSpreadGun:
                SpreadSalvo(level, x, y);
                break;
            case WeaponKindBackLaser:
                BackLaserForwardShot(level, x, y);
                break;
            default:
                break;
        }
    }
    // Outside the salvo test, since the beam is built from one segment per call.
    if (weapon == WeaponKindBackLaser) BackLaserSegment(level, n);
}

}  // namespace krolan
