// The palette: load it, hand it to the device and fade it through every level
// the game uses, and beyond them.
#include <cstdint>

#include "fuzz_input.h"
#include "video/display.h"

namespace {

const std::string& Path() {
    static const std::string path = fuzz::ScratchPath("pal");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    krolan::display.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(Path(), data, size);
    if (!krolan::display.LoadPalette(Path().c_str())) return 0;
    krolan::display.ApplyPalette();
    for (int32_t level : {-1, 0, 37, 100, 150, 200, 201, INT32_MIN, INT32_MAX}) {
        krolan::display.Fade(level);
    }
    return 0;
}
