// The display over the headless device: start-up and its failure path, the
// palette and its fades, clearing and presenting the window.
#include "video/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "headless/headless.h"
#include "seam/display.h"
#include "video_fixtures.h"

namespace krolan {
namespace {

using videotest::Bytes;
using videotest::TempDir;

// Each test drives a Display against a simulated device that logs its calls by name, can be told
// to fail a chosen operation, and keeps the palettes and the frame it was given. The log shows
// which device calls were made and in what order; the palettes, the frame and the Display's public
// fields show the results. Device state is global, so the fixture resets it before each test, and
// some tests clear the log midway to leave start-up calls out. Pixels are reached through PixelAt,
// whose origin is the window's top left corner and whose coordinates may be negative in the margin
// around it.
bool Logged(const std::string& line) {
    const auto& log = headless::CallLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

class DisplayTest : public ::testing::Test {
  protected:
    // A failure switched on by one test, such as the failing lock in the last one, is not switched
    // off there, so the next test relies on this reset.
    void SetUp() override { headless::Reset(); }

    // A palette whose entry i has levels (i % 64, (i + 1) % 64, 63 - i % 64).
    std::string WritePalette() {
        Bytes file;
        // The levels stay within 0 to 63, so none loses bits when loaded. Entry 63 is (63, 0, 0),
        // and entry 64 repeats entry 0 as (0, 1, 63).
        for (int i = 0; i < 256; ++i) file.List({i % 64, (i + 1) % 64, 63 - i % 64});
        return dir.Write("krolan.pal", file);
    }
    TempDir dir;
};

TEST_F(DisplayTest, InitCreatesTheDeviceInOrder) {
    Display display;
    ASSERT_TRUE(display.Init());
    EXPECT_TRUE(headless::DisplayReady());
    const std::vector<std::string> expected = {"DisplayCreate", "DisplaySetExclusive",
                                               "DisplaySetMode 320x200x8", "DisplayCreateSurfaces"};
    // Comparing the whole log also catches an extra or repeated call, not just a wrong order.
    EXPECT_EQ(expected, headless::CallLog());
    EXPECT_FALSE(headless::PaletteExists()) << "no palette before LoadPalette";
}

// Whichever step fails, Init releases what it made and no device object is left.
TEST_F(DisplayTest, InitFailingAtEachStepLeavesNoDeviceObjects) {
    struct Case {
        headless::Operation op;
        // The log entry of the step made to fail, arguments included, because entries are matched
        // as whole strings.
        const char* lastStep;
        bool surfacesReleased;
    } cases[] = {
        {headless::OpDisplayCreate, "DisplayCreate", false},
        {headless::OpDisplaySetExclusive, "DisplaySetExclusive", false},
        {headless::OpDisplaySetMode, "DisplaySetMode 320x200x8", false},
        {headless::OpDisplayCreateSurfaces, "DisplayCreateSurfaces", false},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each case resets the device itself. The second
        // case, for instance, can reach DisplaySetExclusive only if DisplayCreate succeeds again.
        headless::Reset();
        headless::SetFailure(c.op, true);
        Display display;
        EXPECT_FALSE(display.Init()) << c.lastStep;
        const auto& log = headless::CallLog();
        ASSERT_FALSE(log.empty());
        auto failed = std::find(log.begin(), log.end(), std::string(c.lastStep));
        // This must stop the test when the entry is absent, since failed + 1 below would then
        // point beyond the end of the log.
        ASSERT_NE(log.end(), failed) << c.lastStep;
        // Nothing after the failing step but the release of the device.
        std::vector<std::string> after(failed + 1, log.end());
        if (c.op == headless::OpDisplayCreate) {
            EXPECT_TRUE(after.empty()) << "no device was made, none to release";
        } else {
            EXPECT_EQ(std::vector<std::string>{"DisplayRelease"}, after) << c.lastStep;
        }
        EXPECT_FALSE(display.deviceCreated);
        EXPECT_FALSE(display.surfacesCreated);
        EXPECT_FALSE(headless::DisplayReady());
        headless::ClearCallLog();
    }
}

TEST_F(DisplayTest, ReleaseTearsDownSurfacesPaletteThenDevice) {
    Display display;
    display.Release();  // never initialised: nothing
    EXPECT_TRUE(headless::CallLog().empty());
    ASSERT_TRUE(display.Init());
    ASSERT_TRUE(display.LoadPalette(WritePalette().c_str()));
    // Drops the calls made by Init and LoadPalette, so the comparison below sees the release
    // alone.
    headless::ClearCallLog();
    display.Release();
    const std::vector<std::string> expected = {"DisplayReleaseSurfaces", "DisplayReleasePalette",
                                               "DisplayRelease"};
    EXPECT_EQ(expected, headless::CallLog());
    display.Release();
    // The log was not cleared after the first release, so its three entries still stand and a
    // fourth would mean a repeated call.
    EXPECT_EQ(3u, headless::CallLog().size()) << "a second release does nothing";
}

TEST_F(DisplayTest, PaletteBytesAreSixBitLevelsAndLoseTheirTopBits) {
    Bytes file;
    // Two entries take six bytes; the zeros bring the file to 768, three bytes for each of 256
    // entries.
    file.List({63, 64, 1}).List({0, 127, 255}).Fill(768 - 6, 0);
    Display display;
    ASSERT_TRUE(display.Init());
    ASSERT_TRUE(display.LoadPalette(dir.Write("p.pal", file).c_str()));
    // Each level is shifted left by two and cut to eight bits: 63 gives 252, 64 gives 256 and so
    // 0, and 1 gives 4. In the next entry 255 gives 1020, which leaves 252.
    EXPECT_EQ(252, display.basePalette[0].red);
    EXPECT_EQ(0, display.basePalette[0].green);
    EXPECT_EQ(4, display.basePalette[0].blue);
    EXPECT_EQ(0, display.basePalette[1].red);
    EXPECT_EQ(252, display.basePalette[1].green);  // 127 << 2 kept to eight bits
    EXPECT_EQ(252, display.basePalette[1].blue);
    EXPECT_EQ(0, display.basePalette[1].flags);
    // The new palette is created from it but shown only once attached.
    EXPECT_EQ(252, headless::CurrentPalette()[0].red);
    EXPECT_TRUE(display.ApplyPalette());
    display.Present();
    EXPECT_EQ(252, headless::ShownPalette()[1].green);
}

// A short palette file fails like a missing one: nothing changes.
TEST_F(DisplayTest, MissingOrShortPaletteChangesNothing) {
    Display display;
    ASSERT_TRUE(display.Init());
    ASSERT_TRUE(display.LoadPalette(WritePalette().c_str()));
    platform::PaletteEntry before[256];
    std::memcpy(before, display.basePalette, sizeof before);
    // From here on, a release or creation of the hardware palette by a failed load would show in
    // the log.
    headless::ClearCallLog();
    Bytes shortFile;
    // One byte short of the 768 needed. A byte of 1 would load as 4, so even a partial copy would
    // differ from the saved palette.
    shortFile.Fill(767, 1);
    EXPECT_FALSE(display.LoadPalette(dir.Write("short.pal", shortFile).c_str()));
    EXPECT_FALSE(display.LoadPalette(dir.Path("absent.pal").c_str()));
    EXPECT_EQ(0, std::memcmp(before, display.basePalette, sizeof before));
    EXPECT_TRUE(headless::CallLog().empty()) << "the hardware palette was kept";
    EXPECT_TRUE(display.hasPalette);
}

TEST_F(DisplayTest, FadeFollowsTheIntegerRule) {
    Bytes file;
    file.List({63, 0, 0}).Fill(765, 0);  // entry 0: 252, 0, 0
    Display display;
    ASSERT_TRUE(display.Init());
    ASSERT_TRUE(display.LoadPalette(dir.Write("p.pal", file).c_str()));
    struct Case {
        int32_t level;
        uint8_t red, green;
    } cases[] = {
        {50, 126, 0}, {150, 253, 127}, {0, 0, 0},   {100, 252, 0},   {200, 255, 255},
        {1, 2, 0},    {199, 254, 252}, {-40, 0, 0}, {260, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(display.Fade(c.level)) << c.level;
        EXPECT_EQ(c.red, headless::CurrentPalette()[0].red) << c.level;
        EXPECT_EQ(c.green, headless::CurrentPalette()[0].green) << c.level;
        EXPECT_EQ(0, headless::CurrentPalette()[0].flags);
        // The stored level is the clamped one, so -40 is kept as 0 and 260 as 200.
        EXPECT_EQ(std::clamp(c.level, 0, 200), display.fadeLevel);
    }
}

TEST_F(DisplayTest, FadingDownAndUpEndsExactlyOnTheLoadedPalette) {
    Display display;
    ASSERT_TRUE(display.Init());
    ASSERT_TRUE(display.LoadPalette(WritePalette().c_str()));
    // Steps of 3 from 100 end at 1, so level 0 needs its own call. The upward steps of 7 likewise
    // end at 98 and need a closing Fade(100). The exact match afterwards requires that rounding
    // from the many steps does not build up, as it would if each fade started from the previous
    // one's result.
    for (int level = 100; level >= 0; level -= 3) display.Fade(level);
    display.Fade(0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(0, headless::CurrentPalette()[i].blue);
    for (int level = 0; level <= 100; level += 7) display.Fade(level);
    display.Fade(100);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(display.basePalette[i].red, headless::CurrentPalette()[i].red);
        EXPECT_EQ(display.basePalette[i].green, headless::CurrentPalette()[i].green);
        EXPECT_EQ(display.basePalette[i].blue, headless::CurrentPalette()[i].blue);
    }
}

TEST_F(DisplayTest, ClearFillsOnlyTheWindow) {
    Display display;
    // The work buffer exists without Init, which makes the device, so clearing can be tested on a
    // bare Display.
    const size_t size = size_t(display.bufferPitch) * display.bufferHeight;
    std::memset(display.bufferBase, 0xAB, size);
    // The colour is cut to its low byte: 0x10F becomes 0x0F, the 15 looked for below.
    display.Clear(0x10F);
    size_t window = 0, margin = 0;
    // The loops visit 540 rows of 600 pixels, the window with its margins. The margin count
    // matches size - 64000 only if that is the whole buffer, 324000 bytes, so a change of margin
    // size must be made here too.
    for (int32_t y = -170; y < 370; ++y) {
        for (int32_t x = -140; x < 460; ++x) {
            bool inside = x >= 0 && x < 320 && y >= 0 && y < 200;
            uint8_t v = *display.PixelAt(x, y);
            if (inside)
                window += v == 15;
            else
                margin += v == 0xAB;
        }
    }
    EXPECT_EQ(64000u, window);
    EXPECT_EQ(size - 64000u, margin);
}

TEST_F(DisplayTest, PresentShowsExactlyTheWindow) {
    Display display;
    ASSERT_TRUE(display.Init());
    // The margin holds 99, while the pattern below stays under 97, so a margin pixel copied into
    // the frame cannot pass for a window pixel. One step right changes the pattern by 7 and one
    // step down by 3, modulo 97, so a shifted copy shows as well.
    std::memset(display.bufferBase, 99, size_t(display.bufferPitch) * display.bufferHeight);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320; ++x) *display.PixelAt(x, y) = uint8_t((x * 7 + y * 3) % 97);
    }
    EXPECT_EQ(0, display.Present());
    const std::vector<uint8_t>& shown = headless::PresentedFrame();
    ASSERT_EQ(64000u, shown.size());
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            // The presented frame has no margin: its rows follow each other every 320 bytes,
            // unlike those of the work buffer.
            ASSERT_EQ((x * 7 + y * 3) % 97, shown[size_t(y) * 320 + x]) << x << ", " << y;
        }
    }
    EXPECT_EQ(1u, headless::FlipCount());
}

TEST_F(DisplayTest, PresentRestoresALostChainAndFlipsWhenTheLockFails) {
    Display display;
    ASSERT_TRUE(display.Init());
    display.Clear(15);
    headless::SetSurfaceLost(true);
    display.Present();
    EXPECT_TRUE(Logged("DisplayRestore"));
    // The frame arrives in the same Present that found the surfaces lost; it is not dropped until
    // the next call.
    EXPECT_EQ(15, headless::PresentedFrame()[0]);
    display.Clear(3);
    // With the lock failing, the cleared 3 cannot be copied to the back buffer, yet Present still
    // flips, which makes the second flip counted below.
    headless::SetFailure(headless::OpDisplayLock, true);
    display.Present();
    EXPECT_EQ(2u, headless::FlipCount());
    EXPECT_EQ(15, headless::PresentedFrame()[0]) << "the old back buffer was flipped";
}

}  // namespace
}  // namespace krolan
