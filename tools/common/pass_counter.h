// Follows the game's main loop from the headless platform's idle hook. The
// loop looks at the empty message queue just before every pass, so an idle
// call that finds a pass started means that pass is complete. The replay tool
// and the bot both count passes this way.
#pragma once
#include <cstdint>

#include "headless/headless.h"
#include "settings/key_timeline.h"

namespace tools {

class PassCounter {
  public:
    // At an idle call: true when it ends the pass in flight (now Completed()).
    bool EndPass() {
        if (!inFlight_) return false;
        inFlight_ = false;
        ++completed_;
        return true;
    }
    // The loop is about to run pass Next().
    void BeginPass() { inFlight_ = true; }
    // The loop blocked instead of running the pass (the program is inactive).
    void NoPass() { inFlight_ = false; }

    int64_t Completed() const { return completed_; }
    int64_t Next() const { return completed_ + 1; }

  private:
    int64_t completed_ = 0;
    bool inFlight_ = false;
};

// Holds exactly the keys the timeline line names.
inline void HoldKeys(const krolan::TimelineLine& line) {
    headless::ReleaseAllKeys();
    for (int key : line.keys) headless::SetKey(key, true);
}

}  // namespace tools
