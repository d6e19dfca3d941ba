// Stage scripts: parse the input as the script, move the camera to each
// record's trigger and spawn from it, then let what was spawned run and draw
// for a few steps before the list is emptied for the next input.
#include <cstdint>

#include "actors/enemies/stage_actors.h"
#include "fuzz_input.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace {

constexpr int32_t kMaxTriggers = 32;  // enough to reach every kind of record
constexpr int32_t kStepsPerTrigger = 8;
constexpr int32_t kLastCamera = 1 << 24;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krolan::Stage& stage = krolan::stage;
    if (!stage.ParseScript(data, size)) return 0;
    if (stage.eventCount < 0 || (stage.eventCount > 0 && stage.events == nullptr)) {
        __builtin_trap();
    }
    krolan::gameState.NewGame();
    stage.SetWorld(400);
    const int32_t triggers = stage.eventCount < kMaxTriggers ? stage.eventCount : kMaxTriggers;
    for (int32_t i = 0; i < triggers; ++i) {
        // The camera starts at 0 and moves one pixel per running frame: a
        // negative trigger never fires, and a game does not last 2^24 frames.
        if (stage.events[i].triggerX < 0 || stage.events[i].triggerX >= kLastCamera) continue;
        stage.cameraX = stage.events[i].triggerX;
        stage.Spawn(krolan::CreateStageActor);
        for (int32_t step = 0; step < kStepsPerTrigger; ++step) {
            krolan::actorList.UpdateAll();
            krolan::actorList.DrawAll();
        }
    }
    krolan::actorList.Clear();
    stage.FreeScript();
    return 0;
}
