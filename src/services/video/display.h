// The display: an exclusive 320 x 200 x 8-bit mode, a palette that fades, and
// the work buffer everything is drawn into before it is presented.
#pragma once
#include <cstdint>

#include "seam/display.h"
#include "video/sprite_bank.h"

namespace krolan {

class TileLayer;

class Display {
  public:
    // Room around the visible window in the work buffer: sprites may stand this
    // far beyond the screen's edges and still be drawn whole, without clipping.
    static constexpr int32_t kMarginX = 140;
    static constexpr int32_t kMarginY = 170;

    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Init();
    void Release();
    // A file shorter than 768 bytes fails like a missing one and changes nothing.
    bool LoadPalette(const char* fileName);
    // The same from the file's bytes: false when they are too few.
    bool ParsePalette(const uint8_t* data, size_t size);
    bool ApplyPalette();
    // Levels outside 0..200 are taken as the nearest end.
    bool Fade(int32_t level);
    void Clear(int32_t colourIndex);
    int32_t Present();

    // The frame is drawn whole or, when any part would leave the work buffer,
    // not at all.
    void BlitSprite(int32_t x, int32_t y, const SpriteFrame& frame);
    // BlitSprite with every index passed through `map` (256 entries) on its way.
    void BlitSpriteMapped(int32_t x, int32_t y, const SpriteFrame& frame, const uint8_t* map);
    void BlitSilhouette(int32_t x, int32_t y, const SpriteFrame& frame, int32_t colourIndex);
    void BlitRaw(int32_t x, int32_t y, const SpriteFrame& frame);

    void DrawLayerOpaque(const TileLayer& layer);
    void DrawLayerTiles(const TileLayer& layer);

    // The byte shown at screen (sx, sy); valid for -140..459 x -170..369.
    uint8_t* PixelAt(int32_t sx, int32_t sy) { return origin + sy * bufferPitch + sx; }

    // Device objects that exist (the display device, the flipping chain with its
    // back buffer, the hardware palette).
    bool deviceCreated = false;
    platform::PaletteEntry basePalette[256] = {};
    bool hasPalette = false;
    bool surfacesCreated = false;
    int32_t fadeLevel = 100;  // the level of the palette last handed to the device
    // While set, Present shows nothing (a recorded run replayed unseen up to a pass).
    bool presentsHeld = false;
    // Drawn into the work buffer just before each picture is shown, when set
    // (a view beside the game, such as the collision boxes).
    void (*overlay)() = nullptr;
    int32_t screenWidth = 320;
    int32_t screenHeight = 200;
    int32_t bufferPitch = 600;
    int32_t bufferHeight = 540;
    uint8_t* bufferBase = nullptr;
    uint8_t* origin = nullptr;

  private:
    // Where a frame's top-left pixel lands, or null when it would not fit.
    uint8_t* Place(int32_t x, int32_t y, const SpriteFrame& frame);
};

// The global object, defined with the others in the composition root.
extern Display display;

}  // namespace krolan
