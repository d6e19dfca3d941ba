// The player's ship and its option orbs.
#include <cmath>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

// Level flight, nose to the right at (33, 8) so the muzzle flash at x + 35 sits
// just ahead of it. Hull in pale steel lit from the upper left, a cyan canopy,
// a red flash along the flank and the engine glowing at the tail.
// clang-format off
const std::vector<const char*> kShipLevel = {
    "  ooo                              ",
    "  o78oo                            ",
    "  oo678oo                          ",
    "   o45678oo                        ",
    "   oo456778oo       oooooo         ",
    " oooo34566777777777ohhCCccoo       ",
    "oyEo234556666666666occCCcccco      ",
    "oyyd23445555555555555occcccc67oo   ",
    "oEyd2rrRRRRRRRrrr4444455555566778oo",
    "oeEd2233333333333344444444555566oo ",
    " ooo1222222222233333333334444ooo   ",
    "    ooo1112222o2222223333ooo       ",
    "       oo11222o22233oooo           ",
    "        oo112223oo                 ",
    "         ooooooo                   ",
};
// clang-format on

const Legend kShipLegend = {
    {'o', kIce + 0},  {'d', kIce + 2},   {'1', kIce + 3},   {'2', kIce + 5},  {'3', kIce + 7},
    {'4', kIce + 8},  {'5', kIce + 10},  {'6', kIce + 12},  {'7', kIce + 14}, {'8', kIce + 15},
    {'c', kCyan + 5}, {'C', kCyan + 10}, {'h', kCyan + 15}, {'r', kRed + 7},  {'R', kRed + 11},
    {'e', kFire + 8}, {'E', kFire + 12}, {'y', kFire + 15},
};

// A tilt keeps the nose near its place and swings the tail: each column moves
// by its distance from the pivot times the slope, one row at most per column,
// so the hand-drawn outline stays closed.
Sprite TiltedShip(float slope) {
    Canvas level = Canvas::FromText(kShipLevel, kShipLegend);
    const int pad = 4;
    Canvas out(level.Width(), level.Height() + 2 * pad);
    const float pivot = 24.0f;
    for (int x = 0; x < level.Width(); ++x) {
        int shift = int(std::lround((pivot - x) * slope));
        for (int y = 0; y < level.Height(); ++y)
            if (uint8_t c = level.Get(x, y)) out.Set(x, y + pad + shift, c);
    }
    Sprite s;
    s.canvas = out;
    s.offsetY = -pad;
    s.boxes = {{1, 4, 32, 12}};
    return s;
}

// The option: a glass orb with a rotating band of light and a pulsing core.
// clang-format off
const std::vector<const char*> kOrb = {
    "     ooooo     ",
    "   oo66544oo   ",
    "  o7766543321o ",
    " o778765443211o",
    " o7876554332110",
    "o67765544332110",
    "o66655443322110",
    "o55544433221100",
    "o44443332211100",
    " o3333222111100",
    " o2222111110000",
    "  o11111110000 ",
    "   oo00000oo   ",
    "     ooooo     ",
};
// clang-format on

Sprite OrbFrame(int frame) {
    Canvas c(15, 14);
    const int ramp = kIce;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; kOrb[y][x]; ++x) {
            char ch = kOrb[y][x];
            if (ch == ' ') continue;
            uint8_t v = ch == 'o' ? uint8_t(kNight + 1) : Step(ramp, 3 + (ch - '0'));
            c.Set(x, y, v);
        }
    }
    // The core pulses through the cyan ramp (four steps up, four down).
    int pulse = frame < 4 ? frame : 7 - frame;
    for (int y = 5; y <= 8; ++y)
        for (int x = 5; x <= 9; ++x) {
            float d = std::hypot(x - 7.0f, y - 6.5f);
            if (d <= 2.3f) c.Set(x, y, Step(kCyan, 9 + pulse * 2 - int(d * 2)));
        }
    // A band of light runs around the rim, one eighth of a turn per frame.
    float a = float(frame) * 3.14159265f / 4.0f;
    for (int k = 0; k < 3; ++k) {
        float t = a + k * 0.25f;
        int x = int(std::lround(7.0f + 5.6f * std::cos(t)));
        int y = int(std::lround(6.5f + 5.0f * std::sin(t)));
        if (c.Get(x, y) && c.Get(x, y) != kNight + 1) c.Set(x, y, Step(kCyan, 15 - k * 2));
    }
    c.Set(4, 3, kHighlight);
    Sprite s;
    s.canvas = c;
    s.boxes = {{0, 0, 15, 14}};
    return s;
}

}  // namespace

Bank PlayerBank() {
    Bank b{"player.spr", {}};
    for (float slope : {0.2f, 0.1f, 0.0f, -0.1f, -0.2f}) b.frames.push_back(TiltedShip(slope));
    return b;
}

Bank OptionBank() {
    Bank b{"option.spr", {}};
    for (int f = 0; f < 8; ++f) b.frames.push_back(OrbFrame(f));
    return b;
}

}  // namespace data::art
