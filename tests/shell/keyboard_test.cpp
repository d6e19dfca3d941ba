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

TEST_F(KeyboardTest, LatchWaitsUntilSomethingReadsIt) {
    PollWith(KeyEnter, true);
    PollWith(KeyEnter, false);
    for (int i = 0; i < 50; ++i) keys.Poll();
    EXPECT_EQ(0, keys.IsDown(KeyEnter));  // reading the held state leaves the latch alone
    EXPECT_TRUE(keys.WasPressed(KeyEnter));
}

TEST_F(KeyboardTest, DownHoldsTheHighByteOfTheKeyState) {
    PollWith(KeyEscape, true);
    EXPECT_EQ(0x80, keys.IsDown(KeyEscape));
}

TEST_F(KeyboardTest, PressBetweenPollsIsNotSeen) {
    headless::SetKey(KeyShift, true);
    headless::SetKey(KeyShift, false);
    keys.Poll();
    EXPECT_FALSE(keys.WasPressed(KeyShift));
}

TEST_F(KeyboardTest, ClearDropsStatesAndLatches) {
    PollWith(KeyLeft, true);
    keys.Clear();
    EXPECT_EQ(0, keys.IsDown(KeyLeft));
    EXPECT_FALSE(keys.WasPressed(KeyLeft));
    // Still held after the clear: the next poll sees it go down again.
    keys.Poll();
    EXPECT_TRUE(keys.WasPressed(KeyLeft));
}

}  // namespace
}  // namespace krolan
