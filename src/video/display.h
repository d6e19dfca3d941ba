// The display: an exclusive 320 x 200 x 8-bit mode, a palette that fades, and
// the work buffer everything is drawn into before it is presented.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "video/sprite_bank.h"

namespace krolan {

class TileLayer;

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Init();
    void Release();
    bool LoadPalette(const char* fileName);
    bool ApplyPalette();
    bool Fade(int32_t level);
    void Clear(int32_t colourIndex);
    int32_t Present();

    void BlitSprite(int32_t x, int32_t y, const SpriteFrame& frame);
    void BlitSilhouette(int32_t x, int32_t y, const SpriteFrame& frame, int32_t colourIndex);
    void BlitRaw(int32_t x, int32_t y, const SpriteFrame& frame);

    void DrawLayerOpaque(const TileLayer& layer);
    void DrawLayerTiles(const TileLayer& layer);

    // The byte shown at screen (sx, sy); valid for -140..459 x -170..369.
    uint8_t* PixelAt(int32_t sx, int32_t sy) { return origin + sy * bufferPitch + sx; }

    bool ready = false;  // the device, mode and flipping chain exist
    platform::PaletteEntry basePalette[256] = {};
    bool hasPalette = false;
    int32_t fadeLevel = 100;  // the level of the last Fade applied
    int32_t screenWidth = 320;
    int32_t screenHeight = 200;
    int32_t bufferPitch = 600;
    int32_t bufferHeight = 540;
    uint8_t* bufferBase = nullptr;
    uint8_t* origin = nullptr;
};

}  // namespace krolan
