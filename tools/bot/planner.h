// The bot's player (it follows the main loop through the headless idle hook,
// one call per pass, like krolan-replay) and its pass timer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bot/game_view.h"
#include "common/pass_counter.h"
#include "settings/key_timeline.h"

namespace bot {

struct Options {
    std::string out = "clear.keys";
    int64_t limit = 60000;  // passes before the bot gives up
    int jobs = 0;           // copies of the game run at once; 0: one per processor
    int64_t window = 700;   // --time: passes in the stretch reported (about 10 s)
    bool practice = false;  // --practice boss: play the boss practice until the boss falls
};

// A plan: one move held for `split` passes, then another, with fire held and
// optionally Shift tapped in the first pass.
struct Plan {
    uint8_t first = 0;  // move bits (left, up, right, down)
    uint8_t second = 0;
    uint8_t third = 0;
    int16_t split = 8;
    int16_t split2 = 0x7fff;
    bool shift = false;

    uint8_t KeysAt(int offset) const {
        uint8_t move = offset < split ? first : offset < split2 ? second : third;
        uint8_t keys = uint8_t(move | BitCtrl);
        if (shift && offset == 0) keys |= BitShift;
        return keys;
    }
};

// What a copy of the game reports about one plan.
struct Outcome {
    int32_t index = 0;
    int32_t lived = 0;  // passes the ship lived through, up to the horizon
    int32_t bossDown = 0;
    int32_t power = 0;  // weapon levels and options gained
    int64_t gain = 0;   // score gained plus damage done
    int32_t miss = 0;   // distance from the spot the bot wants to be at, at the end
};

class Player {
  public:
    explicit Player(const Options& options);
    void Install();
    // Writes the timeline and the summary; the process exit code.
    int Finish(const char* how);

  private:
    void OnIdle();
    uint8_t Decide(int64_t pass);
    uint8_t PlayKeys(int64_t pass);
    Plan Search(int64_t pass);
    std::vector<Outcome> Try(const std::vector<Plan>& plans, int horizon);
    void RunCopy(const Plan& plan, int index, int horizon, int fd);  // in the child
    void ChildAfterPass();

    Options options_;
    bool practiced_ = false;
    std::vector<uint8_t> held_;  // keys held in pass i + 1
    tools::PassCounter passes_;

    // Play.
    Plan plan_;
    int64_t planStart_ = -1;
    int64_t checkpoints_ = 0;
    int64_t searches_ = 0, deepSearches_ = 0, copies_ = 0;
    int64_t stageStart_ = 0, bossSeen_ = 0, bossDown_ = 0, endingPass_ = 0, escPass_ = 0,
            logoPass_ = 0;
    int32_t shipsLost_ = 0, lastLives_ = -1;
    std::vector<int64_t> losses_;

    // Child state.
    bool child_ = false;
    Plan childPlan_;
    int childIndex_ = 0, childHorizon_ = 0, childFd_ = -1;
    int64_t childStart_ = 0;
    int32_t childStartScore_ = 0, childStartPower_ = 0, childStartLives_ = 0;
    struct Tracked {
        const void* actor;
        int32_t kind;
        int32_t hp;
    };
    std::vector<Tracked> tracked_;
    Outcome childOutcome_;
};

class PassTimer {
  public:
    PassTimer(const Options& options, const krolan::KeyTimeline& timeline);
    void Install();
    int Report();

  private:
    void OnIdle();
    const Options& options_;
    const krolan::KeyTimeline& timeline_;
    size_t cursor_ = 0;
    tools::PassCounter passes_;
    int64_t startNs_ = 0;
    struct Sample {
        int64_t ns;
        int64_t flipNs;   // the headless flip of the same picture, timed on its own
        int32_t bullets;  // enemy bullets and laser pieces alive after the pass
        int32_t boss;
        int32_t actors;
        int32_t scene;
    };
    std::vector<Sample> samples_;
};

}  // namespace bot
