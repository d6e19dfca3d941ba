// Every loader reads its file whole and hands the bytes to its parse entry, the
// one the fuzzers drive. Loading a real data file by name and parsing the same
// bytes must leave the same state; a file that cannot be read changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/sound_bank.h"
#include "formats/palette_file.h"
#include "formats/script_file.h"
#include "formats/wave_file.h"
#include "headless/headless.h"
#include "support/data_files.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"
#include "video/tile_layer.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

using testing_support::DataPath;
using testing_support::ReadBytes;

// Compares what the frames hold, not their pointers, since each bank has its own buffers. Both
// arrays must have at least `count` frames, which callers assert first; a count of 0 gives true.
// The dataSize test stands before memcmp so that the comparison cannot run past the shorter
// buffer.
bool SameFrames(const SpriteFrame* a, const SpriteFrame* b, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (a[i].width != b[i].width || a[i].height != b[i].height ||
            a[i].offsetX != b[i].offsetX || a[i].offsetY != b[i].offsetY ||
            a[i].dataSize != b[i].dataSize ||
            std::memcmp(a[i].data, b[i].data, size_t(a[i].dataSize)) != 0) {
            return false;
        }
    }
    return true;
}

// Starts each test from a reset headless backend with logging switched off.
class ParseFromBytes : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::SetLogging(false);
    }
};

TEST_F(ParseFromBytes, SpriteBanksAndTheFontMatchTheirFiles) {
    for (const char* name : {"player.spr", "enemy.spr", "font1.spr", "opening.img"}) {
        // The coding is passed in by the caller: opening.img is taken as raw pixels, the three
        // .spr files as runs. Load and parse must get the same coding to be comparable.
        FrameCoding coding =
            std::strcmp(name, "opening.img") == 0 ? FrameCodingRaw : FrameCodingRuns;
        const std::vector<uint8_t> bytes = ReadBytes(DataPath(name));
        ASSERT_FALSE(bytes.empty()) << name;
        // Starting at -1 makes an unwritten count visible: two untouched counts would agree with
        // each other but fail the check for more than 0.
        int32_t loadedCount = -1, parsedCount = -1;
        SpriteFrame* loaded = LoadSpriteBank(DataPath(name).c_str(), &loadedCount, coding);
        SpriteFrame* parsed = ParseSpriteBank(bytes.data(), bytes.size(), &parsedCount, coding);
        // These assertions stop the test before SameFrames would follow a null bank or index past
        // the shorter one.
        ASSERT_NE(loaded, nullptr) << name;
        ASSERT_NE(parsed, nullptr) << name;
        ASSERT_EQ(loadedCount, parsedCount) << name;
        EXPECT_GT(parsedCount, 0) << name;
        EXPECT_TRUE(SameFrames(loaded, parsed, parsedCount)) << name;
        // The two banks are separate allocations, and each is freed with its own count.
        FreeSpriteBank(loaded, loadedCount);
        FreeSpriteBank(parsed, parsedCount);
    }
    // The same file again, now through Font, whose Load and Parse are member functions filling
    // glyphs and glyphCount instead of returning a bank.
    const std::vector<uint8_t> glyphs = ReadBytes(DataPath("font1.spr"));
    Font fromFile, fromBytes;
    ASSERT_TRUE(fromFile.Load(DataPath("font1.spr").c_str()));
    ASSERT_TRUE(fromBytes.Parse(glyphs.data(), glyphs.size()));
    ASSERT_EQ(fromFile.glyphCount, fromBytes.glyphCount);
    EXPECT_TRUE(SameFrames(fromFile.glyphs, fromBytes.glyphs, fromBytes.glyphCount));
    // Too few bytes for even the count: refused, and the glyphs held stay.
    const uint8_t one = 1;
    EXPECT_FALSE(fromBytes.Parse(&one, 1));
    // fromFile serves as the reference here: it was equal before the refused parse and has not
    // been touched since.
    EXPECT_EQ(fromFile.glyphCount, fromBytes.glyphCount);
}

TEST_F(ParseFromBytes, TileSheetsAndMapsMatchTheirFiles) {
    // Each layer is a pair of files, a .tle sheet and a .map. Both objects take the sheet first
    // and then the map, so their pictures are built from the same inputs in the same order.
    for (const char* layerName : {"stage1_1", "stage1_2"}) {
        const std::string sheet = DataPath(std::string(layerName) + ".tle");
        const std::string map = DataPath(std::string(layerName) + ".map");
        const std::vector<uint8_t> sheetBytes = ReadBytes(sheet);
        const std::vector<uint8_t> mapBytes = ReadBytes(map);
        TileLayer fromFile, fromBytes;
        ASSERT_TRUE(fromFile.LoadTiles(sheet.c_str()));
        ASSERT_TRUE(fromFile.LoadMap(map.c_str()));
        ASSERT_TRUE(fromBytes.ParseTiles(sheetBytes.data(), sheetBytes.size()));
        ASSERT_TRUE(fromBytes.ParseMap(mapBytes.data(), mapBytes.size()));
        // Equal map sizes are asserted before the picture comparison, which takes its length from
        // fromBytes alone.
        ASSERT_EQ(fromFile.mapWidth, fromBytes.mapWidth);
        ASSERT_EQ(fromFile.mapHeight, fromBytes.mapHeight);
        EXPECT_EQ(0, std::memcmp(fromFile.attributes, fromBytes.attributes,
                                 size_t(TileLayer::kTileCount)));
        // Compares the finished pictures, which depend on sheet and map together. The cast widens
        // the width before the multiplication, so the product is computed as size_t.
        EXPECT_EQ(0, std::memcmp(fromFile.picture, fromBytes.picture,
                                 size_t(fromBytes.pictureWidth) * fromBytes.pictureHeight));
        // The sheet is exactly as large as its format says.
        EXPECT_EQ(formats::kSheetFileSize, sheetBytes.size());
        // One byte short of the full sheet is refused, so the size is a real lower limit for the
        // parser.
        EXPECT_FALSE(fromBytes.ParseTiles(sheetBytes.data(), sheetBytes.size() - 1));
    }
}

TEST_F(ParseFromBytes, TheStageScriptMatchesItsFile) {
    const std::vector<uint8_t> bytes = ReadBytes(DataPath("stage1.stg"));
    // Two local stages are used instead of the global one, so neither load can lend its events to
    // the other.
    Stage fromFile, fromBytes;
    ASSERT_TRUE(fromFile.LoadScript(DataPath("stage1.stg").c_str()));
    ASSERT_TRUE(fromBytes.ParseScript(bytes.data(), bytes.size()));
    // Without this, two empty scripts would pass the loop below with nothing compared.
    ASSERT_GT(fromBytes.eventCount, 0);
    ASSERT_EQ(fromFile.eventCount, fromBytes.eventCount);
    // The count and its records account for the whole file with nothing trailing. With a 4-byte
    // count and records of four 4-byte fields, two records would make 36 bytes.
    EXPECT_EQ(formats::kScriptCountSize + size_t(fromBytes.eventCount) * formats::kScriptRecordSize,
              bytes.size());
    for (int32_t i = 0; i < fromBytes.eventCount; ++i) {
        EXPECT_EQ(fromFile.events[i].type, fromBytes.events[i].type);
        EXPECT_EQ(fromFile.events[i].screenX, fromBytes.events[i].screenX);
        EXPECT_EQ(fromFile.events[i].worldY, fromBytes.events[i].worldY);
        EXPECT_EQ(fromFile.events[i].triggerX, fromBytes.events[i].triggerX);
    }
}

TEST_F(ParseFromBytes, ThePaletteAndAnEffectMatchTheirFiles) {
    const std::vector<uint8_t> palette = ReadBytes(DataPath("krolan.pal"));
    // Asserted first because the refusal further down relies on size() - 1 being exactly one byte
    // short.
    ASSERT_EQ(formats::kPaletteFileSize, palette.size());
    Display fromFile, fromBytes;
    ASSERT_TRUE(fromFile.LoadPalette(DataPath("krolan.pal").c_str()));
    ASSERT_TRUE(fromBytes.ParsePalette(palette.data(), palette.size()));
    // Checks the base palette entry by entry and channel by channel; the index in the message
    // tells which colour differs.
    for (int i = 0; i < formats::kPaletteEntries; ++i) {
        EXPECT_EQ(fromFile.basePalette[i].red, fromBytes.basePalette[i].red) << i;
        EXPECT_EQ(fromFile.basePalette[i].green, fromBytes.basePalette[i].green) << i;
        EXPECT_EQ(fromFile.basePalette[i].blue, fromBytes.basePalette[i].blue) << i;
    }
    EXPECT_FALSE(fromBytes.ParsePalette(palette.data(), palette.size() - 1));

    const std::vector<uint8_t> wave = ReadBytes(DataPath("menu.wav"));
    SoundBank fromFileBank, fromBytesBank;
    // Both banks fill the same slot and are given the same expected bit depth, sample rate and
    // channel count, so only the source of the bytes differs.
    ASSERT_TRUE(fromFileBank.Load(SoundMenu, DataPath("menu.wav").c_str(),
                                  formats::kWaveBitsPerSample, formats::kWaveSamplesPerSecond,
                                  formats::kWaveChannels));
    ASSERT_TRUE(fromBytesBank.Parse(SoundMenu, wave.data(), wave.size(),
                                    formats::kWaveBitsPerSample, formats::kWaveSamplesPerSecond,
                                    formats::kWaveChannels));
    const SoundSlot& a = fromFileBank.slots[SoundMenu];
    const SoundSlot& b = fromBytesBank.slots[SoundMenu];
    // Two empty slots would also match, so the effect must have samples before the sizes and bytes
    // are compared.
    ASSERT_GT(b.sampleSize, 0u);
    ASSERT_EQ(a.sampleSize, b.sampleSize);
    EXPECT_EQ(0, std::memcmp(a.sampleBytes, b.sampleBytes, b.sampleSize));
}

}  // namespace
}  // namespace krolan::testing
