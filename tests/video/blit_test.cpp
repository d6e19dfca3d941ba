// The three blitters: placement of the frame, the whole-or-nothing rule, and
// what the run-length codes write, read from the codes (a frame made by hand)
// and from the list of runs a loaded frame carries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "video/display.h"

namespace krolan {
namespace {

// How a coded frame reaches the blitters: as made by hand, codes only, or as
// the loader leaves it, with its runs listed.
enum Way { FromCodes, FromRuns };
const Way kWays[] = {FromCodes, FromRuns};

struct OwnedFrame {
    std::vector<uint8_t> bytes;
    SpriteFrame frame;
    std::unique_ptr<SpriteRun[]> runs;
    OwnedFrame(int32_t width, int32_t height, std::vector<uint8_t> data, int32_t offsetX = 0,
               int32_t offsetY = 0)
        : bytes(std::move(data)) {
        frame.width = width;
        frame.height = height;
        frame.offsetX = offsetX;
        frame.offsetY = offsetY;
        frame.dataSize = int32_t(bytes.size());
        frame.data = bytes.data();
        if (RunsFitFrame(width, height, frame.data, frame.dataSize)) {
            int32_t count = 0;
            runs.reset(ListSpriteRuns(frame, &count));
            frame.runCount = count;
        }
    }
    // The frame as `way` hands it over.
    SpriteFrame As(Way way) const {
        SpriteFrame f = frame;
        f.runs = way == FromRuns ? runs.get() : nullptr;
        f.runCount = way == FromRuns ? frame.runCount : 0;
        return f;
    }
};

// A solid w x h frame of colour `index`, one opaque run per row.
OwnedFrame Solid(int32_t w, int32_t h, uint8_t index, int32_t offsetX = 0, int32_t offsetY = 0) {
    std::vector<uint8_t> data;
    for (int32_t row = 0; row < h; ++row) {
        data.push_back(uint8_t(w));
        data.insert(data.end(), size_t(w), index);
    }
    return OwnedFrame(w, h, data, offsetX, offsetY);
}

class BlitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    }
    int CountNot(uint8_t value) const {
        int n = 0;
        for (int i = 0; i < display.bufferPitch * display.bufferHeight; ++i) {
            n += display.bufferBase[i] != value;
        }
        return n;
    }
    uint8_t At(int32_t sx, int32_t sy) { return *display.PixelAt(sx, sy); }
    Display display;
};

TEST_F(BlitTest, OffsetsMoveTheTopLeftPixel) {
    OwnedFrame frame = Solid(3, 2, 5, -8, -8);
    for (Way way : kWays) {
        SetUp();
        display.BlitSprite(10, 10, frame.As(way));
        EXPECT_EQ(5, At(2, 2)) << way;
        EXPECT_EQ(5, At(4, 3)) << way;
        EXPECT_EQ(0xEE, At(1, 2)) << way;
        EXPECT_EQ(0xEE, At(2, 1)) << way;
        EXPECT_EQ(6, CountNot(0xEE)) << way;
    }
}

// A 16 x 16 frame touching the work buffer's edges is drawn whole; one pixel
// further it is dropped entirely, for each of the three blitters.
TEST_F(BlitTest, FramesAreDrawnWholeOrNotAtAll) {
    struct Case {
        int32_t x, y;
        bool drawn;
    } cases[] = {
        {-140, 0, true},    {-141, 0, false}, {444, 0, true},        {445, 0, false},
        {0, -170, true},    {0, -171, false}, {0, 354, true},        {0, 355, false},
        {-140, -170, true}, {444, 354, true}, {INT32_MAX, 0, false}, {0, INT32_MIN, false},
    };
    OwnedFrame coded = Solid(16, 16, 7);
    OwnedFrame raw(16, 16, std::vector<uint8_t>(256, 7));
    for (const Case& c : cases) {
        for (int blitter = 0; blitter < 4; ++blitter) {
            SetUp();
            if (blitter == 0) display.BlitSprite(c.x, c.y, coded.As(FromCodes));
            if (blitter == 1) display.BlitSilhouette(c.x, c.y, coded.frame, 7);
            if (blitter == 3) display.BlitSprite(c.x, c.y, coded.As(FromRuns));
            if (blitter == 2) display.BlitRaw(c.x, c.y, raw.frame);
            EXPECT_EQ(c.drawn ? 256 : 0, CountNot(0xEE))
                << "at " << c.x << ", " << c.y << " blitter " << blitter;
            if (c.drawn) {
                EXPECT_EQ(7, At(c.x, c.y));
            }
        }
    }
}

TEST_F(BlitTest, SkipRunsLeaveTheBackgroundAndOpaqueRunsWriteIt) {
    // One row of width 5: skip 3, then two opaque pixels 7 and 9.
    OwnedFrame frame(5, 1, {0, 3, 2, 7, 9});
    for (Way way : kWays) {
        SetUp();
        display.BlitSprite(20, 30, frame.As(way));
        EXPECT_EQ(0xEE, At(20, 30)) << way;
        EXPECT_EQ(0xEE, At(22, 30)) << way;
        EXPECT_EQ(7, At(23, 30)) << way;
        EXPECT_EQ(9, At(24, 30)) << way;

        SetUp();
        display.BlitSilhouette(20, 30, frame.As(way), 0x109);  // only the low byte counts
        EXPECT_EQ(0xEE, At(22, 30)) << way;
        EXPECT_EQ(9, At(23, 30)) << way;
        EXPECT_EQ(9, At(24, 30)) << way;
        EXPECT_EQ(2, CountNot(0xEE)) << way;
    }
}

TEST_F(BlitTest, ALiteralZeroOverwritesTheBackground) {
    OwnedFrame frame(2, 2, {2, 0, 4, 0, 1, 1, 0});
    for (Way way : kWays) {
        SetUp();
        display.BlitSprite(0, 0, frame.As(way));
        EXPECT_EQ(0, At(0, 0)) << way;
        EXPECT_EQ(4, At(1, 0)) << way;
        EXPECT_EQ(0xEE, At(0, 1)) << way;
        EXPECT_EQ(0, At(1, 1)) << way;
    }
}

TEST_F(BlitTest, RowsStepByTheBufferPitch) {
    // The middle row is all skip, the last one ends without one.
    OwnedFrame frame(2, 4, {2, 1, 2, 0, 1, 1, 3, 0, 2, 2, 4, 5});
    for (Way way : kWays) {
        SetUp();
        display.BlitSprite(-100, 100, frame.As(way));  // left margin: drawn, never shown
        EXPECT_EQ(1, At(-100, 100)) << way;
        EXPECT_EQ(2, At(-99, 100)) << way;
        EXPECT_EQ(0xEE, At(-100, 101)) << way;
        EXPECT_EQ(3, At(-99, 101)) << way;
        EXPECT_EQ(0xEE, At(-100, 102)) << way;
        EXPECT_EQ(0xEE, At(-99, 102)) << way;
        EXPECT_EQ(4, At(-100, 103)) << way;
        EXPECT_EQ(5, At(-99, 103)) << way;
        EXPECT_EQ(5, CountNot(0xEE)) << way;
    }
}

TEST_F(BlitTest, EmptyAndNegativeFramesDrawNothing) {
    OwnedFrame noRows(4, 0, {});
    OwnedFrame noColumns(0, 4, {});  // reads no codes at all
    OwnedFrame negative(-4, 4, {});
    SpriteFrame nothing;  // null data, as a missing bank's frame
    display.BlitSprite(0, 0, noRows.frame);
    display.BlitSprite(0, 0, noColumns.frame);
    display.BlitSprite(0, 0, negative.frame);
    display.BlitSprite(0, 0, nothing);
    display.BlitSilhouette(0, 0, nothing, 3);
    display.BlitRaw(0, 0, nothing);
    display.BlitRaw(0, 0, negative.frame);
    EXPECT_EQ(0, CountNot(0xEE));
}

TEST_F(BlitTest, RawCopiesRowsAndNeverReadsPastShortData) {
    OwnedFrame raw(3, 2, {1, 2, 3, 4, 5, 6});
    display.BlitRaw(0, 0, raw.frame);
    EXPECT_EQ(3, At(2, 0));
    EXPECT_EQ(4, At(0, 1));
    EXPECT_EQ(6, At(2, 1));

    SetUp();
    OwnedFrame shortData(3, 2, {1, 2, 3, 4, 5});
    display.BlitRaw(0, 0, shortData.frame);
    EXPECT_EQ(0, CountNot(0xEE));
}

// Runs of every length write exactly their own bytes, whatever way the copy is
// split up for speed.
TEST_F(BlitTest, RunsOfEveryLengthWriteExactlyTheirBytes) {
    for (int n = 1; n <= 255; ++n) {
        std::vector<uint8_t> codes = {0, 1, uint8_t(n)};
        for (int i = 0; i < n; ++i) codes.push_back(uint8_t(1 + i % 200));
        codes.insert(codes.end(), {0, 2});
        OwnedFrame frame(n + 3, 1, codes);
        for (Way way : kWays) {
            for (int silhouette = 0; silhouette < 2; ++silhouette) {
                SetUp();
                if (silhouette)
                    display.BlitSilhouette(-130, 7, frame.As(way), 250);
                else
                    display.BlitSprite(-130, 7, frame.As(way));
                ASSERT_EQ(n, CountNot(0xEE)) << n << " way " << way;
                ASSERT_EQ(0xEE, At(-130, 7)) << n << " way " << way;
                ASSERT_EQ(0xEE, At(-129 + n, 7)) << n << " way " << way;
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(silhouette ? 250 : 1 + i % 200, At(-129 + i, 7))
                        << n << " at " << i << " way " << way;
                }
            }
        }
    }
}

// Every frame of the game's coded banks, as the loader leaves it, draws the
// same bytes as from its codes alone, with each of the coded blitters, placed
// at every alignment a 32-byte move can meet.
TEST(BlitGameFrames, ListedRunsDrawWhatTheCodesDraw) {
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) map[i] = uint8_t(255 - i);
    int framesSeen = 0, runsSeen = 0;
    for (const char* name : kSpriteBankFiles) {
        if (std::string(name) == kSpriteBankFiles[BankOpening]) continue;
        int32_t count = 0;
        SpriteFrame* frames =
            LoadSpriteBank(testing_support::DataPath(name).c_str(), &count, FrameCodingRuns);
        ASSERT_NE(nullptr, frames) << name;
        for (int32_t f = 0; f < count; ++f) {
            const SpriteFrame& listed = frames[f];
            if (listed.width == 0) continue;
            ++framesSeen;
            runsSeen += listed.runCount;
            SpriteFrame codesOnly = listed;
            codesOnly.runs = nullptr;
            codesOnly.runCount = 0;
            for (int x = 0; x < 32; x += 7) {
                for (int blitter = 0; blitter < 3; ++blitter) {
                    Display a, b;
                    for (Display* d : {&a, &b}) {
                        std::memset(d->bufferBase, 0xEE, size_t(d->bufferPitch) * d->bufferHeight);
                    }
                    auto draw = [&](Display& d, const SpriteFrame& frame) {
                        if (blitter == 0) d.BlitSprite(x - frame.offsetX, -frame.offsetY, frame);
                        if (blitter == 1)
                            d.BlitSpriteMapped(x - frame.offsetX, -frame.offsetY, frame, map);
                        if (blitter == 2)
                            d.BlitSilhouette(x - frame.offsetX, -frame.offsetY, frame, 3);
                    };
                    draw(a, listed);
                    draw(b, codesOnly);
                    ASSERT_EQ(0, std::memcmp(a.bufferBase, b.bufferBase,
                                             size_t(a.bufferPitch) * a.bufferHeight))
                        << name << " frame " << f << " at " << x << " blitter " << blitter;
                }
            }
        }
        FreeSpriteBank(frames, count);
    }
    // The game's data was there and its frames carried their runs.
    EXPECT_GT(framesSeen, 100);
    EXPECT_GT(runsSeen, framesSeen);
}

}  // namespace
}  // namespace krolan
