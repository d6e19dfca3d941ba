#include "timing/frame_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"

namespace krolan {
namespace {

class FrameClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::SetTime(1000);
        clock.Restart();
    }

    // One pass as the scenes run it: logic, drawing when there is time, wait.
    bool Pass(uint32_t logicMs, uint32_t drawMs = 0) {
        headless::AdvanceTime(logicMs);
        bool drew = clock.HasTime();
        if (drew) headless::AdvanceTime(drawMs);
        uint32_t before = headless::Time();
        headless::SetAdvancePerRead(1);  // the busy wait sees the clock move
        clock.Wait();
        headless::SetAdvancePerRead(0);
        headless::SetTime(clock.lastTime);  // undo the step after the last reading
        waited = clock.lastTime - before;
        return drew;
    }

    FrameClock clock;
    uint32_t waited = 0;
};

TEST_F(FrameClockTest, FastPassWaitsOutTheRestOfItsStep) {
    EXPECT_TRUE(Pass(2, 3));
    // The busy wait reads the clock until 14 ms have gone by since the restart.
    EXPECT_EQ(9u, waited);
    EXPECT_EQ(0, clock.elapsed);
}

TEST_F(FrameClockTest, LatePassSkipsDrawingUntilTheBacklogIsWorkedOff) {
    EXPECT_TRUE(Pass(1, 29));  // late only after drawing: this pass drew
    EXPECT_EQ(16, clock.elapsed);
    EXPECT_EQ(0u, waited);
    // elapsed 16 + 1 ms of logic: still at or above 14, so no drawing.
    EXPECT_FALSE(Pass(1));
    EXPECT_EQ(3, clock.elapsed);
    EXPECT_TRUE(Pass(1));
    EXPECT_EQ(0, clock.elapsed);
}

TEST_F(FrameClockTest, RestartDropsTheBacklog) {
    Pass(1, 100);
    EXPECT_GT(clock.elapsed, 14);
    clock.Restart();
    EXPECT_TRUE(clock.HasTime());
    EXPECT_TRUE(Pass(0));
    EXPECT_EQ(14u, waited);
}

TEST_F(FrameClockTest, ClockWrapAroundIsHarmless) {
    headless::SetTime(0xFFFFFFFAu);
    clock.Restart();
    headless::AdvanceTime(10);  // wraps past zero
    EXPECT_TRUE(clock.HasTime());
    EXPECT_EQ(10, clock.elapsed);
}

// The wait sleeps on the fine clock to a little before the millisecond its
// step ends at, then spins on the millisecond clock: a system that wakes on
// time ends the step exactly; one that wakes late leaves the overrun in
// elapsed, as a late pass does. Near the wrap of the millisecond clock too.
TEST_F(FrameClockTest, WaitSleepsToJustBeforeTheStepsEndAndKeepsAnOverrun) {
    const struct {
        uint32_t start;
        uint32_t workMs;       // the pass's own work before the wait
        uint32_t oversleepUs;  // how late the system wakes the sleeper
        bool sleeps;
        int32_t elapsedAfter;
    } cases[] = {
        {5000, 2, 0, true, 0},    {5000, 2, 200, true, 0},      {5000, 2, 300, true, 0},
        {5000, 2, 5000, true, 4}, {5000, 13, 0, true, 0},       {5000, 14, 0, false, 0},
        {5000, 20, 0, false, 6},  {0xFFFFFFF8u, 2, 0, true, 0}, {0xFFFFFFF8u, 2, 5000, true, 4},
    };
    for (const auto& c : cases) {
        headless::SetAdvancePerRead(0);
        headless::SetTime(c.start);
        clock.Restart();
        headless::AdvanceTime(c.workMs);
        // Before the sleep the clock stands still, so a reading that comes
        // before it cannot end the step; after it every reading moves it on,
        // as a spin on a real clock sees it move.
        std::vector<uint64_t> deadlines;
        headless::SetSleepUntilHook([&](uint64_t deadline) {
            deadlines.push_back(deadline);
            headless::SetTime(uint32_t((deadline + c.oversleepUs) / 1000));
            headless::SetAdvancePerRead(1);
        });
        clock.Wait();
        headless::SetSleepUntilHook(nullptr);
        const uint64_t stepEndUs = (uint64_t(c.start) + 14) * 1000;
        const std::string at = "start " + std::to_string(c.start) + " work " +
                               std::to_string(c.workMs) + " oversleep " +
                               std::to_string(c.oversleepUs);
        ASSERT_EQ(!deadlines.empty(), c.sleeps) << at;
        if (c.sleeps) {
            EXPECT_EQ(1u, deadlines.size()) << at;
            EXPECT_EQ(stepEndUs - FrameClock::kSpinMicroseconds, deadlines[0]) << at;
        }
        EXPECT_EQ(c.elapsedAfter, clock.elapsed) << at;
        EXPECT_EQ(uint32_t(c.start + 14 + uint32_t(c.elapsedAfter)), clock.lastTime) << at;
    }
    headless::SetAdvancePerRead(0);
}

// The speed assist stretches each step in real time: over 7000 passes of
// quick logic on the virtual clock the steps average 1400 / speed ms, with
// any sleep that wakes late worked off and none skipped, and no pass is late
// (each still draws).
TEST_F(FrameClockTest, SpeedStretchesTheStepAndNothingElse) {
    const struct {
        int32_t speed;
        double stepMs;
    } cases[] = {{100, 14.0}, {90, 1400.0 / 90}, {80, 17.5},
                 {70, 20.0},  {60, 1400.0 / 60}, {50, 28.0}};
    for (const auto& c : cases) {
        headless::SetAdvancePerRead(0);
        headless::SetTime(7000);
        clock.speedPercent = c.speed;
        clock.Restart();
        EXPECT_EQ(clock.speedPercent, c.speed) << "Restart keeps the speed";
        headless::SetAdvancePerRead(1);
        headless::SetSleepHook([](uint32_t ms) { headless::AdvanceTime(ms); });
        const uint32_t start = clock.lastTime;
        constexpr int kPasses = 7000;
        int drawn = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            headless::AdvanceTime(1);
            if (clock.HasTime()) ++drawn;
            clock.Wait();
        }
        const double average = double(clock.lastTime - start) / kPasses;
        EXPECT_NEAR(average, c.stepMs, 0.01) << "speed " << c.speed;
        EXPECT_EQ(drawn, kPasses) << "speed " << c.speed;
    }
    headless::SetSleepHook(nullptr);
    headless::SetAdvancePerRead(0);
    clock.speedPercent = 100;
}

}  // namespace
}  // namespace krolan
