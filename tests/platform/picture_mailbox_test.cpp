// The hand-over of finished pictures to a present thread, against a simulated
// display: passes on the 14 ms grid, each finishing its picture some time into
// its step, and refreshes at 60, 75, 120 and 144 Hz, each taking the newest
// finished picture. Then the same mailbox between two real threads.
#include "portable/picture_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::portable {
namespace {

// The pass a picture was drawn by, written into its pixels and palette.
void Mark(MailboxPicture& picture, uint32_t pass) {
    std::memset(picture.pixels, int(pass & 0xFF), sizeof picture.pixels);
    std::memcpy(picture.pixels, &pass, sizeof pass);
    picture.lookup[0] = pass;
}

// The pass whose picture this is, or -1 when pixels and palette disagree
// (the picture changed while it was being read, or was mixed with another).
int64_t PassOf(const MailboxPicture& picture) {
    uint32_t pass;
    std::memcpy(&pass, picture.pixels, sizeof pass);
    if (picture.lookup[0] != pass) return -1;
    for (size_t i = sizeof pass; i < sizeof picture.pixels; ++i)
        if (picture.pixels[i] != uint8_t(pass & 0xFF)) return -1;
    return pass;
}

// How long into its step a pass finishes its picture: between 1 and 5 ms,
// spread as the logic and the drawing of real passes are (a late pass does
// not draw, so a picture is never finished later into its step).
int64_t FinishAfterUs(uint32_t pass) {
    uint32_t x = pass * 2654435761u;
    x ^= x >> 15;
    return 1000 + int64_t(x % 4001);
}

struct Refresh {
    int64_t atUs;
    int64_t newest;  // the newest pass finished by then (-1: none yet)
    int64_t shown;   // the pass the refresh shows (-1: nothing yet)
    bool taken;      // a new picture was taken at this refresh
};

// Runs `passes` passes against a display of `hz` and records every refresh.
std::vector<Refresh> Simulate(int hz, uint32_t passes, PictureMailbox& mailbox,
                              std::vector<bool>* shownPasses) {
    constexpr int64_t kStepUs = 14000;
    const double periodUs = 1e6 / hz;
    std::vector<Refresh> refreshes;
    shownPasses->assign(passes, false);
    int64_t newest = -1, shown = -1;
    uint32_t pass = 0;
    for (int64_t j = 1;; ++j) {
        const int64_t refreshAt = int64_t(j * periodUs);
        // Every pass that finishes before this refresh hands its picture
        // over, in order, without waiting for anything.
        while (pass < passes && int64_t(pass) * kStepUs + FinishAfterUs(pass) <= refreshAt) {
            Mark(mailbox.Back(), pass);
            mailbox.Post();
            newest = pass++;
        }
        if (pass == passes && newest == shown) break;
        const MailboxPicture* taken = mailbox.Take();
        if (taken) {
            shown = PassOf(*taken);
            if (shown >= 0 && shown < int64_t(passes)) (*shownPasses)[size_t(shown)] = true;
        }
        refreshes.push_back({refreshAt, newest, shown, taken != nullptr});
    }
    return refreshes;
}

TEST(PictureMailbox, EveryRefreshOfASimulatedDisplayShowsTheNewestFinishedPass) {
    constexpr uint32_t kPasses = 4286;  // a minute of play
    for (int hz : {60, 75, 120, 144}) {
        auto mailbox = std::make_unique<PictureMailbox>();
        std::vector<bool> shownPasses;
        const std::vector<Refresh> refreshes = Simulate(hz, kPasses, *mailbox, &shownPasses);
        const std::string at = std::to_string(hz) + " Hz";
        for (const Refresh& r : refreshes) {
            ASSERT_EQ(r.newest, r.shown) << at << ", refresh at " << r.atUs << " us";
        }
        // What no refresh showed: never two passes in a row, and every one of
        // them dropped by the mailbox unconverted (a newer one replaced it).
        uint64_t unshown = 0;
        for (uint32_t p = 0; p < kPasses; ++p) {
            if (shownPasses[p]) continue;
            ++unshown;
            ASSERT_TRUE(p + 1 >= kPasses || shownPasses[p + 1])
                << at << ": passes " << p << ", " << p + 1 << " both unshown";
        }
        EXPECT_EQ(unshown, mailbox->Dropped()) << at;
        EXPECT_EQ(uint64_t(kPasses), mailbox->Posted()) << at;
        // At 60 Hz the display cannot show more than 60 of the 71.4 passes a
        // second; at twice that or more it shows every one.
        if (hz == 60) EXPECT_LE(unshown * 6, uint64_t(kPasses)) << at;
        if (hz >= 120) EXPECT_EQ(0u, unshown) << at;
    }
}

TEST(PictureMailbox, TakeGivesEachPictureOnceAndOnlyTheNewest) {
    auto mailbox = std::make_unique<PictureMailbox>();
    EXPECT_EQ(nullptr, mailbox->Take());
    EXPECT_FALSE(mailbox->WaitForPicture(0));
    for (uint32_t pass : {7u, 8u, 9u}) {
        Mark(mailbox->Back(), pass);
        mailbox->Post();
    }
    EXPECT_TRUE(mailbox->WaitForPicture(0));
    const MailboxPicture* taken = mailbox->Take();
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(9, PassOf(*taken));
    EXPECT_EQ(3u, taken->sequence);
    EXPECT_EQ(2u, mailbox->Dropped());
    EXPECT_EQ(nullptr, mailbox->Take());
    // The picture being shown is never the one the game fills next.
    EXPECT_NE(static_cast<const void*>(taken), static_cast<void*>(&mailbox->Back()));
}

// A present thread blocked in its present (a flip waiting for the display)
// holds its picture; the game thread goes on handing over passes meanwhile,
// never waits for it and never writes the picture it holds.
TEST(PictureMailbox, HandingOverNeverWaitsForAPresentThreadThatIsBlocked) {
    auto mailbox = std::make_unique<PictureMailbox>();
    Mark(mailbox->Back(), 1);
    mailbox->Post();
    std::atomic<bool> holding{false}, release{false};
    std::atomic<int64_t> heldPass{-2}, heldAfter{-2}, next{-2};
    std::thread presenter([&] {
        ASSERT_TRUE(mailbox->WaitForPicture(600000));
        const MailboxPicture* picture = mailbox->Take();
        heldPass = picture ? PassOf(*picture) : -3;
        holding = true;
        while (!release) std::this_thread::yield();  // "in the flip"
        heldAfter = picture ? PassOf(*picture) : -3;
        const MailboxPicture* newer = mailbox->Take();
        next = newer ? PassOf(*newer) : -3;
    });
    while (!holding) std::this_thread::yield();
    for (uint32_t pass = 2; pass <= 200; ++pass) {
        Mark(mailbox->Back(), pass);
        mailbox->Post();
    }
    // All handed over while the present thread still holds its picture (a
    // hand-over that waited for it would never return: the test would hang).
    release = true;
    presenter.join();
    EXPECT_EQ(1, heldPass);
    EXPECT_EQ(1, heldAfter);
    EXPECT_EQ(200, next);
    EXPECT_EQ(198u, mailbox->Dropped());
}

TEST(PictureMailbox, CloseWakesAWaitingPresentThread) {
    auto mailbox = std::make_unique<PictureMailbox>();
    std::atomic<int> result{-1};
    // Without the wake-up the wait would outlast the test's own time limit.
    std::thread presenter([&] { result = mailbox->WaitForPicture(3600000) ? 1 : 0; });
    mailbox->Close();
    presenter.join();
    EXPECT_EQ(0, result);
    EXPECT_TRUE(mailbox->Closed());
}

}  // namespace
}  // namespace platform::portable
