// Every object that moves, draws or collides is an Actor. The one ActorList owns
// them all; an actor ends only by removing itself in its own Update.
#pragma once
#include <cstdint>

namespace krolan {

enum ActorGroup : int32_t {
    GroupPlayer = 2000,
    GroupItem = 2100,
    GroupEnemy = 2200,
    GroupPlayerShot = 2300,
    GroupEnemyShot = 2400,
    GroupProp = 2500,
};

enum ActorKind : int32_t {
    KindPlayerShip = 1,
    KindItemCarrier = 5,
    KindPowerUpFrontCannon = 6,
    KindPowerUpSpreadGun = 7,
    KindPowerUpBackLaser = 8,
    KindPowerUpOptions = 9,
    KindSpreadGunship = 30,
    KindDriftFighter = 31,
    KindBacktrackGunship = 32,
    KindOvertakeBomber = 33,
    KindFanCruiser = 34,
    KindLaserCruiser = 35,
    KindStageBoss = 36,
    KindStraightShot = 70,
    KindLaserSegment = 71,
    KindSpreadShot = 72,
    KindMuzzleFlash = 73,
    KindEnemyBullet = 74,
    KindEnemyLaser = 75,
    KindExplosion = 76,
    KindHitSpark = 77,
    KindDebris = 78,
    KindLogoActor = 7700,
    KindOpeningActor = 7701,
    KindEndingActor = 7702,
    KindStageCaption = 7703,
    KindGameOverText = 7704,
    KindFadeActor = 7705,
};

// A collision rectangle relative to the actor's position; left/top inclusive,
// right/bottom exclusive.
struct HitBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class Actor {
  public:
    static constexpr int kMaxHitBoxes = 7;

    Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;
    // One logic step. Returns the actor the walk visits next: `next`, or what
    // ActorList::Remove returned when the actor removed itself.
    virtual Actor* Update() = 0;
    // Draws into the work buffer and returns `next`; never changes the list.
    virtual Actor* Draw() = 0;
    // Another actor's box touched one of ours. 1 when the hit counted.
    virtual int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other);
    // Freeing an actor only releases its memory; no actor owns anything else.
    // (Declared after the three operations so they keep the first slots.)
    virtual ~Actor() = default;

    // True when some box of ours touches some box of `other`; the first pair
    // found, our boxes in the outer loop, is reported.
    bool CollidesWith(const Actor* other, int32_t& ownBox, int32_t& otherBox) const;

    void SetHitBox(int index, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        hitBoxes[index] = {left, top, right, bottom};
    }

    int32_t kind = 0;
    int32_t group = 0;
    int32_t x = 0;
    int32_t y = 0;
    Actor* prev = nullptr;
    Actor* next = nullptr;
    int32_t hitCount = 0;
    HitBox hitBoxes[kMaxHitBoxes];
};

class ActorList {
  public:
    ActorList() = default;
    ~ActorList() { Clear(); }
    ActorList(const ActorList&) = delete;
    ActorList& operator=(const ActorList&) = delete;

    Actor* Append(Actor* actor);
    Actor* Remove(Actor* actor);
    void UpdateAll();
    void DrawAll();
    void Clear();

    Actor* head = nullptr;
    Actor* tail = nullptr;
};

// The global object, defined with the others in the composition root.
extern ActorList actorList;

}  // namespace krolan
