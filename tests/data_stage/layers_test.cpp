// Both tile layers load through the game's TileLayer, keep to the stores'
// limits, and wrap without a seam.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "scenery_files.h"
#include "video/tile_layer.h"
#include "world/stage.h"

namespace scenery_test {
namespace {

struct LayerCase {
    const char* name;
    bool front;
};
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

std::unique_ptr<krolan::TileLayer> Load(const LayerCase& c) {
    auto layer = std::make_unique<krolan::TileLayer>();
    std::string base = DataPath(c.name);
    if (!layer->LoadTiles((base + ".tle").c_str()) || !layer->LoadMap((base + ".map").c_str()))
        return nullptr;
    return layer;
}

class Layer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(Layer, FilesHaveTheSizesTheLoaderReads) {
    std::string base = DataPath(GetParam().name);
    EXPECT_EQ(ReadBytes(base + ".tle").size(), 240u * 256 + 240);
    std::vector<uint8_t> map = ReadBytes(base + ".map");
    ASSERT_GE(map.size(), 4u);
    size_t w = map[0] | map[1] << 8, h = map[2] | map[3] << 8;
    EXPECT_EQ(map.size(), 4 + w * h);
    EXPECT_LE(w * h, 8192u);
    for (size_t i = 4; i < map.size(); ++i) ASSERT_LT(map[i], 240) << "cell " << i - 4;
}

TEST_P(Layer, LoadsWithinTheWorldsLimits) {
    auto layer = Load(GetParam());
    ASSERT_NE(layer, nullptr);
    EXPECT_LE(layer->mapWidth * layer->mapHeight, krolan::TileLayer::kMaxCells);
    EXPECT_GE(layer->pictureWidth, 2 * 320);
    if (GetParam().front) {
        EXPECT_EQ(layer->mapHeight, 25);  // the world is 400 high
    } else {
        // The back layer scrolls a third of the camera's 0..200: 266 rows at least.
        EXPECT_GE(layer->mapHeight, 17);
        EXPECT_GE(layer->pictureHeight, 266);
    }
}

TEST_P(Layer, LastScreenWidthRepeatsTheFirst) {
    auto layer = Load(GetParam());
    ASSERT_NE(layer, nullptr);
    const int w = layer->pictureWidth;
    for (int y = 0; y < layer->pictureHeight; ++y) {
        const uint8_t* row = layer->picture + size_t(y) * w;
        ASSERT_EQ(std::memcmp(row, row + w - 320, 320), 0) << "row " << y;
    }
    // And the period itself is not a trivial repeat of one screen.
    bool differs = false;
    for (int y = 0; y < layer->pictureHeight && !differs; ++y) {
        const uint8_t* row = layer->picture + size_t(y) * w;
        differs = std::memcmp(row, row + 320, 320) != 0;
    }
    EXPECT_TRUE(differs);
}

INSTANTIATE_TEST_SUITE_P(
    Stage, Layer, ::testing::Values(LayerCase{"stage1_1", true}, LayerCase{"stage1_2", false}),
    [](const auto& info) { return std::string(info.param.front ? "Front" : "Back"); });

TEST(FrontLayer, TilesCarryAttributesThatMatchTheirPixels) {
    auto layer = Load({"stage1_1", true});
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < layer->mapWidth * layer->mapHeight; ++i) {
        int t = layer->cells[i];
        uint8_t attr = layer->attributes[t];
        ASSERT_TRUE(attr == 0 || attr == 3 || attr == 7)
            << "tile " << t << " attribute " << int(attr);
        int clear = 0;
        for (int p = 0; p < 256; ++p) clear += layer->tiles[t * 256 + p] == 0;
        // Empty tiles hold nothing that would vanish; opaque ones no index 0
        // that would show as black; transparent ones both ink and holes.
        if (attr == 7) {
            EXPECT_EQ(clear, 256) << "tile " << t;
        } else if (attr == 3) {
            EXPECT_EQ(clear, 0) << "tile " << t;
        } else {
            EXPECT_TRUE(clear > 0 && clear < 256) << "tile " << t;
        }
    }
}

TEST(FrontLayer, RuinsBelowWreckageAboveAndTheMiddleMostlyOpen) {
    auto layer = Load({"stage1_1", true});
    ASSERT_NE(layer, nullptr);
    auto emptyShare = [&](int row) {
        int empty = 0;
        for (int c = 0; c < layer->mapWidth; ++c)
            empty += layer->attributes[layer->cells[row * layer->mapWidth + c]] == 7;
        return float(empty) / float(layer->mapWidth);
    };
    for (int row = 5; row <= 18; ++row) EXPECT_GT(emptyShare(row), 0.75f) << "row " << row;
    // The bottom row is solid ground all along; the top carries some wreckage.
    EXPECT_EQ(emptyShare(24), 0.0f);
    for (int c = 0; c < layer->mapWidth; ++c)
        EXPECT_EQ(layer->attributes[layer->cells[24 * layer->mapWidth + c]], 3);
    EXPECT_LT(emptyShare(0), 0.9f);
    EXPECT_GT(emptyShare(0), 0.2f);
}

TEST(BackLayer, IsPaintedEverywhere) {
    // It is drawn opaque, so an unpainted (index 0) pixel would show as a black hole.
    auto layer = Load({"stage1_2", false});
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < layer->pictureWidth * layer->pictureHeight; ++i)
        ASSERT_NE(layer->picture[i], 0)
            << "pixel " << i % layer->pictureWidth << ", " << i / layer->pictureWidth;
}

}  // namespace
}  // namespace scenery_test
