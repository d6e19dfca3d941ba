// The item carrier and the three weapon power-ups.
#include <cmath>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

// The carrier: an armoured supply pod with a glass hatch showing its cargo and
// a beacon that blinks with the ping-pong animation.
Sprite Carrier(int frame) {
    Shaded s(43, 22);
    // Tail fins behind, then the hull, then the hatch.
    s.Polygon({{30, 2}, {38, 0.5f}, {42, 3}, {38, 8}}, kRuin, 9, 2);
    s.Polygon({{30, 20}, {38, 21.5f}, {42, 19}, {38, 14}}, kRuin, 6, 2);
    s.Ellipse(21, 11, 20, 9.5f, kGrey, 8, 2);
    s.Rect(8, 3, 26, 16, kGrey, 9, 2);
    s.Ellipse(14, 11, 8, 6.5f, kNight, 6, 1);  // the hatch
    s.Seam(24, 3, 24, 18, -3);
    s.Seam(30, 3, 30, 18, -2);
    s.Seam(2, 11, 6, 11, -2);
    for (int x : {26, 28, 32}) s.Dot(x, 6, Step(kGrey, 13));
    for (int x : {26, 28, 32}) s.Dot(x, 16, Step(kGrey, 4));
    // The cargo glows inside the hatch, brighter as the animation runs up.
    s.Glow(14, 11, 4.5f, kGold, 12 + frame);
    s.Dot(11, 8, kHighlight);
    // Hazard stripes on the nose band.
    for (int y = 4; y <= 17; ++y)
        if (((y + frame) / 2) % 2 == 0) s.Dot(36, y, Step(kGold, 11));
    // The beacon on top blinks.
    uint8_t beacon = frame >= 2 ? uint8_t(kHighlight + 3) : Step(kRed, 8 + frame * 2);
    s.Dot(27, 1, beacon);
    s.Dot(28, 1, beacon);
    Sprite out;
    out.canvas = s.Render();
    out.boxes = {{0, 0, 43, 22}};
    return out;
}

// Power-up capsules, 13 x 11, coloured like the weapon they raise and marked
// with its pictogram: a forward bolt, a fan of three shots, a beam to the rear.
// clang-format off
const std::vector<const char*> kCapsule = {
    "  ooooooooo  ",
    " o777777765o ",
    "o76666666554o",
    "o66555555443o",
    "o55444444332o",
    "o44333333221o",
    "o44333333221o",
    "o33222222110o",
    "o22111111100o",
    " o111000000o ",
    "  ooooooooo  ",
};
// clang-format on

// clang-format off
const std::vector<const char*> kCannonMark = {
    "             ",
    "             ",
    "       w     ",
    "       ww    ",
    " wwwwwwwww   ",
    " wwwwwwwwww  ",
    " wwwwwwwww   ",
    "       ww    ",
    "       w     ",
    "             ",
    "             ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kSpreadMark = {
    "             ",
    "             ",
    "       ww    ",
    "     ww      ",
    "  ww         ",
    "  wwwwwwwww  ",
    "  ww         ",
    "     ww      ",
    "       ww    ",
    "             ",
    "             ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kLaserMark = {
    "             ",
    "             ",
    "   w         ",
    "  ww    ww   ",
    " wwwwwwwwww  ",
    "wwwwwwwwwwww ",
    " wwwwwwwwww  ",
    "  ww    ww   ",
    "   w         ",
    "             ",
    "             ",
};
// clang-format on

Sprite Capsule(int ramp, const std::vector<const char*>& mark, int frame) {
    Canvas c(13, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; kCapsule[y][x]; ++x) {
            char ch = kCapsule[y][x];
            if (ch == ' ') continue;
            c.Set(x, y, ch == 'o' ? Step(ramp, 1) : Step(ramp, 5 + (ch - '0')));
        }
    for (int y = 0; y < 11; ++y)
        for (int x = 0; mark[y][x]; ++x)
            if (mark[y][x] == 'w' && c.Get(x, y) && c.Get(x, y) != Step(ramp, 1))
                c.Set(x, y, kHighlight);
    // A glint sweeps across the shell as the animation runs.
    int gx = 3 + frame * 2;
    for (int y = 1; y <= 3; ++y)
        if (c.Get(gx + 1 - y, y) && c.Get(gx + 1 - y, y) != kHighlight)
            c.Set(gx + 1 - y, y, Step(ramp, 15));
    Sprite s;
    s.canvas = c;
    s.boxes = {{0, 0, 13, 11}};
    return s;
}

}  // namespace

Bank ItemBank() {
    Bank b{"item.spr", {}};
    for (int f = 0; f < 4; ++f) b.frames.push_back(Carrier(f));
    for (int f = 0; f < 4; ++f) b.frames.push_back(Capsule(kCyan, kCannonMark, f));
    for (int f = 0; f < 4; ++f) b.frames.push_back(Capsule(kGreen, kSpreadMark, f));
    for (int f = 0; f < 4; ++f) b.frames.push_back(Capsule(kGold, kLaserMark, f));
    return b;
}

}  // namespace data::art
