// The message calls and the window's extras as every backend has them, over
// the headless drivers: a peek brings in what arrived only when nothing is
// queued, a wait nothing can end posts the quit, a stop signal is a close;
// the window opens in the mode last asked for, switches, and the mode it was
// last in outlives it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "headless/extras_state.h"
#include "headless/headless.h"
#include "portable/window_state.h"
#include "seam/extras.h"
#include "seam/window.h"

namespace {

std::vector<uint32_t> procMessages;
intptr_t Proc(uint32_t message, uintptr_t, intptr_t) {
    procMessages.push_back(message);
    return 0;
}

// Both resets run before and after each test. The table tests also call SetUp again for each row,
// so no row sees the queue, log or modes of the one before.
class WindowSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::ResetExtras();
        procMessages.clear();
    }
    void TearDown() override {
        headless::Reset();
        headless::ResetExtras();
    }
    // The messages queued now, taken one by one.
    static std::vector<uint32_t> Drain() {
        std::vector<uint32_t> taken;
        platform::Message m;
        while (headless::PendingMessages() > 0) {
            // The result is ignored on purpose: GetMessage returns false for the quit, and the
            // quit has to be listed as well.
            platform::GetMessage(&m);
            taken.push_back(m.message);
        }
        return taken;
    }
    // Keeps the log's order and matches by prefix, so "PostQuitMessage" also finds
    // "PostQuitMessage 0". A line that starts with two of the wanted words is listed twice.
    static std::vector<std::string> LogOf(const std::vector<std::string>& wanted) {
        std::vector<std::string> lines;
        for (const auto& line : headless::CallLog())
            for (const auto& w : wanted)
                if (line.rfind(w, 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(WindowSeam, APeekRunsTheIdleHookOnlyWhenNothingIsQueued) {
    int idle = 0;
    // The hook queues nothing on its first run and a close on its second, which gives one peek
    // that finds nothing and one that is served by its own hook run.
    headless::SetIdleHook([&idle] {
        if (++idle == 2) headless::QueueMessage(platform::kMsgClose);
    });
    EXPECT_FALSE(platform::PeekMessage());
    EXPECT_EQ(idle, 1);
    EXPECT_TRUE(platform::PeekMessage()) << "what the hook queued is there at once";
    EXPECT_EQ(idle, 2);
    // The close is still there: a peek reports a message without taking it, and Drain below finds
    // exactly one.
    EXPECT_TRUE(platform::PeekMessage());
    EXPECT_EQ(idle, 2) << "a peek with a message waiting brings in nothing";
    EXPECT_EQ(Drain(), std::vector<uint32_t>{platform::kMsgClose});
}

// The hook stands for whatever could wake a waiting program. If it leaves the queue empty, nothing
// else can end a headless wait, so the wait posts a quit with code 0 instead of hanging.
TEST_F(WindowSeam, AWaitEndsOnWhatItsHookQueuesOrPostsTheQuit) {
    const struct {
        const char* name;
        bool hookQueues;
        uint32_t taken;
        std::vector<std::string> log;
    } cases[] = {
        {"a message came", true, platform::kMsgClose, {"WaitMessage"}},
        {"nothing came", false, platform::kMsgQuit, {"WaitMessage", "PostQuitMessage 0"}},
    };
    for (const auto& c : cases) {
        SetUp();
        int waits = 0;
        headless::SetWaitHook([&waits, &c] {
            ++waits;
            if (c.hookQueues) headless::QueueMessage(platform::kMsgClose);
        });
        platform::WaitMessage();
        // The hook gets one chance; the wait does not call it again when it queued nothing.
        EXPECT_EQ(waits, 1) << c.name;
        EXPECT_EQ(LogOf({"WaitMessage", "PostQuitMessage"}), c.log) << c.name;
        EXPECT_EQ(Drain(), std::vector<uint32_t>{c.taken}) << c.name << ": one message, no more";
    }
}

// With a message waiting the hook is not run and no quit is posted, but the call is still logged.
TEST_F(WindowSeam, AWaitWithAMessageQueuedReturnsAtOnce) {
    int waits = 0;
    headless::SetWaitHook([&waits] { ++waits; });
    headless::QueueMessage(platform::kMsgSetCursor);
    platform::WaitMessage();
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(LogOf({"WaitMessage", "PostQuitMessage"}), std::vector<std::string>{"WaitMessage"});
    EXPECT_EQ(Drain(), std::vector<uint32_t>{platform::kMsgSetCursor});
}

TEST_F(WindowSeam, TheQuitCarriesItsCodeAndEndsTheLoop) {
    platform::PostQuitMessage(3);
    EXPECT_EQ(LogOf({"PostQuitMessage"}), std::vector<std::string>{"PostQuitMessage 3"});
    platform::Message m;
    // False ends a message loop, yet the message is filled in all the same, and its wParam holds
    // the exit code.
    EXPECT_FALSE(platform::GetMessage(&m));
    EXPECT_EQ(m.message, platform::kMsgQuit);
    EXPECT_EQ(m.wParam, 3u);
}

// A stop signal is seen at the next peek, queued or not, and at a wait, as
// a close behind what was queued before it.
TEST_F(WindowSeam, AStopSignalIsACloseBehindWhatWasQueued) {
    ASSERT_TRUE(platform::CreateMainWindow("Krolan Vistre", Proc));  // the handler goes in
    for (bool atWait : {false, true}) {
        // Drops whatever opening the window or the round before left in the queue, so the exact
        // comparison below sees only this round's messages.
        Drain();
        headless::ClearCallLog();
        headless::QueueMessage(platform::kMsgSetCursor);
        // raise returns only after the handler has run, so the signal is already noted when the
        // peek or wait comes. Without the handler from CreateMainWindow, SIGTERM would end the
        // test process.
        raise(SIGTERM);
        if (atWait)
            platform::WaitMessage();
        else
            EXPECT_TRUE(platform::PeekMessage());
        EXPECT_EQ(LogOf({"StopSignal"}), std::vector<std::string>{"StopSignal"}) << atWait;
        EXPECT_EQ(Drain(), (std::vector<uint32_t>{platform::kMsgSetCursor, platform::kMsgClose}))
            << atWait;
        // Turning the signal into a close must also clear its note, or every later peek would
        // queue another close.
        EXPECT_FALSE(platform::PeekMessage()) << "one signal, one close";
    }
    platform::DestroyMainWindow();
}

// Each row opens a window, switches it to the other mode and destroys it. The third row has
// options for full screen, then a request for a window, so it opens as a window and ends in full
// screen.
TEST_F(WindowSeam, TheWindowOpensInTheModeLastAskedForAndKeepsTheLastItWasIn) {
    const struct {
        const char* name;
        bool optionsFullScreen;
        int setBefore;  // -1: no SetFullScreen before the window
        bool opensFullScreen;
    } cases[] = {
        {"full screen by the options", true, -1, true},
        {"a window by the options", false, -1, false},
        {"asked for a window after the options", true, 0, false},
        {"asked for full screen after the options", false, 1, true},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_TRUE(platform::IsFullScreen()) << c.name << ": full screen unless told";
        platform::SetWindowOptions({c.optionsFullScreen, 800, 600, false});
        // Comes after the options because the later call decides the mode.
        if (c.setBefore >= 0) platform::SetFullScreen(c.setBefore != 0);
        EXPECT_EQ(platform::IsFullScreen(), c.opensFullScreen) << c.name;
        EXPECT_EQ(platform::portable::WindowOptionsWanted().width, 800) << c.name;
        EXPECT_FALSE(platform::portable::WindowOptionsWanted().vsync) << c.name;
        ASSERT_TRUE(platform::CreateMainWindow("Krolan Vistre", Proc)) << c.name;
        EXPECT_EQ(platform::IsFullScreen(), c.opensFullScreen) << c.name;
        platform::SetFullScreen(!c.opensFullScreen);
        EXPECT_EQ(platform::IsFullScreen(), !c.opensFullScreen) << c.name << ": switched";
        // The same request twice must leave the mode alone; SetFullScreen sets a mode and does not
        // toggle it.
        platform::SetFullScreen(!c.opensFullScreen);
        EXPECT_EQ(platform::IsFullScreen(), !c.opensFullScreen) << c.name << ": asked again";
        platform::DestroyMainWindow();
        // With no window left, the answer comes from the remembered mode, which has also been
        // written into the options for the next window.
        EXPECT_EQ(platform::IsFullScreen(), !c.opensFullScreen) << c.name << ": outlives it";
        EXPECT_EQ(platform::portable::WindowOptionsWanted().fullScreen, !c.opensFullScreen)
            << c.name << ": the next window opens so";
    }
}

// PlayerWindowSize returns false until a size has been noted, so a caller must check the result
// before using width and height.
TEST_F(WindowSeam, OnlyASizeThePlayerGaveIsTold) {
    int32_t w = 0, h = 0;
    EXPECT_FALSE(platform::PlayerWindowSize(&w, &h));
    platform::portable::NotePlayerSize(1000, 750);
    ASSERT_TRUE(platform::PlayerWindowSize(&w, &h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 750);
    // Zero by zero takes the noted size back; it is not reported as a size.
    platform::portable::NotePlayerSize(0, 0);
    EXPECT_FALSE(platform::PlayerWindowSize(&w, &h));
    // Noted again so that the reset below has something to forget.
    platform::portable::NotePlayerSize(900, 700);
    headless::ResetExtras();
    EXPECT_FALSE(platform::PlayerWindowSize(&w, &h)) << "a reset forgets it";
}

}  // namespace
