/*
 * Turns the type number of a stage record into a newly allocated enemy at the given place. It only
 * constructs the object: putting it in the actor list is left to the caller, who must test for
 * null first.
 */
#include "actors/enemies/stage_actors.h"

#include <new>

#include "actors/enemies/backtrack_gunship.h"
#include "actors/enemies/drift_fighter.h"
#include "actors/enemies/fan_cruiser.h"
#include "actors/enemies/item_carrier.h"
#include "actors/enemies/laser_cruiser.h"
#include "actors/enemies/overtake_bomber.h"
#include "actors/enemies/spread_gunship.h"
#include "actors/enemies/stage_boss.h"

namespace krolan {

Actor* CreateStageActor(int32_t type, int32_t worldX, int32_t worldY) {
    switch (type) {
        // Power-up types create a carrier, not the item itself. They share one branch and pass the
        // type on, as the carrier needs it; the other classes stand for a single kind and take
        // only the position.
        case KindPowerUpFrontCannon:
        case KindPowerUpSpreadGun:
        case KindPowerUpBackLaser:
        case KindPowerUpOptions:
            // The record's type is the kind of power-up the carrier holds.
            return new (std::nothrow) ItemCarrier(type, worldX, worldY);
        case KindSpreadGunship:
            return new (std::nothrow) SpreadGunship(worldX, worldY);
        case KindDriftFighter:
            return new (std::nothrow) DriftFighter(worldX, worldY);
        case KindBacktrackGunship:
            return new (std::nothrow) BacktrackGunship(worldX, worldY);
        case KindOvertakeBomber:
            return new (std::nothrow) OvertakeBomber(worldX, worldY);
        case KindFanCruiser:
            return new (std::nothrow) FanCruiser(worldX, worldY);
        case KindLaserCruiser:
            return new (std::nothrow) LaserCruiser(worldX, worldY);
        case KindStageBoss:
            return new (std::nothrow) StageBoss(worldX, worldY);
        default:
            return nullptr;
    }
}

}  // namespace krolan
