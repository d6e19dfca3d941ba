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

TEST(StartWindowSize, TheSavedSizeWhenItFitsTheDesktop) {
    const struct {
        int savedWidth, savedHeight, usableWidth, usableHeight, width, height;
    } cases[] = {
        {800, 600, 1920, 1050, 800, 600},      // saved, fits
        {1920, 1050, 1920, 1050, 1920, 1050},  // exactly the usable area
        {0, 0, 1920, 1050, 960, 720},          // none saved: three times the picture
        {2560, 1440, 1920, 1050, 960, 720},    // saved on a larger screen
        {800, 1200, 1920, 1050, 960, 720},     // too tall
        {800, 600, 700, 1050, 640, 480},       // too wide; the default shrinks too
    };
    for (const auto& c : cases) {
        const WindowSize size =
            StartWindowSize(c.savedWidth, c.savedHeight, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.savedWidth << "x" << c.savedHeight;
        EXPECT_EQ(size.height, c.height) << c.savedWidth << "x" << c.savedHeight;
    }
}

TEST(PictureBox, TheLargestFourByThreeBoxCentredInTheDrawable) {
    const struct {
        int width, height;
        Box box;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},        // the default window: no bars
        {1280, 1024, {0, 32, 1280, 960}},    // 5:4: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},  // 16:9: bars beside
        {800, 600, {0, 0, 800, 600}},       {801, 600, {0, 0, 800, 600}},  // odd sizes stay inside
        {1000, 300, {300, 0, 400, 300}},    {320, 1000, {0, 380, 320, 240}}, {1, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const Box box = PictureBox(c.width, c.height);
        EXPECT_EQ(box.x, c.box.x) << c.width << "x" << c.height;
        EXPECT_EQ(box.y, c.box.y) << c.width << "x" << c.height;
        EXPECT_EQ(box.width, c.box.width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, c.box.height) << c.width << "x" << c.height;
        EXPECT_LE(box.x + box.width, c.width);
        EXPECT_LE(box.y + box.height, c.height);
    }
}

TEST(IsPlayersSize, AWindowThatFillsTheDesktopIsTheWindowManagersNotThePlayers) {
    const struct {
        int width, height;
        bool players;
    } cases[] = {
        {800, 600, true},    {1280, 600, true},  // full width, not full height
        {800, 1024, true},                       // full height, not full width
        {1280, 1024, false},                     // the whole screen (matchbox)
        {1270, 1000, false},                     // the usable area less a frame (maximised)
        {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlayersSize(c.width, c.height, 1280, 1024), c.players)
            << c.width << "x" << c.height;
}

}  // namespace
}  // namespace platform::portable
