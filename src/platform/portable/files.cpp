#include "seam/files.h"

#include <cstdio>

namespace platform {

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* out, size_t limit) {
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    bool fits = true;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        if (bytes.size() + got > limit) {
            fits = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!fits || failed) return false;
    *out = std::move(bytes);
    return true;
}

}  // namespace platform
