// Sprite frames: run-length coded pictures, one bank per file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace krolan {

// An opaque run of a coded frame: the row and column of its first pixel in the
// frame, and where that pixel lies in the frame's data (the run's length is
// the code just before it).
struct SpriteRun {
    uint32_t source;
    uint16_t row;
    uint16_t column;
};

struct SpriteFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t dataSize = 0;
    uint8_t* data = nullptr;
    // The opaque runs in drawing order, worked out from the codes once at load,
    // so that a blit goes straight from one run to the next without reading
    // through the codes between them. Null for a frame made by hand: the
    // blitters then read the codes.
    SpriteRun* runs = nullptr;
    int32_t runCount = 0;
};

// How a bank's pixel data is stored: run-length codes (the .spr banks) or raw
// rows of width indices (the opening pictures, drawn only with BlitRaw).
enum FrameCoding { FrameCodingRuns, FrameCodingRaw };

// Null when the file cannot be opened or does not hold what it claims: a
// negative frame count, or frame records that run past the end of the file.
// On success the frame count goes to *countOut; on failure it is not written.
// A frame whose pixel data does not fit its size (run-length codes that do not
// account for exactly `width` pixels in every row without running past the
// data, or raw data shorter than width x height) is loaded empty (0 x 0, no
// data), so it draws nothing while the rest of the bank stays usable.
SpriteFrame* LoadSpriteBank(const char* fileName, int32_t* countOut,
                            FrameCoding coding = FrameCodingRuns);
// The same from the file's bytes (the layout is in formats/sprite_file.h).
SpriteFrame* ParseSpriteBank(const uint8_t* data, size_t size, int32_t* countOut,
                             FrameCoding coding = FrameCodingRuns);
// Frees every frame's data and runs, then the array. Accepts a null bank.
void FreeSpriteBank(SpriteFrame* frames, int32_t count);

// The opaque runs of a frame whose codes fit it (RunsFitFrame), to be freed
// with delete[]; null when it has none or the memory is not there. The count
// goes to *countOut.
SpriteRun* ListSpriteRuns(const SpriteFrame& frame, int32_t* countOut);

// Whether run-length codes account for exactly `width` pixels in each of
// `height` rows within `size` bytes.
bool RunsFitFrame(int32_t width, int32_t height, const uint8_t* data, int32_t size);

struct SpriteBank {
    SpriteFrame* frames = nullptr;
    int32_t count = 0;
};

// The game's seventeen banks, in loading order.
enum SpriteBankId {
    BankPlayer,
    BankOption,
    BankItem,
    BankEnemy,
    BankFrontCannon,
    BankBackLaser,
    BankSpreadShot,
    BankBall,
    BankLaser,
    BankExplosion,
    BankDamage,
    BankBroken,
    BankSystem,
    BankStaff,
    BankLargeChars,
    BankLogo,
    BankOpening,
    BankCount
};

extern const char* const kSpriteBankFiles[BankCount];
extern SpriteBank spriteBanks[BankCount];

// Loads the banks from the working directory; a file that fails leaves its
// bank empty (null, count 0).
void LoadAllSpriteBanks();
// Frees every bank and leaves it empty, so a second call frees nothing again.
void FreeAllSpriteBanks();

// A frame of a loaded bank; an empty frame (which draws nothing) when the bank
// is missing or the index lies outside it.
const SpriteFrame& BankFrame(SpriteBankId bank, int32_t index);

}  // namespace krolan
