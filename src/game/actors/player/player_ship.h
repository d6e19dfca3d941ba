// The ship the player steers. It glides in from the left, is shielded and
// blinks for a while, steers in two-pixel steps, tilts while climbing or
// diving, fires while the fire key is held and may carry two circling options.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class PlayerShip : public Actor {
  public:
    static constexpr int32_t kSpawnFrames = 200;
    static constexpr int32_t kGlideEnd = 184;  // spawnTimer above this: gliding in
    static constexpr int32_t kMaxTilt = 20;
    static constexpr int32_t kTiltPerFrame = 7;
    static constexpr int32_t kLevelFlightFrame = 2;
    static constexpr int32_t kTopLimit = 10;
    static constexpr int32_t kBottomMargin = 21;  // lowest y is worldHeight - this
    static constexpr int32_t kLeftLimit = 5;      // screen x must exceed it to move left
    static constexpr int32_t kRightLimit = 283;   // screen x must be below it to move right
    static constexpr int32_t kFollowTop = 80;     // screen y band the camera keeps it in
    static constexpr int32_t kFollowBottom = 120;
    static constexpr int32_t kRamDamage = 77;
    static constexpr int32_t kCenterX = 17;
    static constexpr int32_t kCenterY = 7;
    static constexpr int32_t kOptionRadius = 36;
    static constexpr int32_t kOptionShiftX = 10;
    static constexpr uint16_t kOptionTurnPerFrame = 0x400;
    static constexpr int32_t kLastOptionFrame = 7;
    static constexpr int32_t kDeathExplosions = 16;

    // World position; the play control puts it just off the left edge.
    PlayerShip(int32_t x, int32_t y);

    Actor* Update() override;
    Actor* Draw() override;
    // The weapon routine: one call per step while the fire key is held.
    void Fire();
    // Blinks while shielded: the body is drawn on even timer values only.
    bool Visible() const { return spawnTimer % 2 == 0; }

    int32_t fireCounter = 0;  // calls of Fire; never reset, paces the weapons
    int32_t spawnTimer = kSpawnFrames;
    int32_t shipFrame = kLevelFlightFrame;
    int32_t tilt = 0;  // negative climbing, positive diving
    int32_t optionFrame = 0;
    uint16_t optionAngleA = 0;  // angle units are the value >> 6
    uint16_t optionAngleB = 0x8000;
    int32_t optionOffsetX[2] = {};
    int32_t optionOffsetY[2] = {};
    int32_t ramDamage = kRamDamage;  // what a large enemy loses when rammed
    int32_t hasOptions = 0;

  private:
    void MoveOptions();
    void Steer();
    // True when something killed the ship's body this step.
    bool CheckCollisions();
    Actor* Die();
    void PublishCenter();
};

}  // namespace krolan
