// The opening's three full-screen pictures: the city, the ship, the threat.
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/palette.h"
#include "stage/lettering.h"
#include "stage/scenery.h"

namespace data::scenery {

namespace {

constexpr int kW = 320, kH = 200;

// Fills rows y0..y1 with a dithered run through one ramp, step v0 at y0 to v1 at y1.
void Gradient(Canvas& c, int ramp, int y0, int y1, float v0, float v1) {
    for (int y = std::max(0, y0); y <= std::min(c.Height() - 1, y1); ++y) {
        float t = y1 > y0 ? float(y - y0) / float(y1 - y0) : 0;
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, DitherStep(ramp, v0 + (v1 - v0) * t, x, y));
    }
}

// Paints every inked pixel of `mask` onto `c` with the step `shade` gives for it.
void PaintMask(Canvas& c, const Canvas& mask, int ramp,
               const std::function<float(int, int)>& shade) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (mask.Get(x, y)) c.Set(x, y, DitherStep(ramp, shade(x, y), x, y));
}

// A ragged skyline of towers standing on `base`; returns the mask.
Canvas Skyline(Dice& dice, int base, int minH, int maxH, int minW, int maxW, bool ruined) {
    Canvas m(kW, kH);
    for (int x = -10; x < kW;) {
        int w = dice.Range(minW, maxW);
        int h = dice.Range(minH, maxH);
        int top = base - h;
        if (ruined) {
            // A broken crown: a jagged line across the tower's top.
            std::vector<Point> p = {{float(x), float(base)},
                                    {float(x), float(top + dice.Range(0, 8))}};
            for (int k = 1; k < 4; ++k)
                p.push_back({float(x + w * k / 4), float(top + dice.Range(-4, 12))});
            p.push_back({float(x + w), float(top + dice.Range(0, 10))});
            p.push_back({float(x + w), float(base)});
            m.FillPolygon(p, 1);
        } else {
            m.FillRect(x, top, w, h, 1);
            if (dice.Below(3) == 0) m.FillRect(x + w / 2 - 1, top - dice.Range(6, 18), 2, 20, 1);
            if (dice.Below(4) == 0) m.FillRect(x + 2, top - 4, w - 4, 4, 1);
        }
        x += w + dice.Range(-3, 2);
    }
    return m;
}

// Lit windows on a skyline mask: small warm dots on a grid, some dark.
void Windows(Canvas& c, const Canvas& mask, Dice& dice, int percent, int ramp, int step) {
    for (int y = 2; y < kH; y += 4)
        for (int x = 1; x < kW; x += 3)
            if (mask.Get(x, y) && mask.Get(x, y - 3) && mask.Get(x + 1, y) &&
                dice.Below(100) < percent)
                c.Set(x, y, uint8_t(ramp + step + dice.Below(3)));
}

Canvas City() {
    Canvas c(kW, kH);
    Dice dice(11);
    Gradient(c, kDusk, 0, 150, 0.5f, 15.0f);
    // The sun setting behind the towers, with a soft halo.
    for (int y = 80; y < 170; ++y)
        for (int x = 150; x < 290; ++x) {
            float d = std::hypot(x + 0.5f - 220, y + 0.5f - 138);
            if (d < 26)
                c.Set(x, y, DitherStep(kFire, 15 - d * 0.12f, x, y));
            else if (d < 56)
                c.Set(x, y, DitherStep(kDusk, 15.5f - (d - 26) * 0.05f, x, y));
        }
    // Long thin clouds, lit from below: a solid core with dithered edges.
    for (int k = 0; k < 6; ++k) {
        int y = 36 + k * 16 + dice.Range(0, 6), x0 = dice.Range(-40, 200),
            len = dice.Range(70, 160);
        for (int x = x0; x < x0 + len; ++x) {
            int fromEnd = std::min(x - x0, x0 + len - 1 - x);
            int thick = std::min(3, fromEnd / 8);
            for (int t = -thick; t <= thick; ++t) {
                bool edge = std::abs(t) == thick;
                if (edge && Bayer4(x, y + t) >= 8) continue;
                c.Set(x, y + t, uint8_t(kPurple + 5 + k / 2 + (t > 0 ? 2 : 0)));
            }
        }
    }
    Canvas far = Skyline(dice, 160, 20, 50, 10, 22, false);
    PaintMask(c, far, kPurple, [](int, int y) { return 3.5f + float(y - 110) * 0.02f; });
    Windows(c, far, dice, 10, kGold, 6);
    Canvas near = Skyline(dice, 172, 30, 95, 16, 34, false);
    PaintMask(c, near, kNight, [](int x, int y) {
        return 2.5f - float(y - 80) * 0.01f + (x % 20 < 3 ? 1.0f : 0.0f);
    });
    Windows(c, near, dice, 22, kGold, 10);
    // Still water below the city: dark, with the sun's broken reflection and
    // short glints of the lit windows.
    Gradient(c, kNight, 172, kH - 1, 3.0f, 1.0f);
    for (int y = 173; y < kH; ++y) {
        int depth = y - 172;
        int half = 10 + depth;
        for (int x = 220 - half; x < 220 + half; ++x)
            if ((x * 7 + y * 13) % 17 < 9 - depth / 5)
                c.Set(x, y, DitherStep(kFire, 14.0f - depth * 0.25f, x, y));
        for (int k = 0; k < 2; ++k) {
            int gx = dice.Range(0, kW - 1), len = dice.Range(2, 5);
            if (std::abs(gx - 220) < half) continue;
            for (int x = gx; x < gx + len; ++x) c.Set(x, y, uint8_t(kGold + 7));
        }
    }
    c.FillRect(0, 172, kW, 1, uint8_t(kNight + 4));
    return c;
}

// The ship's hull, side on, pointing right, nose near (nx, ny).
Canvas Ship() {
    Canvas c(kW, kH);
    Dice dice(23);
    Gradient(c, kDusk, 0, kH - 1, 2.0f, 13.0f);
    // Cloud banks below, rushing past.
    for (int k = 0; k < 5; ++k) {
        int cy = 130 + k * 16;
        for (int x = -20; x < kW + 20; x += 14) {
            float rx = float(dice.Range(14, 30)), ry = float(dice.Range(6, 12));
            Canvas puff(kW, kH);
            puff.FillEllipse(float(x), float(cy + dice.Range(-4, 4)), rx, ry, 1);
            PaintMask(c, puff, kPurple,
                      [&](int, int y) { return 9.5f - float(y - cy + 10) * 0.25f + k * 0.6f; });
        }
    }
    // Speed lines.
    for (int k = 0; k < 26; ++k) {
        int y = dice.Range(10, 190), x0 = dice.Range(-50, 300), len = dice.Range(20, 90);
        for (int x = x0; x < x0 + len; ++x)
            if (Bayer4(x, y) < 12 - (x - x0) * 10 / len) c.Set(x, y, uint8_t(kDusk + 14));
    }
    // Hull.
    Canvas hull(kW, kH);
    hull.FillPolygon({{40, 110},
                      {90, 94},
                      {180, 84},
                      {262, 92},
                      {300, 101},
                      {262, 110},
                      {170, 120},
                      {80, 122},
                      {44, 120}},
                     1);
    Canvas wing(kW, kH);
    wing.FillPolygon({{110, 112}, {178, 112}, {146, 150}, {116, 152}}, 1);
    Canvas fin(kW, kH);
    fin.FillPolygon({{52, 104}, {92, 96}, {70, 62}, {56, 62}}, 1);
    auto steel = [](float lit) {
        return [lit](int, int y) { return lit - float(y - 84) * 0.16f; };
    };
    PaintMask(c, fin, kIce,
              [](int x, int y) { return 8.0f - float(y - 62) * 0.05f + float(x - 56) * 0.03f; });
    PaintMask(c, wing, kIce, [](int, int y) { return 6.0f - float(y - 112) * 0.1f; });
    PaintMask(c, hull, kIce, steel(14.0f));
    // Panel lines and the hull's lower shadow line.
    for (int x = 60; x < 290; ++x) {
        for (int y = 84; y < 124; ++y)
            if (hull.Get(x, y) && !hull.Get(x, y + 2)) c.Set(x, y, uint8_t(kIce + 2));
        if (x % 38 == 0)
            for (int y = 84; y < 124; ++y)
                if (hull.Get(x, y)) c.Set(x, y, uint8_t(kIce + 4));
    }
    for (int x = 50; x < 296; ++x) {
        if (hull.Get(x, 103)) c.Set(x, 103, uint8_t(kIce + 5));
        // A bright line just under the spine, and the belly in shadow.
        for (int y = 84; y < 124; ++y) {
            if (!hull.Get(x, y)) continue;
            if (!hull.Get(x, y - 2) && hull.Get(x, y - 1)) c.Set(x, y, uint8_t(kIce + 15));
            if (y > 106) c.Set(x, y, DitherStep(kIce, 4.5f - float(y - 106) * 0.12f, x, y));
        }
    }
    // Canopy.
    Canvas glass(kW, kH);
    glass.FillEllipse(218, 90, 30, 9, 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (y > 92) glass.Set(x, y, 0);
    PaintMask(c, glass, kCyan,
              [](int x, int y) { return 6.0f + float(92 - y) * 0.6f + float(x - 190) * 0.05f; });
    // Engine glow behind.
    for (int y = 96; y < 122; ++y)
        for (int x = 4; x < 46; ++x) {
            float d = std::hypot((x - 44) * 0.6f, float(y - 110));
            if (d < 13 && Bayer4(x, y) < 16 - int(d))
                c.Set(x, y, DitherStep(kFire, 15 - d * 0.7f, x, y));
        }
    // Cannon under the nose, and a light at the wing tip.
    c.FillRect(236, 112, 44, 3, uint8_t(kIce + 3));
    c.FillRect(236, 112, 44, 1, uint8_t(kIce + 9));
    c.FillRect(140, 146, 4, 3, uint8_t(kRed + 12));
    Canvas all = hull;
    all.Paste(wing, 0, 0);
    all.Paste(fin, 0, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!all.Get(x, y) &&
                (all.Get(x + 1, y) || all.Get(x - 1, y) || all.Get(x, y + 1) || all.Get(x, y - 1)))
                c.Set(x, y, uint8_t(kNight + 0));
    return c;
}

Canvas Threat() {
    Canvas c(kW, kH);
    Dice dice(37);
    Gradient(c, kRed, 0, 120, 0.5f, 9.0f);
    Gradient(c, kFire, 121, kH - 1, 5.0f, 12.0f);
    // Smoke columns rising from the fires.
    for (int k = 0; k < 5; ++k) {
        int x0 = 20 + k * 66 + dice.Range(-10, 10);
        for (int y = 0; y < 170; ++y) {
            float half = 6 + float(170 - y) * 0.18f;
            int cx = x0 + int(10 * std::sin(y * 0.05f + k));
            for (int x = int(cx - half); x < int(cx + half); ++x)
                if (Bayer4(x, y) < 11) c.Set(x, y, uint8_t(kRuin + 1 + (y * 3 / 170)));
        }
    }
    // The machine: a long armoured hull hanging over the city.
    Canvas hull(kW, kH);
    hull.FillPolygon(
        {{10, 40}, {90, 18}, {230, 14}, {318, 34}, {300, 70}, {230, 92}, {90, 92}, {20, 70}}, 1);
    hull.FillPolygon({{110, 90}, {210, 90}, {190, 120}, {130, 120}}, 1);
    // Dark armour lit faintly from above, its underside warmed by the fires.
    PaintMask(c, hull, kGrey,
              [](int x, int y) { return 6.5f - float(y - 14) * 0.07f + float(160 - x) * 0.004f; });
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            if (!hull.Get(x, y)) continue;
            if (!hull.Get(x, y - 2))
                c.Set(x, y, uint8_t(kGrey + 10));
            else if (!hull.Get(x, y + 1))
                c.Set(x, y, uint8_t(kFire + 9));
            else if (!hull.Get(x, y + 3))
                c.Set(x, y, DitherStep(kEmber, 6, x, y));
        }
    // Armour plates: a dark seam with a lit lip beside it.
    for (int k = 0; k < 9; ++k) {
        int x = 40 + k * 30;
        for (int y = 20; y < 92; ++y)
            if (hull.Get(x, y - 2) && hull.Get(x, y + 2) && hull.Get(x + 3, y)) {
                c.Set(x, y, uint8_t(kGrey + 1));
                c.Set(x + 1, y, uint8_t(kGrey + 8));
            }
    }
    for (int x = 20; x < 310; ++x)
        if (hull.Get(x, 56) && hull.Get(x, 54)) {
            c.Set(x, 55, uint8_t(kGrey + 1));
            c.Set(x, 56, uint8_t(kGrey + 7));
        }
    // A row of red lights along its flank, and guns under it.
    for (int x = 30; x < 300; x += 14)
        if (hull.Get(x, 44)) c.FillRect(x, 44, 2, 2, uint8_t(kRed + 14));
    for (int gx : {60, 100, 220, 260}) {
        int y = 60;
        while (hull.Get(gx, y + 1)) ++y;
        c.FillRect(gx - 4, y - 1, 9, 4, uint8_t(kGrey + 3));
        c.FillRect(gx - 1, y + 3, 2, 8, uint8_t(kGrey + 2));
    }
    // Its eye: the glowing weak point.
    for (int y = 90; y < 124; ++y)
        for (int x = 140; x < 180; ++x) {
            float d = std::hypot(x + 0.5f - 160, (y + 0.5f - 106) * 1.3f);
            if (d < 16)
                c.Set(x, y, DitherStep(kMagenta, 15 - d * 0.8f, x, y));
            else if (d < 18)
                c.Set(x, y, uint8_t(kGrey + 1));
        }
    // Searchlights sweeping the ground.
    for (int k = 0; k < 3; ++k) {
        float sx = 60.0f + k * 100, ex = sx + (k - 1) * 40;
        for (int y = 90; y < kH; ++y) {
            float t = float(y - 90) / 110.0f;
            float cx = sx + (ex - sx) * t, half = 3 + t * 26;
            for (int x = int(cx - half); x < int(cx + half); ++x)
                if (Bayer4(x, y) < 5) c.Set(x, y, uint8_t(kGold + 13));
        }
    }
    // Burning ruins along the bottom.
    Canvas ruins = Skyline(dice, kH, 12, 48, 12, 28, true);
    PaintMask(c, ruins, kEmber, [](int, int y) { return 1.0f + float(200 - y) * 0.02f; });
    for (int k = 0; k < 40; ++k) {
        int x = dice.Range(0, kW - 1), y = dice.Range(160, 199);
        if (ruins.Get(x, y)) c.FillRect(x, y, 2, 2, uint8_t(kFire + 11 + dice.Below(4)));
    }
    // Its escorts, small dark darts.
    for (int k = 0; k < 7; ++k) {
        int x = dice.Range(10, 300), y = dice.Range(4, 130);
        if (hull.Get(x, y)) continue;
        Canvas dart(kW, kH);
        dart.FillPolygon({{float(x), float(y)},
                          {float(x + 12), float(y + 3)},
                          {float(x), float(y + 6)},
                          {float(x + 3), float(y + 3)}},
                         1);
        PaintMask(c, dart, kGrey, [](int, int) { return 2.0f; });
    }
    return c;
}

}  // namespace

std::vector<Canvas> OpeningPictures() {
    return {City(), Ship(), Threat()};
}

}  // namespace data::scenery
