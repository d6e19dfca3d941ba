/*
 * Checks how the keyboard turns sampled key states into held states and single presses. A test
 * sets a key on the headless platform, Poll takes that state over, and then IsDown tells whether
 * the key is held while WasPressed hands out a latched press and uses it up. A change made with
 * SetKey has no effect on the keyboard until the next Poll, so the order is set, poll, ask.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "headless/headless.h"

namespace krolan {
namespace {

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        keys.Clear();
    }
    void PollWith(int key, bool held) {
        headless::SetKey(key, held);
        keys.Poll();
    }
    Keyboard keys;
};

TEST_F(KeyboardTest, HeldKeyLatchesOnceAndAgainAfterRelease) {
    PollWith(KeyControl, true);
    EXPECT_TRUE(keys.WasPressed(KeyControl));
    // The latch was used up by the read above; further polls with the key still down must not set
    // it again.
    for (int i = 0; i < 10; ++i) PollWith(KeyControl, true);
    EXPECT_FALSE(keys.WasPressed(KeyControl));
    EXPECT_NE(0, keys.IsDown(KeyControl));

    PollWith(KeyControl, false);
    EXPECT_EQ(0, keys.IsDown(KeyControl));
    EXPECT_FALSE(keys.WasPressed(KeyControl));
    PollWith(KeyControl, true);
    EXPECT_TRUE(keys.WasPressed(KeyControl));
}

TEST_F(KeyboardTest, WasPressedIsTrueAtMostOncePerPress) {
    PollWith(KeyEnter, true);
    EXPECT_TRUE(keys.WasPressed(KeyEnter));
    EXPECT_FALSE(keys.WasPressed(KeyEnter));
}

// The press is stored apart from the held state, so neither the release nor fifty more polls lose
// it.
TEST_F(KeyboardTest, LatchWaitsUntilSomethingReadsIt) {
    PollWith(KeyEnter, true);
    PollWith(KeyEnter, false);
    for (int i = 0; i < 50; ++i) keys.Poll();
    EXPECT_EQ(0, keys.IsDown(KeyEnter));  // reading the held state leaves the latch alone
    EXPECT_TRUE(keys.WasPressed(KeyEnter));
}

// A held key reads as 0x80, not 1, so callers have to compare the result with zero.
TEST_F(KeyboardTest, DownHoldsTheHighByteOfTheKeyState) {
    PollWith(KeyEscape, true);
    EXPECT_EQ(0x80, keys.IsDown(KeyEscape));
}

// Poll samples the state at the moment it runs; a press and release that both fall before it leave
// no trace.
TEST_F(KeyboardTest, PressBetweenPollsIsNotSeen) {
    headless::SetKey(KeyShift, true);
    headless::SetKey(KeyShift, false);
    keys.Poll();
    EXPECT_FALSE(keys.WasPressed(KeyShift));
}

TEST_F(KeyboardTest, ClearDropsStatesAndLatches) {
    // Left ends up released with an unread latch, Right held with one, so the clear is tried on
    // both.
    PollWith(KeyLeft, true);
    PollWith(KeyLeft, false);
    PollWith(KeyRight, true);
    keys.Clear();
    EXPECT_EQ(0, keys.IsDown(KeyRight));
    EXPECT_FALSE(keys.WasPressed(KeyLeft)) << "a latch from before the clear is gone";
    EXPECT_FALSE(keys.WasPressed(KeyRight));
}

// A key held while the keyboard is cleared (the Enter that chose a menu line
// and is still down) is not a new press; a key pressed after the clear is.
TEST_F(KeyboardTest, KeyHeldAcrossAClearLatchesOnlyOnceReleasedAndPressedAgain) {
    PollWith(KeyEnter, true);
    keys.Clear();
    // The clear has set the held state to zero, so the first of these polls sees Enter go from up
    // to down. That must not count as a press, and neither may the polls after it.
    for (int i = 0; i < 20; ++i) PollWith(KeyEnter, true);
    EXPECT_FALSE(keys.WasPressed(KeyEnter)) << "still the press from before the clear";
    EXPECT_NE(0, keys.IsDown(KeyEnter)) << "the held state itself is reported";

    PollWith(KeyEnter, false);
    EXPECT_FALSE(keys.WasPressed(KeyEnter));
    PollWith(KeyEnter, true);
    EXPECT_TRUE(keys.WasPressed(KeyEnter)) << "a fresh press after the release latches";
}

TEST_F(KeyboardTest, KeyPressedAfterAClearLatches) {
    const struct {
        const char* name;
        bool heldBeforeClear;
        bool releasedBeforeClear;
    } cases[] = {
        {"never held before", false, false},
        {"held and released before the clear", true, true},
    };
    for (const auto& c : cases) {
        // A round ends with Escape still down, so the next one lets it go before clearing;
        // otherwise the key would be held across that clear.
        headless::ReleaseAllKeys();
        keys.Clear();
        if (c.heldBeforeClear) PollWith(KeyEscape, true);
        if (c.releasedBeforeClear) PollWith(KeyEscape, false);
        // This is the clear under test: Escape is up by now in both cases, so nothing may hold
        // back its next press.
        keys.Clear();
        // Pressed between the clear and the next poll, and pressed after a poll.
        headless::SetKey(KeyEscape, true);
        keys.Poll();
        EXPECT_TRUE(keys.WasPressed(KeyEscape)) << c.name;
        PollWith(KeyEscape, false);
        PollWith(KeyEscape, true);
        EXPECT_TRUE(keys.WasPressed(KeyEscape)) << c.name << ", second press";
    }
}

TEST_F(KeyboardTest, AClearOnlyHoldsBackTheKeysThatWereHeld) {
    PollWith(KeyEnter, true);
    keys.Clear();
    // Enter is still down during this poll, which shows that holding back works key by key.
    PollWith(KeyEscape, true);
    EXPECT_TRUE(keys.WasPressed(KeyEscape));
    EXPECT_FALSE(keys.WasPressed(KeyEnter));
}

}  // namespace
}  // namespace krolan
