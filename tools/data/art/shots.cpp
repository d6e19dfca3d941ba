// The player's shots (cyan cannon, green spread gun, gold back laser) and the
// enemies' bullets and lasers. Every shot has a white-hot core and a darker rim
// so it reads on the violet sky, the orange horizon and the grey ruins alike.
#include <cmath>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

// 'a' darkest .. 'e' brightest step of a ramp, 'w' white.
Legend RampLegend(int ramp) {
    return {{'a', Step(ramp, 3)},  {'b', Step(ramp, 6)},  {'c', Step(ramp, 9)},
            {'d', Step(ramp, 12)}, {'e', Step(ramp, 14)}, {'w', kHighlight}};
}

// A shot whose hit box is its frame: offsets stay 0.
Sprite Shot(const std::vector<const char*>& rows, int ramp) {
    Sprite s = GridSprite(rows, RampLegend(ramp));
    s.boxes = {{0, 0, s.canvas.Width(), s.canvas.Height()}};
    return s;
}

Canvas FlipX(const Canvas& c) {
    Canvas out(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) out.Set(c.Width() - 1 - x, y, c.Get(x, y));
    return out;
}

Canvas FlipY(const Canvas& c) {
    Canvas out(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) out.Set(x, c.Height() - 1 - y, c.Get(x, y));
    return out;
}

Sprite Flipped(Sprite s, bool horizontal) {
    s.canvas = horizontal ? FlipX(s.canvas) : FlipY(s.canvas);
    return s;
}

// Bolts of three sizes, pointing right.
// clang-format off
const std::vector<const char*> kBoltSmall = {
    " abbcc    ",
    "abccdeewwd",
    " abbcc    ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kBoltMedium = {
    "    abbccdd     ",
    " aabbccddeeeww  ",
    "abbccddeewwwwwwd",
    " aabbccddeeeww  ",
    "    abbccdd     ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kBoltLarge = {
    "       abbccdd      ",
    "   aabbccddeeeee    ",
    " abbccddeeewwwwwee  ",
    "abbccddeewwwwwwwwwwd",
    " abbccddeeewwwwwee  ",
    "   aabbccddeeeee    ",
    "       abbccdd      ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kBoltThin = {
    "  abbcdd    ",
    "abbccdeewwwd",
    "  abbcdd    ",
};
// clang-format on
// Diagonal shots climbing to the right (dy = -dx / 2); mirrored for the dive.
// clang-format off
const std::vector<const char*> kSlantSmall = {
    "      aewd",
    "    abdew ",
    "  abcdd   ",
    "abbcc     ",
    " ab       ",
};
// clang-format on
// clang-format off
const std::vector<const char*> kSlantLarge = {
    "        bdewd",
    "      abdewwd",
    "    abcdeee  ",
    "  abccdd     ",
    "abbcc        ",
    " abb         ",
};
// clang-format on

// The cannon's muzzle flash, five shapes shown one per frame at the nose.
// clang-format off
const std::vector<std::vector<const char*>> kFlash = {
    {"  c    ", " cdc   ", "cdwwdc ", "dwwwwwd", "cdwwdc ", " cdc   ", "  c    "},
    {" b   b ", "  cdc  ", " cdwwc ", "cdwwwwe", " cdwwc ", "  cdc  ", " b   b "},
    {"   c     ", "  cdc    ", " cdwwdc  ", "cdwwwwwee", " cdwwdc  ", "  cdc    ", "   c     "},
    {"b     ", " cd   ", " dwwd ", "cwwwwe", " dwwd ", " cd   ", "b     "},
    {"  b   b  ", "   cdc   ", " ccdwwd  ", "cdwwwwwwe", " ccdwwd  ", "   cdc   ", "  b   b  "},
};
// clang-format on

Sprite Flash(int k) {
    Sprite s = GridSprite(kFlash[k], RampLegend(kCyan));
    s.offsetX = -2;
    s.offsetY = -s.canvas.Height() / 2;
    return s;
}

// A spinning spread-gun pellet, 8 x 8.
// clang-format off
const std::vector<std::vector<const char*>> kPellet = {
    {"  abba  ", " bcddcb ", "acdewdca", "bdewwedb", "bdewwedb", "acdedcca", " bcddcb ", "  abba  "},
    {"  abba  ", " bcdddb ", "acdwedca", "bdewwedb", "bdewwedb", "acdewdca", " bdddcb ", "  abba  "},
    {"  abba  ", " bcddcb ", "acdewdca", "bdewwedb", "bdwwwedb", "acdeedca", " bcddcb ", "  abba  "},
};
// clang-format on

}  // namespace

Bank FrontCannonBank() {
    Bank b{"fcannon.spr", {}};
    b.frames.push_back(Shot(kBoltSmall, kCyan));                   // 0 side shots
    b.frames.push_back(Shot(kBoltMedium, kCyan));                  // 1 main shot
    b.frames.push_back(Shot(kBoltLarge, kCyan));                   // 2 level 3 main shot
    b.frames.push_back(Shot(kBoltThin, kCyan));                    // 3 option shot, level 1
    b.frames.push_back(Shot(kSlantSmall, kCyan));                  // 4 option shot up, level 2
    b.frames.push_back(Flipped(Shot(kSlantSmall, kCyan), false));  // 5 ... down
    b.frames.push_back(Shot(kSlantLarge, kCyan));                  // 6 option shot up, level 3
    b.frames.push_back(Flipped(Shot(kSlantLarge, kCyan), false));  // 7 ... down
    for (int k = 0; k < 5; ++k) b.frames.push_back(Flash(k));      // 8..12 muzzle flash
    return b;
}

Bank SpreadShotBank() {
    Bank b{"sshot.spr", {}};
    b.frames.push_back(Shot(kBoltThin, kGreen));    // 0 straight shot, level 1
    b.frames.push_back(Shot(kBoltMedium, kGreen));  // 1 straight shot, levels 2 and 3
    for (const auto& rows : kPellet) {              // 2..4 the spread pellet turning
        Sprite s = Shot(rows, kGreen);
        s.boxes = {{0, 0, 8, 8}};
        b.frames.push_back(s);
    }
    // 5..10 option shots, up then down for each level.
    const std::vector<const char*>* slants[3] = {&kSlantSmall, &kSlantSmall, &kSlantLarge};
    for (int level = 0; level < 3; ++level) {
        Sprite up = Shot(*slants[level], kGreen);
        if (level == 1) up.canvas.Set(9, 0, kHighlight);
        b.frames.push_back(up);
        b.frames.push_back(Flipped(up, false));
    }
    return b;
}

namespace {

// The back laser's beam: a body piece per level and four flickering heads where
// the beam leaves the ship's tail.
Sprite BeamBody(int half, bool head, int phase) {
    const int width = head ? 20 : 16;
    const int height = 2 * half + 1;
    Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
        int d = std::abs(y - half);  // distance from the beam's axis
        for (int x = 0; x < width; ++x) {
            int level = 15 - d * 10 / std::max(1, half);
            if (head) {
                // The head swells toward the ship and flickers with the phase.
                int swell = ((x + 4) * (half + 1)) / width + ((x + phase * 3) % 5 == 0 ? 1 : 0);
                if (d > swell) continue;
                level = 15 - d * 8 / std::max(1, swell);
            } else if (d == half && ((x + half) % 8) >= 6) {
                continue;  // ripples on the rim
            }
            c.Set(x, y, d == 0 ? uint8_t(kHighlight) : Step(kGold, level));
        }
    }
    Sprite s;
    s.canvas = c;
    s.offsetY = -half;
    s.boxes = {{0, -half, 10, half + 1}};
    return s;
}

}  // namespace

Bank BackLaserBank() {
    Bank b{"blaser.spr", {}};
    const int halves[3] = {2, 3, 4};
    for (int level = 0; level < 3; ++level) {
        b.frames.push_back(BeamBody(halves[level], false, 0));
        for (int phase = 0; phase < 4; ++phase)
            b.frames.push_back(BeamBody(halves[level], true, phase));
        if (level == 0) {  // frames 5..8 are not used by any weapon: dim embers of the beam
            for (int k = 0; k < 4; ++k) b.frames.push_back(BeamBody(1, false, k));
        }
    }
    // 19 level 1 shot (both ways); 20, 22 forward shots; 21, 23 backward option shots.
    b.frames.push_back(Shot(kBoltThin, kGold));
    b.frames.push_back(Shot(kBoltThin, kGold));
    b.frames.back().canvas.Set(10, 0, kHighlight);
    b.frames.push_back(Flipped(Shot(kBoltThin, kGold), true));
    b.frames.push_back(Shot(kBoltMedium, kGold));
    b.frames.push_back(Flipped(Shot(kBoltMedium, kGold), true));
    return b;
}

namespace {

// Enemy shots share one look of their own: hot magenta-pink, far in hue from
// every player shot (cyan, green, gold), with a white core, a light pink halo
// and a dark rim outside it: the halo reads on the dark sky and the navy
// towers, the rim on the pink horizon, the grey ruins and over explosions.
// The styles differ in shape; the four frames of each pulse.
//
// Levels in the grids: '1' the halo, '2' the hot ring, '3' pale pink, '4' white.
// clang-format off
const std::vector<const char*> kBallShapes[7] = {
    // 0: round ball (the boss's right fans and spray)
    {"  1111  ", " 122221 ", "12233221", "12344321", "12344321", "12233221", " 122221 ", "  1111  "},
    // 1: diamond (the boss's left fans)
    {"   11   ", "  1221  ", " 123321 ", "12344321", "12344321", " 123321 ", "  1221  ", "   11   "},
    // 2: wide ball (the backtrack gunship, the laser cruiser's fans)
    {"   11   ", " 112211 ", "12233221", "23344332", "23344332", "12233221", " 112211 ", "   11   "},
    // 3: cross (the fan cruiser)
    {"  1221  ", "  2332  ", "12333321", "23344332", "23344332", "12333321", "  2332  ", "  1221  "},
    // 4: heavy square ball (the bomber's drops, the boss's bursts)
    {" 111111 ", "12222221", "12333321", "12344321", "12344321", "12333321", "12222221", " 111111 "},
    // 5: small ball, 7 x 7 around its 5 x 5 box (drift fighter, boss spread)
    {"  111  ", " 12221 ", "1234321", "1244421", "1234321", " 12221 ", "  111  "},
    // 6: small diamond, 7 x 7 around its 5 x 5 box (spread gunship, laser cruiser guns)
    {"   1   ", "  121  ", " 12321 ", "1234321", " 12321 ", "  121  ", "   1   "},
};
// clang-format on

// The colour of each level in each of the four frames: the core swells and
// the ring brightens, then back (frames are shown 0, 1, 2, 3, 2, 1).
uint8_t ShotLevel(char level, int frame) {
    switch (level) {
        case '1':
            return Step(kMagenta, 10 + (frame >= 2 ? 1 : 0));
        case '2':
            return Step(kMagenta, 7 + frame);
        case '3':
            return frame == 3 ? uint8_t(kHighlight) : Step(kMagenta, 15);
        case '4':
            return kHighlight;
        default:
            return 0;
    }
}

// The rim: the darkest step of the bullets' ramp on every pixel around the
// shape (corners too). The picture grows by one pixel on each side, so the
// caller moves its offsets one pixel up and left.
Canvas Rimmed(const Canvas& c) {
    Canvas out(c.Width() + 2, c.Height() + 2);
    out.Paste(c, 1, 1);
    const uint8_t rim = Step(kMagenta, 0);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            if (out.Get(x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = c.Get(x - 1 + dx, y - 1 + dy) != 0;
            if (near) out.Set(x, y, rim);
        }
    return out;
}

Sprite Ball(int style, int frame) {
    const int box = style < 5 ? 8 : 5;
    const auto& rows = kBallShapes[style];
    const int size = int(rows.size());
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) c.Set(x, y, ShotLevel(rows[size_t(y)][x], frame));
    Sprite s;
    s.canvas = Rimmed(c);
    // The picture is centred on the hit box, which starts at the drawing point.
    s.offsetX = (box - size) / 2 - 1;
    s.offsetY = (box - size) / 2 - 1;
    s.boxes = {{0, 0, box, box}};
    return s;
}

// A laser piece: white along its axis, pale then hot pink toward its edges,
// tapered at its ends, and the dark rim on its outermost pixels. The game uses
// the piece's size as its hit box, so the rim is drawn inside the piece, not
// around it.
Sprite Beam(int width, int height, int phase) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
        float d = std::fabs(y + 0.5f - height * 0.5f) / (height * 0.5f);
        for (int x = 0; x < width; ++x) {
            uint8_t v;
            if (d < 0.4f)
                v = kHighlight;
            else if (d < 0.7f)
                v = Step(kMagenta, 15);
            else
                v = Step(kMagenta, 10 + (x + phase) % 4 / 3);
            // Tapered ends.
            int fromEnd = std::min(x, width - 1 - x);
            if (fromEnd < 3 && d > 0.4f + fromEnd * 0.25f) continue;
            c.Set(x, y, v);
        }
    }
    const uint8_t rim = Step(kMagenta, 0);
    Canvas rimmed = c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!c.Get(x, y)) continue;
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = !c.Get(x + dx, y + dy);
            if (edge) rimmed.Set(x, y, rim);
        }
    Sprite s;
    s.canvas = rimmed;
    s.boxes = {{0, 0, width, height}};
    return s;
}

}  // namespace

Bank BallBank() {
    Bank b{"ball.spr", {}};
    for (int style = 0; style < 7; ++style)
        for (int f = 0; f < 4; ++f) b.frames.push_back(Ball(style, f));
    return b;
}

Bank LaserBank() {
    Bank b{"laser.spr", {}};
    b.frames.push_back(Beam(40, 4, 0));  // 0 the laser cruiser's
    b.frames.push_back(Beam(56, 6, 1));  // 1 the boss's low lasers
    b.frames.push_back(Beam(44, 4, 2));  // 2 the boss's high laser
    return b;
}

}  // namespace data::art
