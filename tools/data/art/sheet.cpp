/*
 * Paints review pictures into an in-memory RGB raster and hands the finished raster to WritePng,
 * whose result the three writers return. Drawing ends in one clipped pixel write, so shapes may
 * overlap the edges. Sprite pixels are palette indices; index 0 counts as transparent and the
 * others are turned into RGB as they are drawn. The bank sheet first measures and places its
 * cells, then allocates the raster and draws, because its size depends on the layout. The palette
 * and composite sheets have fixed sizes and draw at once, later shapes covering earlier ones.
 */
#include "art/sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/palette.h"

namespace data::art {

namespace {

struct Image {
    int width, height;
    std::vector<uint8_t> rgb;
    // Rows are stored top to bottom without padding, three bytes per pixel. The cast makes the
    // size product run in size_t rather than int.
    Image(int w, int h, uint8_t grey) : width(w), height(h), rgb(size_t(w) * h * 3, grey) {}
    void Put(int x, int y, Rgb8 c) {
        // Clips here so callers need no bounds checks of their own; without it the index below
        // could leave the buffer or land in a neighbouring row.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // Covers x to x + w - 1 and y to y + h - 1; a zero or negative size draws nothing.
    void Block(int x, int y, int w, int h, Rgb8 c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
};

// 3 x 5 digits for frame numbers, independent of the game font.
const char* const kDigits[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001010010", "111101111101111", "111101111001111",
};

// A digit is 3 columns plus a blank one, so at scale 2 it is 6 x 10 pixels and the next starts 8
// further on. The value must not be negative: a minus sign has no entry in kDigits.
void Number(Image& img, int x, int y, int value, int scale, Rgb8 colour) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    for (int k = 0; text[k]; ++k) {
        const char* d = kDigits[text[k] - '0'];
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (d[j * 3 + i] == '1')
                    img.Block(x + (k * 4 + i) * scale, y + j * scale, scale, scale, colour);
    }
}

// Starts as the single pixel at the drawing point, so the union includes that point and is never
// empty. Right and bottom are exclusive.
struct Bounds {
    int left = 0, top = 0, right = 1, bottom = 1;
    void Add(int l, int t, int r, int b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
};

// Boxes are already relative to the drawing point, while the canvas must first be moved by its
// offsets. A 9 x 9 canvas at offset -2 with a box from 0 to 5 gives bounds from -2 to 7.
Bounds FrameBounds(const Sprite& s) {
    Bounds b;
    b.Add(s.offsetX, s.offsetY, s.offsetX + s.canvas.Width(), s.offsetY + s.canvas.Height());
    for (const Box& box : s.boxes) b.Add(box.left, box.top, box.right, box.bottom);
    return b;
}

// Both corners are inclusive, unlike the exclusive edges of Box and Bounds, so callers subtract 1.
void BoxOutline(Image& img, int x0, int y0, int x1, int y1, Rgb8 c) {
    for (int x = x0; x <= x1; ++x) {
        img.Put(x, y0, c);
        img.Put(x, y1, c);
    }
    for (int y = y0; y <= y1; ++y) {
        img.Put(x0, y, c);
        img.Put(x1, y, c);
    }
}

// Draws a sprite with its drawing point at (x, y), in screen pixels of `scale`.
void Blit(Image& img, const Sprite& s, int x, int y, int scale) {
    // Position and offsets are scaled together here, so callers pass unscaled coordinates. Index 0
    // is skipped and leaves the background visible.
    for (int j = 0; j < s.canvas.Height(); ++j)
        for (int i = 0; i < s.canvas.Width(); ++i)
            if (uint8_t c = s.canvas.Get(i, j))
                img.Block((x + s.offsetX + i) * scale, (y + s.offsetY + j) * scale, scale, scale,
                          PaletteRgb(c));
}

}  // namespace

bool WriteBankSheet(const std::string& path, const Bank& bank, int scale) {
    // Flow layout: each frame gets a cell of its own size (picture, boxes and
    // drawing point), left to right, wrapping at a fixed sheet width.
    const int pad = 4, label = 14, sheetWidth = 1600;
    struct Cell {
        Bounds b;
        int x, y, w, h;
    };
    // Parallel to bank.frames: the drawing pass looks up both with the same index.
    std::vector<Cell> cells;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const Sprite& s : bank.frames) {
        Cell c;
        c.b = FrameBounds(s);
        // The minimum of 14 sprite pixels leaves room for the frame number; at scale 2 that is 28
        // pixels, and a three-digit number ends at 25.
        c.w = std::max(c.b.right - c.b.left + 2 * pad, 14) * scale;
        c.h = (c.b.bottom - c.b.top + 2 * pad) * scale + label;
        // The x > 0 test keeps a cell wider than the sheet from wrapping off an empty row; it
        // stays there and widens the image instead.
        if (x > 0 && x + c.w > sheetWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w;
        rowHeight = std::max(rowHeight, c.h);
        width = std::max(width, x);
        cells.push_back(c);
    }
    // y is still the top of the last row, so that row's height is added.
    Image img(width, y + rowHeight, 40);
    for (size_t f = 0; f < bank.frames.size(); ++f) {
        const Sprite& s = bank.frames[f];
        const Cell& c = cells[f];
        // Checkerboard in screen pixels so the frame's own pixels stay countable.
        for (int j = 0; j < (c.h - label) / scale; ++j)
            for (int i = 0; i < c.w / scale; ++i) {
                uint8_t g = ((i / 2 + j / 2) & 1) ? 92 : 68;
                img.Block(c.x + i * scale, c.y + j * scale, scale, scale, {g, g, g});
            }
        // With a left bound of -2, ox is 6, and a canvas at offset -2 starts at cell pixel 4, just
        // inside the pad.
        int ox = pad - c.b.left, oy = pad - c.b.top;  // the drawing point, in cell pixels
        for (int j = 0; j < s.canvas.Height(); ++j)
            for (int i = 0; i < s.canvas.Width(); ++i)
                if (uint8_t p = s.canvas.Get(i, j))
                    img.Block(c.x + (ox + s.offsetX + i) * scale,
                              c.y + (oy + s.offsetY + j) * scale, scale, scale, PaletteRgb(p));
        // Outlines follow the picture so that it can't hide them. The - 1 keeps the far edge on
        // the last image pixel inside the box.
        for (const Box& b : s.boxes)
            BoxOutline(img, c.x + (ox + b.left) * scale, c.y + (oy + b.top) * scale,
                       c.x + (ox + b.right) * scale - 1, c.y + (oy + b.bottom) * scale - 1,
                       {40, 255, 60});
        // Three image pixels square at any scale, centred on the top left corner of the drawing
        // point's pixel.
        img.Block(c.x + ox * scale - 1, c.y + oy * scale - 1, 3, 3, {255, 40, 40});
        Number(img, c.x + 3, c.y + c.h - 12, int(f), 2, {255, 255, 255});
    }
    return WritePng(path, img.width, img.height, img.rgb);
}

bool WritePaletteSheet(const std::string& path) {
    const int cell = 24;
    Image img(16 * cell, 16 * cell, 0);
    for (int i = 0; i < 256; ++i) {
        // Index 37 goes to column 5, row 2, at (120, 48). The two pixels left over form the black
        // gap between swatches.
        img.Block((i % 16) * cell, (i / 16) * cell, cell - 2, cell - 2, PaletteRgb(uint8_t(i)));
        // White ink goes on the lower eight steps of a row and black on the upper eight, except in
        // row 0, which is black throughout.
        Rgb8 ink = (i % 16) < 8 && i >= 16 ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0};
        Number(img, (i % 16) * cell + 2, (i / 16) * cell + 2, i, 1, ink);
    }
    return WritePng(path, img.width, img.height, img.rgb);
}

bool WriteCompositeSheet(const std::string& path) {
    const int scale = 2;
    Image img(320 * scale, 400 * scale, 0);
    // Upper screen: the dusk sky, violet at the top to orange at the horizon,
    // dithered between steps. Lower screen: ruin greys and browns.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // The fraction of t sets how many pixels take the next step: at y = 100, t is 7.5, so
            // pixels with a Bayer4 value under 8 get step 8 and the rest step 7.
            float t = float(y) / 200.0f * 15.0f;
            int step = int(t) + (Bayer4(x, y) < int((t - int(t)) * 16) ? 1 : 0);
            img.Block(x * scale, y * scale, scale, scale,
                      PaletteRgb(uint8_t(kDusk + std::min(step, 15))));
            // Broken walls: blocks of brown-grey with dark window holes.
            int ruin = 4 + (x / 16 + y / 12) % 3 + ((y / 12) % 2) * 2 + (Bayer4(x, y) < 5 ? 1 : 0);
            // Overrides the wall shade, which runs from step 4 to 9, in a 5 x 5 hole within each
            // 16 x 12 block.
            if (x % 16 >= 5 && x % 16 < 10 && y % 12 >= 3 && y % 12 < 8) ruin = 1;
            img.Block(x * scale, (200 + y) * scale, scale, scale,
                      PaletteRgb(uint8_t(kRuin + ruin)));
        }
    // Must stay alive and unchanged while the sheet is drawn, since the references below point
    // into it.
    std::vector<Bank> banks = AllBanks();
    auto find = [&](const char* name) -> const Bank& {
        for (const Bank& b : banks)
            if (b.fileName == name) return b;
        return banks.front();
    };
    const Bank& player = find("player.spr");
    const Bank& option = find("option.spr");
    const Bank& ball = find("ball.spr");
    const Bank& laser = find("laser.spr");
    const Bank& enemy = find("enemy.spr");
    const Bank& item = find("item.spr");
    const Bank& explo = find("explo.spr");
    const Bank& system = find("system.spr");
    const Bank& font = find("font1.spr");
    const Bank& fcannon = find("fcannon.spr");
    const Bank& sshot = find("sshot.spr");
    const Bank& blaser = find("blaser.spr");
    // Font frame 0 stands for character 32, so 'A' (65) is frame 33; characters outside 32 to 126
    // also use frame 0. The pen advances by each glyph's own width.
    auto text = [&](int x, int y, const char* s) {
        for (; *s; ++s) {
            int g = (*s >= 32 && *s <= 126) ? *s - 32 : 0;
            Blit(img, font.frames[g], x, y, scale);
            x += font.frames[g].canvas.Width();
        }
    };
    // Repeats the scene 200 rows lower, so the same sprites can be compared on both backgrounds; a
    // few frames switch with the half to show more variety.
    for (int half = 0; half < 2; ++half) {
        int oy = half * 200;
        Blit(img, player.frames[2], 40, oy + 90, scale);
        Blit(img, player.frames[0], 40, oy + 40, scale);
        Blit(img, player.frames[4], 40, oy + 140, scale);
        Blit(img, option.frames[half * 3], 50, oy + 60, scale);
        Blit(img, fcannon.frames[1], 80, oy + 95, scale);
        // The flash sits 35 right of and 8 below the ship drawn at (40, 90), which is at its nose.
        Blit(img, fcannon.frames[8], 75, oy + 98, scale);
        Blit(img, sshot.frames[3], 110, oy + 60, scale);
        Blit(img, blaser.frames[9], 10, oy + 120, scale);
        // Matches the order in BallBank, four frames per style: style 2, frame 3 is index 11,
        // drawn at x = 166, 48 rows into the half.
        for (int s = 0; s < 7; ++s)
            for (int f = 0; f < 4; ++f)
                Blit(img, ball.frames[s * 4 + f], 130 + f * 12, oy + 20 + s * 14, scale);
        for (int f = 0; f < 3; ++f) Blit(img, laser.frames[f], 200, oy + 20 + f * 10, scale);
        Blit(img, enemy.frames[half ? 3 : 4], 200, oy + 60, scale);
        Blit(img, enemy.frames[half ? 0 : 1], 250, oy + 150, scale);
        Blit(img, enemy.frames[half ? 2 : 8], 120, oy + 150, scale);
        Blit(img, item.frames[0], 250, oy + 120, scale);
        Blit(img, item.frames[4 + half * 4], 90, oy + 130, scale);
        Blit(img, item.frames[12], 105, oy + 130, scale);
        Blit(img, explo.frames[4 + half * 4], 180, oy + 130, scale);
    }
    // The HUD line over the sky, as the stage draws it.
    text(4, 2, "000012340");
    // Picks frames 6, 4 and 8. They must come before frames 0 to 2, which are drawn over them at
    // the same positions below.
    for (int s = 0; s < 3; ++s)
        Blit(img, system.frames[s == 1 ? 3 + s : 6 + s], 110 + 18 * s, 2, scale);
    Blit(img, system.frames[13], 170, 6, scale);
    Blit(img, system.frames[15], 170, 6, scale);
    for (int s = 0; s < 3; ++s) Blit(img, system.frames[s], 110 + 18 * s, 2, scale);
    Blit(img, system.frames[21], 262, 4, scale);
    text(298, 2, "5");
    // The pause menu over the ruins.
    text(120, 316, "Resume");
    // Rows past 200 lie on the lower screen, so y = 332 is its row 132 and image row 664.
    text(120, 332, "End Game");
    Blit(img, system.frames[24], 100, 318, scale);
    text(80, 274, "September 13, 2018");
    text(63, 297, "PM 5:35    Runed City");
    text(20, 360, "The quick brown fox jumps over 0123456789 (gypsy) !?");
    return WritePng(path, img.width, img.height, img.rgb);
}

}  // namespace data::art
