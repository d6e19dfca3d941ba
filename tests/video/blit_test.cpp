// The three blitters: placement of the frame, the whole-or-nothing rule, and
// what the run-length codes write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "video/display.h"

namespace krolan {
namespace {

struct OwnedFrame {
    std::vector<uint8_t> bytes;
    SpriteFrame frame;
    OwnedFrame(int32_t width, int32_t height, std::vector<uint8_t> data, int32_t offsetX = 0,
               int32_t offsetY = 0)
        : bytes(std::move(data)) {
        frame.width = width;
        frame.height = height;
        frame.offsetX = offsetX;
        frame.offsetY = offsetY;
        frame.dataSize = int32_t(bytes.size());
        frame.data = bytes.data();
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
    display.BlitSprite(10, 10, frame.frame);
    EXPECT_EQ(5, At(2, 2));
    EXPECT_EQ(5, At(4, 3));
    EXPECT_EQ(0xEE, At(1, 2));
    EXPECT_EQ(0xEE, At(2, 1));
    EXPECT_EQ(6, CountNot(0xEE));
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
        for (int blitter = 0; blitter < 3; ++blitter) {
            SetUp();
            if (blitter == 0) display.BlitSprite(c.x, c.y, coded.frame);
            if (blitter == 1) display.BlitSilhouette(c.x, c.y, coded.frame, 7);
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
    display.BlitSprite(20, 30, frame.frame);
    EXPECT_EQ(0xEE, At(20, 30));
    EXPECT_EQ(0xEE, At(22, 30));
    EXPECT_EQ(7, At(23, 30));
    EXPECT_EQ(9, At(24, 30));

    SetUp();
    display.BlitSilhouette(20, 30, frame.frame, 0x109);  // only the low byte counts
    EXPECT_EQ(0xEE, At(22, 30));
    EXPECT_EQ(9, At(23, 30));
    EXPECT_EQ(9, At(24, 30));
    EXPECT_EQ(2, CountNot(0xEE));
}

TEST_F(BlitTest, ALiteralZeroOverwritesTheBackground) {
    OwnedFrame frame(2, 2, {2, 0, 4, 0, 1, 1, 0});
    display.BlitSprite(0, 0, frame.frame);
    EXPECT_EQ(0, At(0, 0));
    EXPECT_EQ(4, At(1, 0));
    EXPECT_EQ(0xEE, At(0, 1));
    EXPECT_EQ(0, At(1, 1));
}

TEST_F(BlitTest, RowsStepByTheBufferPitch) {
    OwnedFrame frame(2, 3, {2, 1, 2, 0, 1, 1, 3, 2, 4, 5});
    display.BlitSprite(-100, 100, frame.frame);  // left margin: drawn, never shown
    EXPECT_EQ(1, At(-100, 100));
    EXPECT_EQ(2, At(-99, 100));
    EXPECT_EQ(0xEE, At(-100, 101));
    EXPECT_EQ(3, At(-99, 101));
    EXPECT_EQ(4, At(-100, 102));
    EXPECT_EQ(5, At(-99, 102));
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
        for (int silhouette = 0; silhouette < 2; ++silhouette) {
            SetUp();
            if (silhouette)
                display.BlitSilhouette(-130, 7, frame.frame, 250);
            else
                display.BlitSprite(-130, 7, frame.frame);
            ASSERT_EQ(n, CountNot(0xEE)) << n;
            ASSERT_EQ(0xEE, At(-130, 7)) << n;
            ASSERT_EQ(0xEE, At(-129 + n, 7)) << n;
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(silhouette ? 250 : 1 + i % 200, At(-129 + i, 7)) << n << " at " << i;
            }
        }
    }
}

}  // namespace
}  // namespace krolan
