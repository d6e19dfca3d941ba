/*
 * Finds an actor's hit points by its kind, which decides the class the actor is cast to before the
 * field is read.
 */
#include "replay/hit_points.h"

#include "actors/enemies/item_carrier.h"
#include "actors/enemies/large_enemy.h"

namespace replay {

// The kinds are the tag: the game has no run-time type information.
bool HitPointsOf(const krolan::Actor& actor, int32_t* hitPoints) {
    switch (actor.kind) {
        case krolan::KindItemCarrier:
            *hitPoints = static_cast<const krolan::ItemCarrier&>(actor).hitPoints;
            return true;
        // Each kind in this group must be a LargeEnemy, since the static cast checks nothing at
        // run time.
        case krolan::KindSpreadGunship:
        case krolan::KindDriftFighter:
        case krolan::KindBacktrackGunship:
        case krolan::KindOvertakeBomber:
        case krolan::KindFanCruiser:
        case krolan::KindLaserCruiser:
        case krolan::KindStageBoss:
            *hitPoints = static_cast<const krolan::LargeEnemy&>(actor).hitPoints;
            return true;
        default:
            // The output is left untouched, so look at the result first.
            return false;
    }
}

}  // namespace replay
