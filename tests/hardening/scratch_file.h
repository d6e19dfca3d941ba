// A file in /tmp that holds given bytes for one test and goes with it.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace krolan::testing {

class ScratchFile {
  public:
    // On failure ok() stays false, so tests assert it before using path(). Without a created file,
    // path_ is empty and nothing is removed later.
    explicit ScratchFile(const std::vector<uint8_t>& bytes) {
        char name[] = "/tmp/krolan-hardening-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) return;
        ok_ = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        close(fd);
        path_ = name;
    }
    ~ScratchFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    // A copy would remove the same file a second time, possibly while the other object still needs
    // it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool ok() const { return ok_; }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
    bool ok_ = false;
};

// Little-endian; the unsigned cast keeps the bits of negative values.
inline void PutS32(std::vector<uint8_t>& bytes, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Low byte first: 22 becomes 16 00 in hex.
inline void PutU16(std::vector<uint8_t>& bytes, uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
}

}  // namespace krolan::testing
