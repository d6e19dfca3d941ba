// The conversion at the heart of a flip: 8-bit palette indices to 32-bit ARGB
// through a 256-entry lookup. Shared with the benchmarks, which time it.
#pragma once
#include <cstdint>
#include <cstring>

#include "seam/display.h"

namespace platform::portable {

inline uint32_t ToArgb(const PaletteEntry& e) {
    return 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | uint32_t(e.blue);
}

inline void BuildLookup(const PaletteEntry entries[256], uint32_t lookup[256]) {
    for (int i = 0; i < 256; ++i) lookup[i] = ToArgb(entries[i]);
}

// `width` x `height` indices (rows `sourcePitch` bytes apart) into 32-bit
// pixels (rows `destPitch` bytes apart).
inline void ConvertIndexed(const uint8_t* source, int sourcePitch, const uint32_t lookup[256],
                           void* dest, int destPitch, int width, int height) {
    uint8_t* destRow = static_cast<uint8_t*>(dest);
    for (int y = 0; y < height; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(destRow);
        const uint8_t* in = source;
        int x = 0;
        // Eight at a time: the table stays in the first-level cache and the
        // loads and stores pipeline well.
        for (; x + 8 <= width; x += 8) {
            uint64_t b;
            std::memcpy(&b, in + x, 8);
            out[x + 0] = lookup[b & 0xFF];
            out[x + 1] = lookup[(b >> 8) & 0xFF];
            out[x + 2] = lookup[(b >> 16) & 0xFF];
            out[x + 3] = lookup[(b >> 24) & 0xFF];
            out[x + 4] = lookup[(b >> 32) & 0xFF];
            out[x + 5] = lookup[(b >> 40) & 0xFF];
            out[x + 6] = lookup[(b >> 48) & 0xFF];
            out[x + 7] = lookup[(b >> 56) & 0xFF];
        }
        for (; x < width; ++x) out[x] = lookup[in[x]];
        source += sourcePitch;
        destRow += destPitch;
    }
}

}  // namespace platform::portable
