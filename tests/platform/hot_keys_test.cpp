// Alt+Enter and F12: key events in, the platform's action and the Enter the
// game may see out; and the window's first size.
#include <gtest/gtest.h>

#include "portable/window_mode.h"

namespace platform::portable {
namespace {

TEST(HotKeys, AltEnterTogglesAndHidesItsEnterUntilReleased) {
    HotKeys keys;
    EXPECT_EQ(keys.KeyDown(HotKey::Return, true, false), HotKeyAction::ToggleFullScreen);
    EXPECT_TRUE(keys.Hidden(HotKey::Return));
    // Alt let go first: the Enter still held stays hidden.
    EXPECT_EQ(keys.KeyDown(HotKey::Return, false, true), HotKeyAction::None);
    EXPECT_TRUE(keys.Hidden(HotKey::Return));
    keys.KeyUp(HotKey::Return);
    EXPECT_FALSE(keys.Hidden(HotKey::Return));
}

TEST(HotKeys, PlainEnterIsTheGamesOwn) {
    HotKeys keys;
    EXPECT_EQ(keys.KeyDown(HotKey::Return, false, false), HotKeyAction::None);
    EXPECT_FALSE(keys.Hidden(HotKey::Return));
    keys.KeyUp(HotKey::Return);
    EXPECT_EQ(keys.KeyDown(HotKey::KeypadEnter, false, false), HotKeyAction::None);
    EXPECT_FALSE(keys.Hidden(HotKey::KeypadEnter));
}

TEST(HotKeys, HoldingAltEnterTogglesOnce) {
    HotKeys keys;
    int toggles = 0;
    for (int i = 0; i < 10; ++i)
        if (keys.KeyDown(HotKey::Return, true, i > 0) == HotKeyAction::ToggleFullScreen) ++toggles;
    EXPECT_EQ(toggles, 1);
    keys.KeyUp(HotKey::Return);
    EXPECT_EQ(keys.KeyDown(HotKey::Return, true, false), HotKeyAction::ToggleFullScreen);
}

TEST(HotKeys, AFreshEnterAfterALostReleaseIsSeen) {
    // Focus lost between press and release: the release never arrives, and
    // the next plain press must not stay hidden.
    HotKeys keys;
    keys.KeyDown(HotKey::Return, true, false);
    EXPECT_EQ(keys.KeyDown(HotKey::Return, false, false), HotKeyAction::None);
    EXPECT_FALSE(keys.Hidden(HotKey::Return));
}

TEST(HotKeys, KeypadEnterIsTrackedApart) {
    HotKeys keys;
    EXPECT_EQ(keys.KeyDown(HotKey::KeypadEnter, true, false), HotKeyAction::ToggleFullScreen);
    EXPECT_TRUE(keys.Hidden(HotKey::KeypadEnter));
    EXPECT_FALSE(keys.Hidden(HotKey::Return));
    keys.KeyDown(HotKey::Return, false, false);
    keys.KeyUp(HotKey::Return);
    EXPECT_TRUE(keys.Hidden(HotKey::KeypadEnter));
    keys.KeyUp(HotKey::KeypadEnter);
    EXPECT_FALSE(keys.Hidden(HotKey::KeypadEnter));
}

TEST(HotKeys, F12TakesOneScreenshotPerPress) {
    HotKeys keys;
    EXPECT_EQ(keys.KeyDown(HotKey::F12, false, false), HotKeyAction::Screenshot);
    EXPECT_EQ(keys.KeyDown(HotKey::F12, false, true), HotKeyAction::None);
    keys.KeyUp(HotKey::F12);
    EXPECT_EQ(keys.KeyDown(HotKey::F12, true, false), HotKeyAction::Screenshot);
    EXPECT_FALSE(keys.Hidden(HotKey::F12));
}

TEST(HotKeys, OtherKeysDoNothing) {
    HotKeys keys;
    EXPECT_EQ(keys.KeyDown(HotKey::Other, true, false), HotKeyAction::None);
    EXPECT_FALSE(keys.Hidden(HotKey::Other));
}

TEST(DefaultWindowSize, ThreeTimesTheFourByThreePictureWhenItFits) {
    EXPECT_EQ(DefaultWindowSize(1920, 1050).width, 960);
    EXPECT_EQ(DefaultWindowSize(1920, 1050).height, 720);
    EXPECT_EQ(DefaultWindowSize(976, 768).width, 960);
}

TEST(DefaultWindowSize, SmallerMultiplesOnSmallDesktops) {
    // A 1366 x 768 laptop: 720 rows and a title bar do not fit under its panel.
    const WindowSize a = DefaultWindowSize(1366, 740);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    const WindowSize b = DefaultWindowSize(975, 2000);
    EXPECT_EQ(b.width, 640);
    const WindowSize c = DefaultWindowSize(600, 400);
    EXPECT_EQ(c.width, 320);
    EXPECT_EQ(c.height, 240);
    const WindowSize d = DefaultWindowSize(0, 0);
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
}

}  // namespace
}  // namespace platform::portable
