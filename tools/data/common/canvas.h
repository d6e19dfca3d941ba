// An indexed drawing surface: a 2D array of palette indices, 0 = transparent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace data {

struct Point {
    float x, y;
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = 0)
        : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    uint8_t Get(int x, int y) const { return Inside(x, y) ? pixels_[size_t(y) * width_ + x] : 0; }
    void Set(int x, int y, uint8_t c) {
        if (Inside(x, y)) pixels_[size_t(y) * width_ + x] = c;
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    void Fill(uint8_t c);
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void FillEllipse(float cx, float cy, float rx, float ry, uint8_t c);
    void FillPolygon(const std::vector<Point>& points, uint8_t c);
    void DrawLine(int x0, int y0, int x1, int y1, uint8_t c);
    // Copies the non-zero pixels of `src` with its top-left at (x, y).
    void Paste(const Canvas& src, int x, int y);
    // Puts `c` on every transparent pixel that touches an opaque one (4-neighbours).
    void Outline(uint8_t c);
    // Reads a text grid: one string per row, each character looked up in `legend`
    // (pairs of character and index); characters not in the legend are transparent.
    static Canvas FromText(const std::vector<const char*>& rows,
                           const std::vector<std::pair<char, uint8_t>>& legend);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// 4 x 4 ordered dither threshold in 0..15.
int Bayer4(int x, int y);

}  // namespace data
