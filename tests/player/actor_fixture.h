// Shared set-up for the actor tests: a clean actor list, camera and game
// record, small stand-in sprite banks, and stand-in enemies that record hits.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "headless/headless.h"
#include "input/keyboard.h"
#include "video/sprite_bank.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan::testing {

// An enemy-side actor with one box, counting the hits it is told of.
class Target : public Actor {
  public:
    Target(int32_t group, int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
           int32_t answer = 1)
        : answer(answer) {
        this->group = group;
        this->kind = kind;
        this->x = x;
        this->y = y;
        hitCount = 1;
        SetHitBox(0, 0, 0, w, h);
    }
    Actor* Update() override { return next; }
    Actor* Draw() override { return next; }
    int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other) override {
        ++hits;
        lastOwnBox = ownBox;
        lastOtherBox = otherBox;
        lastOther = other;
        return answer;
    }

    int32_t answer = 1;
    int32_t hits = 0;
    int32_t lastOwnBox = -1;
    int32_t lastOtherBox = -1;
    Actor* lastOther = nullptr;
};

// Builds run-length coded frames that are valid to draw: frame i is
// (6 + i) x (3 + i % 4) opaque pixels, so every frame has its own size.
class FakeBank {
  public:
    explicit FakeBank(int32_t count) : frames(count), pixels(count) {
        for (int32_t i = 0; i < count; ++i) {
            SpriteFrame& f = frames[i];
            f.width = 6 + i;
            f.height = 3 + i % 4;
            for (int32_t row = 0; row < f.height; ++row) {
                pixels[i].push_back(static_cast<uint8_t>(f.width));
                for (int32_t col = 0; col < f.width; ++col) pixels[i].push_back(1);
            }
            f.data = pixels[i].data();
            f.dataSize = static_cast<int32_t>(pixels[i].size());
        }
    }
    void Install(SpriteBankId id) {
        spriteBanks[id].frames = frames.data();
        spriteBanks[id].count = static_cast<int32_t>(frames.size());
    }

    std::vector<SpriteFrame> frames;
    std::vector<std::vector<uint8_t>> pixels;
};

class ActorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        actorList.Clear();
        keyboard.Clear();
        stage.cameraX = 0;
        stage.cameraY = 0;
        stage.worldHeight = 400;
        gameState.currentWeapon = 0;
        for (int32_t& level : gameState.weaponLevel) level = 0;
        gameState.weaponLevel[0] = 1;
        gameState.frameCounter = 0;
        gameState.playerCenterX = 0;
        gameState.playerCenterY = 0;
        gameState.lives = 3;
        gameState.respawnDelay = 0;
        SetRandSeed(1);
        for (SpriteBankId id : {BankFrontCannon, BankSpreadShot, BankBackLaser, BankLaser}) {
            saved[id] = spriteBanks[id];
            banks[id].Install(id);
        }
    }
    void TearDown() override {
        actorList.Clear();
        for (SpriteBankId id : {BankFrontCannon, BankSpreadShot, BankBackLaser, BankLaser}) {
            spriteBanks[id] = saved[id];
        }
        keyboard.Clear();
    }

    // One running step of play as the stage scene does it: the frame counter,
    // the camera's pixel, then every actor's Update.
    void Step() {
        ++gameState.frameCounter;
        ++stage.cameraX;
        actorList.UpdateAll();
    }

    void Hold(std::initializer_list<int> keys) {
        headless::ReleaseAllKeys();
        for (int key : keys) headless::SetKey(key, true);
        keyboard.Poll();
    }

    template <class T>
    T* Add(T* actor) {
        actorList.Append(actor);
        return actor;
    }

    // Actors in list order.
    static std::vector<Actor*> Listed() {
        std::vector<Actor*> all;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) all.push_back(a);
        return all;
    }
    static std::vector<Actor*> OfKind(int32_t kind) {
        std::vector<Actor*> found;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) {
            if (a->kind == kind) found.push_back(a);
        }
        return found;
    }
    static bool Listed(const Actor* actor) {
        for (Actor* a = actorList.head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
        return false;
    }
    // Index of a frame within a bank, -1 when it is not one of its frames.
    static int32_t FrameIndex(SpriteBankId id, const SpriteFrame* frame) {
        const SpriteBank& bank = spriteBanks[id];
        if (bank.frames == nullptr || frame < bank.frames || frame >= bank.frames + bank.count) {
            return -1;
        }
        return static_cast<int32_t>(frame - bank.frames);
    }

    FakeBank banks[BankCount] = {FakeBank(0),  FakeBank(0),  FakeBank(0), FakeBank(0), FakeBank(13),
                                 FakeBank(24), FakeBank(11), FakeBank(0), FakeBank(3), FakeBank(0),
                                 FakeBank(0),  FakeBank(0),  FakeBank(0), FakeBank(0), FakeBank(0),
                                 FakeBank(0),  FakeBank(0)};
    SpriteBank saved[BankCount];
};

}  // namespace krolan::testing
