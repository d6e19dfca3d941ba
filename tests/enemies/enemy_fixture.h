// Shared set-up for the enemy and item tests: a clean actor list, camera and
// game record, the seed of the random generator, one voice per sound slot so
// that effect starts can be told apart, and helpers to step and look around.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/player/laser_segment.h"
#include "actors/player/straight_shot.h"
#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan::testing {

class EnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        actorList.Clear();
        stage.cameraX = 0;
        stage.cameraY = 0;
        gameState.score = 0;
        gameState.frameCounter = 0;
        gameState.jitterCount = 0;
        gameState.playerCenterX = 0;
        gameState.playerCenterY = 0;
        gameState.bossDefeated = 0;
        gameState.currentWeapon = 0;
        gameState.weaponLevel[0] = 1;
        gameState.weaponLevel[1] = 0;
        gameState.weaponLevel[2] = 1;
        SetRandSeed(1);
        ASSERT_TRUE(platform::SoundCreate());
        soundBank.device = true;
        static const uint8_t samples[64] = {128};
        platform::VoiceFormat format{1, 11025, 8};
        for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
            soundBank.slots[slot].voices[0] = platform::SoundCreateVoice(format, samples, 64);
        }
        headless::ClearEffectStarts();
    }

    void TearDown() override {
        actorList.Clear();
        for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
            platform::SoundReleaseVoice(soundBank.slots[slot].voices[0]);
            soundBank.slots[slot].voices[0] = 0;
        }
        soundBank.device = false;
    }

    // One running frame of play: the frame counter, the camera's pixel, then
    // every actor's Update.
    void Step() {
        ++gameState.frameCounter;
        ++stage.cameraX;
        actorList.UpdateAll();
    }

    template <class T>
    T* Add(T* actor) {
        actorList.Append(actor);
        return actor;
    }

    // Places an actor at a screen position under the current camera.
    static void PlaceOnScreen(Actor* actor, int32_t screenX, int32_t screenY) {
        actor->x = stage.ToWorldX(screenX);
        actor->y = stage.ToWorldY(screenY);
    }

    static bool Listed(const Actor* actor) {
        for (Actor* a = actorList.head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
        return false;
    }

    template <class T = Actor>
    static std::vector<T*> OfKind(int32_t kind) {
        std::vector<T*> found;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) {
            if (a->kind == kind) found.push_back(static_cast<T*>(a));
        }
        return found;
    }

    // Sound slots started since the last ClearEffectStarts, in order.
    static std::vector<int32_t> SoundsPlayed() {
        std::vector<int32_t> played;
        for (const headless::EffectStart& start : headless::EffectStarts()) {
            for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
                if (soundBank.slots[slot].voices[0] == start.original) played.push_back(slot);
            }
        }
        return played;
    }

    // A frame size for stand-in shots; shots only read its size for their box.
    SpriteFrame shotFrame{8, 4, 0, 0, 0, nullptr};
};

}  // namespace krolan::testing
