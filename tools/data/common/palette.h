// The game's 256-colour palette: ramps of related colours, dark to light, so a
// shade is an index offset within its ramp. Index 0 doubles as "transparent" in
// the drawing canvases (sprites code transparency as skip runs, not a colour).
#pragma once
#include <array>
#include <cstdint>

namespace data {

constexpr uint8_t kBlack = 0;
constexpr int kSteel = 1;  // 1..8 steel blue, dark to light
constexpr int kSteelSteps = 8;
constexpr uint8_t kWhiteHot = 9;  // the hit flash (a vivid violet, not a white)
constexpr int kHighlight =
    10;  // 10..14 spare highlights (white, pale cyan, pale gold, pale pink, pale green)
constexpr uint8_t kClear = 15;  // near black, the clear colour of every scene
constexpr int kDusk = 16;       // 16..31 dusk sky: deep violet -> orange
constexpr int kFire = 32;       // 32..47 fire: dark red -> orange -> yellow -> white
constexpr int kEmber = 48;      // 48..63 ember and rust
constexpr int kRuin = 64;       // 64..79 ruin greys and browns
constexpr int kCyan = 80;       // 80..95 cyan: the player's shots, the HUD
constexpr int kMagenta = 96;    // 96..111 magenta and pink: enemy bullets
constexpr int kGreen = 112;     // 112..127 green
constexpr int kGold = 128;      // 128..143 gold
constexpr int kNight = 144;     // 144..159 night blue
constexpr int kLime = 160;      // 160..175 lime, yellow-green
constexpr int kRed = 176;       // 176..191 red
constexpr int kPurple = 192;    // 192..207 purple
constexpr int kGrey = 208;      // 208..223 neutral grey, black -> white
constexpr int kTeal = 224;      // 224..239 sea green
constexpr int kIce = 240;       // 240..255 pale blue steel
constexpr int kRampSteps = 16;  // every ramp from kDusk on has 16 steps

struct Rgb6 {
    uint8_t r, g, b;  // 6-bit levels 0..63
};

// The whole palette in 6-bit levels, as written to "krolan.pal".
const std::array<Rgb6, 256>& Palette();

// The same colour in 8-bit levels, for the PNG contact sheets.
struct Rgb8 {
    uint8_t r, g, b;
};
Rgb8 PaletteRgb(uint8_t index);

}  // namespace data
