/*
 * Drifts, animates and removes a released item, and hands its effect to the ship that touches it.
 * Update tests the item against the actors in the list, and TakeEffect turns the item's kind into
 * options, a weapon level or a bonus. Once the item is removed, Update returns at once and touches
 * none of its fields.
 */
#include "actors/enemies/power_up.h"

#include "actors/player/player_ship.h"
#include "audio/sound_bank.h"
#include "video/display.h"
#include "video/sprite_bank.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

namespace {
constexpr int32_t kPingPong[6] = {0, 1, 2, 3, 2, 1};
constexpr int32_t kWeaponAnimPeriod = 6;
constexpr int32_t kOptionAnimPeriod = 3;
constexpr int32_t kLastOptionFrame = 7;
constexpr int32_t kShipBody = 0;  // the ship's box 0; its options are boxes 1 and 2
}  // namespace

PowerUp::PowerUp(int32_t powerUpKind, int32_t worldX, int32_t worldY) {
    kind = powerUpKind;
    group = GroupItem;
    x = worldX;
    y = worldY;
    hitCount = 1;
    if (kind == KindPowerUpOptions) {
        SetHitBox(0, 0, 0, 15, 14);
    } else {
        // Each weapon owns four frames in a row: kinds 6, 7 and 8 start at 4, 8 and 12.
        frameBase = 4 + 4 * (kind - KindPowerUpFrontCannon);
        SetHitBox(0, 0, 0, 13, 11);
    }
}

Actor* PowerUp::Update() {
    // Half the camera's speed: on the screen it drifts left every other step.
    if (gameState.frameCounter % 2 != 0) x += 1;
    if (kind == KindPowerUpOptions) {
        // The phase advances only when the period test passes, as && skips the increment
        // otherwise. Eight frames at 3 steps each repeat every 24 steps.
        if (gameState.frameCounter % kOptionAnimPeriod == 0 && ++animPhase > kLastOptionFrame) {
            animPhase = 0;
        }
    } else if (gameState.frameCounter % kWeaponAnimPeriod == 0 && ++animPhase > 5) {
        animPhase = 0;
    }
    if (stage.ToScreenX(x) < kLeftLimit) return actorList.Remove(this);

    for (Actor* actor = actorList.head; actor != nullptr; actor = actor->next) {
        if (actor->kind != KindPlayerShip) continue;
        int32_t ownBox = 0;
        int32_t shipBox = 0;
        if (CollidesWith(actor, ownBox, shipBox) && shipBox == kShipBody) {
            // Must come before Remove, because it still reads this item's kind and score values.
            TakeEffect(actor);
            soundBank.PlayPanned(SoundMenu, false, stage.PanAt(gameState.playerCenterX));
            return actorList.Remove(this);
        }
    }
    return next;
}

void PowerUp::TakeEffect(Actor* actor) {
    if (kind == KindPowerUpOptions) {
        // The cast holds because Update passes only actors whose kind is KindPlayerShip.
        PlayerShip* ship = static_cast<PlayerShip*>(actor);
        if (ship->hasOptions) {
            gameState.score += bonusValue;
        } else {
            ship->hasOptions = 1;
            gameState.score += scoreValue;
        }
        return;
    }
    int32_t weapon = kind - KindPowerUpFrontCannon;
    // A refused raise leaves the current weapon selected and pays the bonus instead.
    if (gameState.RaiseWeapon(weapon)) {
        gameState.currentWeapon = weapon;
        gameState.score += scoreValue;
    } else {
        gameState.score += bonusValue;
    }
}

Actor* PowerUp::Draw() {
    const SpriteFrame& frame = kind == KindPowerUpOptions
                                   ? BankFrame(BankOption, animPhase)
                                   : BankFrame(BankItem, frameBase + kPingPong[animPhase]);
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), frame);
    return next;
}

}  // namespace krolan
