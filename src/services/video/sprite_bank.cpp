/*
 * Turns sprite files into arrays of frames and keeps the game's banks in one global table. Loading
 * reads a file whole, parses its frame records, checks each frame's pixel data against its size,
 * and lists the opaque runs of coded frames. That check comes first because the listing walks the
 * codes without bounds tests. Each frame owns its data and runs, and FreeSpriteBank releases them
 * with the array. Drawing code gets its frames through BankFrame, which answers a bad request with
 * an empty frame.
 */
#include "video/sprite_bank.h"

#include <cstring>
#include <new>
#include <vector>

#include "formats/byte_reader.h"
#include "formats/data_file_report.h"
#include "formats/sprite_file.h"

namespace krolan {

// Indexed by SpriteBankId, so the order must match the enum.
const char* const kSpriteBankFiles[BankCount] = {
    "player.spr", "option.spr", "item.spr",  "enemy.spr", "fcannon.spr", "blaser.spr",
    "sshot.spr",  "ball.spr",   "laser.spr", "explo.spr", "damage.spr",  "broken.spr",
    "system.spr", "staff.spr",  "lchar.spr", "logo.spr",  "opening.img",
};

SpriteBank spriteBanks[BankCount];

// Walks the codes as a decoder would, with n the pixels covered in the row and at the bytes used.
// For width 5, the bytes skip, 2, 3, a, b, c cover 2 + 3 pixels and use 6 bytes. Bytes left over
// after the last row are accepted.
bool RunsFitFrame(int32_t width, int32_t height, const uint8_t* data, int32_t size) {
    if (width < 0 || height < 0 || size < 0) return false;
    int32_t at = 0;
    for (int32_t row = 0; row < height; ++row) {
        int32_t n = 0;
        while (n < width) {
            if (at >= size) return false;
            uint8_t code = data[at++];
            if (code == formats::kSpriteRunSkip) {
                if (at >= size) return false;
                n += data[at++];
            } else {
                // Comparing with what is left avoids adding past the end; at never exceeds size
                // here.
                if (size - at < code) return false;
                at += code;
                n += code;
            }
        }
        // A skip or run that crosses the row's end leaves n above width; runs may not continue
        // into the next row.
        if (n != width) return false;
    }
    return true;
}

SpriteRun* ListSpriteRuns(const SpriteFrame& frame, int32_t* countOut) {
    *countOut = 0;
    // Twice through the codes: once to count the runs, once to list them.
    SpriteRun* runs = nullptr;
    int32_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const uint8_t* codes = frame.data;
        count = 0;
        for (int32_t row = 0; row < frame.height; ++row) {
            int32_t column = 0;
            while (column < frame.width) {
                uint8_t code = *codes++;
                if (code == formats::kSpriteRunSkip) {
                    column += *codes++;
                    continue;
                }
                // Null during the counting pass, so only the second pass stores anything.
                if (runs) {
                    // The code byte is already behind the pointer, so source names the first
                    // pixel. In a first row of skip, 2, 3, a, b, c the run gets source 3, row 0,
                    // column 2, and its length is at data[2].
                    runs[count] = {uint32_t(codes - frame.data), uint16_t(row), uint16_t(column)};
                }
                ++count;
                codes += code;
                column += code;
            }
        }
        if (pass == 0) {
            // A wholly transparent frame has no runs and needs no allocation.
            if (count == 0) return nullptr;
            runs = new (std::nothrow) SpriteRun[size_t(count)];
            if (!runs) return nullptr;
        }
    }
    *countOut = count;
    return runs;
}

namespace {

bool FrameFits(const SpriteFrame& frame, FrameCoding coding) {
    if (coding == FrameCodingRuns) {
        return RunsFitFrame(frame.width, frame.height, frame.data, frame.dataSize);
    }
    // The sign tests matter: -2 x -3 would otherwise pass as 6 pixels. The product is taken in 64
    // bits so it cannot overflow.
    return frame.width >= 0 && frame.height >= 0 &&
           int64_t(frame.width) * frame.height <= frame.dataSize;
}

}  // namespace

SpriteFrame* LoadSpriteBank(const char* fileName, int32_t* countOut, FrameCoding coding) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return nullptr;
    return ParseSpriteBank(bytes.data(), bytes.size(), countOut, coding);
}

SpriteFrame* ParseSpriteBank(const uint8_t* data, size_t size, int32_t* countOut,
                             FrameCoding coding) {
    ByteReader reader(data, size);
    int32_t count;
    if (!reader.S16(&count) || count < 0) return nullptr;

    SpriteFrame* frames = new (std::nothrow) SpriteFrame[size_t(count)];
    if (!frames) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        SpriteFrame& frame = frames[i];
        uint32_t dataSize;
        const uint8_t* pixels;
        if (!reader.S16(&frame.width) || !reader.S16(&frame.height) ||
            !reader.S16(&frame.offsetX) || !reader.S16(&frame.offsetY) || !reader.U32(&dataSize) ||
            !reader.Bytes(dataSize, &pixels) || dataSize > uint32_t(INT32_MAX)) {
            // Frame i has no data yet, so only the i frames before it are released, along with the
            // array.
            FreeSpriteBank(frames, i);
            return nullptr;
        }
        frame.dataSize = int32_t(dataSize);
        // One spare byte keeps an empty frame's data a real allocation.
        frame.data = new (std::nothrow) uint8_t[dataSize + 1];
        if (!frame.data) {
            FreeSpriteBank(frames, i);
            return nullptr;
        }
        // The frame needs its own copy, since LoadSpriteBank's file buffer is gone once it
        // returns.
        std::memcpy(frame.data, pixels, dataSize);
        // An unfit frame is emptied but keeps its place, so the indices of later frames do not
        // shift.
        if (!FrameFits(frame, coding)) {
            delete[] frame.data;
            frame = SpriteFrame{};
        } else if (coding == FrameCodingRuns) {
            // A frame whose list cannot be had is still drawn, from its codes.
            frame.runs = ListSpriteRuns(frame, &frame.runCount);
        }
    }
    *countOut = count;
    return frames;
}

// The count must be the one the bank was loaded with, or the number of frames filled so far when
// parsing stops early.
void FreeSpriteBank(SpriteFrame* frames, int32_t count) {
    if (!frames) return;
    for (int32_t i = 0; i < count; ++i) {
        delete[] frames[i].data;
        delete[] frames[i].runs;
    }
    delete[] frames;
}

void LoadAllSpriteBanks() {
    for (int32_t bank = 0; bank < BankCount; ++bank) {
        FrameCoding coding = bank == BankOpening ? FrameCodingRaw : FrameCodingRuns;
        int32_t count = 0;
        SpriteFrame* frames = LoadSpriteBank(kSpriteBankFiles[bank], &count, coding);
        // The old bank is freed only once its replacement exists, so on a repeated call a failed
        // file leaves the earlier frames in place.
        if (frames) {
            FreeSpriteBank(spriteBanks[bank].frames, spriteBanks[bank].count);
            spriteBanks[bank].frames = frames;
            spriteBanks[bank].count = count;
        } else {
            ReportDataFile(kSpriteBankFiles[bank], "not a sprite bank the game can read");
        }
    }
}

void FreeAllSpriteBanks() {
    for (SpriteBank& bank : spriteBanks) {
        FreeSpriteBank(bank.frames, bank.count);
        bank = SpriteBank{};
    }
}

// The reference into a bank holds only until that bank is freed or loaded again.
const SpriteFrame& BankFrame(SpriteBankId bank, int32_t index) {
    static const SpriteFrame empty;
    if (bank < 0 || bank >= BankCount) return empty;
    const SpriteBank& b = spriteBanks[bank];
    if (!b.frames || index < 0 || index >= b.count) return empty;
    return b.frames[index];
}

}  // namespace krolan
