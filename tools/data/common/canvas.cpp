/*
 * Draws shapes, text grids and pasted pictures into a grid of palette indices. Apart from Fill,
 * the drawing goes through Set, which ignores positions outside the canvas, so shapes may overhang
 * the edges. Ellipses and polygons test pixel centres, at half coordinates, while lines work on
 * whole pixels and include both ends. Index 0 counts as transparent when pasting and outlining.
 */
#include "common/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace data {

void Canvas::Fill(uint8_t c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Canvas::FillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, uint8_t c) {
    // The radii are divisors below, so a flat ellipse draws nothing.
    if (rx <= 0 || ry <= 0) return;
    for (int j = int(std::floor(cy - ry)); j <= int(std::ceil(cy + ry)); ++j) {
        for (int i = int(std::floor(cx - rx)); i <= int(std::ceil(cx + rx)); ++i) {
            float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            // With cx = 2 and rx = 2, pixel 3 has its centre at 3.5 and dx = 0.75, so it can be
            // inside; pixel 4 gives 1.25 and is out.
            if (dx * dx + dy * dy <= 1.0f) Set(i, j, c);
        }
    }
}

void Canvas::FillPolygon(const std::vector<Point>& pts, uint8_t c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int j = int(std::floor(minY)); j <= int(std::ceil(maxY)); ++j) {
        float sy = j + 0.5f;
        std::vector<float> xs;
        for (size_t k = 0; k < pts.size(); ++k) {
            const Point& a = pts[k];
            const Point& b = pts[(k + 1) % pts.size()];
            // Each edge owns its lower y end but not its upper one, so a vertex exactly on the
            // scan line is not counted twice and crossings come in pairs. A horizontal edge never
            // passes, which keeps the division below from dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel is filled when its centre lies in the half-open span: crossings at 1.0 and
            // 3.0 fill pixels 1 and 2. Polygons sharing an edge therefore neither overlap nor
            // leave a gap.
            for (int i = int(std::ceil(xs[k] - 0.5f)); i < int(std::ceil(xs[k + 1] - 0.5f)); ++i)
                Set(i, j, c);
        }
    }
}

void Canvas::DrawLine(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error saved before either step, so x and y can move together. From
        // (0,0) to (2,1) the line visits (1,1) on the way.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            if (uint8_t c = src.Get(i, j)) Set(x + i, y + j, c);
}

void Canvas::Outline(uint8_t c) {
    // Neighbours are read from the copy; otherwise freshly set outline pixels would count as
    // opaque and the outline would spread across the canvas.
    Canvas copy = *this;
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            if (copy.Get(i, j)) continue;
            if (copy.Get(i - 1, j) || copy.Get(i + 1, j) || copy.Get(i, j - 1) ||
                copy.Get(i, j + 1))
                Set(i, j, c);
        }
    }
}

Canvas Canvas::FromText(const std::vector<const char*>& rows,
                        const std::vector<std::pair<char, uint8_t>>& legend) {
    // The longest row sets the width; shorter rows stay transparent at their right end.
    int w = 0;
    for (const char* r : rows) w = std::max(w, int(std::strlen(r)));
    Canvas canvas(w, int(rows.size()));
    for (int j = 0; j < int(rows.size()); ++j) {
        for (int i = 0; rows[j][i]; ++i) {
            for (const auto& [ch, index] : legend) {
                if (ch == rows[j][i]) {
                    canvas.Set(i, j, index);
                    break;
                }
            }
        }
    }
    return canvas;
}

int Bayer4(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

}  // namespace data
