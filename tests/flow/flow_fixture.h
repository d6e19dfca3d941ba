// Shared set-up for the game-flow unit tests: the headless platform reset, an
// empty actor list, keys released and a game record as a new game leaves it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "audio/music_player.h"
#include "headless/headless.h"
#include "input/keyboard.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan::testing {

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        actorList.Clear();
        keyboard.Clear();
        stage.FreeScript();
        stage.cameraX = 0;
        stage.cameraY = 0;
        gameState = GameState();
        gameState.NewGame();
        gameState.stagePass = 1;
        musicPlayer.state = MusicStateStopped;
        musicPlayer.current = 0;
    }
    void TearDown() override {
        actorList.Clear();
        stage.FreeScript();
        headless::ReleaseAllKeys();
        keyboard.Clear();
    }

    // Holds exactly these keys and polls once, as a pass begins.
    static void Hold(std::initializer_list<int> keys) {
        headless::ReleaseAllKeys();
        for (int key : keys) headless::SetKey(key, true);
        keyboard.Poll();
    }
    // One press: down in one poll, up in the next, leaving the latch set.
    static void Tap(int key) {
        Hold({key});
        Hold({});
    }

    static std::vector<Actor*> Listed() {
        std::vector<Actor*> all;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) all.push_back(a);
        return all;
    }
    static std::vector<int32_t> Kinds() {
        std::vector<int32_t> kinds;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) kinds.push_back(a->kind);
        return kinds;
    }
    static int Count(int32_t kind) {
        int n = 0;
        for (Actor* a = actorList.head; a != nullptr; a = a->next) n += a->kind == kind;
        return n;
    }
};

}  // namespace krolan::testing
