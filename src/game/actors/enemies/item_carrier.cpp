#include "actors/enemies/item_carrier.h"

#include "actors/effects/explosion.h"
#include "actors/enemies/power_up.h"
#include "audio/sound_bank.h"
#include "video/display.h"
#include "video/sprite_bank.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

namespace {
// Four frames shown forwards and back.
constexpr int32_t kPingPong[6] = {0, 1, 2, 3, 2, 1};
}  // namespace

ItemCarrier::ItemCarrier(int32_t kindOfItem, int32_t worldX, int32_t worldY)
    : itemKind(kindOfItem) {
    kind = KindItemCarrier;
    group = GroupEnemy;
    x = worldX;
    y = worldY;
    hitCount = 1;
    SetHitBox(0, 0, 0, kWidth, kHeight);
}

Actor* ItemCarrier::Update() {
    // Timed by the stage's frame counter so that every carrier blinks in step.
    if (gameState.frameCounter % kAnimPeriod == 0 && ++animPhase > 5) animPhase = 0;
    if (hitPoints <= 0) {
        AppendNew<Explosion>(x + 20, y + 10);
        AppendNew<PowerUp>(itemKind, x + 14, y + 4);
        soundBank.PlayPanned(SoundExplode1, false, stage.PanAt(x + 21));
        gameState.score += scoreValue;
        return actorList.Remove(this);
    }
    // It never moves: the camera carries it off the left edge.
    if (stage.ToScreenX(x) < -kWidth) return actorList.Remove(this);
    return next;
}

Actor* ItemCarrier::Draw() {
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y),
                       BankFrame(BankItem, kPingPong[animPhase]));
    return next;
}

int32_t ItemCarrier::OnHit(int32_t, int32_t, Actor*) {
    hitPoints -= 1;
    return 1;
}

}  // namespace krolan
