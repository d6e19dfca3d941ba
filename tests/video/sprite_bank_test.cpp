// Loading sprite banks from hand-made files, including short and lying ones.
#include "video/sprite_bank.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "headless/headless.h"
#include "video/display.h"
#include "video_fixtures.h"

namespace krolan {
namespace {

using videotest::Bytes;
using videotest::Frame;
using videotest::TempDir;

// The tests build small bank files byte by byte in a temporary directory, load them and check the
// frames, the run lists and the count that come back. Banks loaded singly are held in a
// LoadedBank, which frees them at the end of its scope and starts with a count of -99, so a load
// that leaves the count alone can be told from one that sets it. The later tests fill the global
// spriteBanks table through LoadAllSpriteBanks, working from inside the temporary directory.
// Frames that must draw nothing are blitted into a buffer filled with 0xEE, which is then scanned
// for changes.
struct LoadedBank {
    SpriteFrame* frames = nullptr;
    int32_t count = -99;
    ~LoadedBank() { FreeSpriteBank(frames, count); }
};

LoadedBank Load(const TempDir& dir, const Bytes& file, FrameCoding coding = FrameCodingRuns) {
    LoadedBank bank;
    bank.frames = LoadSpriteBank(dir.Write("bank.spr", file).c_str(), &bank.count, coding);
    return bank;
}

TEST(SpriteBankLoad, ReadsFramesInFileOrderWithSignExtendedFields) {
    TempDir dir;
    Bytes file;
    file.U16(2);
    // In run coding a 0 is followed by a number of pixels to skip, and another code is a count of
    // opaque pixels that follow it. Here 0, 3 skips three and 2, 7, 9 draws two, which fills the
    // width of 5. The offset 0xFFF0 is read as a signed 16-bit value, -16.
    Frame(file, 5, 1, -8, 0xFFF0, {0, 3, 2, 7, 9});
    // The first row is a run of two pixels, 1 and 2; the second is a run of one pixel, 6, and a
    // skip of one. Rows have no end mark: a row ends when its codes add up to the width.
    Frame(file, 2, 2, 3, 4, {2, 1, 2, 1, 6, 0, 1});
    LoadedBank bank = Load(dir, file);
    ASSERT_NE(nullptr, bank.frames);
    ASSERT_EQ(2, bank.count);
    EXPECT_EQ(5, bank.frames[0].width);
    EXPECT_EQ(1, bank.frames[0].height);
    EXPECT_EQ(-8, bank.frames[0].offsetX);
    EXPECT_EQ(-16, bank.frames[0].offsetY);
    EXPECT_EQ(5, bank.frames[0].dataSize);
    EXPECT_EQ(9, bank.frames[0].data[4]);
    EXPECT_EQ(3, bank.frames[1].offsetX);
    EXPECT_EQ(4, bank.frames[1].offsetY);
    EXPECT_EQ(6, bank.frames[1].data[4]);
    // Each opaque run listed with its row, column and first pixel.
    struct Listed {
        int frame, run;
        // Index in the frame's data of the run's first pixel, past its count byte. In frame 0 the
        // bytes 0, 3, 2 come first, so the run starts at 3.
        uint32_t source;
        int row, column;
    } listed[] = {{0, 0, 3, 0, 3}, {1, 0, 1, 0, 0}, {1, 1, 4, 1, 0}};
    EXPECT_EQ(1, bank.frames[0].runCount);
    EXPECT_EQ(2, bank.frames[1].runCount);
    for (const Listed& l : listed) {
        ASSERT_NE(nullptr, bank.frames[l.frame].runs);
        const SpriteRun& run = bank.frames[l.frame].runs[l.run];
        EXPECT_EQ(l.source, run.source) << l.frame << "." << l.run;
        EXPECT_EQ(l.row, run.row) << l.frame << "." << l.run;
        EXPECT_EQ(l.column, run.column) << l.frame << "." << l.run;
    }
}

TEST(SpriteBankLoad, CountZeroGivesAnEmptyBank) {
    TempDir dir;
    LoadedBank bank = Load(dir, Bytes().U16(0));
    // The pointer is what tells an empty bank from a missing one, so it must not be null even with
    // no frames.
    EXPECT_NE(nullptr, bank.frames);
    EXPECT_EQ(0, bank.count);
}

// A file that does not hold what it claims loads as missing: null, and the
// count is not written.
TEST(SpriteBankLoad, ShortOrLyingFilesLoadAsMissing) {
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes twoClaimedOneGiven = Bytes().U16(2);
    Frame(twoClaimedOneGiven, 1, 1, 0, 0, {1, 5});
    // A frame record is four 16-bit fields, width, height and the two offsets, then a 32-bit data
    // size and the data. Here the size claims 1000 bytes where two follow.
    Bytes dataSizeLies = Bytes().U16(1).U16(1).U16(1).U16(0).U16(0).U32(1000).List({1, 5});
    // This size is -1 if taken as signed, and wraps round if added to a position in 32 bits, so a
    // careless bounds test would let it through.
    Bytes hugeDataSize = Bytes().U16(1).U16(1).U16(1).U16(0).U16(0).U32(0xFFFFFFFF).List({1, 5});
    // After the bank's count, the file stops six bytes into the twelve that come before a frame's
    // data.
    Bytes cutInsideRecord = Bytes().U16(1).U16(1).U16(1).U16(0);
    Case cases[] = {
        {"empty file", Bytes()},
        {"one byte", Bytes().U8(1)},
        {"negative count", Bytes().U16(0xFFFF)},
        {"most negative count", Bytes().U16(0x8000)},
        {"fewer frames than counted", twoClaimedOneGiven},
        {"data size beyond the file", dataSizeLies},
        {"data size near 4 GiB", hugeDataSize},
        {"file ends inside a record", cutInsideRecord},
    };
    TempDir dir;
    for (const Case& c : cases) {
        LoadedBank bank = Load(dir, c.file);
        EXPECT_EQ(nullptr, bank.frames) << c.what;
        EXPECT_EQ(-99, bank.count) << c.what;
    }
    int32_t count = -99;
    EXPECT_EQ(nullptr, LoadSpriteBank(dir.Path("absent.spr").c_str(), &count));
    EXPECT_EQ(-99, count);
}

// Frames whose codes do not account for exactly their width in every row, or
// that would run past their data, load empty: the bank stays, the frame draws
// nothing, the frames around it are untouched.
TEST(SpriteBankLoad, FramesWithBadCodesLoadEmptyAndDrawNothing) {
    struct Case {
        const char* what;
        int width, height;
        // Codes are checked against the width row by row, not as a total. With width 4, the skip
        // of 6 crosses the row's end and fails although a full run of 4 follows. With width 2 and
        // height 3, the run of 2 and the skip of 2 fill two rows and leave the third without
        // codes.
        std::initializer_list<int> data;
    } cases[] = {
        {"opaque run overshoots the width", 4, 1, {5, 1, 1, 1, 1, 1}},
        {"skip overshoots the width", 4, 2, {0, 6, 4, 1, 1, 1, 1}},
        {"row short of the width", 4, 1, {2, 1, 1}},
        {"opaque run past the data", 4, 1, {4, 1, 1}},
        {"skip count missing", 4, 1, {0}},
        {"fewer rows than the height", 2, 3, {2, 1, 1, 0, 2}},
        {"negative width", -2, 1, {}},
        {"negative height", 2, -1, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Bytes file = Bytes().U16(3);
        Frame(file, 1, 1, 0, 0, {1, 4});
        Frame(file, c.width, c.height, 1, 1, c.data);
        // Its last byte is checked below as data[3]. It reads as 6 only if the loader moved past
        // the bad frame by its stored data size, not by how far its codes could be followed.
        Frame(file, 2, 1, 0, 0, {0, 1, 1, 6});
        LoadedBank bank = Load(dir, file);
        ASSERT_NE(nullptr, bank.frames) << c.what;
        ASSERT_EQ(3, bank.count) << c.what;
        const SpriteFrame& bad = bank.frames[1];
        EXPECT_EQ(0, bad.width) << c.what;
        EXPECT_EQ(0, bad.height) << c.what;
        EXPECT_EQ(nullptr, bad.data) << c.what;
        EXPECT_EQ(nullptr, bad.runs) << c.what;
        EXPECT_EQ(0, bad.runCount) << c.what;
        EXPECT_EQ(1, bank.frames[0].width) << c.what;
        EXPECT_EQ(6, bank.frames[2].data[3]) << c.what;

        Display display;
        std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
        display.BlitSprite(50, 50, bad);
        display.BlitSilhouette(50, 50, bad, 9);
        // The scan covers the margins as well as the window. Neither the silhouette colour 9 nor
        // the pixels in the cases equal 0xEE, so a stray write would show.
        for (int i = 0; i < display.bufferPitch * display.bufferHeight; ++i) {
            ASSERT_EQ(0xEE, display.bufferBase[i]) << c.what;
        }
    }
}

TEST(SpriteBankLoad, RawBanksCheckTheirRectangleNotCodes) {
    TempDir dir;
    Bytes file = Bytes().U16(2);
    Frame(file, 3, 2, 0, 0, {0, 0, 0, 9, 9, 9});  // raw: zeros are pixels, not codes
    Frame(file, 3, 2, 0, 0, {1, 2, 3, 4, 5});     // one byte short of 3 x 2
    LoadedBank bank = Load(dir, file, FrameCodingRaw);
    // The short second frame is emptied but still counted, so the numbers of the other frames do
    // not shift.
    ASSERT_EQ(2, bank.count);
    EXPECT_EQ(3, bank.frames[0].width);
    EXPECT_EQ(6, bank.frames[0].dataSize);
    EXPECT_EQ(nullptr, bank.frames[0].runs);  // raw rows are never read as runs
    EXPECT_EQ(0, bank.frames[1].width);
    EXPECT_EQ(0, bank.frames[1].height);
}

class SpriteBanksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        // LoadAllSpriteBanks takes no directory and its file names are relative, so the test moves
        // into the temporary directory, noting the old one first for TearDown.
        ASSERT_NE(nullptr, getcwd(previous_, sizeof previous_));
        ASSERT_EQ(0, chdir(dir_.Root().c_str()));
    }
    // The banks and the working directory are shared by the whole process. Without this a later
    // test would find this one's frames and resolve relative paths in the wrong place.
    void TearDown() override {
        FreeAllSpriteBanks();
        ASSERT_EQ(0, chdir(previous_));
    }
    TempDir dir_;
    char previous_[4096] = {};
};

TEST_F(SpriteBanksTest, LoadsTheSeventeenFilesAndFreesThemOnce) {
    // Each bank gets a distinct number of frames so a swapped order shows.
    for (int bank = 0; bank < BankCount; ++bank) {
        Bytes file = Bytes().U16(bank + 1);
        for (int i = 0; i <= bank; ++i) {
            // The opening bank is loaded as raw pixels, so 0, 0 fills a frame of 2 by 1. Read as
            // codes it would be a skip of zero pixels, short of the width, and the frame would
            // load empty; the width check after loading tells the two apart.
            if (bank == BankOpening) {
                Frame(file, 2, 1, 0, 0, {0, 0});  // raw pixels of index 0
            } else {
                // The offsets carry the bank number and the frame number, so a loaded frame shows
                // which file and which place it came from.
                Frame(file, 1, 1, bank, i, {1, uint8_t(bank)});
            }
        }
        dir_.Write(kSpriteBankFiles[bank], file);
    }
    LoadAllSpriteBanks();
    for (int bank = 0; bank < BankCount; ++bank) {
        EXPECT_EQ(bank + 1, spriteBanks[bank].count) << kSpriteBankFiles[bank];
        EXPECT_NE(nullptr, spriteBanks[bank].frames);
    }
    EXPECT_EQ(BankEnemy, BankFrame(BankEnemy, 2).offsetX);
    EXPECT_EQ(2, BankFrame(BankEnemy, 2).offsetY);
    EXPECT_EQ(2, BankFrame(BankOpening, 0).width);  // raw, not taken for codes

    FreeAllSpriteBanks();
    FreeAllSpriteBanks();  // the second end path frees nothing again
    for (int bank = 0; bank < BankCount; ++bank) {
        // The cleared pointer and count leave a further call nothing to free, which TearDown also
        // relies on when it frees the banks once more.
        EXPECT_EQ(nullptr, spriteBanks[bank].frames);
        EXPECT_EQ(0, spriteBanks[bank].count);
    }
}

TEST_F(SpriteBanksTest, MissingBanksAndIndicesBeyondABankGiveEmptyFrames) {
    Bytes file = Bytes().U16(2);
    Frame(file, 1, 1, 0, 0, {1, 3});
    Frame(file, 2, 1, 0, 0, {2, 3, 4});
    dir_.Write("ball.spr", file);
    LoadAllSpriteBanks();  // every other file is missing
    EXPECT_EQ(nullptr, spriteBanks[BankPlayer].frames);
    EXPECT_EQ(0, spriteBanks[BankPlayer].count);
    EXPECT_EQ(2, BankFrame(BankBall, 1).width);
    // The bank holds frames 0 and 1, so 2 is the first index beyond it. -1 tests the lower bound,
    // and INT32_MAX a bound check that would overflow by adding one to the index.
    for (int32_t index : {2, -1, INT32_MAX}) {
        EXPECT_EQ(nullptr, BankFrame(BankBall, index).data) << index;
        EXPECT_EQ(0, BankFrame(BankBall, index).width) << index;
    }
    EXPECT_EQ(nullptr, BankFrame(BankPlayer, 0).data);
    Display display;
    std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    // Callers may draw what BankFrame returns without checking it first: a missing bank and an
    // index out of range both give a frame that the blitters, raw one included, pass over.
    display.BlitSprite(0, 0, BankFrame(BankPlayer, 0));
    display.BlitSprite(0, 0, BankFrame(BankBall, 5));
    display.BlitRaw(0, 0, BankFrame(BankOpening, 0));
    for (int i = 0; i < display.bufferPitch * display.bufferHeight; ++i) {
        ASSERT_EQ(0xEE, display.bufferBase[i]);
    }
    FreeAllSpriteBanks();  // empty banks are accepted
}

}  // namespace
}  // namespace krolan
