// The files krolan-data wrote into the build's data folder, for the tests that
// check them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

inline std::string DataPath(const std::string& name) {
    return std::string(KROLAN_DATA_DIR) + "/" + name;
}

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

}  // namespace testing_support
