// What every large enemy has in common: it rides with the camera, takes damage
// from the player's shots and ramming ship, flashes white when struck, bursts
// into explosions and debris when its hit points run out and leaves quietly
// when it flies off the screen. Each enemy's own file holds only its states.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class LargeEnemy : public Actor {
  public:
    Actor* Draw() override;
    // Shots and the ramming ship take hit points; the enemy dies in its next
    // Update, never here.
    int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other) override;

    int32_t stateTimer = 0;
    int32_t state = 0;
    int32_t hitPoints = 0;
    int32_t scoreValue = 0;
    int32_t flashPending = 0;
    int32_t spriteFrame = 0;  // enemy.spr frame drawn
    // The step of the last flash drawn, for the limited-flashing assist; -1 before the first.
    int32_t lastFlashStep = -1;

  protected:
    LargeEnemy(int32_t enemyKind, int32_t worldX, int32_t worldY, int32_t startHitPoints,
               int32_t score, int32_t frame);

    // The first thing every Update does: counts this step and returns t, the
    // steps spent in the current state, this one included.
    int32_t NextStep() { return ++stateTimer; }
    void EnterState(int32_t newState) {
        state = newState;
        stateTimer = 0;
    }
    bool Alive() const { return hitPoints > 0; }

    // Whether a pending flash is drawn, as the flashing assist allows.
    bool FlashShows();

    int32_t ScreenX() const;
    int32_t ScreenY() const;
    // Volleys fire only while the enemy's screen y lies strictly between
    // `lowerBound` and the bottom of the screen.
    bool InFiringWindow(int32_t lowerBound) const;
    // Direction from a muzzle point to the player's published centre.
    int32_t AimFrom(int32_t muzzleX, int32_t muzzleY) const;

    void FireBullet(int32_t atX, int32_t atY, int32_t direction, int32_t speed, int32_t style);
    // A fan made in pairs spreading outwards: for k = 0 .. pairs - 1, one bullet
    // on firstLow - 51 k, then one on firstHigh + 51 k.
    void FireFanPairs(int32_t atX, int32_t atY, int32_t firstLow, int32_t firstHigh, int32_t pairs,
                      int32_t speed, int32_t style);
    void FireLaser(int32_t atX, int32_t atY, int32_t step, int32_t frame);

    // One explosion at once, at a fixed point.
    void AppendExplosion(int32_t atX, int32_t atY);
    // `count` explosions with random delays over the rectangle of `width` x
    // `height` at (x + left, y + top). Draws: delay, y offset, x offset.
    void ScatterExplosions(int32_t count, int32_t left, int32_t top, int32_t width, int32_t height);
    // A debris piece's animation period: one random draw.
    static int32_t DrawDebrisPeriod();
    // One debris piece at a fixed point; one draw for its animation period.
    void ThrowDebris(int32_t atX, int32_t atY, int32_t piece);
    void ThrowDebris(int32_t atX, int32_t atY, const int32_t* pieces, int32_t count);

    // Death: the score, the explosion sound, removal. Returns what Remove returns.
    Actor* Perish(int32_t soundSlot, int32_t soundX);
    // Flown off the screen: no burst, no score, no sound.
    Actor* RemoveSilently();
};

}  // namespace krolan
