// Writing the game's file formats: little-endian fields, sprite banks, PNGs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/canvas.h"

namespace data {

class ByteWriter {
  public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void S16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void S32(int32_t v) { U32(uint32_t(v)); }
    void Bytes(const std::vector<uint8_t>& v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
    void Text(const char* s) {
        while (*s) U8(uint8_t(*s++));
    }
    const std::vector<uint8_t>& Data() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// One frame of a sprite bank as stored in the file.
struct BankFrame {
    int16_t width = 0, height = 0, offsetX = 0, offsetY = 0;
    std::vector<uint8_t> data;
};

// Run-length codes of a canvas, row by row: (0, k) skips k transparent pixels,
// (n, n indices) draws n opaque ones. Index 0 is transparent in the canvas.
std::vector<uint8_t> EncodeRle(const Canvas& canvas);
BankFrame MakeFrame(const Canvas& canvas, int offsetX, int offsetY);
// Raw frame (no codes), as the opening pictures are stored.
BankFrame MakeRawFrame(const Canvas& canvas);
bool WriteBank(const std::string& path, const std::vector<BankFrame>& frames);

// Decodes a run-length frame back to a canvas (for the sheets and tests); false
// when the codes do not account for exactly the width in every row.
bool DecodeRle(const BankFrame& frame, Canvas& out);

// 8-bit RGB PNG.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// An indexed canvas through the game palette; index 0 shown as `background`
// (a checkerboard when background < 0).
bool WriteCanvasPng(const std::string& path, const Canvas& canvas, int background = -1);

}  // namespace data
