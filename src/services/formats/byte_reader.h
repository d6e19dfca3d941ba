// Little-endian fields out of a file's bytes. Every read checks that the bytes
// are there, so a short or lying file fails its load instead of being read past.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "seam/files.h"

namespace krolan {

class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes)
        : ByteReader(bytes.data(), bytes.size()) {}

    size_t Position() const { return position_; }
    size_t Remaining() const { return size_ - position_; }

    bool U8(uint8_t* out) {
        if (Remaining() < 1) return false;
        *out = data_[position_++];
        return true;
    }
    bool U16(uint16_t* out) {
        if (Remaining() < 2) return false;
        *out = uint16_t(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }
    // A signed 16-bit field, sign-extended.
    bool S16(int32_t* out) {
        uint16_t v;
        if (!U16(&v)) return false;
        *out = int16_t(v);
        return true;
    }
    bool U32(uint32_t* out) {
        if (Remaining() < 4) return false;
        const uint8_t* p = data_ + position_;
        *out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        position_ += 4;
        return true;
    }
    // The next `count` bytes, in place; false (and nothing consumed) when the
    // file ends first.
    bool Bytes(size_t count, const uint8_t** out) {
        if (Remaining() < count) return false;
        *out = data_ + position_;
        position_ += count;
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Every loader reads its file whole through the seam first.
using platform::ReadWholeFile;

}  // namespace krolan
