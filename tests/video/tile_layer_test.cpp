// Tile layers: loading and pre-rendering, the scroll rules, the attribute
// lookup, the two layer drawers, and the stage camera over them.
#include "video/tile_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "video/display.h"
#include "video_fixtures.h"
#include "world/stage.h"

namespace krolan {
namespace {

using videotest::Bytes;
using videotest::TempDir;

// A tile sheet where tile t is filled with index t, except that tile 200 has
// the pattern x + y * 16 (index 0 in its top-left pixel); attributes from a list.
Bytes TileSheet(std::initializer_list<std::pair<int, int>> attributes) {
    // The file holds 240 tiles of 256 pixel bytes, stored row by row, then one attribute byte per
    // tile.
    Bytes file;
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 256; ++p) file.U8(t == 200 ? p : t);
    }
    // Tiles not named in the list get attribute 3, which the layer drawer treats as opaque, so
    // `TileSheet({})` is a fully opaque sheet.
    std::vector<uint8_t> attr(240, 3);
    for (auto [tile, value] : attributes) attr[size_t(tile)] = uint8_t(value);
    for (uint8_t a : attr) file.U8(a);
    return file;
}

// A W x H map whose cells come from `cell(column, row)`.
template <typename CellOf>
Bytes Map(int width, int height, CellOf cell) {
    // The size goes in as two 16-bit numbers, then one byte per cell, row by row. The chain
    // returns a reference to the temporary, which is copied into `file` before the statement ends.
    Bytes file = Bytes().U16(width).U16(height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) file.U8(cell(c, r));
    }
    return file;
}

class TileLayerTest : public ::testing::Test {
  protected:
    // The parameter hides the member, so a test can load a second layer too. Each call rewrites
    // the same two files, so `t.map` is the map of the latest call.
    bool Load(TileLayer& layer, const Bytes& sheet, const Bytes& map) {
        // The map is tried only if the sheet loads. The path strings are temporaries that live
        // until the whole expression ends, so the pointers stay valid during the calls.
        return layer.LoadTiles(dir.Write("t.tle", sheet).c_str()) &&
               layer.LoadMap(dir.Write("t.map", map).c_str());
    }
    TempDir dir;
    TileLayer layer;
};

TEST_F(TileLayerTest, MapIsPreRenderedTileByTile) {
    // The cells are 0, 1, 2 over 10, 11, 12. Pixel (47, 31) lies in column 47 / 16 = 2 and row 31
    // / 16 = 1, hence 12.
    ASSERT_TRUE(Load(layer, TileSheet({}), Map(3, 2, [](int c, int r) { return c + 10 * r; })));
    EXPECT_EQ(48, layer.pictureWidth);
    EXPECT_EQ(32, layer.pictureHeight);
    EXPECT_EQ(0, *layer.PixelAt(15, 15));
    EXPECT_EQ(1, *layer.PixelAt(16, 0));
    EXPECT_EQ(2, *layer.PixelAt(47, 15));
    EXPECT_EQ(12, *layer.PixelAt(47, 31));
    // Only the map is replaced; the sheet loaded before still supplies the tiles. Tile 200 has a
    // pattern, so this also checks the place of each pixel within a tile, which flat tiles cannot
    // show.
    ASSERT_TRUE(layer.LoadMap(dir.Write("b.map", Map(2, 1, [](int, int) { return 200; })).c_str()));
    EXPECT_EQ(0, *layer.PixelAt(16, 0));
    EXPECT_EQ(5 + 16 * 2, *layer.PixelAt(16 + 5, 2));
}

TEST_F(TileLayerTest, LoadMapResetsTheScroll) {
    ASSERT_TRUE(Load(layer, TileSheet({}), Map(80, 25, [](int, int) { return 1; })));
    layer.SetWraps(1);
    layer.ScrollBy(50);
    layer.SetScrollY(40);
    // The same file is read again, so only the load itself can account for the scroll going back
    // to 0.
    ASSERT_TRUE(layer.LoadMap(dir.Path("t.map").c_str()));
    EXPECT_EQ(0, layer.scrollX);
    EXPECT_EQ(0, layer.scrollY);
}

TEST_F(TileLayerTest, ScrollRules) {
    ASSERT_TRUE(Load(layer, TileSheet({}), Map(80, 25, [](int, int) { return 1; })));
    ASSERT_EQ(1280, layer.pictureWidth);
    ASSERT_EQ(400, layer.pictureHeight);
    struct Case {
        // The horizontal limit is 1280 - 320 = 960. With wrapping, 959 + 3 = 962 passes it and
        // becomes 962 - 960 = 2, and 1 - 3 = -2 becomes 958. Landing exactly on 960 stays there.
        // Without wrapping the result is held between 0 and 960.
        int32_t wraps, from, dx, to;
    } cases[] = {
        {1, 959, 3, 2},   {1, 1, -3, 958}, {1, 957, 3, 960}, {1, 0, 0, 0},
        {0, 958, 5, 960}, {0, 2, -5, 0},   {0, 500, 7, 507}, {0, 960, 1, 960},
    };
    for (const Case& c : cases) {
        layer.SetWraps(c.wraps);
        layer.scrollX = c.from;
        layer.ScrollBy(c.dx);
        EXPECT_EQ(c.to, layer.scrollX) << c.wraps << ": " << c.from << " + " << c.dx;
    }
    // The vertical limit is 400 - 200 = 200, and there is no wrapping in this direction. Only the
    // first element names `std::pair`, which is enough to fix the type of the list.
    for (auto [y, clamped] : {std::pair{-5, 0}, {300, 200}, {120, 120}, {200, 200}}) {
        layer.SetScrollY(y);
        EXPECT_EQ(clamped, layer.scrollY) << y;
    }
}

// Bad files change nothing: the layer keeps its picture, map and scroll.
TEST_F(TileLayerTest, ShortOrLyingFilesLoadAsMissing) {
    ASSERT_TRUE(Load(layer, TileSheet({{5, 7}}), Map(30, 20, [](int, int) { return 5; })));
    // A scroll other than 0 is needed here: a failed load that still reset the scroll would
    // otherwise go unseen.
    layer.SetScrollY(30);
    Bytes shortSheet = TileSheet({});
    // The last attribute byte is missing while all the pixels are there, so a check of the pixel
    // part alone would accept this sheet.
    shortSheet.data.pop_back();
    Bytes cutMap = Map(30, 20, [](int, int) { return 1; });
    cutMap.data.pop_back();
    // Tiles run from 0 to 239, and only the very last cell is out of range. The whole map has to
    // be checked before any of the old one is replaced.
    Bytes badTile = Map(4, 4, [](int c, int r) { return c == 3 && r == 3 ? 240 : 1; });
    // The stores hold 512 * 16 = 8192 cells. This map has one cell too many, and the next has 256
    // * 33 = 8448 with neither side above 512.
    Bytes tooMany = Map(8193, 1, [](int, int) { return 1; });
    Bytes wideAndHigh = Map(256, 33, [](int, int) { return 1; });
    Bytes headerOnly = Bytes().U16(2);
    EXPECT_FALSE(layer.LoadTiles(dir.Write("s.tle", shortSheet).c_str()));
    EXPECT_FALSE(layer.LoadTiles(dir.Path("absent.tle").c_str()));
    // Tile 5 has 7 in the first sheet but 3 in the short one, so a partial load would show here.
    EXPECT_EQ(7, layer.CellAttribute(0, 0)) << "attributes kept";
    for (const Bytes* map : {&cutMap, &badTile, &tooMany, &wideAndHigh, &headerOnly}) {
        EXPECT_FALSE(layer.LoadMap(dir.Write("bad.map", *map).c_str()));
        EXPECT_EQ(30, layer.mapWidth);
        EXPECT_EQ(20, layer.mapHeight);
        EXPECT_EQ(30, layer.scrollY);
        EXPECT_EQ(5, *layer.PixelAt(0, 0));
    }
    EXPECT_FALSE(layer.LoadMap(dir.Path("absent.map").c_str()));
    // The largest map the stores hold loads; its last pixel is inside the picture.
    ASSERT_TRUE(
        layer.LoadMap(dir.Write("full.map", Map(512, 16, [](int, int) { return 9; })).c_str()));
    // 8192 cells of 256 pixels each fill the picture, so this index is its last pixel.
    EXPECT_EQ(9, layer.picture[256 * 8192 - 1]);
}

TEST_F(TileLayerTest, AttributeLookupAndCellsBeyondTheMap) {
    ASSERT_TRUE(
        Load(layer, TileSheet({{1, 7}, {2, 0}}), Map(21, 13, [](int c, int) { return c % 3; })));
    // The lookup takes screen positions and adds the scroll before dividing by 16. Setting the
    // fields directly keeps this test apart from the scroll rules.
    layer.scrollX = 5;
    layer.scrollY = 3;
    EXPECT_TRUE(layer.TileAttributeIs(0, 0, 3));    // pixel 5,3: column 0
    EXPECT_TRUE(layer.TileAttributeIs(11, 0, 7));   // pixel 16: column 1
    EXPECT_TRUE(layer.TileAttributeIs(27, 12, 0));  // pixel 32: column 2
    EXPECT_FALSE(layer.TileAttributeIs(27, 12, 3));
    // Column 21 and row 13 lie beyond the map: empty, never the next row's cells.
    EXPECT_TRUE(layer.TileAttributeIs(16 * 21 - 5, 0, 7));
    // 205 + 3 = 208, and 208 / 16 = 13, the first row below the map.
    EXPECT_TRUE(layer.TileAttributeIs(0, 16 * 13 - 3, 7));
    // Counting on from row 0, cell 21 would be column 0 of row 1: tile 0 with attribute 3. Getting
    // 7 shows that the column is checked by itself.
    EXPECT_EQ(7, layer.CellAttribute(21, 0));
    EXPECT_EQ(7, layer.CellAttribute(-1, 0));
    EXPECT_EQ(7, layer.CellAttribute(0, 13));
    // The last column and row still belong to the map: 20 % 3 = 2, and tile 2 has attribute 0.
    EXPECT_EQ(0, layer.CellAttribute(20, 12));
    EXPECT_EQ(3, layer.CellAttribute(18, 12));
    TileLayer unloaded;
    EXPECT_TRUE(unloaded.TileAttributeIs(0, 0, 7));
}

class LayerDrawTest : public TileLayerTest {
  protected:
    void SetUp() override {
        // The whole buffer is filled, margins included, so a pixel that nobody drew can be told
        // from a drawn one even outside the screen.
        std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    }
};

// Front tiles by attribute over a back layer of colour 50: 7 shows it, 3 hides
// it, 0 shows it only where the tile's pixel is 0.
TEST_F(LayerDrawTest, TilesDrawByAttribute) {
    TileLayer back;
    ASSERT_TRUE(Load(back, TileSheet({}), Map(40, 20, [](int, int) { return 50; })));
    // Columns cycle empty (tile 1), opaque (tile 4), transparent (tile 200) in
    // runs of two, so merged runs are exercised.
    auto cell = [](int c, int) { return (c / 2) % 3 == 0 ? 1 : (c / 2) % 3 == 1 ? 4 : 200; };
    ASSERT_TRUE(Load(layer, TileSheet({{1, 7}, {200, 0}}), Map(40, 20, cell)));
    // The back goes first, since the opaque drawer writes every pixel of the screen and would
    // cover the tiles.
    display.DrawLayerOpaque(back);
    display.DrawLayerTiles(layer);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            // Two columns of 16 pixels make a run of 32. In a transparent run, x = 64, y = 0 gives
            // p = 0 and shows the back's 50, while x = 65 gives p = 1 and shows 1.
            int kind = (x / 32) % 3;
            int p = (x % 16) + 16 * (y % 16);
            uint8_t expected = kind == 0 ? 50 : kind == 1 ? 4 : (p == 0 ? 50 : uint8_t(p));
            ASSERT_EQ(expected, *display.PixelAt(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(LayerDrawTest, UnknownAttributesDrawTransparent) {
    ASSERT_TRUE(Load(layer, TileSheet({{200, 5}}), Map(21, 13, [](int, int) { return 200; })));
    display.DrawLayerTiles(layer);
    // Index 0 leaves the background alone. An opaque tile would have written 0 here, and an empty
    // one would have left the next pixel at 0xEE too.
    EXPECT_EQ(0xEE, *display.PixelAt(0, 0));
    EXPECT_EQ(1, *display.PixelAt(1, 0));
    EXPECT_EQ(15 + 16 * 7, *display.PixelAt(319, 199));
}

TEST_F(LayerDrawTest, GridStartsAtTheSubTileOffset) {
    // Every cell its own tile number, so each pixel tells which cell it shows.
    ASSERT_TRUE(
        Load(layer, TileSheet({}), Map(40, 15, [](int c, int r) { return (c + 40 * r) % 200; })));
    layer.scrollX = 37;  // 37 mod 16 = 5: the grid starts 5 pixels left of the screen
    layer.scrollY = 20;  // 20 mod 16 = 4
    display.DrawLayerTiles(layer);
    // The grid is 21 columns by 14 rows. From (-5, -4) it ends before x = -5 + 336 = 331 and y =
    // -4 + 224 = 220, so it runs past the screen on all sides.
    for (int32_t y = -4; y < 220; ++y) {
        for (int32_t x = -5; x < 331; ++x) {
            int c = (x + 37) / 16, r = (y + 20) / 16;
            ASSERT_EQ((c + 40 * r) % 200, *display.PixelAt(x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(0xEE, *display.PixelAt(-6, 0)) << "nothing left of the grid";
    EXPECT_EQ(0xEE, *display.PixelAt(0, -5)) << "nothing above the grid";
    EXPECT_EQ(0xEE, *display.PixelAt(331, 0));
}

// At the right and bottom limits the grid's extra column and row lie beyond
// the map; they read as empty and the picture is never read past.
TEST_F(LayerDrawTest, FullMapAtItsLimitsDrawsOnlyItsOwnTiles) {
    ASSERT_TRUE(Load(layer, TileSheet({}), Map(512, 16, [](int, int) { return 9; })));
    layer.SetWraps(0);
    layer.ScrollBy(100000);
    layer.SetScrollY(1000);
    // 7872 is a multiple of 16, so x = 320 is the first pixel of column 512, just beyond the map.
    // Vertically the limit is 256 - 200 = 56, which puts y = 200 on picture row 256, the first of
    // row 16.
    ASSERT_EQ(512 * 16 - 320, layer.scrollX);
    ASSERT_EQ(56, layer.scrollY);
    display.DrawLayerTiles(layer);
    display.DrawLayerOpaque(layer);
    EXPECT_EQ(9, *display.PixelAt(319, 199));
    EXPECT_EQ(0xEE, *display.PixelAt(320, 0)) << "the column beyond the map is empty";
    EXPECT_EQ(0xEE, *display.PixelAt(0, 200)) << "the row beyond the map is empty";
}

TEST_F(LayerDrawTest, PicturesSmallerThanTheScreenAreNotReadPast) {
    ASSERT_TRUE(Load(layer, TileSheet({}), Map(4, 3, [](int, int) { return 6; })));
    layer.SetWraps(1);
    layer.ScrollBy(-1);
    layer.SetScrollY(7);
    display.DrawLayerOpaque(layer);
    display.DrawLayerTiles(layer);
    int drawn = 0;
    // The position of the small picture is left open. The scan covers a wide margin round the
    // screen and accepts only background or the map's own colour, so any stray read shows as
    // another value.
    for (int32_t y = -170; y < 370; ++y) {
        for (int32_t x = -140; x < 460; ++x) {
            uint8_t v = *display.PixelAt(x, y);
            ASSERT_TRUE(v == 0xEE || v == 6);
            drawn += v == 6;
        }
    }
    EXPECT_GT(drawn, 0);
    // The picture has 64 * 48 pixels and is drawn twice, once by each drawer, so more than two
    // pictures' worth cannot be right.
    EXPECT_LE(drawn, 64 * 48 * 2);
}

TEST_F(LayerDrawTest, OpaqueLayerCopiesTheVisibleWindow) {
    ASSERT_TRUE(
        Load(layer, TileSheet({}), Map(80, 25, [](int c, int r) { return (c + r) % 240; })));
    layer.scrollX = 21;
    layer.scrollY = 33;
    display.DrawLayerOpaque(layer);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            ASSERT_EQ(((x + 21) / 16 + (y + 33) / 16) % 240, *display.PixelAt(x, y));
        }
    }
    // Unlike the tile drawer, which draws whole tiles into the margin, this one stops exactly at
    // the screen's edge.
    EXPECT_EQ(0xEE, *display.PixelAt(320, 0));
    EXPECT_EQ(0xEE, *display.PixelAt(0, -1));
}

class StageTest : public TileLayerTest {
  protected:
    void LoadStage(Stage& s) {
        dir.Write("f.tle", TileSheet({}));
        dir.Write("b.tle", TileSheet({}));
        dir.Write("f.map", Map(80, 25, [](int, int) { return 1; }));
        dir.Write("b.map", Map(80, 25, [](int, int) { return 2; }));
        s.SetWorld(400);
        // The last two arguments are the layer's pixels per advance and the divisor of the
        // camera's height: 3 and 1 for the front, 1 and 3 for the back.
        s.LoadFrontLayer(dir.Path("f.map").c_str(), dir.Path("f.tle").c_str(), 3, 1);
        s.LoadBackLayer(dir.Path("b.map").c_str(), dir.Path("b.tle").c_str(), 1, 3);
    }
};

TEST_F(StageTest, AdvanceMovesCameraAndLayersAtTheirSpeeds) {
    Stage s;
    // A stale position shows that setting up the stage puts the camera back to the start.
    s.cameraX = 77;
    LoadStage(s);
    EXPECT_EQ(0, s.cameraX);
    EXPECT_EQ(0, s.cameraY);
    EXPECT_TRUE(s.front.wraps && s.back.wraps);
    for (int i = 0; i < 100; ++i) s.Advance();
    EXPECT_EQ(100, s.cameraX);
    EXPECT_EQ(300, s.front.scrollX);
    EXPECT_EQ(100, s.back.scrollX);
    // 320 advances in all: the front reaches 320 * 3 = 960, and one more gives 963 - 960 = 3. The
    // back, at 321, is still far from its own limit.
    for (int i = 0; i < 220; ++i) s.Advance();
    EXPECT_EQ(960, s.front.scrollX);  // the last position before the wrap
    s.Advance();
    EXPECT_EQ(3, s.front.scrollX);
    EXPECT_EQ(321, s.back.scrollX);
    EXPECT_EQ(30, s.ToScreenX(351));
    EXPECT_EQ(351, s.ToWorldX(30));
}

TEST_F(StageTest, VerticalScrollIsBoundedAndTheBackLayerMovesAtAThird) {
    Stage s;
    LoadStage(s);
    struct Case {
        // The world is 400 high and the screen 200, so the camera stays between 0 and 200. From 1,
        // a step of -2 stops at 0.
        int32_t from, dy, to;
    } cases[] = {{1, -2, 0}, {0, -2, 0}, {199, 2, 200}, {200, 2, 200}, {100, 2, 102}};
    for (const Case& c : cases) {
        s.cameraY = c.from;
        s.ScrollVertically(c.dy);
        EXPECT_EQ(c.to, s.cameraY) << c.from << " + " << c.dy;
        EXPECT_EQ(c.to, s.front.scrollY);
        // Whole-number division drops the rest: 200 / 3 = 66.
        EXPECT_EQ(c.to / 3, s.back.scrollY);
        EXPECT_EQ(10 - c.to, s.ToScreenY(10));
        EXPECT_EQ(10 + c.to, s.ToWorldY(10));
    }
    // A back picture less than 266 rows high clamps the back layer by itself.
    dir.Write("short.map", Map(80, 15, [](int, int) { return 2; }));
    s.LoadBackLayer(dir.Path("short.map").c_str(), dir.Path("b.tle").c_str(), 1, 3);
    // The camera reaches 200 and asks the back for 66, but a picture of 15 * 16 = 240 rows only
    // allows 240 - 200 = 40.
    s.cameraY = 198;
    s.ScrollVertically(2);
    EXPECT_EQ(40, s.back.scrollY);
    // A divisor of 0 does not stop the game: that layer follows the camera.
    s.LoadBackLayer(dir.Path("b.map").c_str(), dir.Path("b.tle").c_str(), 1, 0);
    s.ScrollVertically(-2);
    EXPECT_EQ(198, s.back.scrollY);
}

TEST_F(StageTest, DrawPutsTheFrontLayerOverTheBack) {
    Stage s;
    dir.Write("f.tle", TileSheet({{1, 7}}));
    dir.Write("b.tle", TileSheet({}));
    dir.Write("f.map", Map(80, 25, [](int c, int) { return c < 5 ? 4 : 1; }));
    dir.Write("b.map", Map(80, 25, [](int, int) { return 2; }));
    s.SetWorld(400);
    s.LoadFrontLayer(dir.Path("f.map").c_str(), dir.Path("f.tle").c_str(), 3, 1);
    s.LoadBackLayer(dir.Path("b.map").c_str(), dir.Path("b.tle").c_str(), 1, 3);
    std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    s.Draw();
    // Columns 0 to 4 hold the opaque tile 4 and end at x = 79. From 80 on, the front is the empty
    // tile 1 and the back shows through.
    EXPECT_EQ(4, *display.PixelAt(79, 100));
    EXPECT_EQ(2, *display.PixelAt(80, 100));
    EXPECT_EQ(2, *display.PixelAt(319, 199));
}

}  // namespace
}  // namespace krolan
