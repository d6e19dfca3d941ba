/*
 * Turns simple shapes into shaded palette-index pictures. A shape is first filled into a
 * one-colour mask, and PaintMask then stores a ramp and a level for each covered pixel instead of
 * a colour, so that Seam can still lighten or darken it later. Parts are painted back to front,
 * since a later part replaces what lies under it. Render turns the stored values into palette
 * indices and adds the outline last.
 */
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

Sprite GridSprite(const std::vector<const char*>& rows, const Legend& legend, int offsetX,
                  int offsetY) {
    Sprite s;
    s.canvas = Canvas::FromText(rows, legend);
    s.offsetX = offsetX;
    s.offsetY = offsetY;
    return s;
}

// Clamping keeps an out-of-range level on its own ramp: level -3 gives the ramp's first step, not
// a colour of the ramp before it.
uint8_t Step(int ramp, int level) {
    return uint8_t(ramp + std::clamp(level, 0, kRampSteps - 1));
}

uint8_t DarkestOf(uint8_t index) {
    // The remainder finds the ramp's first step only while ramps from kDusk up start at multiples
    // of kRampSteps.
    if (index >= kDusk) return uint8_t(index - index % kRampSteps);
    if (index >= kSteel && index < kSteel + kSteelSteps) return uint8_t(kSteel);
    return uint8_t(kNight + 1);  // the lone highlights: a deep blue rim
}

void OutlineDark(Canvas& c) {
    // Neighbours are read from the untouched copy; reading c would let fresh outline pixels grow
    // outlines of their own.
    Canvas copy = c;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (copy.Get(x, y)) continue;
            static const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                if (uint8_t n = copy.Get(x + dx[k], y + dy[k])) {
                    c.Set(x, y, DarkestOf(n));
                    break;
                }
            }
        }
    }
}

// Works backwards from each target pixel to its nearest source pixel, so the turned picture has no
// holes. Positive angles turn clockwise on screen, as y grows downwards.
Canvas Rotate(const Canvas& src, float radians, int size) {
    Canvas out(size, size);
    float cs = std::cos(radians), sn = std::sin(radians);
    float scx = src.Width() * 0.5f, scy = src.Height() * 0.5f, dc = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f - dc, py = y + 0.5f - dc;
            float sx = cs * px + sn * py + scx, sy = -sn * px + cs * py + scy;
            int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            out.Set(x, y, src.Get(ix, iy));
        }
    }
    return out;
}

// In ramp_, -1 marks an empty pixel, -2 a fixed colour held in fixed_, and 0 or more a ramp shaded
// by level_.
Shaded::Shaded(int width, int height)
    : width_(width),
      height_(height),
      ramp_(size_t(width) * height, -1),
      level_(size_t(width) * height, 0),
      fixed_(size_t(width) * height, 0) {}

bool Shaded::Painted(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && ramp_[size_t(y) * width_ + x] != -1;
}

void Shaded::PaintMask(const Canvas& mask, int ramp, int level, int bevel) {
    int top = height_, bottom = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (mask.Get(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < 0) return;
    // At least 1, so a one-row shape doesn't divide by zero.
    float span = std::max(1, bottom - top);
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!mask.Get(x, y)) continue;
            // Over five rows this adds 2, 1, 0, -1, -2 from top to bottom.
            int l = level + int(std::lround(2.0f - 4.0f * float(y - top) / span));
            // The lit edges are tested first, so a pixel on both a lit and a dark edge, as in a
            // one-pixel-wide part, is raised.
            if (!mask.Get(x - 1, y) || !mask.Get(x, y - 1))
                l += bevel;
            else if (!mask.Get(x + 1, y) || !mask.Get(x, y + 1))
                l -= bevel;
            size_t i = size_t(y) * width_ + x;
            ramp_[i] = ramp;
            level_[i] = l;
        }
    }
}

void Shaded::Polygon(const std::vector<Point>& points, int ramp, int level, int bevel) {
    Canvas mask(width_, height_);
    mask.FillPolygon(points, 1);
    PaintMask(mask, ramp, level, bevel);
}

void Shaded::Ellipse(float cx, float cy, float rx, float ry, int ramp, int level, int bevel) {
    Canvas mask(width_, height_);
    mask.FillEllipse(cx, cy, rx, ry, 1);
    PaintMask(mask, ramp, level, bevel);
}

void Shaded::Rect(int x, int y, int w, int h, int ramp, int level, int bevel) {
    Canvas mask(width_, height_);
    mask.FillRect(x, y, w, h, 1);
    PaintMask(mask, ramp, level, bevel);
}

void Shaded::Seam(int x0, int y0, int x1, int y1, int delta) {
    Canvas line(width_, height_);
    line.DrawLine(x0, y0, x1, y1, 1);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            // Empty and fixed pixels are skipped. Levels may leave the ramp's range here, because
            // Render clamps them.
            if (line.Get(x, y) && ramp_[i] >= 0) level_[i] += delta;
        }
}

void Shaded::Dot(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = size_t(y) * width_ + x;
    ramp_[i] = -2;
    fixed_[i] = colour;
}

void Shaded::Line(int x0, int y0, int x1, int y1, uint8_t colour) {
    Canvas line(width_, height_);
    line.DrawLine(x0, y0, x1, y1, 1);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (line.Get(x, y)) Dot(x, y, colour);
}

void Shaded::Glow(float cx, float cy, float r, int ramp, int top) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > r) continue;
            // Fades by six steps from centre to rim: with top 15, a pixel halfway out gets level
            // 12.
            Dot(x, y, Step(ramp, top - int(std::lround(d / r * 6.0f))));
        }
}

Canvas Shaded::Render() const {
    Canvas c(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            if (ramp_[i] == -2)
                c.Set(x, y, fixed_[i]);
            else if (ramp_[i] >= 0)
                c.Set(x, y, Step(ramp_[i], std::max(1, level_[i])));
        }
    OutlineDark(c);
    return c;
}

}  // namespace data::art
