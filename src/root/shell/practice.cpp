/*
 * Brings a game to a point shortly before the boss by playing a recorded key timeline, then sets
 * the weapons and ships the player chose. LoadBossApproach has to fill the DemoPlayer before
 * StartBossPractice runs it. The choice is applied last, over the state the recording produced.
 */
#include "shell/practice.h"

#include <cstdio>
#include <vector>

#include "flow/game_flow.h"
#include "seam/extras.h"
#include "seam/files.h"
#include "settings/command_line.h"
#include "settings/demo.h"
#include "shell/rerun.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

namespace {

// The camera x at which the stage script brings the boss in, or -1.
int32_t BossTrigger() {
    if (!stage.events) return -1;
    for (int32_t i = 0; i < stage.eventCount; ++i)
        if (stage.events[i].type == KindStageBoss) return stage.events[i].triggerX;
    return -1;
}

bool ShipInPlay() {
    for (const Actor* a = actorList.head; a != nullptr; a = a->next)
        if (a->kind == KindPlayerShip) return true;
    return false;
}

}  // namespace

std::string PracticeChoice::Describe() const {
    char text[64];
    std::snprintf(text, sizeof text, "weapons %d %d %d ships %d", int(weaponLevel[0]),
                  int(weaponLevel[1]), int(weaponLevel[2]), int(ships));
    return text;
}

// Parses into a local array first, so a malformed list leaves the choice as it was.
bool ParseWeaponLevels(const std::string& text, PracticeChoice* choice) {
    int levels[3];
    if (!ParseWeaponLevelList(text, levels)) return false;
    for (int i = 0; i < 3; ++i) choice->weaponLevel[i] = levels[i];
    return true;
}

bool LoadBossApproach(DemoPlayer* demo, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(kBossApproachFile, &bytes)) {
        const char* why = platform::ReadProblemOf(kBossApproachFile);
        if (error)
            *error = std::string(kBossApproachFile) +
                     " in the data folder: " + (why ? why : "cannot be read");
        return false;
    }
    std::string why;
    if (!demo->Load(std::string(bytes.begin(), bytes.end()), &why)) {
        if (error) *error = std::string(kBossApproachFile) + ": " + why;
        return false;
    }
    return true;
}

int64_t StartBossPractice(GameFlow& flow, DemoPlayer& demo, const PracticeChoice& choice,
                          std::string* error, const PassHooks& hooks) {
    int64_t passes = 0;
    bool reached = false;
    {
        UnseenPasses unseen;
        // The approach runs to its end at most; it reaches the boss long before.
        const int64_t last = demo.LastPass();
        PassHooks run = hooks;
        // Wraps the caller's hook, which still hears of each pass, and returns false once the
        // camera is close enough. With a trigger at 5000 and a lead of 430, that is from cameraX
        // 4570 on. Outside the stage scene, or without a boss event, the trigger is -1 and the
        // test cannot succeed.
        run.after = [&](int64_t pass) {
            if (hooks.after) hooks.after(pass);
            const int32_t trigger = flow.scene == SceneStage ? BossTrigger() : -1;
            reached = trigger >= 0 && stage.cameraX >= trigger - kPracticeLeadPasses;
            return !reached;
        };
        passes = RunPassesTo(flow, demo, 0, last, run);
    }
    demo.Stop();
    platform::SetScriptedKeys(false, nullptr, 0);
    // Position alone is not enough: the game must also be running, unpaused and have a player ship
    // in the actor list. Otherwise the choice is not applied and the caller gets -1.
    if (!reached || gameState.playState != PlayStateRunning || !ShipInPlay() ||
        gameState.paused != 0) {
        if (error) *error = "the recorded approach does not reach the boss with a ship in play";
        return -1;
    }
    ApplyPracticeChoice(choice);
    return passes;
}

void ApplyPracticeChoice(const PracticeChoice& choice) {
    GameState& g = gameState;
    for (int i = 0; i < 3; ++i) g.weaponLevel[i] = choice.weaponLevel[i];
    // A selected weapon that the choice leaves at level 0 cannot stay selected, so the selection
    // falls back to weapon 0, which parsing requires to be at least level 1.
    if (g.currentWeapon < 0 || g.currentWeapon > 2 || g.weaponLevel[g.currentWeapon] == 0)
        g.currentWeapon = 0;
    g.lives = choice.ships >= 0 ? choice.ships : g.startLives;
}

}  // namespace krolan
