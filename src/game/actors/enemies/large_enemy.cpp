/*
 * Gives large enemies their drawing, damage, aiming, firing and death. OnHit only lowers hitPoints
 * and sets flashPending; the next Draw uses up the flash, and the enemy's own Update notices the
 * lost hit points and ends with Perish. The firing and bursting helpers append new actors, and
 * Perish and RemoveSilently return what the actor list gives back, which Update passes on as its
 * result.
 */
#include "actors/enemies/large_enemy.h"

#include "actors/effects/debris.h"
#include "actors/effects/explosion.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "actors/player/laser_segment.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "audio/sound_bank.h"
#include "video/display.h"
#include "video/sprite_bank.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/assists.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {

namespace {

constexpr int32_t kFlashColour = 9;
// A beam strikes on many steps in a row; flashing on each would leave the
// sprite solid white, so it flashes only every eighth frame.
constexpr int32_t kBeamFlashPeriod = 8;
// With limited flashing a flash is drawn only this many steps after the last
// one (at most three a second); the damage is the same.
constexpr int32_t kLimitedFlashGap = 24;
constexpr int32_t kFanStep = 51;  // about 18 degrees between the bullets of a fan
constexpr int32_t kExplosionDelays = 10;
// With the spread below, periods run from 3 to 9.
constexpr int32_t kDebrisPeriodBase = 3;
constexpr int32_t kDebrisPeriodSpread = 7;

}  // namespace

LargeEnemy::LargeEnemy(int32_t enemyKind, int32_t worldX, int32_t worldY, int32_t startHitPoints,
                       int32_t score, int32_t frame)
    : hitPoints(startHitPoints), scoreValue(score), spriteFrame(frame) {
    kind = enemyKind;
    group = GroupEnemy;
    x = worldX;
    y = worldY;
}

Actor* LargeEnemy::Draw() {
    const SpriteFrame& frame = BankFrame(BankEnemy, spriteFrame);
    // FlashShows is asked only when a flash is pending, because under limited flashing its yes
    // also records the step. Both branches clear the flag, so a suppressed flash is dropped rather
    // than shown later.
    if (flashPending && FlashShows()) {
        display.BlitSilhouette(ScreenX(), ScreenY(), frame, kFlashColour);
        flashPending = 0;
    } else {
        flashPending = 0;
        display.BlitSprite(ScreenX(), ScreenY(), frame);
    }
    return next;
}

// The casts are unchecked and rely on kind matching the real class. Hit points may fall below zero
// when damage exceeds what is left, which is why Alive tests for more than zero. Kinds not listed
// do no damage, yet the hit still returns 1.
int32_t LargeEnemy::OnHit(int32_t, int32_t, Actor* other) {
    switch (other->kind) {
        case KindStraightShot:
            hitPoints -= static_cast<StraightShot*>(other)->damage;
            flashPending = 1;
            break;
        case KindSpreadShot:
            hitPoints -= static_cast<SpreadShot*>(other)->damage;
            flashPending = 1;
            break;
        case KindLaserSegment:
            hitPoints -= static_cast<LaserSegment*>(other)->damage;
            // Only the flash is thinned out; the damage above counts on every strike.
            if (gameState.frameCounter % kBeamFlashPeriod == 0) flashPending = 1;
            break;
        case KindPlayerShip:
            hitPoints -= static_cast<PlayerShip*>(other)->ramDamage;
            flashPending = 1;
            break;
        default:
            break;
    }
    return 1;
}

bool LargeEnemy::FlashShows() {
    switch (assists.flashing) {
        case FlashingNone:
            return false;
        case FlashingLimited: {
            const int32_t now = gameState.frameCounter;
            // After a flash on step 100 the next can show on step 124. A counter lower than the
            // stored step, as after a restart, lets the flash through instead of blocking it until
            // the counter catches up.
            if (lastFlashStep >= 0 && now >= lastFlashStep &&
                now - lastFlashStep < kLimitedFlashGap)
                return false;
            lastFlashStep = now;
            return true;
        }
        default:
            return true;
    }
}

int32_t LargeEnemy::ScreenX() const {
    return stage.ToScreenX(x);
}
int32_t LargeEnemy::ScreenY() const {
    return stage.ToScreenY(y);
}

// Both bounds are exclusive, and a negative lowerBound lets an enemy partly above the top edge
// still fire.
bool LargeEnemy::InFiringWindow(int32_t lowerBound) const {
    int32_t screenY = ScreenY();
    return screenY > lowerBound && screenY < 200;
}

int32_t LargeEnemy::AimFrom(int32_t muzzleX, int32_t muzzleY) const {
    return trigTables.Direction(muzzleX, muzzleY, gameState.playerCenterX, gameState.playerCenterY);
}

void LargeEnemy::FireBullet(int32_t atX, int32_t atY, int32_t direction, int32_t speed,
                            int32_t style) {
    AppendNew<EnemyBullet>(atX, atY, direction, speed, style);
}

void LargeEnemy::FireFanPairs(int32_t atX, int32_t atY, int32_t firstLow, int32_t firstHigh,
                              int32_t pairs, int32_t speed, int32_t style) {
    // With firstLow 487 and firstHigh 537 the second pair flies on 436 and 588. Equal first
    // directions put two bullets on the same line.
    for (int32_t k = 0; k < pairs; ++k) {
        FireBullet(atX, atY, firstLow - kFanStep * k, speed, style);
        FireBullet(atX, atY, firstHigh + kFanStep * k, speed, style);
    }
}

void LargeEnemy::FireLaser(int32_t atX, int32_t atY, int32_t step, int32_t frame) {
    AppendNew<EnemyLaser>(atX, atY, step, frame);
}

void LargeEnemy::AppendExplosion(int32_t atX, int32_t atY) {
    AppendNew<Explosion>(atX, atY);
}

void LargeEnemy::ScatterExplosions(int32_t count, int32_t left, int32_t top, int32_t width,
                                   int32_t height) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t delay = Rand() % kExplosionDelays;
        // Width and height must be greater than zero, as each is a divisor here; offsets run from
        // 0 to one less than the size. Separate statements keep the draws in order, which call
        // arguments would not guarantee.
        int32_t offsetY = Rand() % height;
        int32_t offsetX = Rand() % width;
        AppendNew<Explosion>(x + left + offsetX, y + top + offsetY, delay);
    }
}

int32_t LargeEnemy::DrawDebrisPeriod() {
    return kDebrisPeriodBase + Rand() % kDebrisPeriodSpread;
}

void LargeEnemy::ThrowDebris(int32_t atX, int32_t atY, int32_t piece) {
    AppendNew<Debris>(atX, atY, piece, DrawDebrisPeriod());
}

void LargeEnemy::ThrowDebris(int32_t atX, int32_t atY, const int32_t* pieces, int32_t count) {
    for (int32_t i = 0; i < count; ++i) ThrowDebris(atX, atY, pieces[i]);
}

// The score is credited here alone, so it must run once per enemy. soundX is a world position,
// turned into a pan by the stage.
Actor* LargeEnemy::Perish(int32_t soundSlot, int32_t soundX) {
    gameState.score += scoreValue;
    soundBank.PlayPanned(soundSlot, false, stage.PanAt(soundX));
    return actorList.Remove(this);
}

Actor* LargeEnemy::RemoveSilently() {
    return actorList.Remove(this);
}

}  // namespace krolan
