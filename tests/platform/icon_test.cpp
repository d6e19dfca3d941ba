// The icon: the window's file in the data folder and the desktop sizes are one
// picture, and the loader the window uses refuses damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "portable/png_file.h"

namespace platform::portable {
namespace {

// Checks the icon through ReadPngRgba, the loader under test, so each comparison also exercises
// it. Load decodes a file into a Picture, whose pixels lie row by row, four bytes each with alpha
// last. The Icon tests hold the 64-pixel window icon to its expected shape, then use it as the
// reference for the desktop sizes. The DamagedIcon tests take that icon's raw bytes, alter them or
// the size limit, and expect a refusal. At does no bounds check, so sizes are asserted before most
// pixel loops.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Picture Load(const std::string& path) {
    Picture p;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(ReadPngRgba(path.c_str(), 1024, &p.width, &p.height, &p.rgba)) << path;
    return p;
}

std::string DesktopIcon(int size) {
    return std::string(KROLAN_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) +
           "/krolan-vistre.png";
}

TEST(Icon, WindowIconIsARoundBadgeOnATransparentSquare) {
    const Picture icon = Load(std::string(KROLAN_DATA_DIR) + "/icon.png");
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    // (4, 4) is about 39 pixels from the centre, outside a circle of radius 32, so a square badge
    // with a thin margin would fail here.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {4, 4}})
        EXPECT_EQ(icon.At(x, y)[3], 0);
    for (auto [x, y] : {std::pair{32, 32}, {32, 3}, {3, 32}, {60, 32}})
        EXPECT_EQ(icon.At(x, y)[3], 255);
    // A picture, not a flat disc: many colours inside.
    std::vector<uint32_t> colours;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = icon.At(x, y);
            const uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (p[3] && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
    }
    EXPECT_GT(colours.size(), 30u);
}

TEST(Icon, DesktopSizesAreTheWindowIconEnlargedPixelForPixel) {
    const Picture base = Load(std::string(KROLAN_DATA_DIR) + "/icon.png");
    ASSERT_EQ(base.width, 64);
    for (int size : {64, 128, 256}) {
        const Picture big = Load(DesktopIcon(size));
        ASSERT_EQ(big.width, size);
        ASSERT_EQ(big.height, size);
        // The factor is 1, 2 or 4. At 256, pixel (255, 255) is compared with (63, 63) of the base,
        // colour and alpha alike.
        const int k = size / 64;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (std::memcmp(big.At(x, y), base.At(x / k, y / k), 4) != 0) ++wrong;
        EXPECT_EQ(wrong, 0) << size;
    }
}

TEST(Icon, SmallSizesAverageTheBadge) {
    const Picture base = Load(std::string(KROLAN_DATA_DIR) + "/icon.png");
    for (int size : {16, 32}) {
        const Picture small = Load(DesktopIcon(size));
        ASSERT_EQ(small.width, size);
        const int k = 64 / size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                int alpha = 0;
                for (int v = 0; v < k; ++v)
                    for (int u = 0; u < k; ++u) alpha += base.At(x * k + u, y * k + v)[3];
                // Only alpha is compared. Three opaque pixels and one clear one in a 2 x 2 block
                // give 765 / 4 = 191, and the tolerance of 1 admits either way of rounding.
                EXPECT_NEAR(small.At(x, y)[3], alpha / (k * k), 1)
                    << size << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(small.At(size / 2, size / 2)[3], 255);
        EXPECT_EQ(small.At(0, 0)[3], 0);
    }
}

class DamagedIcon : public ::testing::Test {
  protected:
    void SetUp() override {
        FILE* f = std::fopen((std::string(KROLAN_DATA_DIR) + "/icon.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, so that EOF stays distinct from a 0xFF byte in the file.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
        // One file per process: CTest runs this fixture's tests side by side.
        path = ::testing::TempDir() + "krolan-icon-test-" + std::to_string(getpid()) + ".png";
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Replaces the temporary file with the content and returns the loader's verdict; closing first
    // flushes the bytes to where the loader can read them.
    bool ReadBack(const std::vector<uint8_t>& content, int maxSide = 1024) {
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        const bool ok = ReadPngRgba(path.c_str(), maxSide, &w, &h, &rgba);
        if (ok) {
            EXPECT_EQ(rgba.size(), size_t(w) * h * 4);
        }
        return ok;
    }
    std::vector<uint8_t> bytes;
    std::string path;
};

TEST_F(DamagedIcon, IntactFileReads) {
    EXPECT_TRUE(ReadBack(bytes));
}

TEST_F(DamagedIcon, MissingEmptyCutOrScrambledFilesAreRefused) {
    int w, h;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(ReadPngRgba("/nonexistent/icon.png", 1024, &w, &h, &rgba));
    EXPECT_FALSE(ReadBack({}));
    EXPECT_FALSE(
        ReadBack(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))));
    std::vector<uint8_t> scrambled = bytes;
    // Starting at 40 leaves the PNG signature and header chunk (33 bytes) intact, so the refusal
    // has to come from the damage further in.
    for (size_t i = 40; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    EXPECT_FALSE(ReadBack(scrambled));
}

TEST_F(DamagedIcon, PicturesLargerThanAllowedAreRefused) {
    // The same bytes pass with a limit of 1024, so only the 64-pixel side exceeding 32 can cause
    // this refusal.
    EXPECT_FALSE(ReadBack(bytes, 32));
}

}  // namespace
}  // namespace platform::portable
