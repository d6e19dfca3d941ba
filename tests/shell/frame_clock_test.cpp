#include "input/frame_clock.h"

#include <gtest/gtest.h>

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

// The wait sleeps while more than the margin remains and spins the rest: a
// system that wakes on time ends the step exactly; one that wakes late leaves
// the overrun in elapsed, as a late pass does.
TEST_F(FrameClockTest, WaitSleepsAllButTheLastMillisecondsAndKeepsAnOverrun) {
    const struct {
        uint32_t oversleep;
        int32_t elapsedAfter;
    } cases[] = {{0, 0}, {1, 0}, {5, 4}};
    for (const auto& c : cases) {
        headless::SetAdvancePerRead(0);
        headless::SetTime(5000);
        clock.Restart();
        headless::SetAdvancePerRead(1);  // the spin sees the clock move
        std::vector<uint32_t> sleeps;
        headless::SetSleepHook([&](uint32_t ms) {
            sleeps.push_back(ms);
            headless::AdvanceTime(ms + c.oversleep);
        });
        headless::AdvanceTime(2);  // the pass's own work
        clock.Wait();
        ASSERT_FALSE(sleeps.empty()) << "oversleep " << c.oversleep;
        EXPECT_EQ(sleeps[0], uint32_t(14 - 2 - FrameClock::kSpinMargin))
            << "oversleep " << c.oversleep;
        for (uint32_t ms : sleeps) EXPECT_GT(ms, 0u);
        EXPECT_EQ(clock.elapsed, c.elapsedAfter) << "oversleep " << c.oversleep;
        EXPECT_EQ(clock.lastTime, 5000u + 14 + uint32_t(c.elapsedAfter))
            << "oversleep " << c.oversleep;
    }
    headless::SetSleepHook(nullptr);
    headless::SetAdvancePerRead(0);
}

}  // namespace
}  // namespace krolan
