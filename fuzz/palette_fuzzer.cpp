// The palette: parse it, hand it to the device and fade it through every level
// the game uses, and beyond them.
#include <cstdint>

#include "fuzz_input.h"
#include "video/display.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    krolan::display.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!krolan::display.ParsePalette(data, size)) return 0;
    krolan::display.ApplyPalette();
    for (int32_t level : {-1, 0, 37, 100, 150, 200, 201, INT32_MIN, INT32_MAX}) {
        krolan::display.Fade(level);
    }
    return 0;
}
