#include "portable/picture_scale.h"

#include <algorithm>
#include <cstring>

#include "portable/palette_lookup.h"

namespace platform::portable {

std::vector<PictureScaler::Tap> PictureScaler::Taps(int length, int out) {
    std::vector<Tap> taps(size_t(std::max(out, 0)));
    if (out <= 0 || length <= 0) return taps;
    // The enlargement: the smallest whole multiple at least as large.
    const int64_t k = std::max<int64_t>(1, (int64_t(out) + length - 1) / length);
    const int64_t scaled = k * length;
    for (int x = 0; x < out; ++x) {
        // The linear pass samples the enlargement at the centre of each output
        // pixel, (x + 1/2) * scaled / out - 1/2 texels in, here in 1/256ths.
        const int64_t at = (int64_t(2 * x + 1) * scaled * 128) / out - 128;
        const int64_t texel = at < 0 ? 0 : at >> 8;
        const int64_t next = std::min(texel + 1, scaled - 1);
        Tap& tap = taps[size_t(x)];
        tap.first = uint16_t(texel / k);
        tap.second = uint16_t(next / k);
        // Both texels of one picture pixel, or before the first texel's
        // centre (the edge is held there): that pixel alone.
        tap.weight = uint16_t(at < 0 || tap.first == tap.second ? 0 : at & 255);
        if (tap.weight == 0) tap.second = tap.first;
    }
    return taps;
}

void PictureScaler::Scale(const uint8_t* pixels, const uint32_t lookup[256], uint32_t* dest,
                          int destPitch, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width != width_ || height != height_) {
        columns_ = Taps(kWidth, width);
        rows_ = Taps(kHeight, height);
        lines_.assign(size_t(kHeight) * size_t(width), 0);
        width_ = width;
        height_ = height;
    }
    // Each row of the picture the box uses, in colour and scaled across.
    bool used[kHeight] = {};
    for (const Tap& row : rows_) used[row.first] = used[row.second] = true;
    uint32_t colours[kWidth];
    for (int y = 0; y < kHeight; ++y) {
        if (!used[y]) continue;
        ConvertIndexed(pixels + y * kWidth, kWidth, lookup, colours, kWidth * 4, kWidth, 1);
        uint32_t* line = &lines_[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            const Tap& c = columns_[size_t(x)];
            line[x] = c.weight == 0 ? colours[c.first]
                                    : Mix(colours[c.first], colours[c.second], c.weight);
        }
    }
    // Then down: most rows of the box are one row of the picture.
    uint8_t* out = reinterpret_cast<uint8_t*>(dest);
    for (int y = 0; y < height; ++y, out += destPitch) {
        const Tap& r = rows_[size_t(y)];
        const uint32_t* a = &lines_[size_t(r.first) * size_t(width)];
        uint32_t* row = reinterpret_cast<uint32_t*>(out);
        if (r.weight == 0) {
            std::memcpy(row, a, size_t(width) * 4);
            continue;
        }
        const uint32_t* b = &lines_[size_t(r.second) * size_t(width)];
        for (int x = 0; x < width; ++x) row[x] = Mix(a[x], b[x], r.weight);
    }
}

void FillRows(uint32_t* image, int pitch, int width, int top, int bottom, uint32_t colour) {
    uint8_t* row = reinterpret_cast<uint8_t*>(image) + size_t(std::max(top, 0)) * size_t(pitch);
    for (int y = std::max(top, 0); y < bottom; ++y, row += pitch) {
        uint32_t* pixels = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x) pixels[x] = colour;
    }
}

void DrawStatusStrip(uint32_t* image, int pitch, int width, int height, int barHeight,
                     uint32_t paper, const uint32_t* text, int textWidth, int textHeight) {
    if (barHeight <= 0) return;
    const int top = std::max(0, height - barHeight);
    FillRows(image, pitch, width, top, height, paper);
    if (!text || textHeight <= 0) return;
    const int scale = std::max(1, barHeight / textHeight);
    const int textTop = top + (barHeight - scale * textHeight) / 2;
    for (int y = std::max(0, -textTop); y < textHeight * scale && textTop + y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(image) +
                                                    size_t(textTop + y) * size_t(pitch));
        const uint32_t* line = text + size_t(y / scale) * size_t(textWidth);
        for (int x = 0; x < textWidth * scale && 4 + x < width; ++x) row[4 + x] = line[x / scale];
    }
}

}  // namespace platform::portable
