// Credit lines, the opening's large letters and the logo pictures.
#include <algorithm>
#include <cmath>

#include "common/palette.h"
#include "stage/lettering.h"
#include "stage/pixel_font.h"
#include "stage/scenery.h"

namespace data::scenery {

namespace {

// Drops transparent rows below the ink, so lines without descenders stay short.
Canvas TrimBottom(const Canvas& c) {
    int last = -1;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Get(x, y)) last = y;
    Canvas out(c.Width(), last + 1);
    out.Paste(c, 0, 0);
    return out;
}

// Headings in warm gold, names and thanks in pale steel; both 2x pixel letters
// with a gradient and a dark rim so they read over the large letters.
Canvas CreditLine(const std::string& text, bool heading) {
    Canvas mask = TrimBottom(RenderPixelText(text, 2));
    LetterShading s;
    s.bevel = 1;
    s.waist = 0.6f;
    if (heading) {
        s.ramp = kGold;
        s.top = 15, s.middle = 10, s.bottom = 6, s.light = 15, s.shade = 5;
        s.outline = uint8_t(kGold + 0);
    } else {
        s.ramp = kIce;
        s.top = 15, s.middle = 11, s.bottom = 7, s.light = 15, s.shade = 6;
        s.outline = uint8_t(kNight + 1);
    }
    return ShadeLetters(mask, s);
}

}  // namespace

std::vector<Picture> StaffPictures() {
    // Frame numbers are fixed by where the opening and the ending show them:
    // the opening pairs 0..3 with 7 and 4 with 8; the ending reads
    // 0 1 2 3 7 / 4 8 / 6 15 14 13 17 / 5 9 10 12 11 16 15 14 13.
    struct Line {
        const char* text;
        bool heading;
    };
    static const Line kLines[18] = {
        {"PROGRAMMING", true},                // 0
        {"GRAPHICS", true},                   // 1
        {"MUSIC", true},                      // 2
        {"SOUND EFFECTS", true},              // 3
        {"DIRECTION", true},                  // 4
        {"SPECIAL THANKS", true},             // 5
        {"BUILT WITH", true},                 // 6
        {"Krolan Vistre team", false},        // 7
        {"everyone on the team", false},      // 8
        {"to all who share", false},          // 9
        {"code, tools and sounds", false},    // 10
        {"and above all", false},             // 11
        {"for everyone to use,", false},      // 12
        {"TimGM6mb soundfont", false},        // 13
        {"FluidSynth", false},                // 14
        {"SDL", false},                       // 15
        {"the people behind", false},         // 16
        {"all free and open source", false},  // 17
    };
    std::vector<Picture> out;
    for (const Line& line : kLines) out.push_back({CreditLine(line.text, line.heading), 0, 0});
    return out;
}

std::vector<Picture> LargeLetters() {
    // The row spells PIERCE (frames 4 9 8 0 5 8), the column VALOUR (7 2 6 1 3 0).
    static const char kLetters[10] = {'R', 'O', 'A', 'U', 'P', 'C', 'L', 'V', 'E', 'I'};
    // The opening places row letters at fixed steps and column letters at fixed
    // x offsets from 140; each frame's offset centres it on its slot.
    static const int kColumnOffsets[10] = {1, 10, 12, 58, -1, -1, 0, 15, -1, -1};
    static const int kRowSlots[10] = {181, -1, -1, -1, 183, 160, -1, -1, 160, 159};
    const int columnAxis = 231;  // screen x of the column letters' centres

    StrokeStyle style;
    style.height = 124;
    style.pen = 26;
    // Deep blue steel, kept dark: the credits are drawn over these letters.
    LetterShading s;
    s.ramp = kNight;
    s.top = 8, s.middle = 3, s.bottom = 6, s.waist = 0.5f;
    s.bevel = 3, s.light = 11, s.shade = 1;
    s.outline = uint8_t(kNight + 0);
    std::vector<Picture> out;
    for (int i = 0; i < 10; ++i) {
        Canvas letter = ShadeLetters(RenderStrokeText(std::string(1, kLetters[i]), style), s);
        int w = letter.Width();
        int offsetX = kColumnOffsets[i] >= 0 ? columnAxis - 140 - kColumnOffsets[i] - w / 2
                                             : (kRowSlots[i] - 24) / 2 - w / 2;
        out.push_back({letter, offsetX, 0});
    }
    return out;
}

namespace {

bool InDisc(int x, int y, float cx, float cy, float r) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    return dx * dx + dy * dy <= r * r;
}

Picture Emblem() {
    // A ring badge: the dusk sun going down behind a ruined skyline, a ship
    // climbing out across the ring; the team's name below.
    const int w = 150, h = 118;
    const float cx = 75, cy = 48, r = 44;
    Canvas c(w, h);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InDisc(x, y, cx, cy, r + 1)) continue;
            if (!InDisc(x, y, cx, cy, r - 5)) {
                // The ring: steel, lit from the upper left.
                float lit = (cx - x) + (cy - y);
                float v = 8 + lit * 0.09f;
                c.Set(x, y,
                      InDisc(x, y, cx, cy, r) ? DitherStep(kIce, v, x, y) : uint8_t(kNight + 0));
                if (!InDisc(x, y, cx, cy, r - 4)) continue;
                c.Set(x, y, uint8_t(kNight + 0));
                continue;
            }
            float t = float(y - (cy - r)) / (2 * r);
            c.Set(x, y, DitherStep(kDusk, 1 + t * 15, x, y));
            // The sun, banded where it sinks.
            if (InDisc(x, y, cx + 6, cy + 14, 22) && !(y > cy + 8 && int(y - cy) % 5 < 2))
                c.Set(x, y, DitherStep(kFire, 15 - float(y - (cy - 8)) * 0.22f, x, y));
        }
    // Ruined towers across the lower part of the disc.
    Dice d(77);
    for (int x = int(cx - r); x < int(cx + r);) {
        int tw = d.Range(5, 10), th = d.Range(8, 26);
        int top = int(cy + 30) - th;
        for (int y = top; y < int(cy + r); ++y)
            for (int i = x; i < x + tw; ++i) {
                if (!InDisc(i, y, cx, cy, r - 5)) continue;
                bool window = (y - top) % 4 == 2 && (i - x) % 3 == 1 && d.Below(6) == 0;
                c.Set(i, y, window ? uint8_t(kGold + 11) : uint8_t(kPurple + 1 + (i == x)));
            }
        x += tw + d.Range(-1, 1);
    }
    // The ship, a dart climbing to the upper right across the ring.
    Canvas ship(w, h);
    ship.FillPolygon({{14, 78}, {60, 58}, {132, 20}, {70, 66}, {30, 86}}, uint8_t(kIce + 9));
    ship.FillPolygon({{40, 70}, {62, 60}, {70, 82}, {58, 86}}, uint8_t(kIce + 5));
    ship.FillPolygon({{14, 78}, {26, 74}, {18, 62}, {12, 64}}, uint8_t(kIce + 6));
    ship.DrawLine(20, 78, 128, 22, uint8_t(kIce + 14));
    ship.FillPolygon({{84, 46}, {100, 37}, {96, 44}, {86, 49}}, uint8_t(kCyan + 13));
    ship.Outline(uint8_t(kNight + 0));
    c.Paste(ship, 0, 0);
    for (int i = 0; i < 6; ++i) c.DrawLine(2 + i, 88 - i / 2, 14, 80, uint8_t(kFire + 9 + i));
    Canvas name = ShadeLetters(RenderPixelText("Krolan Vistre team", 1),
                               {kIce, 15, 12, 9, 0.6f, 0, 15, 6, uint8_t(kNight + 1), 0});
    c.Paste(name, (w - name.Width()) / 2, 102);
    return {c, -w / 2, -h / 2};
}

Picture Logotype() {
    // As large as fits across the screen with a margin.
    StrokeStyle style;
    style.slant = 0.2f;
    style.spacing = 0.25f;
    Canvas mask;
    for (float h = 48; h > 20; h -= 1) {
        style.height = h;
        style.pen = h * 0.19f;
        mask = RenderStrokeText("Krolan Vistre", style);
        if (mask.Width() <= 286) break;
    }
    LetterShading s;
    s.ramp = kFire;
    s.top = 15, s.middle = 7, s.bottom = 12, s.waist = 0.55f;
    s.bevel = 1, s.light = 15, s.shade = 3;
    s.outline = uint8_t(kRed + 0);
    s.shadow = uint8_t(kPurple + 2);
    Canvas c = ShadeLetters(mask, s);
    // Bottom of the letters sits 18 px above the draw point; the subtitle
    // hangs under its right end.
    return {c, -c.Width() / 2, -c.Height() + 18};
}

Picture SmallText(const std::string& text, int ramp, int top, int bottom, uint8_t rim, int scale) {
    Canvas mask = TrimBottom(RenderPixelText(text, scale));
    Canvas c =
        ShadeLetters(mask, {ramp, top, (top + bottom) / 2, bottom, 0.5f, 0, top, bottom, rim, 0});
    return {c, 0, 0};
}

}  // namespace

std::vector<Picture> LogoPictures() {
    std::vector<Picture> out;
    out.push_back(Emblem());
    Picture logo = Logotype();
    out.push_back(logo);
    // Subtitle drawn at (240, 110): right-aligned with the logotype's right end.
    Picture sub = SmallText("Demo Version", kGold, 15, 8, uint8_t(kGold + 0), 2);
    int logoRight = 160 + logo.offsetX + logo.canvas.Width();
    sub.offsetX = logoRight - 240 - sub.canvas.Width() - 4;
    sub.offsetY = 0;
    out.push_back(sub);
    // Footer drawn at (160, 184), centred on the bottom line.
    Picture foot = SmallText("(C) Krolan Vistre team", kGrey, 11, 8, 0, 1);
    foot.offsetX = -foot.canvas.Width() / 2;
    foot.offsetY = -foot.canvas.Height() / 2;
    out.push_back(foot);
    return out;
}

}  // namespace data::scenery
