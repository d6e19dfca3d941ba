// The files krolan-data wrote into the build's data folder, for the tests that
// check them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "seam/files.h"

namespace testing_support {

inline std::string DataPath(const std::string& name) {
    return std::string(KROLAN_DATA_DIR) + "/" + name;
}

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    platform::ReadWholeFile(path.c_str(), &bytes);
    return bytes;
}

}  // namespace testing_support
