// The platform seam, files: data files read whole, in binary mode. One
// implementation (portable/files.cpp, over the C library) serves every
// backend, so the game, the backends and the tests read files the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Reads a whole file (mode "rb") into `out`. False, with `out` untouched, when
// it cannot be opened or read, or is larger than `limit` bytes, which no file
// of the game comes near.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* out, size_t limit = 64u << 20);

}  // namespace platform
