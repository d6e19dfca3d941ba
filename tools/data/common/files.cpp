/*
 * Turns canvases into sprite-bank bytes and PNG pictures. MakeFrame packs a canvas with EncodeRle,
 * while MakeRawFrame keeps its pixels as they are; WriteBank then lays the frames out in one
 * memory buffer and passes it to WriteFile. DecodeRle reverses the packing and checks it strictly,
 * and WriteCanvasPng goes through the palette instead.
 */
#include "common/files.h"

#include <cstdio>

#include "common/palette.h"
#include "common/png_writer.h"
#include "formats/sprite_file.h"

namespace data {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also flushes buffered
    // bytes, so a full disk may show up only here.
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> EncodeRle(const Canvas& c) {
    std::vector<uint8_t> out;
    for (int y = 0; y < c.Height(); ++y) {
        int x = 0;
        while (x < c.Width()) {
            if (c.Get(x, y) == 0) {
                int n = 0;
                // Runs stop at the row's end and at the longest length a code may hold. A longer
                // run simply continues as another code on the next pass of the outer loop.
                while (x < c.Width() && c.Get(x, y) == 0 && n < formats::kSpriteRunLongest) {
                    ++x;
                    ++n;
                }
                out.push_back(formats::kSpriteRunSkip);
                out.push_back(uint8_t(n));
            } else {
                int start = x;
                while (x < c.Width() && c.Get(x, y) != 0 && x - start < formats::kSpriteRunLongest)
                    ++x;
                // The count precedes its indices: a row of 0 0 5 6 becomes kSpriteRunSkip, 2, 2,
                // 5, 6.
                out.push_back(uint8_t(x - start));
                for (int i = start; i < x; ++i) out.push_back(c.Get(i, y));
            }
        }
    }
    return out;
}

BankFrame MakeFrame(const Canvas& c, int offsetX, int offsetY) {
    BankFrame f;
    f.width = int16_t(c.Width());
    f.height = int16_t(c.Height());
    f.offsetX = int16_t(offsetX);
    f.offsetY = int16_t(offsetY);
    f.data = EncodeRle(c);
    return f;
}

BankFrame MakeRawFrame(const Canvas& c) {
    // The offsets keep their default of 0, as raw frames take none.
    BankFrame f;
    f.width = int16_t(c.Width());
    f.height = int16_t(c.Height());
    f.data = c.Pixels();
    return f;
}

bool WriteBank(const std::string& path, const std::vector<BankFrame>& frames) {
    ByteWriter w;
    // The file starts with a 16-bit frame count. Each frame then has a 12-byte header, four 16-bit
    // fields and a 32-bit data size, so a reader can step over its data.
    w.S16(int16_t(frames.size()));
    for (const BankFrame& f : frames) {
        w.S16(f.width);
        w.S16(f.height);
        w.S16(f.offsetX);
        w.S16(f.offsetY);
        w.U32(uint32_t(f.data.size()));
        w.Bytes(f.data);
    }
    return WriteFile(path, w.Data());
}

bool DecodeRle(const BankFrame& f, Canvas& out) {
    out = Canvas(f.width, f.height);
    size_t p = 0;
    for (int y = 0; y < f.height; ++y) {
        int x = 0;
        while (x < f.width) {
            if (p >= f.data.size()) return false;
            uint8_t b = f.data[p++];
            // Every code takes at least two bytes, so a code byte at the very end of the data is
            // an error.
            if (p >= f.data.size()) return false;
            if (b == formats::kSpriteRunSkip) {
                x += f.data[p++];
            } else {
                if (p + b > f.data.size()) return false;
                for (int i = 0; i < b; ++i) out.Set(x + i, y, f.data[p + i]);
                p += b;
                x += b;
            }
        }
        // A run may overshoot the row, since Set drops the extra pixels; it is caught here. With
        // width 4, a skip of 5 leaves x at 5 and fails.
        if (x != f.width) return false;
    }
    // Bytes left over after the last row also make the frame invalid.
    return p == f.data.size();
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    return tools::WritePngRgb(path, width, height, rgb);
}

bool WriteCanvasPng(const std::string& path, const Canvas& c, int background) {
    std::vector<uint8_t> rgb(size_t(c.Width()) * c.Height() * 3);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            uint8_t i = c.Get(x, y);
            Rgb8 col;
            if (i == 0 && background < 0) {
                // Squares of 4 x 4 pixels alternate between grey 64 and 96: (0,0) is 64 and (4,0)
                // is 96.
                uint8_t g = ((x / 4 + y / 4) & 1) ? 96 : 64;
                col = {g, g, g};
            } else {
                col = PaletteRgb(i == 0 ? uint8_t(background) : i);
            }
            uint8_t* px = &rgb[(size_t(y) * c.Width() + x) * 3];
            px[0] = col.r;
            px[1] = col.g;
            px[2] = col.b;
        }
    }
    return WritePng(path, c.Width(), c.Height(), rgb);
}

}  // namespace data
