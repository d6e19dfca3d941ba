// Boss practice: the stage a little before the boss's trigger, reached by
// playing the recorded approach (the stage clear the game ships,
// boss_approach.keys in its data) unseen from power-on, so every actor, shot,
// score and random number is one a real run had there. Only what the player
// picks is then set: the weapon levels and the ships in reserve. A practice
// is recorded as a practice run and never scored.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "shell/rerun.h"

namespace krolan {

class GameFlow;
class DemoPlayer;

inline constexpr const char* kBossApproachFile = "boss_approach.keys";
// The practice begins this many passes (camera pixels) before the boss's
// trigger: six seconds of the stage to settle in.
inline constexpr int32_t kPracticeLeadPasses = 430;

struct PracticeChoice {
    int32_t weaponLevel[3] = {3, 3, 3};  // front cannon, spread gun, backward laser
    int32_t ships = -1;                  // ships in reserve; -1: the game's starting ships

    // "weapons 3 3 3 ships 5", as a practice's recording names it.
    std::string Describe() const;
};

// Parses "A,B,C" (0..3 each; the front cannon and the laser at least 1).
bool ParseWeaponLevels(const std::string& text, PracticeChoice* choice);

// The approach's timeline into `demo`, from the data folder. False with the
// reason when it cannot be read.
bool LoadBossApproach(DemoPlayer* demo, std::string* error);

// From the game's first pass: plays `demo` (the approach) unseen until the
// camera is kPracticeLeadPasses short of the boss's trigger, then applies
// `choice`. `hooks` are told of the passes run. The passes run, or -1 with
// the reason when the approach does not reach the boss with a ship in play.
int64_t StartBossPractice(GameFlow& flow, DemoPlayer& demo, const PracticeChoice& choice,
                          std::string* error, const PassHooks& hooks = {});

// Applies the choice to the game record, as the practice's start does.
void ApplyPracticeChoice(const PracticeChoice& choice);

}  // namespace krolan
