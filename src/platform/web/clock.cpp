// The clock in a browser page.
//
// The game paces itself with a sleep to shortly before the step's end and a
// busy wait on the clock for the rest. A page cannot spin: it would never draw
// or hear a key. So the sleep is one of the page's timers, and a clock reading
// that follows two others with nothing else in between (the wait's loop)
// first gives the page its turn: by default for about a millisecond (a
// timer), or, with ?wait=frame in the address, until the page's next display
// frame (the sleep is then left to those turns). Either way the wait still
// ends at the first reading past the step, so the step and its rules (late
// passes skip drawing, a restart drops the backlog) are the game's own.
// A scripted run reads a virtual clock instead (web.h).
#include "driver/clock.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_page.js
void kvSleepTimer();         // asynchronous
void kvSleepFor(double ms);  // asynchronous
void kvSleepFrame();         // asynchronous
void kvYield();              // asynchronous
}

namespace platform {

namespace {

// Scripted mode's clock.
uint32_t virtualNow = 0;

// Busy-wait detection.
int consecutiveReads = 0;
bool waitForFrame = false;
bool waitModeKnown = false;

page::Stats stats{};

void GiveTurnNow() {
    kvYield();
    stats.yields += 1;
}

// Whether the page's address asks the waits to follow its display frames.
bool WaitsForFrames() {
    if (!waitModeKnown) {
        std::string mode;
        waitForFrame = web::PageParameter("wait", &mode) && mode == "frame";
        waitModeKnown = true;
    }
    return waitForFrame;
}

void GiveTurnInWait() {
    const uint32_t before = page::RealTime();
    if (WaitsForFrames()) {
        kvSleepFrame();
    } else {
        kvSleepTimer();
    }
    stats.yields += 1;
    stats.yieldMs += page::RealTime() - before;
}

}  // namespace

namespace page {

uint32_t RealTime() {
    return uint32_t(uint64_t(emscripten_get_now()));
}

void NoteActivity() {
    consecutiveReads = 0;
}

Stats& Counters() {
    return stats;
}

void CountPass() {
    stats.passes += 1;
    const double now = emscripten_get_now();
    if (stats.lastPassAt > 0) {
        const double interval = now - stats.lastPassAt;
        stats.intervals += 1;
        stats.intervalSum += interval;
        stats.intervalSumSquares += interval * interval;
        if (interval > stats.intervalMax) stats.intervalMax = interval;
    }
    stats.lastPassAt = now;
}

}  // namespace page

}  // namespace platform

// The clock driver.
namespace platform::driver {

// The page's turns are given from the clock's readings in a wait, so the wait
// keeps reading the clock here instead of sleeping.
void SleepFor(uint32_t) {}

// A replay does not wait; a page that waits for its display frames takes its
// turns in the readings of the wait.
void SleepTill(uint64_t deadline) {
    if (web::Scripted() || WaitsForFrames()) return;
    const double ms = (double(deadline) - emscripten_get_now() * 1000.0) / 1000.0;
    if (ms <= 0) return;
    const uint32_t before = page::RealTime();
    kvSleepFor(ms);
    stats.yields += 1;
    stats.yieldMs += page::RealTime() - before;
}

uint64_t ClockNow() {
    if (web::Scripted()) return uint64_t(virtualNow) * 1000u;
    return uint64_t(emscripten_get_now() * 1000.0);
}

void MillisecondReadingStarts() {
    if (web::Scripted()) {
        // A replay does not wait, but it gives the page a turn once in each
        // busy wait all the same: the page stays responsive, and every wait
        // of every scene leaves and resumes the game's stack as in play.
        if (++consecutiveReads == 3) GiveTurnNow();
        return;
    }
    if (++consecutiveReads >= 3) GiveTurnInWait();
}

// The virtual clock steps on by a millisecond at each reading.
void MillisecondReadingTaken() {
    if (web::Scripted()) virtualNow += 1;
}

}  // namespace platform::driver

namespace web {

uint32_t VirtualTime() {
    return platform::virtualNow;
}

}  // namespace web

// The page's figures: 0 passes, 1 frames presented, 2 turns given to the page,
// 3 milliseconds spent in them; 4, 5, 6 the mean, the standard deviation and
// the longest time between two passes since the last reset, in microseconds.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kv_stat(int which) {
    const platform::page::Stats& s = platform::page::Counters();
    switch (which) {
        case 0:
            return s.passes;
        case 1:
            return s.flips;
        case 2:
            return s.yields;
        case 3:
            return s.yieldMs;
        case 4:
            return s.intervals ? uint32_t(1000 * s.intervalSum / s.intervals) : 0;
        case 5: {
            if (s.intervals == 0) return 0;
            const double mean = s.intervalSum / s.intervals;
            const double variance = s.intervalSumSquares / s.intervals - mean * mean;
            return uint32_t(1000 * std::sqrt(variance > 0 ? variance : 0));
        }
        case 6:
            return uint32_t(1000 * s.intervalMax);
        default:
            return 0;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void kv_stat_reset_intervals() {
    platform::page::Stats& s = platform::page::Counters();
    s.intervals = 0;
    s.intervalSum = s.intervalSumSquares = s.intervalMax = 0;
}
