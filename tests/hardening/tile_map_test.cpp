#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "scratch_file.h"
#include "video/tile_layer.h"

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

}  // namespace
}  // namespace krolan::testing
