// The program's start-up, main loop and ends, run in a child process each so
// the game's global objects start fresh and their exit-time tear-down is seen.
#include "shell/entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/game_flow.h"
#include "headless/headless.h"
#include "support/child_process.h"
#include "audio/sound_bank.h"
#include "video/display.h"

namespace krolan {
namespace {

using testing_support::FindLine;
using testing_support::RunInChild;

// A folder holding the four song files, so the sequencer opens them and the
// tear-down closes them, and a palette.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/krolan-entry-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        for (const char* name : {"opening.mid", "stage1.mid", "ending.mid", "gameover.mid"}) {
            FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fclose(f);
        }
        FILE* palette = std::fopen((dir + "/krolan.pal").c_str(), "wb");
        ASSERT_NE(nullptr, palette);
        for (int i = 0; i < 768; ++i) std::fputc(i % 64, palette);
        std::fclose(palette);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Runs GameMain in a child in the song folder after `prepare` set the knobs.
    testing_support::ChildResult Run(const std::function<void()>& prepare) {
        return RunInChild([&] {
            if (chdir(dir.c_str()) != 0) return 99;
            prepare();
            return GameMain();
        });
    }

    std::string dir;
};

TEST_F(EntryTest, StartUpRunsItsStepsInOrder) {
    auto result = Run([] {
        headless::QueueMessage(platform::kMsgClose);  // end at the first look at the queue
    });
    const auto& log = result.log;
    int window = FindLine(log, "CreateMainWindow Krolan Vistre");
    int sound = FindLine(log, "SoundCreate");
    int display = FindLine(log, "DisplayCreate");
    int mode = FindLine(log, "DisplaySetMode 320x200x8");
    int song = FindLine(log, "SequencerOpen opening.mid");
    int lastSong = FindLine(log, "SequencerOpen gameover.mid");
    int palette = FindLine(log, "DisplayCreatePalette");
    ASSERT_GE(window, 0);
    EXPECT_LT(window, sound);
    EXPECT_LT(sound, display);
    EXPECT_LT(display, mode);
    EXPECT_LT(mode, song);
    EXPECT_LT(song, lastSong);
    EXPECT_LT(lastSong, palette) << "the palette is loaded after the songs and effects";
}

TEST_F(EntryTest, ClosingTheWindowEndsThroughTheDestroyPathWithCodeZero) {
    auto result = Run([] {
        headless::SetVerbose(true);
        int idle = 0;
        headless::SetIdleHook([idle]() mutable {
            if (++idle == 5) headless::QueueMessage(platform::kMsgClose);
        });
    });
    EXPECT_EQ(0, result.exitCode);
    const auto& log = result.log;
    int destroy = FindLine(log, "DestroyMainWindow");
    int quit = FindLine(log, "PostQuitMessage 0");
    ASSERT_GE(destroy, 0);
    EXPECT_GT(quit, destroy);
    EXPECT_GE(FindLine(log, "DisplayFlip"), 0) << "passes ran before the close";
    EXPECT_EQ(-1, FindLine(log, "DisplayFlip", destroy)) << "no pass after the window is gone";
}

TEST_F(EntryTest, TearDownRunsInReverseOrderOfConstruction) {
    auto result = Run([] { headless::QueueMessage(platform::kMsgClose); });
    const auto& log = result.log;
    int quit = FindLine(log, "PostQuitMessage 0");
    int display = FindLine(log, "DisplayRelease", quit);
    int music = FindLine(log, "SequencerClose", quit);
    int sound = FindLine(log, "SoundRelease", quit);
    ASSERT_GE(display, 0);
    EXPECT_LT(display, music) << "the display goes first";
    EXPECT_LT(music, sound) << "the sound bank goes last";
}

TEST_F(EntryTest, FailedSoundStartShowsOnlyItsMessageAndNeverStartsTheDisplay) {
    auto result = Run([] { headless::SetFailure(headless::OpSoundCreate, true); });
    EXPECT_EQ(0, result.exitCode);
    const auto& log = result.log;
    EXPECT_GE(FindLine(log, "MessageBox DirectSound Initialize Failed | DirectX Error"), 0);
    EXPECT_EQ(-1, FindLine(log, "MessageBox DirectDraw"));
    EXPECT_EQ(-1, FindLine(log, "DisplayCreate"));
    EXPECT_GT(FindLine(log, "DestroyMainWindow"), FindLine(log, "MessageBox"));
}

TEST_F(EntryTest, FailedDisplayStartReleasesItAndReports) {
    auto result = Run([] { headless::SetFailure(headless::OpDisplayCreateSurfaces, true); });
    EXPECT_EQ(0, result.exitCode);
    const auto& log = result.log;
    int box = FindLine(log, "MessageBox DirectDraw Initialize Failed | DirectX Error");
    ASSERT_GE(box, 0);
    EXPECT_EQ(-1, FindLine(log, "MessageBox DirectSound"));
    EXPECT_LT(FindLine(log, "DisplayRelease"), box) << "Init releases what it made before the box";
    EXPECT_EQ(-1, FindLine(log, "SequencerOpen")) << "nothing is loaded after a failed start";
    EXPECT_GT(FindLine(log, "SoundRelease", box), box) << "the exit list still runs";
}

TEST_F(EntryTest, NoWindowEndsAtOnceWithCodeZero) {
    auto result = Run([] { headless::SetFailure(headless::OpCreateWindow, true); });
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ(-1, FindLine(result.log, "SoundCreate"));
    EXPECT_EQ(-1, FindLine(result.log, "MessageBox"));
}

TEST_F(EntryTest, FlowThatStopsRunningEndsWithCodeOneAndKeepsTheWindow) {
    auto result = Run([] {
        headless::SetIdleHook([] {
            if (activeFlow) activeFlow->running = 0;
        });
    });
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(-1, FindLine(result.log, "DestroyMainWindow"));
}

TEST_F(EntryTest, InactiveProgramBlocksInsteadOfRunningPasses) {
    auto result = Run([] {
        headless::SetVerbose(true);
        headless::SetActivateOnShow(false);
        headless::SetWaitHook([] { headless::QueueMessage(platform::kMsgActivateApp, 1); });
        int idle = 0;
        headless::SetIdleHook([idle]() mutable {
            if (++idle == 10) headless::QueueMessage(platform::kMsgClose);
        });
    });
    const auto& log = result.log;
    int firstWait = FindLine(log, "WaitMessage");
    ASSERT_GE(firstWait, 0);
    // The first scene presents one cleared frame when it is entered, before the
    // loop; every later frame comes from a pass.
    int entryFlip = FindLine(log, "DisplayFlip", FindLine(log, "DisplayCreatePalette"));
    int passFlip = FindLine(log, "DisplayFlip", entryFlip + 1);
    EXPECT_LT(entryFlip, firstWait);
    EXPECT_GT(passFlip, firstWait) << "no pass runs until the activation arrives";
    EXPECT_EQ(-1, FindLine(log, "WaitMessage", firstWait + 1)) << "an active program never waits";
}

}  // namespace
}  // namespace krolan
