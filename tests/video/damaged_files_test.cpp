// Damaged data files: a valid bank and map with bytes changed or cut off at
// random (fixed seed). Whatever loads must draw only inside its own rectangle
// (the sanitizer build also sees any read outside what the game owns).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "video/display.h"
#include "video/tile_layer.h"
#include "video_fixtures.h"

namespace krolan {
namespace {

using videotest::Bytes;
using videotest::Frame;
using videotest::TempDir;

// Overwrites zero to three bytes, then cuts one copy in three to a random shorter length, possibly
// zero. Some copies therefore come back unchanged. `good` must not be empty, since its size is the
// divisor.
Bytes Damage(const Bytes& good, std::mt19937& random) {
    Bytes bad = good;
    int changes = int(random() % 4);
    for (int i = 0; i < changes; ++i) {
        bad.data[random() % bad.data.size()] = uint8_t(random());
    }
    if (random() % 3 == 0) bad.data.resize(random() % bad.data.size());
    return bad;
}

TEST(DamagedFiles, BankFramesDrawOnlyInsideTheirRectangle) {
    // The codes cover a skip followed by pixels, a last row that stops after one of its three
    // pixels, and two skips in a row.
    Bytes good = Bytes().U16(3);
    Frame(good, 5, 2, -2, -1, {0, 3, 2, 7, 9, 5, 1, 2, 3, 4, 5});
    Frame(good, 3, 3, 0, 0, {3, 1, 1, 1, 0, 3, 1, 4});
    Frame(good, 4, 1, 1, 1, {0, 1, 0, 1, 2, 8, 8});
    TempDir dir;
    // Damage and placement draw from this one generator, so a change in which banks load also
    // shifts the later rounds.
    std::mt19937 random(12345);
    Display display;
    const size_t size = size_t(display.bufferPitch) * display.bufferHeight;
    int loaded = 0;
    for (int round = 0; round < 800; ++round) {
        std::string path = dir.Write("bank.spr", Damage(good, random));
        int32_t count = 0;
        SpriteFrame* frames = LoadSpriteBank(path.c_str(), &count);
        if (!frames) continue;
        ++loaded;
        for (int32_t i = 0; i < count; ++i) {
            const SpriteFrame& f = frames[i];
            // Taking the offset away puts the frame's top left corner, not its anchor, at -140 to
            // 459 across and -170 to 369 down, so some frames cross the buffer's edge.
            int32_t x = int32_t(random() % 600) - 140 - f.offsetX;
            int32_t y = int32_t(random() % 540) - 170 - f.offsetY;
            std::memset(display.bufferBase, 0xEE, size);
            display.BlitSprite(x, y, f);
            // 0xEF differs from the 0xEE background, so a stray silhouette pixel shows even where
            // the sprite's own byte happens to be 0xEE.
            display.BlitSilhouette(x, y, f, 0xEE ^ 1);
            for (int32_t sy = -170; sy < 370; ++sy) {
                for (int32_t sx = -140; sx < 460; ++sx) {
                    bool inside = sx >= x + f.offsetX && sx < x + f.offsetX + f.width &&
                                  sy >= y + f.offsetY && sy < y + f.offsetY + f.height;
                    if (!inside) {
                        ASSERT_EQ(0xEE, *display.PixelAt(sx, sy)) << "round " << round;
                    }
                }
            }
        }
        FreeSpriteBank(frames, count);
    }
    // Without this the test would pass even if every bank were refused and nothing drawn.
    EXPECT_GT(loaded, 30) << "the damage should leave many banks loadable";
}

TEST(DamagedFiles, MapsDrawOnlyTheGridAndTheWindow) {
    Bytes sheet;
    for (int t = 0; t < 240; ++t) sheet.Fill(256, t == 0 ? 0 : 1 + t % 250);
    for (int t = 0; t < 240; ++t) sheet.U8(t % 3 == 0 ? 0 : t % 3 == 1 ? 3 : 7);
    Bytes good = Bytes().U16(24).U16(14);
    // 11 and 240 share no factor, so the first 240 of the 336 cells name each tile once.
    for (int c = 0; c < 24 * 14; ++c) good.U8((c * 11) % 240);
    TempDir dir;
    TileLayer layer;
    // The sheet is loaded once and undamaged; only the map changes from round to round.
    ASSERT_TRUE(layer.LoadTiles(dir.Write("t.tle", sheet).c_str()));
    std::mt19937 random(777);
    Display display;
    const size_t size = size_t(display.bufferPitch) * display.bufferHeight;
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        if (!layer.LoadMap(dir.Write("m.map", Damage(good, random)).c_str())) continue;
        ++loaded;
        layer.SetWraps(int32_t(random() % 2));
        layer.ScrollBy(int32_t(random() % 2000) - 1000);
        layer.SetScrollY(int32_t(random() % 600) - 300);
        std::memset(display.bufferBase, 0xEE, size);
        display.DrawLayerOpaque(layer);
        display.DrawLayerTiles(layer);
        for (int32_t sy = -170; sy < 370; ++sy) {
            for (int32_t sx = -140; sx < 460; ++sx) {
                // The limits fit 21 x 14 tiles of 16 pixels moved left and up by 0 to 15: 21 * 16
                // = 336 and 14 * 16 = 224.
                bool grid = sx >= -15 && sx < 336 && sy >= -15 && sy < 224;
                if (!grid) {
                    ASSERT_EQ(0xEE, *display.PixelAt(sx, sy))
                        << "round " << round << " at " << sx << ", " << sy << " scroll "
                        << layer.scrollX << ", " << layer.scrollY << " map " << layer.mapWidth
                        << " x " << layer.mapHeight;
                }
            }
        }
    }
    EXPECT_GT(loaded, 30);
}

}  // namespace
}  // namespace krolan
