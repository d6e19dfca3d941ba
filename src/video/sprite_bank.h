// Sprite frames: run-length coded pictures, one bank per file.
#pragma once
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

// Null when the file cannot be opened (or does not hold what it claims).
SpriteFrame* LoadSpriteBank(const char* fileName, int32_t* countOut);
void FreeSpriteBank(SpriteFrame* frames, int32_t count);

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

extern SpriteBank spriteBanks[BankCount];

void LoadAllSpriteBanks();
void FreeAllSpriteBanks();

// A frame of a loaded bank; an empty frame (which draws nothing) when the bank
// is missing or the index lies beyond it.
const SpriteFrame& BankFrame(SpriteBankId bank, int32_t index);

}  // namespace krolan
