// The viewer's speeds: at 2x, 4x and 8x each picture shown is that many
// passes on from the last, and a pause shows no pass until a step asks for one.
#include <gtest/gtest.h>

#include <set>

#include "seam/extras.h"
#include "settings/key_names.h"
#include "viewer_run.h"

namespace krolan::testing {
namespace {

struct SpeedCase {
    int rights;     // Right presses from the normal speed
    int32_t speed;  // what the viewer then runs at
};

class SpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTest, EachPictureIsThatManyPassesOn) {
    const SpeedCase& c = GetParam();
    std::set<int64_t> gaps;
    int64_t lastShown = 0, pressedAt = 0;
    int32_t speed = 0;
    RunViewer(SourcePath("tests/replays/clear.keys"), [&](BesideGame& beside, int64_t pass) {
        if (pressedAt == 0 && pass == 3000) {
            for (int i = 0; i < c.rights; ++i)
                headless::QueueMessage(platform::kMsgKeyDown, KeyCodeRight, 0);
            pressedAt = pass;
            return true;
        }
        if (pressedAt == 0) return true;
        speed = beside.Viewer()->Speed();
        // The pass the main loop completes is the one drawn; the ones between
        // ran unseen.
        if (lastShown != 0) gaps.insert(pass - lastShown);
        lastShown = pass;
        return pass < pressedAt + 2000;
    });
    EXPECT_EQ(c.speed, speed);
    EXPECT_EQ((std::set<int64_t>{c.speed}), gaps);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         ::testing::Values(SpeedCase{0, 1}, SpeedCase{1, 2}, SpeedCase{2, 4},
                                           SpeedCase{3, 8}),
                         [](const auto& info) { return "x" + std::to_string(info.param.speed); });

TEST(ViewerPause, NoPassRunsWhilePausedButTheStepsAskedFor) {
    std::vector<int64_t> seen;
    bool paused = false;
    RunViewer(SourcePath("tests/replays/clear.keys"), [&](BesideGame& beside, int64_t pass) {
        seen.push_back(pass);
        if (pass == 1000) {
            headless::QueueMessage(platform::kMsgKeyDown, KeyCodeSpace, 0);
            headless::QueueMessage(platform::kMsgKeyDown, KeyCodePeriod, 0);
            return true;
        }
        if (pass == 1001) {
            paused = beside.Viewer()->Paused();
            headless::QueueMessage(platform::kMsgKeyDown, KeyCodePeriod, 0);
        }
        return pass < 1002;
    });
    EXPECT_TRUE(paused);
    // Paused before 1001: each pass after it is a step asked for; without the
    // steps the run would wait (and the idle limit would end it short).
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ((std::vector<int64_t>{1000, 1001, 1002}),
              std::vector<int64_t>(seen.end() - 3, seen.end()));
}

}  // namespace
}  // namespace krolan::testing
