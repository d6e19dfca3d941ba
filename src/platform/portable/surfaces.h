// The game's 320 x 200 8-bit picture in memory through the seam's display
// lifecycle, as the backends that draw it themselves keep it: the mode set,
// the surfaces made (the back buffer cleared) and released, the back buffer
// handed out by DisplayLock. Showing it is the backend's own affair.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::portable {

struct Surfaces {
    static constexpr int kWidth = 320, kHeight = 200;

    // The only mode the game asks for.
    static bool IsGameMode(int width, int height, int bitsPerPixel) {
        return width == kWidth && height == kHeight && bitsPerPixel == 8;
    }
    // DisplayCreateSurfaces: only once the mode is set.
    bool Create() {
        if (!modeSet) return false;
        std::memset(backBuffer, 0, sizeof backBuffer);
        made = true;
        return true;
    }
    void Release() { made = false; }
    // DisplayLock: the whole back buffer, for writing.
    bool Lock(uint8_t** pixels, int32_t* pitch) {
        if (!made) return false;
        *pixels = backBuffer;
        *pitch = kWidth;
        return true;
    }

    bool modeSet = false;
    bool made = false;
    uint8_t backBuffer[kWidth * kHeight] = {};
};
static_assert(std::is_trivially_destructible_v<Surfaces>);

}  // namespace platform::portable
