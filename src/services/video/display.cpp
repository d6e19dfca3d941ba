#include "video/display.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/byte_reader.h"
#include "formats/palette_file.h"
#include "formats/tile_files.h"
#include "video/tile_layer.h"

namespace krolan {

Display::Display() {
    // Not initialised: nothing reads the margins before something is drawn there.
    bufferBase = new uint8_t[size_t(bufferPitch) * bufferHeight];
    origin = bufferBase + kMarginY * bufferPitch + kMarginX;
}

Display::~Display() {
    delete[] bufferBase;
    bufferBase = origin = nullptr;
    Release();
}

bool Display::Init() {
    deviceCreated = platform::DisplayCreate();
    if (deviceCreated && platform::DisplaySetExclusive() &&
        platform::DisplaySetMode(screenWidth, screenHeight, 8)) {
        surfacesCreated = platform::DisplayCreateSurfaces();
        if (surfacesCreated) return true;
    }
    Release();
    return false;
}

void Display::Release() {
    if (!deviceCreated) return;
    // The back buffer belongs to the flipping chain and goes with it.
    if (surfacesCreated) platform::DisplayReleaseSurfaces();
    surfacesCreated = false;
    if (hasPalette) platform::DisplayReleasePalette();
    hasPalette = false;
    platform::DisplayRelease();
    deviceCreated = false;
}

bool Display::LoadPalette(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    return ParsePalette(bytes.data(), bytes.size());
}

bool Display::ParsePalette(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    const uint8_t* levels;
    if (!reader.Bytes(formats::kPaletteFileSize, &levels)) return false;
    for (int i = 0; i < formats::kPaletteEntries; ++i) {
        // 6-bit levels; a byte above 63 loses its top bits, as the hardware did.
        constexpr int shift = formats::kPaletteLevelShift;
        basePalette[i] = {uint8_t(levels[3 * i] << shift), uint8_t(levels[3 * i + 1] << shift),
                          uint8_t(levels[3 * i + 2] << shift), 0};
    }
    if (hasPalette) platform::DisplayReleasePalette();
    hasPalette = platform::DisplayCreatePalette(basePalette);
    if (hasPalette) fadeLevel = 100;
    return true;
}

bool Display::ApplyPalette() {
    return hasPalette && platform::DisplayAttachPalette();
}

bool Display::Fade(int32_t level) {
    level = std::clamp(level, int32_t(0), int32_t(200));
    platform::PaletteEntry faded[256];
    auto scale = [level](uint8_t v) -> uint8_t {
        if (level <= 100) return uint8_t(v * level / 100);
        return uint8_t(v + (255 - v) * (level - 100) / 100);
    };
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteEntry& base = basePalette[i];
        faded[i] = {scale(base.red), scale(base.green), scale(base.blue), 0};
    }
    fadeLevel = level;
    return platform::DisplaySetPaletteEntries(faded);
}

void Display::Clear(int32_t colourIndex) {
    uint8_t* row = origin;
    for (int32_t y = 0; y < screenHeight; ++y, row += bufferPitch) {
        std::memset(row, uint8_t(colourIndex), size_t(screenWidth));
    }
}

int32_t Display::Present() {
    if (presentsHeld) return 0;
    if (overlay) overlay();
    if (platform::DisplayIsLost()) platform::DisplayRestore();
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    // A back buffer that cannot be locked keeps its last picture; the flip goes on.
    if (platform::DisplayLock(&pixels, &pitch)) {
        const uint8_t* source = origin;
        for (int32_t y = 0; y < screenHeight; ++y) {
            std::memcpy(pixels, source, size_t(screenWidth));
            source += bufferPitch;
            pixels += pitch;
        }
        platform::DisplayUnlock();
    }
    return platform::DisplayFlip();
}

// Blitters -------------------------------------------------------------------

uint8_t* Display::Place(int32_t x, int32_t y, const SpriteFrame& frame) {
    if (frame.width < 0 || frame.height < 0) return nullptr;
    // Wide arithmetic: a position near the integer range must not wrap into view.
    int64_t left = int64_t(x) + frame.offsetX;
    int64_t top = int64_t(y) + frame.offsetY;
    if (left < -kMarginX || top < -kMarginY || left + frame.width > screenWidth + kMarginX ||
        top + frame.height > screenHeight + kMarginY) {
        return nullptr;
    }
    return origin + top * bufferPitch + left;
}

namespace {

// Copies a run of n bytes (n >= 1) with fixed-size moves that overlap at the
// end instead of a call per run: a call and its size dispatch would cost more
// than the bytes of the short runs (bullets, edges), and for a long one (the
// rows of the large ships, a hundred pixels and more) a loop of the widest
// moves the processor has runs at the speed of the memory.
inline void CopyRun(uint8_t* dest, const uint8_t* source, uint32_t n) {
    if (n > 32) {
        // The blocks are vector registers; a plain memcpy of the run would
        // become a string move, slow for runs this short.
        typedef uint8_t Block __attribute__((vector_size(32)));
        Block a;
        for (uint32_t i = 0; i + 32 < n; i += 32) {
            std::memcpy(&a, source + i, 32);
            std::memcpy(dest + i, &a, 32);
        }
        std::memcpy(&a, source + n - 32, 32);
        std::memcpy(dest + n - 32, &a, 32);
    } else if (n >= 16) {
        uint64_t a[2], b[2];
        std::memcpy(a, source, 16);
        std::memcpy(b, source + n - 16, 16);
        std::memcpy(dest, a, 16);
        std::memcpy(dest + n - 16, b, 16);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, source, 8);
        std::memcpy(&b, source + n - 8, 8);
        std::memcpy(dest, &a, 8);
        std::memcpy(dest + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, source, 4);
        std::memcpy(&b, source + n - 4, 4);
        std::memcpy(dest, &a, 4);
        std::memcpy(dest + n - 4, &b, 4);
    } else {
        uint8_t first = source[0], middle = source[n / 2], last = source[n - 1];
        dest[0] = first;
        dest[n / 2] = middle;
        dest[n - 1] = last;
    }
}

inline void FillRun(uint8_t* dest, uint8_t colour, uint32_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t v = 0x0101010101010101ull * colour;
        std::memcpy(dest, &v, 8);
        std::memcpy(dest + n - 8, &v, 8);
    } else {
        std::memset(dest, colour, n);
    }
}

// The walk shared by the coded blitters: `Opaque(dest, source, n)` draws each
// opaque run; skips only move the destination. A loaded frame's list of runs
// takes each run's place and length straight from the list; reading the codes
// instead, each run must wait for the code before it. Always inlined: the copy
// built for wider registers must have the walk inside it.
template <typename Opaque>
__attribute__((always_inline)) inline void WalkRuns(uint8_t* dest, int32_t pitch,
                                                    const SpriteFrame& frame, Opaque opaque) {
    const uint8_t* source = frame.data;
    // Held in locals: the bytes written might alias the frame for all the
    // compiler knows, and it would read them again after every run.
    if (const SpriteRun* runs = frame.runs) {
        const int32_t count = frame.runCount;
        for (int32_t i = 0; i < count; ++i) {
            const SpriteRun& run = runs[i];
            const uint8_t* pixels = source + run.source;
            opaque(dest + int32_t(run.row) * pitch + run.column, pixels, uint32_t(pixels[-1]));
        }
        return;
    }
    const int32_t width = frame.width;
    const int32_t rowStep = pitch - width;
    for (int32_t row = 0; row < frame.height; ++row) {
        int32_t n = 0;
        while (n < width) {
            uint32_t code = *source++;
            if (code == 0) {
                uint32_t skip = *source++;
                dest += skip;
                n += int32_t(skip);
            } else {
                opaque(dest, source, code);
                dest += code;
                source += code;
                n += int32_t(code);
            }
        }
        dest += rowStep;
    }
}

// On x86-64 the copy is built twice, for processors with 32-byte registers
// (AVX2) and for the rest, and the loader picks one at start-up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define KROLAN_WIDEST_MOVES __attribute__((target_clones("avx2", "default")))
#else
#define KROLAN_WIDEST_MOVES
#endif

KROLAN_WIDEST_MOVES void CopySprite(uint8_t* dest, int32_t pitch, const SpriteFrame& frame) {
    WalkRuns(dest, pitch, frame,
             [](uint8_t* d, const uint8_t* s, uint32_t n) { CopyRun(d, s, n); });
}

}  // namespace

void Display::BlitSprite(int32_t x, int32_t y, const SpriteFrame& frame) {
    uint8_t* dest = Place(x, y, frame);
    if (!dest) return;
    CopySprite(dest, bufferPitch, frame);
}

void Display::BlitSpriteMapped(int32_t x, int32_t y, const SpriteFrame& frame, const uint8_t* map) {
    uint8_t* dest = Place(x, y, frame);
    if (!dest) return;
    WalkRuns(dest, bufferPitch, frame, [map](uint8_t* d, const uint8_t* s, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) d[i] = map[s[i]];
    });
}

void Display::BlitSilhouette(int32_t x, int32_t y, const SpriteFrame& frame, int32_t colourIndex) {
    uint8_t* dest = Place(x, y, frame);
    if (!dest) return;
    const uint8_t colour = uint8_t(colourIndex);
    WalkRuns(dest, bufferPitch, frame,
             [colour](uint8_t* d, const uint8_t*, uint32_t n) { FillRun(d, colour, n); });
}

void Display::BlitRaw(int32_t x, int32_t y, const SpriteFrame& frame) {
    // Raw data shorter than its rectangle (a coded frame, say) is not read past.
    if (int64_t(frame.width) * frame.height > frame.dataSize) return;
    uint8_t* dest = Place(x, y, frame);
    if (!dest) return;
    const uint8_t* source = frame.data;
    for (int32_t row = 0; row < frame.height; ++row) {
        std::memcpy(dest, source, size_t(frame.width));
        dest += bufferPitch;
        source += frame.width;
    }
}

// Layers ---------------------------------------------------------------------

void Display::DrawLayerOpaque(const TileLayer& layer) {
    // Only the part of the window that the picture covers: with the stage's maps
    // that is all of it, but a picture smaller than the screen is not read past.
    int32_t left = std::max(0, -layer.scrollX);
    int32_t right = std::min(screenWidth, layer.pictureWidth - layer.scrollX);
    int32_t top = std::max(0, -layer.scrollY);
    int32_t bottom = std::min(screenHeight, layer.pictureHeight - layer.scrollY);
    if (left >= right || top >= bottom) return;
    const uint8_t* source = layer.PixelAt(left, top);
    uint8_t* dest = origin + top * bufferPitch + left;
    for (int32_t y = top; y < bottom; ++y) {
        std::memcpy(dest, source, size_t(right - left));
        source += layer.pictureWidth;
        dest += bufferPitch;
    }
}

namespace {

constexpr int32_t kGridColumns = 21;  // 336 pixels: the window at any sub-tile offset
constexpr int32_t kGridRows = 14;     // 224 pixels

void CopyOpaque(uint8_t* dest, int32_t destPitch, const uint8_t* source, int32_t sourcePitch,
                int32_t bytes) {
    for (int32_t row = 0; row < 16; ++row) {
        std::memcpy(dest, source, size_t(bytes));
        dest += destPitch;
        source += sourcePitch;
    }
}

void CopyTransparent(uint8_t* dest, int32_t destPitch, const uint8_t* source, int32_t sourcePitch,
                     int32_t bytes) {
    for (int32_t row = 0; row < 16; ++row) {
        for (int32_t i = 0; i < bytes; ++i) {
            if (source[i] != 0) dest[i] = source[i];
        }
        dest += destPitch;
        source += sourcePitch;
    }
}

}  // namespace

void Display::DrawLayerTiles(const TileLayer& layer) {
    constexpr uint8_t kEmpty = formats::TileAttributeEmpty;
    constexpr uint8_t kOpaque = formats::TileAttributeOpaque;
    // The grid is aligned to the picture's tiles, starting (a, b) pixels above
    // and left of the window, 0..15 each even when the scroll lies before the
    // picture's start (a picture smaller than the screen).
    const int32_t a = ((layer.scrollX % 16) + 16) % 16;
    const int32_t b = ((layer.scrollY % 16) + 16) % 16;
    const int32_t firstColumn = (layer.scrollX - a) / 16;
    const int32_t firstRow = (layer.scrollY - b) / 16;
    auto kind = [](uint8_t v) { return v == kEmpty ? 0 : v == kOpaque ? 1 : 2; };
    uint8_t* destRow = origin - b * bufferPitch - a;
    for (int32_t r = 0; r < kGridRows; ++r, destRow += 16 * bufferPitch) {
        const int32_t cellRow = firstRow + r;
        int32_t c = 0;
        while (c < kGridColumns) {
            const uint8_t attribute = layer.CellAttribute(firstColumn + c, cellRow);
            // Runs of one kind are drawn as one block. Attributes other than empty
            // and opaque are drawn transparent, so every run holds at least one tile.
            int32_t run = 1;
            while (c + run < kGridColumns &&
                   kind(layer.CellAttribute(firstColumn + c + run, cellRow)) == kind(attribute)) {
                ++run;
            }
            if (attribute != kEmpty) {
                // Cells outside the map read as empty, so every tile copied here
                // lies inside the picture.
                const uint8_t* source = layer.picture +
                                        size_t(cellRow) * 16 * size_t(layer.pictureWidth) +
                                        size_t(firstColumn + c) * 16;
                uint8_t* dest = destRow + 16 * c;
                if (attribute == kOpaque) {
                    CopyOpaque(dest, bufferPitch, source, layer.pictureWidth, 16 * run);
                } else {
                    CopyTransparent(dest, bufferPitch, source, layer.pictureWidth, 16 * run);
                }
            }
            c += run;
        }
    }
}

}  // namespace krolan
