// Placeholder: the video services are filled in with the display work.
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"
#include "video/stage.h"
#include "video/tile_layer.h"

namespace krolan {

// Gives the sprite banks, display, font, tile layers and stage definitions to link against. Most
// bodies ignore their arguments and return a fixed result, so game logic can run without drawing.
// Display setup, release and flip do go through to the platform layer.
SpriteBank spriteBanks[BankCount];
SpriteFrame* LoadSpriteBank(const char*, int32_t*) { return nullptr; }
void FreeSpriteBank(SpriteFrame*, int32_t) {}
void LoadAllSpriteBanks() {}
void FreeAllSpriteBanks() { platform::Milliseconds(); }
// The static outlives the call, so the returned reference stays valid; all banks and indexes share
// this one frame, and no index is range-checked.
const SpriteFrame& BankFrame(SpriteBankId, int32_t) {
    static const SpriteFrame empty;
    return empty;
}

Display::Display() {}
// Runs the platform release even after a failed Init or an earlier explicit Release.
Display::~Display() { Release(); }
bool Display::Init() {
    // Order matters: && stops at the first failure, and steps already done stay in place until
    // Release.
    return platform::DisplayCreate() && platform::DisplaySetExclusive() &&
           platform::DisplaySetMode(320, 200, 8) && platform::DisplayCreateSurfaces();
}
void Display::Release() { platform::DisplayRelease(); }
bool Display::LoadPalette(const char*) { return false; }
bool Display::ApplyPalette() { return false; }
bool Display::Fade(int32_t) { return false; }
void Display::Clear(int32_t) {}
int32_t Display::Present() { return platform::DisplayFlip(); }
void Display::BlitSprite(int32_t, int32_t, const SpriteFrame&) {}
void Display::BlitSilhouette(int32_t, int32_t, const SpriteFrame&, int32_t) {}
void Display::BlitRaw(int32_t, int32_t, const SpriteFrame&) {}
void Display::DrawLayerOpaque(const TileLayer&) {}
void Display::DrawLayerTiles(const TileLayer&) {}

Font::~Font() {}
bool Font::Load(const char*) { return false; }
// Handing x back means chained draws do not advance: 40 in, 40 out.
int32_t Font::DrawText(int32_t x, int32_t, const char*) { return x; }
int32_t Font::DrawTextInCells(int32_t x, int32_t, const char*, int32_t) { return x; }
int32_t Font::DrawNumber(int32_t x, int32_t, int32_t, int32_t) { return x; }
int32_t Font::DrawNumberPadded(int32_t x, int32_t, int32_t, int32_t) { return x; }

TileLayer::TileLayer() {}
TileLayer::~TileLayer() {}
bool TileLayer::LoadTiles(const char*) { return false; }
bool TileLayer::LoadMap(const char*) { return false; }
void TileLayer::ScrollBy(int32_t) {}
void TileLayer::SetScrollY(int32_t) {}
// Null for all coordinates, so check before dereferencing.
const uint8_t* TileLayer::PixelAt(int32_t, int32_t) const { return nullptr; }
bool TileLayer::TileAttributeIs(int32_t, int32_t, uint8_t) const { return false; }

void Stage::SetWorld(int32_t) {}
void Stage::LoadFrontLayer(const char*, const char*, int32_t, int32_t) {}
void Stage::LoadBackLayer(const char*, const char*, int32_t, int32_t) {}
// Leaves cameraX unchanged; Spawn fires the records whose triggerX equals it.
void Stage::Advance() {}
void Stage::ScrollVertically(int32_t) {}
void Stage::Draw() {}

}  // namespace krolan
