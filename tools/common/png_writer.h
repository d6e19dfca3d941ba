// Writing and reading 8-bit RGB PNG pictures, shared by the tools and tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// False when the picture cannot be written (with why in `error`, when given);
// no part of a picture is left behind then.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string* error = nullptr);
// The same with an alpha channel: 8-bit RGBA rows.
bool WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads any PNG as 8-bit RGB; false when it cannot be read.
bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb);

}  // namespace tools
