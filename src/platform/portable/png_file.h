// PNG files for the SDL backend: screenshots out, the window icon in.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::portable {

// A paletted picture: `width` x `height` indices (rows packed) and 256 RGB
// colours (768 bytes). The file is left open for the caller to close.
bool WriteIndexedPng(FILE* file, int width, int height, const uint8_t* indices,
                     const uint8_t colours[768]);

// Any PNG as 8-bit RGBA rows; false when it cannot be read or a side is 0 or
// above `maxSide`, with why in `why` when given.
bool ReadPngRgba(const char* path, int maxSide, int* width, int* height, std::vector<uint8_t>* rgba,
                 std::string* why = nullptr);

}  // namespace platform::portable
