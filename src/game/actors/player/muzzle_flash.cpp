/*
 * Draws a short-lived sprite tied to the ship, with a flag in place of a timer to end it.
 */
#include "actors/player/muzzle_flash.h"

#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

MuzzleFlash::MuzzleFlash(int32_t index) : index(index) {
    kind = KindMuzzleFlash;
    group = GroupProp;
    x = gameState.playerCenterX + kNoseX;
    y = gameState.playerCenterY + kNoseY;
    hitCount = 0;
}

Actor* MuzzleFlash::Update() {
    // The first call finds 0 and marks it; the second finds 1 and removes the flash.
    if (shown != 0) return actorList.Remove(this);
    shown = 1;
    return next;
}

// The x and y set at construction play no part here.
Actor* MuzzleFlash::Draw() {
    // Follows the ship's published centre, so it sits on the nose as drawn.
    display.BlitSprite(gameState.playerCenterX + kNoseX - stage.cameraX,
                       gameState.playerCenterY - stage.cameraY + kNoseY,
                       BankFrame(BankFrontCannon, kFirstFrame + index));
    return next;
}

}  // namespace krolan
