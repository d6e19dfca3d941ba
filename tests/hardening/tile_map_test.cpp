#include <gtest/gtest.h>

#include "headless/headless.h"
#include "scratch_file.h"
#include "video/tile_layer.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

std::vector<uint8_t> Map(uint16_t width, uint16_t height, size_t cells) {
    std::vector<uint8_t> bytes;
    PutU16(bytes, width);
    PutU16(bytes, height);
    for (size_t i = 0; i < cells; ++i) bytes.push_back(uint8_t(i % 240));
    return bytes;
}

// Widths and heights near 65535 multiply past the int range; such a map is
// refused like any other too large for the layer, and the one held stays.
TEST(TileMap, SizesWhoseProductPassesTheIntRangeAreRefused) {
    headless::SetLogging(false);
    TileLayer layer;
    ScratchFile good(Map(22, 14, 22 * 14));
    ASSERT_TRUE(good.ok());
    ASSERT_TRUE(layer.LoadMap(good.path()));
    for (auto [width, height] : {std::pair<uint16_t, uint16_t>{65302, 65535},
                                 {65535, 65535},
                                 {32768, 65535},
                                 {65535, 2}}) {
        ScratchFile huge(Map(width, height, 8192));
        ASSERT_TRUE(huge.ok());
        EXPECT_FALSE(layer.LoadMap(huge.path())) << width << " x " << height;
        EXPECT_EQ(layer.mapWidth, 22);
        EXPECT_EQ(layer.mapHeight, 14);
    }
}

// A layer whose map is missing (no picture) or no wider than the screen has
// no period to wrap over; the wrap rule would push its scroll further every
// frame until the integer overflowed, some hours into a stage.
TEST(TileMap, WrappingPictureNoWiderThanTheScreenStaysPut) {
    headless::SetLogging(false);
    TileLayer missing;
    missing.SetWraps(1);
    TileLayer narrow;
    ScratchFile screen(Map(20, 13, 20 * 13));
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(narrow.LoadMap(screen.path()));
    narrow.SetWraps(1);
    for (int frame = 0; frame < 10000; ++frame) {
        missing.ScrollBy(3);
        narrow.ScrollBy(frame % 2 ? -1 : 3);
    }
    EXPECT_EQ(missing.scrollX, 0);
    EXPECT_EQ(narrow.scrollX, 0);
}

// One column wider than the screen wraps with a period of 16 pixels.
TEST(TileMap, PictureWiderThanTheScreenStillWraps) {
    headless::SetLogging(false);
    TileLayer layer;
    ScratchFile map(Map(21, 13, 21 * 13));
    ASSERT_TRUE(map.ok());
    ASSERT_TRUE(layer.LoadMap(map.path()));
    layer.SetWraps(1);
    layer.ScrollBy(15);
    EXPECT_EQ(layer.scrollX, 15);
    layer.ScrollBy(3);
    EXPECT_EQ(layer.scrollX, 2);
    layer.ScrollBy(-3);
    EXPECT_EQ(layer.scrollX, 15);
}

}  // namespace
}  // namespace krolan::testing
