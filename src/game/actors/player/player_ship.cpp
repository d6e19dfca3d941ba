/*
 * Runs the player's ship from its arrival to its death. One Update drifts with the scroll, turns
 * the options, then either glides or steers, and steering may call Fire. While spawnTimer runs,
 * the step ends before the collision test; after that a fatal touch goes to Die, which leaves
 * wreckage and removes the ship. PublishCenter comes after all movement, so whatever Fire places
 * from the published centre still uses the value of the step before.
 */
#include "actors/player/player_ship.h"

#include <new>

#include "actors/effects/debris.h"
#include "actors/effects/explosion.h"
#include "actors/player/weapon_system.h"
#include "audio/sound_bank.h"
#include "input/keyboard.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {

namespace {
constexpr int32_t kOptionWidth = 15;
constexpr int32_t kOptionHeight = 14;
constexpr int32_t kOptionFramePeriod = 3;
constexpr int32_t kFollowStep = 2;
constexpr int32_t kMoveStep = 2;
// The burst of the ship's death: explosions spread over a 54 x 33 area and
// rippling over 25 steps, and five wreck pieces from the middle.
constexpr int32_t kBurstWidth = 54;
constexpr int32_t kBurstHeight = 33;
constexpr int32_t kBurstDelays = 25;
constexpr int32_t kBurstOffset = 10;
constexpr int32_t kDebrisX = 30;
constexpr int32_t kDebrisY = 10;
constexpr int32_t kDebrisPieces[5] = {0, 0, 8, 8, 12};
}  // namespace

PlayerShip::PlayerShip(int32_t x, int32_t y) {
    kind = KindPlayerShip;
    group = GroupPlayer;
    this->x = x;
    this->y = y;
    hitCount = 1;
    SetHitBox(0, 1, 4, 32, 12);
    gameState.currentWeapon = WeaponKindFrontCannon;
    soundBank.Play(SoundStart, false);
}

void PlayerShip::MoveOptions() {
    if (gameState.frameCounter % kOptionFramePeriod == 0) {
        ++optionFrame;
        if (optionFrame > kLastOptionFrame) optionFrame = 0;
    }
    // Each angle fills 16 bits, so >> 6 gives 0..1023. The start values 0 and 0x8000 become 0 and
    // 512, half a turn apart, which keeps the options opposite each other.
    const uint16_t angles[2] = {optionAngleA, optionAngleB};
    for (int i = 0; i < 2; ++i) {
        int32_t a = angles[i] >> 6;
        optionOffsetX[i] = trigTables.CosScale(a, kOptionRadius) + kOptionShiftX;
        optionOffsetY[i] = trigTables.SinScale(a, kOptionRadius);
    }
    // A turn of 0x400 is 16 units, so a circle takes 64 steps; the cast lets the sum wrap from
    // 0xFC00 to 0.
    optionAngleA = static_cast<uint16_t>(optionAngleA + kOptionTurnPerFrame);
    optionAngleB = static_cast<uint16_t>(optionAngleB + kOptionTurnPerFrame);
    // Box 0 stays the body; boxes 1 and 2 belong to the options, and CheckCollisions depends on
    // that numbering.
    hitCount = 3;
    for (int i = 0; i < 2; ++i) {
        SetHitBox(1 + i, optionOffsetX[i], optionOffsetY[i], optionOffsetX[i] + kOptionWidth,
                  optionOffsetY[i] + kOptionHeight);
    }
}

void PlayerShip::Steer() {
    if (keyboard.IsDown(KeyUp)) {
        if (y > kTopLimit) y -= kMoveStep;
        if (tilt > -kMaxTilt) --tilt;
    } else if (tilt < 0) {
        // Holding down during a climb levels the ship twice as fast: this branch adds one and the
        // dive branch below adds another.
        ++tilt;
    }
    if (keyboard.IsDown(KeyDown)) {
        if (y < stage.worldHeight - kBottomMargin) y += kMoveStep;
        if (tilt < kMaxTilt) ++tilt;
    } else if (tilt > 0) {
        --tilt;
    }
    // Division truncates toward zero: -20..20 gives -2..2, so frames 0..4, and a tilt of -6..6
    // keeps level frame 2.
    shipFrame = tilt / kTiltPerFrame + kLevelFlightFrame;

    // The camera moves as fast as the ship, so it can keep up.
    if (stage.ToScreenY(y) < kFollowTop) stage.ScrollVertically(-kFollowStep);
    if (stage.ToScreenY(y) > kFollowBottom) stage.ScrollVertically(kFollowStep);

    if (keyboard.IsDown(KeyLeft) && stage.ToScreenX(x) > kLeftLimit) x -= kMoveStep;
    if (keyboard.IsDown(KeyRight) && stage.ToScreenX(x) < kRightLimit) x += kMoveStep;

    if (keyboard.IsDown(KeyControl)) Fire();
}

bool PlayerShip::CheckCollisions() {
    for (Actor* other = actorList.head; other != nullptr; other = other->next) {
        if (other->group != GroupEnemy && other->group != GroupEnemyShot) continue;
        int32_t ownBox = 0;
        int32_t otherBox = 0;
        if (!CollidesWith(other, ownBox, otherBox)) continue;
        if (other->group == GroupEnemy) {
            // An option alone neither harms a large enemy nor is harmed by it.
            if (ownBox != 0) continue;
            other->OnHit(otherBox, 0, this);
            return true;
        }
        // Enemy shots are told of any touch, so options catch bullets.
        other->OnHit(otherBox, ownBox, this);
        if (ownBox == 0) return true;
    }
    return false;
}

void PlayerShip::PublishCenter() {
    gameState.playerCenterX = x + kCenterX;
    gameState.playerCenterY = y + kCenterY;
}

Actor* PlayerShip::Update() {
    ++x;  // keep our place on the scrolling screen
    if (hasOptions != 0) MoveOptions();
    if (spawnTimer > kGlideEnd) {
        // Adds 16, 15 and so on down to 1, so the glide eases out after 136 pixels beyond the
        // drift above.
        x += spawnTimer - kGlideEnd;
    } else {
        Steer();
    }
    // After steering, so a weapon change made here first reaches Fire in the next step.
    gameState.CycleWeapon();
    if (spawnTimer != 0) {
        --spawnTimer;
        PublishCenter();
        return next;
    }
    if (CheckCollisions()) return Die();
    PublishCenter();
    return next;
}

Actor* PlayerShip::Die() {
    for (int i = 0; i < kDeathExplosions; ++i) {
        // Delay first, then y, then x.
        int32_t delay = Rand() % kBurstDelays;
        int32_t dy = Rand() % kBurstHeight;
        int32_t dx = Rand() % kBurstWidth;
        // Separate locals fix the order of the Rand calls; written as arguments, C++ would leave
        // it open.
        AppendNew<Explosion>(x + dx - kBurstOffset, y + dy - kBurstOffset, delay);
    }
    for (int32_t piece : kDebrisPieces) {
        int32_t period = Rand() % 7 + 3;
        AppendNew<Debris>(x + kDebrisX, y + kDebrisY, piece, period);
    }
    soundBank.PlayPanned(SoundPlayerDeath, false, stage.PanAt(x + kCenterX));
    gameState.ShipDestroyed();
    return actorList.Remove(this);
}

Actor* PlayerShip::Draw() {
    if (Visible()) {
        display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y),
                           BankFrame(BankPlayer, shipFrame));
    }
    // Options are drawn on the blinked-out steps too.
    if (hasOptions != 0) {
        for (int i = 0; i < 2; ++i) {
            display.BlitSprite(stage.ToScreenX(x + optionOffsetX[i]),
                               stage.ToScreenY(y + optionOffsetY[i]),
                               BankFrame(BankOption, optionFrame));
        }
    }
    return next;
}

}  // namespace krolan
