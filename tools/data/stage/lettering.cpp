/*
 * Draws words from a built-in table of pen strokes and colours them with palette ramps.
 * RenderStrokeText places each known glyph from left to right, flattens its strokes to line
 * segments, and marks every pixel whose centre lies within half a pen width of one. The resulting
 * 0/1 mask is the input ShadeLetters expects; it adds a vertical gradient, bevelled edges and, if
 * asked, an outline and a drop shadow. DitherStep supplies the gradient's in-between tones and
 * also serves the layer painters.
 */
#include "stage/lettering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace data::scenery {

namespace {

// A pen stroke in letter units: the cap height runs from y 0 (top) to 100
// (baseline). A straight stroke has rx = ry = 0; an arc runs from angle a0 to
// a1 degrees around (x0, y0) with radii rx, ry (0 = right, 90 = down).
struct Stroke {
    // An arc reuses x1 and y1 for its start and end angles, so they are not a point unless both
    // radii are zero.
    float x0, y0, x1, y1;
    float rx = 0, ry = 0;
};

Stroke Line(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1, y1, 0, 0};
}
Stroke Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    return {cx, cy, a0, a1, rx, ry};
}

struct StrokeGlyph {
    char ch;
    // Advance in letter units between the centres of the outermost strokes. It is 0 for a single
    // upright such as I, because the pen's own thickness is added during layout.
    float width;
    std::vector<Stroke> strokes;
};

const std::vector<StrokeGlyph>& Glyphs() {
    static const std::vector<StrokeGlyph> glyphs = {
        {'A', 80, {Line(0, 100, 40, 0), Line(40, 0, 80, 100), Line(16, 64, 64, 64)}},
        {'C', 76, {Arc(44, 50, 44, 50, 42, 318)}},
        {'E',
         60,
         {Line(0, 0, 0, 100), Line(0, 0, 60, 0), Line(0, 48, 48, 48), Line(0, 100, 60, 100)}},
        {'I', 0, {Line(0, 0, 0, 100)}},
        {'K', 66, {Line(0, 0, 0, 100), Line(64, 0, 6, 60), Line(24, 44, 66, 100)}},
        {'L', 58, {Line(0, 0, 0, 100), Line(0, 100, 58, 100)}},
        {'O', 88, {Arc(44, 50, 44, 50, 0, 360)}},
        {'P',
         66,
         {Line(0, 100, 0, 0), Line(0, 0, 38, 0), Arc(38, 27, 28, 27, -90, 90),
          Line(38, 54, 0, 54)}},
        {'R',
         70,
         {Line(0, 100, 0, 0), Line(0, 0, 38, 0), Arc(38, 27, 28, 27, -90, 90), Line(38, 54, 0, 54),
          Line(34, 54, 70, 100)}},
        {'U', 74, {Line(0, 0, 0, 62), Arc(37, 62, 37, 38, 0, 180), Line(74, 62, 74, 0)}},
        {'V', 84, {Line(0, 0, 42, 100), Line(42, 100, 84, 0)}},
        {'a', 60, {Arc(29, 69, 29, 31, 0, 360), Line(60, 38, 60, 100)}},
        {'e', 62, {Line(2, 68, 62, 68), Arc(31, 69, 31, 31, 40, 360)}},
        {'i', 0, {Line(0, 40, 0, 100), Line(0, 8, 0, 10)}},
        {'l', 0, {Line(0, 0, 0, 100)}},
        {'n', 58, {Line(0, 38, 0, 100), Arc(29, 66, 29, 28, 180, 360), Line(58, 66, 58, 100)}},
        {'o', 64, {Arc(32, 69, 32, 31, 0, 360)}},
        {'r', 40, {Line(0, 38, 0, 100), Arc(30, 70, 30, 32, 180, 270), Line(30, 38, 40, 38)}},
        {'s', 56, {Arc(28, 53, 26, 15, 90, 330), Arc(28, 85, 28, 15, -90, 150)}},
        {'t',
         38,
         {Line(14, 8, 14, 86), Arc(30, 86, 16, 14, 90, 180), Line(30, 100, 38, 100),
          Line(0, 40, 36, 40)}},
    };
    return glyphs;
}

// Matches case exactly. The pointer refers to the static table, so it stays valid after the call;
// null means the letter has no glyph.
const StrokeGlyph* Find(char ch) {
    for (const StrokeGlyph& g : Glyphs())
        if (g.ch == ch) return &g;
    return nullptr;
}

struct Segment {
    float x0, y0, x1, y1;
};

float DistanceSq(const Segment& s, float px, float py) {
    float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    float len = dx * dx + dy * dy;
    // Here len is the squared length. A zero-length segment counts as a point, and clamping t
    // rounds the stroke ends: from (0,0)-(10,0) to (13,4), t is 1.3, clamped to 1, giving 9 + 16 =
    // 25.
    float t = len > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
    return ex * ex + ey * ey;
}

// The glyph's strokes as pixel segments, its left pen edge at x = ox.
std::vector<Segment> Segments(const StrokeGlyph& g, const StrokeStyle& st, float ox) {
    // The 100 units span the height less one pen, leaving half a pen above and below. With height
    // 54 and pen 4, the scale is 0.5 and the baseline's centre sits at y 52, so its lower edge
    // reaches 54.
    float scale = (st.height - st.pen) / 100.0f;
    float half = st.pen / 2;
    auto map = [&](float ux, float uy, float& px, float& py) {
        py = half + uy * scale;
        // The slant pushes points right in proportion to their height above the baseline, which
        // itself stays put.
        px = ox + half + ux * scale + (100 - uy) * scale * st.slant;
    };
    std::vector<Segment> out;
    for (const Stroke& s : g.strokes) {
        if (s.rx == 0 && s.ry == 0) {
            Segment seg;
            map(s.x0, s.y0, seg.x0, seg.y0);
            map(s.x1, s.y1, seg.x1, seg.y1);
            out.push_back(seg);
            continue;
        }
        // Every arc gets 48 chords whatever its sweep, 7.5 degrees each for a full circle. The
        // first pass just records the starting point.
        const int steps = 48;
        float a0 = s.x1 * 3.14159265f / 180, a1 = s.y1 * 3.14159265f / 180;
        float px = 0, py = 0;
        for (int i = 0; i <= steps; ++i) {
            float a = a0 + (a1 - a0) * float(i) / steps;
            float qx, qy;
            map(s.x0 + s.rx * std::cos(a), s.y0 + s.ry * std::sin(a), qx, qy);
            if (i > 0) out.push_back({px, py, qx, qy});
            px = qx;
            py = qy;
        }
    }
    return out;
}

}  // namespace

Canvas RenderStrokeText(const std::string& text, const StrokeStyle& st) {
    float scale = (st.height - st.pen) / 100.0f;
    std::vector<Segment> all;
    float x = 0;
    for (char ch : text) {
        if (ch == ' ') {
            x += st.height * 0.45f;
            continue;
        }
        const StrokeGlyph* g = Find(ch);
        // A character without a glyph is dropped and takes up no room, unlike a space.
        if (!g) continue;
        std::vector<Segment> segs = Segments(*g, st, x);
        all.insert(all.end(), segs.begin(), segs.end());
        // One pen width covers the half pen on either side of the glyph; spacing is a further
        // fraction of the pen. At scale 0.5, pen 4 and spacing 0.5, an E advances 30 + 6 = 36
        // pixels.
        x += g->width * scale + st.pen * (1 + st.spacing);
    }
    // Takes back the gap after the last letter. For empty text this makes x zero or negative with
    // a non-negative spacing, hence the minimum canvas width of 1 below.
    x -= st.pen * st.spacing;
    int width = int(std::ceil(x + (st.height - st.pen) * st.slant)) + 1;
    int height = int(std::ceil(st.height));
    Canvas mask(std::max(width, 1), height);
    float r2 = st.pen * st.pen / 4;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float cx = px + 0.5f, cy = py + 0.5f;
            for (const Segment& s : all) {
                if (DistanceSq(s, cx, cy) <= r2) {
                    mask.Set(px, py, 1);
                    break;
                }
            }
        }
    }
    return mask;
}

// The clamp keeps the result within the 16 entries starting at ramp. A fraction raises some pixels
// by one step according to their position: 6.5 gives 8 in sixteenths, so pixels with a Bayer4
// value up to 7 take step 7 and the rest step 6.
uint8_t DitherStep(int ramp, float value, int x, int y) {
    float v = std::clamp(value, 0.0f, 15.0f);
    int base = int(v);
    float frac = v - float(base);
    if (base < 15 && frac * 16 > float(Bayer4(x, y)) + 0.5f) ++base;
    return uint8_t(ramp + base);
}

Canvas ShadeLetters(const Canvas& mask, const LetterShading& s) {
    int pad = s.outline ? 1 : 0;
    int shadowOff = s.shadow ? 2 : 0;
    // The outline needs a pixel on all four sides, the shadow two more at the right and bottom: a
    // 40 x 20 mask with both becomes 44 x 24.
    Canvas out(mask.Width() + 2 * pad + shadowOff, mask.Height() + 2 * pad + shadowOff);
    // The gradient spans the inked rows, not the whole mask. In an empty mask these starting
    // values survive, but no pixel gets far enough to use them.
    int top = mask.Height(), bottom = 0;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.Get(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    float span = float(std::max(1, bottom - top));
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (!mask.Get(x, y)) continue;
            float t = float(y - top) / span;
            // Two linear blends meet at the waist. With top 14, middle 6, bottom 10 and waist 0.5,
            // t = 0.25 gives 10 and t = 0.75 gives 8.
            float v = t < s.waist
                          ? s.top + (s.middle - s.top) * (t / s.waist)
                          : s.middle + (s.bottom - s.middle) * ((t - s.waist) / (1 - s.waist));
            bool lit = false, shaded = false;
            // A gap within bevel pixels up or left makes a pixel lit, one down or right makes it
            // shaded. Thin strokes can be both and take the average of the two steps. Near the
            // border these lookups go past the mask, so they rely on Canvas::Get accepting such
            // coordinates.
            for (int k = 1; k <= s.bevel; ++k) {
                if (!mask.Get(x - k, y - k) || !mask.Get(x - k, y) || !mask.Get(x, y - k))
                    lit = true;
                if (!mask.Get(x + k, y + k) || !mask.Get(x + k, y) || !mask.Get(x, y + k))
                    shaded = true;
            }
            uint8_t c;
            if (lit && !shaded)
                c = uint8_t(s.ramp + s.light);
            else if (shaded && !lit)
                c = uint8_t(s.ramp + s.shade);
            else if (lit && shaded)
                c = uint8_t(s.ramp + (s.light + s.shade) / 2);
            else
                c = DitherStep(s.ramp, v, x, y);
            out.Set(x + pad, y + pad, c);
        }
    }
    // The outline comes before the shadow so that the shadow is cast by the outlined shape. For
    // both settings, zero means off and any other value is the colour.
    if (s.outline) out.Outline(s.outline);
    if (s.shadow) {
        // Tests read this copy because the scan moves right and down, the way the shadow falls;
        // reading out itself would let shadow pixels cast further shadows.
        Canvas body = out;
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x)
                if (!body.Get(x, y) && body.Get(x - shadowOff, y - shadowOff))
                    out.Set(x, y, s.shadow);
    }
    return out;
}

}  // namespace data::scenery
