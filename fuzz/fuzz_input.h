// Shared by the fuzz targets: the loaders read files by name, so each input is
// written to one scratch file per process and loaded from there.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless/headless.h"

namespace fuzz {

inline std::string ScratchPath(const char* tag) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    path += "/krolan-fuzz-";
    path += tag;
    path += "-" + std::to_string(long(getpid()));
    return path;
}

// Writes the bytes to `path`; aborts when it cannot, since every later load
// would then test the previous input instead.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

// The headless platform keeps a call log by default; a fuzzer would grow it forever.
inline void QuietPlatform() {
    headless::SetLogging(false);
}

}  // namespace fuzz
