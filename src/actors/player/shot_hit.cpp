/*
 * Helpers for the player's shots: the sweep walks the actor list in order and lets one shot strike
 * at most one target, the screen test tells when a shot has left the view, and the last maps an
 * actor to the damage it deals.
 */
#include "actors/player/shot_hit.h"

#include <new>

#include "actors/effects/hit_spark.h"
#include "actors/player/laser_segment.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "shell/services.h"

namespace krolan {

namespace {
constexpr int32_t kMarginLeft = -20;
constexpr int32_t kMarginRight = 320;
constexpr int32_t kMarginTop = -10;
constexpr int32_t kMarginBottom = 200;
}  // namespace

bool SweepShotHit(Actor* shot, bool withSpark) {
    for (Actor* target = actorList.head; target != nullptr; target = target->next) {
        // Item carriers are let through by kind, whatever their group.
        if (target->group != GroupEnemy && target->kind != KindItemCarrier) continue;
        int32_t shotBox = 0;
        int32_t targetBox = 0;
        if (!shot->CollidesWith(target, shotBox, targetBox)) continue;
        // The box order turns round here: the target gets its own box first, then the shot's.
        int32_t counted = target->OnHit(targetBox, shotBox, shot);
        if (withSpark) {
            if (Actor* spark = new (std::nothrow) HitSpark(shot->x, shot->y, counted)) {
                actorList.Append(spark);
            }
        }
        return true;
    }
    return false;
}

bool ShotOutsideScreen(int32_t x, int32_t y) {
    int32_t sx = stage.ToScreenX(x);
    int32_t sy = stage.ToScreenY(y);
    // The comparisons are strict: a shot at screen x 320 is still inside, one at 321 is outside.
    return sx < kMarginLeft || sx > kMarginRight || sy < kMarginTop || sy > kMarginBottom;
}

int32_t DamageOf(const Actor* other) {
    if (other == nullptr) return 0;
    // Each cast relies on kind alone, so a kind must be set only on objects of its class.
    switch (other->kind) {
        case KindStraightShot:
            return static_cast<const StraightShot*>(other)->damage;
        case KindLaserSegment:
            return static_cast<const LaserSegment*>(other)->damage;
        case KindSpreadShot:
            return static_cast<const SpreadShot*>(other)->damage;
        case KindPlayerShip:
            return static_cast<const PlayerShip*>(other)->ramDamage;
        default:
            return 0;
    }
}

}  // namespace krolan
