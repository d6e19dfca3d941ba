// Sprite frames: run-length coded pictures, one bank per file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace krolan {

struct SpriteFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t dataSize = 0;
    uint8_t* data = nullptr;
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
// Frees every frame's data, then the array. Accepts a null bank.
void FreeSpriteBank(SpriteFrame* frames, int32_t count);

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
