// The HUD pieces and the menu cursor. The HUD line sits at the top of the
// screen over the sky: the score at x 4, three weapon slots 18 px apart from
// x 110, the level gauge at (170, 6), the ship icon at (262, 4) and the
// reserve count at 298.
#include <cstring>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

const int kWeaponRamps[3] = {kCyan, kGreen, kGold};

// Weapon pictograms, drawn over the slot at the slot's point.
// clang-format off
const std::vector<std::vector<const char*>> kIcons = {
    {
        "      w      ",
        "      ww     ",
        " dddddwwwd   ",
        " ccccccwwww  ",
        " dddddwwwd   ",
        "      ww     ",
        "      w      ",
    },
    {
        "       ww    ",
        "     ww  dd  ",
        "  wwd        ",
        "  wwwwwwwww  ",
        "  wwd        ",
        "     ww  dd  ",
        "       ww    ",
    },
    {
        "   w         ",
        "  ww    dd   ",
        " wwwwwwwwwww ",
        "wwwwwwwwwwwww",
        " wwwwwwwwwww ",
        "  ww    dd   ",
        "   w         ",
    },
};
// clang-format on

Sprite Icon(int weapon) {
    const int ramp = kWeaponRamps[weapon];
    Legend legend = {{'w', Step(ramp, 14)}, {'c', Step(ramp, 11)}, {'d', Step(ramp, 8)}};
    // A dark rim keeps the icon readable over its slot.
    Canvas grown(int(std::strlen(kIcons[weapon][0])) + 2, int(kIcons[weapon].size()) + 2);
    grown.Paste(Canvas::FromText(kIcons[weapon], legend), 1, 1);
    OutlineDark(grown);
    Sprite s;
    s.canvas = grown;
    s.offsetX = 1;
    s.offsetY = 2;
    return s;
}

// A slot: a bevelled 17 x 13 frame; the current weapon's is lit in its colour.
Sprite Slot(int weapon, bool current) {
    const int ramp = current ? kWeaponRamps[weapon] : kSteel;
    Canvas c(17, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            bool rim = x == 0 || y == 0 || x == 16 || y == 12;
            bool inner = x == 1 || y == 1 || x == 15 || y == 11;
            uint8_t v;
            if (current) {
                if (rim)
                    v = (x == 0 || y == 0) ? Step(ramp, 14) : Step(ramp, 6);
                else if (inner)
                    v = Step(ramp, 3);
                else
                    v = Step(kNight, 3 + (y < 6 ? 1 : 0));
            } else {
                if (rim)
                    v = (x == 0 || y == 0) ? uint8_t(kSteel + 5) : uint8_t(kSteel + 1);
                else if (inner)
                    v = uint8_t(kSteel);
                else
                    v = Step(kNight, 1);
            }
            c.Set(x, y, v);
        }
    Sprite s;
    s.canvas = c;
    return s;
}

// The gauge: three cells in a steel strip; a level frame lights 1 to 3 cells.
Sprite Gauge(int weapon, int level) {
    const int ramp = kWeaponRamps[weapon];
    Canvas c(44, 7);
    if (level == 0) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 44; ++x) {
                bool edge = x == 0 || y == 0 || x == 43 || y == 6;
                c.Set(x, y,
                      edge ? ((x == 0 || y == 0) ? uint8_t(kSteel + 5) : uint8_t(kSteel + 1))
                           : Step(kNight, 1));
            }
        for (int k = 0; k < 3; ++k) c.FillRect(2 + 14 * k, 2, 12, 3, Step(ramp, 2));
    } else {
        for (int k = 0; k < level; ++k) {
            c.FillRect(2 + 14 * k, 2, 12, 3, Step(ramp, 11));
            c.FillRect(2 + 14 * k, 2, 12, 1, Step(ramp, 15));
            c.FillRect(2 + 14 * k, 4, 12, 1, Step(ramp, 7));
        }
    }
    Sprite s;
    s.canvas = c;
    return s;
}

// clang-format off
const std::vector<const char*> kShipIcon = {
    " oo             ",
    " o7oo    oooo   ",
    "oo567oooohcco   ",
    "oy45666666cc7oo ",
    "oyrrR444455566oo",
    "oo3333333444oo  ",
    "  oo2222oooo    ",
    "    oooo        ",
};
// clang-format on

// The cursor: an arrow pointing at the menu text; its five frames run from dim
// to bright and back through the blink table.
// clang-format off
const std::vector<const char*> kCursor = {
    "oo        ",
    "o7oo      ",
    "o667oo    ",
    "o555567oo ",
    "o44444556o",
    "o333344oo ",
    "o2233oo   ",
    "o22oo     ",
    "ooo       ",
};
// clang-format on

Sprite Cursor(int frame) {
    Legend legend = {{'o', Step(kGold, 1)}};
    const char shades[] = "234567";
    for (int k = 0; k < 6; ++k) legend.push_back({shades[k], Step(kGold, 4 + k + frame * 2)});
    Sprite s = GridSprite(kCursor, legend, frame / 2, -1);
    if (frame == 4) s.canvas.Set(1, 1, kHighlight);
    return s;
}

}  // namespace

Bank SystemBank() {
    Bank b{"system.spr", {}};
    for (int w = 0; w < 3; ++w) b.frames.push_back(Icon(w));         // 0..2
    for (int w = 0; w < 3; ++w) b.frames.push_back(Slot(w, true));   // 3..5
    for (int w = 0; w < 3; ++w) b.frames.push_back(Slot(w, false));  // 6..8
    for (int w = 0; w < 3; ++w)                                      // 9..20
        for (int level = 0; level < 4; ++level) b.frames.push_back(Gauge(w, level));
    Legend ship = {{'o', kIce + 0},   {'2', kIce + 5},  {'3', kIce + 7},  {'4', kIce + 8},
                   {'5', kIce + 10},  {'6', kIce + 12}, {'7', kIce + 14}, {'c', kCyan + 8},
                   {'h', kCyan + 15}, {'r', kRed + 7},  {'R', kRed + 11}, {'y', kFire + 14}};
    b.frames.push_back(GridSprite(kShipIcon, ship));            // 21
    for (int f = 0; f < 5; ++f) b.frames.push_back(Cursor(f));  // 22..26
    return b;
}

}  // namespace data::art
