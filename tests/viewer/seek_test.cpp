// Seeking in the viewer plays the run again from its start: the state at the
// pass sought must be exactly the state the uninterrupted run had there,
// whichever way the seek went and across every scene change.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

#include "viewer_run.h"

namespace krolan::testing {
namespace {

struct SeekCase {
    const char* name;
    const char* timeline;
    std::vector<int64_t> targets;
};

// Scene changes, the stage's start, ships lost, the boss, the ending, the
// game over and the logo after it, with passes around each.
const SeekCase kCases[] = {
    {"clear",
     "tests/replays/clear.keys",
     {1,     2,     209,   210,   211,   220,   221,   290,   291,   300,   301,   302,
      1000,  2500,  4000,  6000,  8000,  9999,  10000, 12000, 14000, 16000, 18000, 20000,
      21000, 22000, 22604, 22605, 22606, 22700, 23004, 23005, 23006, 23100}},
    {"gameover",
     "tests/replays/gameover.keys",
     {1,    2,    210,  211,  290,  299,  300,  301,  302,  800,  1515, 1516, 1517, 2482, 3000,
      3770, 4156, 4500, 4946, 4947, 4948, 5200, 5860, 5861, 5862, 5863, 6071, 6072, 6500}},
};

class SeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekTest, StateAfterASeekIsTheUninterruptedRunsState) {
    const SeekCase& c = GetParam();
    const int64_t last = *std::max_element(c.targets.begin(), c.targets.end());
    std::map<int64_t, std::string> uninterrupted, sought;
    // Seek from the end back to every target, in a shuffled order, so some
    // seeks go forward from the pass shown and some back.
    std::vector<int64_t> order = c.targets;
    std::mt19937 shuffle(28);
    std::shuffle(order.begin(), order.end(), shuffle);
    size_t next = 0;
    int64_t awaited = 0;
    double longestMs = 0;
    int exitCode = RunViewer(SourcePath(c.timeline), [&](BesideGame& beside, int64_t pass) {
        DemoViewer& viewer = *beside.Viewer();
        if (awaited == 0) {
            if (std::count(c.targets.begin(), c.targets.end(), pass))
                uninterrupted[pass] = DumpNow(pass);
            if (pass < last) return true;
        } else {
            // The first pass after a seek must be the one sought.
            EXPECT_EQ(awaited, pass);
            sought[awaited] = DumpNow(pass);
            longestMs = std::max(longestMs, viewer.LastSeekMicros() / 1000.0);
        }
        if (next == order.size()) return false;
        awaited = order[next++];
        viewer.SeekTo(awaited);
        return true;
    });
    EXPECT_EQ(0, exitCode);
    std::printf("%s: %zu seeks, the longest took %.1f ms\n", c.name, sought.size(), longestMs);
    ASSERT_EQ(c.targets.size(), uninterrupted.size()) << "the run ended before its last target";
    for (int64_t target : c.targets) {
        SCOPED_TRACE("pass " + std::to_string(target));
        ASSERT_TRUE(sought.count(target));
        EXPECT_EQ(uninterrupted[target], sought[target]);
    }
}

INSTANTIATE_TEST_SUITE_P(Timelines, SeekTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A replay begins at its game's start, from the state it kept: a seek enters
// that start again and plays the replay's passes (counted from it) unseen.
// The replay is the one the replay tool keeps of the recorded clear.
TEST(SeekTest, StateAfterASeekInAReplayIsTheUninterruptedRunsState) {
    char folder[] = "/tmp/krolan-seek-replay-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string output;
    ASSERT_TRUE(RunReplayTool(
        "--keys '" + SourcePath("tests/replays/clear.keys") + "' --save-replays '" + folder + "'",
        &output))
        << output;
    const std::string replayPath = std::string(folder) + "/game-1.replay";
    Replay replay;
    std::string error;
    bool unreadable = false;
    ASSERT_TRUE(ReadReplayFile(replayPath, &replay, &error, &unreadable)) << error;
    // The stage's start, ships lost, the boss and the game's last passes.
    const int64_t end = replay.header.result.passes;
    ASSERT_GT(end, 21500) << "the clear's game is shorter than the passes sought";
    const std::vector<int64_t> targets = {1,     2,     3,     80,    81,    90,    91,      500,
                                          1000,  2500,  4000,  6000,  8000,  9999,  10000,   12000,
                                          14000, 16000, 18000, 20000, 21000, 21500, end - 1, end};
    std::map<int64_t, std::string> uninterrupted, sought;
    std::vector<int64_t> order = targets;
    std::mt19937 shuffle(27);
    std::shuffle(order.begin(), order.end(), shuffle);
    size_t next = 0;
    int64_t awaited = 0;
    int exitCode = RunViewer(replayPath, [&](BesideGame& beside, int64_t pass) {
        DemoViewer* viewer = beside.Viewer();
        if (!viewer) {
            ADD_FAILURE() << "the replay is not in the viewer at pass " << pass;
            return false;
        }
        if (awaited == 0) {
            if (std::count(targets.begin(), targets.end(), pass))
                uninterrupted[pass] = DumpNow(pass);
            if (pass < end) return true;
        } else {
            EXPECT_EQ(awaited, pass);
            sought[awaited] = DumpNow(pass);
        }
        if (next == order.size()) return false;
        awaited = order[next++];
        viewer->SeekTo(awaited);
        return true;
    });
    EXPECT_EQ(0, exitCode);
    std::remove(replayPath.c_str());
    rmdir(folder);
    ASSERT_EQ(targets.size(), uninterrupted.size()) << "the run ended before its last target";
    for (int64_t target : targets) {
        SCOPED_TRACE("pass " + std::to_string(target));
        ASSERT_TRUE(sought.count(target));
        EXPECT_EQ(uninterrupted[target], sought[target]);
    }
}

}  // namespace
}  // namespace krolan::testing
