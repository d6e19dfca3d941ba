// Small hand-made data files for the video tests, written to a fresh folder.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace videotest {

struct Bytes {
    std::vector<uint8_t> data;
    Bytes& U8(int v) {
        data.push_back(uint8_t(v));
        return *this;
    }
    // Low byte first: 400 is 0x0190 and goes in as 0x90, 0x01. A negative offset such as -3
    // becomes 0xFD, 0xFF.
    Bytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& U32(uint32_t v) { return U16(int(v & 0xFFFF)).U16(int(v >> 16)); }
    Bytes& List(std::initializer_list<int> values) {
        for (int v : values) U8(v);
        return *this;
    }
    Bytes& Fill(size_t count, int v) {
        data.insert(data.end(), count, uint8_t(v));
        return *this;
    }
};

// One frame record of a bank file: width, height, offsets, data size, data.
inline Bytes& Frame(Bytes& bank, int width, int height, int offsetX, int offsetY,
                    std::initializer_list<int> pixels) {
    // The data size is the number of pixels given, not width times height, so a test can build a
    // record whose size disagrees with its dimensions.
    bank.U16(width).U16(height).U16(offsetX).U16(offsetY).U32(uint32_t(pixels.size()));
    return bank.List(pixels);
}

class TempDir {
  public:
    TempDir() {
        // `mkdtemp` replaces the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/krolan-video-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
    // An existing file of that name is replaced. The path is returned even if the file could not
    // be opened.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::string file = path_ + "/" + name;
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (f) {
            if (!bytes.data.empty()) std::fwrite(bytes.data.data(), 1, bytes.data.size(), f);
            std::fclose(f);
        }
        return file;
    }
    // Nothing is created or checked, so this also names files that are meant to be absent.
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Root() const { return path_; }

  private:
    std::string path_;
};

}  // namespace videotest
