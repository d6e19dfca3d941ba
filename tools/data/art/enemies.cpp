// The large enemies and the boss, composed from shaded parts. Each picture
// fills its hit box: the shapes stop a pixel short of the box so the outline
// lands on its edge. Enemies from the right face left; the bomber, the laser
// cruiser and the boss come from behind and face right.
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

using Pts = std::vector<Point>;

Sprite Finish(const Shaded& s, std::vector<Box> boxes, int offsetY = 0) {
    Sprite out;
    out.canvas = s.Render();
    out.offsetY = offsetY;
    out.boxes = std::move(boxes);
    return out;
}

// Engine exhaust: a short red-hot flame, pointing left or right.
void Exhaust(Shaded& s, int x, int y, int length, int dir) {
    for (int k = 0; k < length; ++k) {
        s.Dot(x + dir * k, y, Step(kRed, 14 - k * 3));
        if (k < length - 1) {
            s.Dot(x + dir * k, y - 1, Step(kRed, 10 - k * 3));
            s.Dot(x + dir * k, y + 1, Step(kRed, 9 - k * 3));
        }
    }
}

void Rivets(Shaded& s, int x0, int x1, int y, int step) {
    for (int x = x0; x <= x1; x += step) s.Seam(x, y, x, y, 3);
}

// Frame 1, 33 x 13: a lime dart of a fighter, thin wings, a red canopy.
Sprite DriftFighter() {
    Shaded s(33, 13);
    s.Polygon(Pts{{13, 4}, {21, 1}, {27, 1}, {24, 5}}, kLime, 9, 2);  // upper wing
    s.Polygon(Pts{{1, 6.5f}, {8, 4}, {26, 3.5f}, {32, 5}, {32, 8.5f}, {26, 9.5f}, {8, 9.5f}}, kLime,
              8, 3);
    s.Polygon(Pts{{12, 8.5f}, {23, 12}, {29, 12}, {25, 8.5f}}, kLime, 5, 2);  // lower wing
    s.Ellipse(11, 5.8f, 4.5f, 1.8f, kGrey, 4, 2);                             // canopy
    s.Dot(9, 5, kHighlight);
    s.Seam(18, 4, 18, 9, -3);
    s.Seam(4, 7, 16, 7, -2);
    Exhaust(s, 31, 6, 2, 1);
    s.Dot(31, 7, Step(kRed, 12));
    return Finish(s, {{0, 0, 33, 13}});
}

// Frame 0, 50 x 16: the backtrack gunship, a blunt gun-boat with a forward cannon.
Sprite BacktrackGunship() {
    Shaded s(50, 16);
    s.Polygon(Pts{{30, 3}, {36, 1}, {46, 1}, {44, 4}}, kTeal, 9, 2);  // dorsal fin
    s.Polygon(Pts{{7, 4}, {14, 2}, {42, 2}, {49, 5}, {49, 11}, {42, 15}, {14, 15}, {7, 12}}, kTeal,
              7, 3);
    s.Rect(1, 7, 9, 3, kGrey, 8, 1);            // cannon
    s.Rect(1, 6, 3, 5, kGrey, 6, 1);            // muzzle
    s.Ellipse(19, 5.5f, 5, 2.2f, kIce, 11, 2);  // bridge glass
    s.Rect(38, 5, 9, 7, kRuin, 6, 2);           // engine block
    s.Seam(26, 3, 26, 13, -3);
    s.Seam(33, 3, 33, 13, -3);
    s.Seam(10, 10, 40, 10, -2);
    Rivets(s, 12, 24, 12, 3);
    s.Dot(17, 4, kHighlight);
    for (int y = 6; y <= 10; y += 2) Exhaust(s, 48, y, 2, 1);
    // Pale warning stripe along the flank.
    for (int x = 28; x <= 31; ++x) s.Dot(x, 8, Step(kIce, 13));
    return Finish(s, {{0, 0, 50, 16}});
}

// Frame 8, box (0, 3)-(59, 22): the spread gunship, a red hull, a broad lower wing with a
// missile pod and the spread emitter at its nose (bullets leave at (x - 4, y + 8)).
Sprite SpreadGunship() {
    Shaded s(59, 19);  // drawn 3 rows down: the box starts at y 3
    s.Polygon(Pts{{22, 4}, {36, 0.5f}, {46, 0.5f}, {42, 4}}, kRed, 11, 2);     // upper wing
    s.Polygon(Pts{{16, 11}, {30, 18.5f}, {47, 18.5f}, {44, 11}}, kRed, 8, 2);  // broad lower wing
    s.Rect(27, 14, 15, 4, kGrey, 7, 1);                                        // missile pod
    for (int x = 29; x <= 39; x += 3) s.Dot(x, 15, Step(kIce, 12));
    s.Polygon(Pts{{7, 5}, {14, 3}, {50, 3.5f}, {58, 6}, {58, 10}, {50, 12}, {14, 12}, {7, 9}}, kRed,
              9, 3);
    s.Line(24, 3, 36, 1, Step(kRed, 14));  // wing flash
    s.Line(20, 12, 30, 17, Step(kRed, 13));
    s.Ellipse(5.5f, 5.5f, 4.8f, 3.6f, kGrey, 6, 2);  // spread emitter
    s.Glow(5, 5.5f, 2.4f, kRed, 15);
    s.Ellipse(21, 5, 5, 1.8f, kIce, 11, 2);  // canopy
    s.Rect(50, 4, 7, 7, kGrey, 6, 2);        // engines
    s.Seam(33, 4, 33, 11, -3);
    s.Seam(41, 4, 41, 11, -3);
    s.Seam(10, 9, 48, 9, -2);
    Exhaust(s, 57, 6, 2, 1);
    Exhaust(s, 57, 9, 2, 1);
    return Finish(s, {{0, 3, 59, 22}}, 3);
}

// Frame 2, 71 x 24: the overtake bomber, a long heavy gunmetal airframe flying right,
// its bomb chute at the tail where the slow bullets drop.
Sprite OvertakeBomber() {
    Shaded s(71, 24);
    s.Polygon(Pts{{4, 3}, {12, 1}, {18, 1}, {20, 8}, {8, 8}}, kRuin, 7, 2);  // tail fin
    s.Polygon(Pts{{22, 8}, {30, 1}, {42, 1}, {44, 8}}, kRuin, 8, 2);         // upper wing
    s.Polygon(Pts{{2, 10},
                  {10, 7},
                  {52, 6},
                  {64, 8},
                  {70, 11},
                  {70, 13},
                  {64, 16},
                  {52, 18},
                  {10, 17},
                  {2, 14}},
              kRuin, 6, 3);
    s.Polygon(Pts{{20, 15}, {44, 15}, {40, 23}, {26, 23}}, kRuin, 4, 2);   // lower wing
    s.Polygon(Pts{{56, 8.5f}, {64, 9}, {68, 12}, {60, 12}}, kIce, 11, 1);  // cockpit glass
    s.Rect(1, 10, 6, 5, kGrey, 5, 1);                                      // bomb chute
    s.Glow(3, 12, 1.6f, kRed, 13);
    s.Seam(16, 8, 16, 17, -3);
    s.Seam(48, 7, 48, 18, -3);
    s.Seam(8, 14, 60, 14, -2);
    Rivets(s, 18, 46, 9, 4);
    for (int x = 24; x <= 40; x += 4) s.Rect(x, 16, 2, 2, kGrey, 4, 0);  // bomb racks
    s.Dot(62, 9, kHighlight);
    return Finish(s, {{0, 0, 71, 24}});
}

// Frame 3, 87 x 42: the fan cruiser, a heavy armoured hull with a ring emitter
// at its bow (the fan leaves from (x + 8, y + 20)) and an engine bank astern.
Sprite FanCruiser() {
    Shaded s(87, 42);
    s.Polygon(Pts{{30, 8}, {38, 1}, {60, 1}, {64, 8}}, kNight, 12, 2);  // bridge tower
    s.Rect(40, 3, 14, 3, kIce, 12, 1);                                  // bridge windows
    s.Polygon(Pts{{12, 10}, {22, 6}, {74, 6}, {86, 12}, {86, 30}, {74, 36}, {22, 36}, {12, 32}},
              kNight, 10, 3);
    s.Polygon(Pts{{24, 34}, {70, 34}, {64, 41}, {30, 41}}, kNight, 7, 2);  // keel
    s.Ellipse(10, 21, 9, 11, kIce, 7, 3);                                  // emitter housing
    s.Ellipse(9, 21, 5, 7, kRed, 6, 1);
    s.Glow(9, 21, 4.2f, kRed, 15);
    s.Rect(72, 12, 13, 18, kRuin, 6, 2);  // engine bank
    for (int y = 14; y <= 27; y += 4) s.Seam(73, y, 84, y, -4);
    // Armour plates: horizontal belts and vertical joints.
    s.Seam(20, 15, 72, 15, -3);
    s.Seam(20, 27, 72, 27, -3);
    for (int x = 32; x <= 64; x += 11) s.Seam(x, 7, x, 35, -3);
    Rivets(s, 24, 70, 10, 4);
    Rivets(s, 24, 70, 31, 4);
    for (int x = 26; x <= 66; x += 8) s.Dot(x, 21, Step(kIce, 14));  // portholes
    s.Dot(5, 14, kHighlight);
    return Finish(s, {{0, 0, 87, 42}});
}

// Frame 4, 82 x 47: the laser cruiser, a pale steel hull flying right with a long laser barrel at
// (x + 70, y + 23), turrets above and below, and a fan emitter at its stern.
Sprite LaserCruiser() {
    Shaded s(82, 47);
    s.Polygon(Pts{{36, 10}, {40, 2}, {52, 2}, {56, 10}}, kIce, 9, 2);  // upper turret
    s.Rect(44, 1, 12, 3, kGrey, 9, 1);                                 // its barrels
    s.Polygon(Pts{{1, 14}, {12, 8}, {60, 8}, {72, 14}, {72, 34}, {60, 40}, {12, 40}, {1, 34}}, kIce,
              8, 3);
    s.Polygon(Pts{{10, 38}, {26, 38}, {24, 46}, {12, 46}}, kIce, 6, 2);  // lower turret
    s.Rect(66, 20, 15, 7, kGrey, 8, 2);                                  // laser barrel
    s.Glow(78, 23.5f, 2.8f, kIce, 15);                                   // muzzle
    s.Ellipse(6, 22, 5, 7, kRuin, 6, 2);                                 // stern emitter
    s.Glow(5, 22, 3, kIce, 14);
    s.Polygon(Pts{{54, 12}, {66, 14}, {66, 19}, {54, 19}}, kNight, 12, 1);  // bridge glass
    s.Seam(14, 24, 62, 24, -3);
    for (int x = 20; x <= 52; x += 8) s.Seam(x, 9, x, 39, -3);
    Rivets(s, 16, 60, 12, 4);
    Rivets(s, 16, 60, 36, 4);
    // A glowing conduit feeding the barrel.
    for (int x = 24; x <= 64; ++x) s.Dot(x, 30, Step(kNight, 9 + (x / 3) % 3 * 2));
    s.Dot(56, 13, kHighlight);
    return Finish(s, {{0, 0, 82, 47}});
}

// The boss: a fortress with its main body on the upper left, a hanging reactor
// pod below it (the first weak point, its glowing heart exposed) and a great
// armoured prow to the right carrying two laser guns.
enum class BossPhase { Intact, PodLost, ProwLost };

// The boss's plating keeps to the middle grey steps (its outline stays black):
// a hit paints the whole frame in one colour many times a second, and a hull
// whose greys stay near that colour's brightness changes hue when it is hit,
// not brightness.
void NarrowGreys(Canvas& c) {
    constexpr int kDarkest = 5, kLightest = 8;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            int v = c.Get(x, y);
            if (v <= kGrey || v >= kGrey + kRampSteps) continue;
            c.Set(x, y, uint8_t(kGrey + std::clamp(v - kGrey, kDarkest, kLightest)));
        }
}

void BossCore(Shaded& s) {
    s.Polygon(Pts{{20, 17}, {28, 8}, {56, 8}, {64, 17}}, kGrey, 9, 2);   // command tower
    for (int x = 31; x <= 51; x += 4) s.Rect(x, 11, 3, 3, kIce, 11, 0);  // tower windows
    s.Dot(41, 8, Step(kRed, 13));                                        // beacon
    s.Polygon(Pts{{7, 26}, {18, 18}, {84, 18}, {84, 56}, {16, 56}, {7, 48}}, kGrey, 8, 3);
    s.Polygon(Pts{{12, 27}, {20, 21}, {80, 21}, {80, 29}, {12, 29}}, kGrey, 10,
              2);  // upper armour belt
    s.Seam(8, 30, 84, 30, -3);
    s.Seam(8, 44, 84, 44, -3);
    for (int x = 24; x <= 72; x += 16) s.Seam(x, 31, x, 55, -3);
    for (int x = 30; x <= 70; x += 16) s.Rect(x, 35, 6, 6, kGrey, 4, 1);  // hatches
    Rivets(s, 14, 80, 24, 4);
    Rivets(s, 14, 80, 52, 4);
    for (int x = 16; x <= 76; x += 6) s.Dot(x, 47, Step(kIce, 13));  // running lights
    s.Rect(1, 37, 8, 6, kGrey, 7, 1);                                // stern gun (aimed spread)
    s.Dot(1, 39, Step(kRed, 13));
}

void BossPod(Shaded& s) {
    s.Polygon(Pts{{8, 58}, {84, 58}, {84, 86}, {76, 96}, {64, 101}, {28, 101}, {16, 96}, {8, 88}},
              kGrey, 6, 3);
    s.Rect(1, 71, 9, 6, kGrey, 7, 1);  // the left laser's emitter
    s.Dot(1, 73, Step(kRed, 14));
    s.Dot(1, 74, Step(kRed, 12));
    // The reactor: a glowing heart behind a grille, the weak point of the first phase.
    s.Ellipse(46, 79, 18, 14, kRed, 4, 1);
    s.Glow(46, 79, 12.5f, kRed, 15);
    for (int x = 31; x <= 61; x += 5) s.Line(x, 67, x, 91, Step(kNight, 3));
    s.Line(28, 79, 64, 79, Step(kNight, 3));
    s.Seam(10, 62, 82, 62, 3);
    for (int y = 66; y <= 90; y += 4) {
        s.Seam(12, y, 22, y, -3);
        s.Seam(70, y, 80, y, -3);
    }  // vents
    Rivets(s, 30, 62, 97, 4);
    // Burst guns under the body, over the pod rim.
    for (int x = 34; x <= 62; x += 9) s.Rect(x, 56, 4, 4, kGrey, 11, 1);
}

void BossProw(Shaded& s, bool exposed) {
    s.Polygon(Pts{{84, 18}, {128, 18}, {162, 38}, {162, 66}, {128, 82}, {84, 82}}, kGrey, 7, 3);
    s.Polygon(Pts{{88, 21}, {126, 21}, {152, 36}, {90, 36}}, kGrey, 10, 2);  // upper armour plate
    s.Polygon(Pts{{90, 70}, {150, 70}, {128, 79}, {88, 79}}, kGrey, 5, 2);   // lower armour plate
    s.Rect(132, 40, 30, 7, kGrey, 9, 2);                                     // high laser gun
    s.Rect(132, 58, 30, 7, kGrey, 9, 2);                                     // low laser gun
    for (int x = 136; x <= 150; x += 4) {
        s.Seam(x, 41, x, 45, -4);
        s.Seam(x, 59, x, 63, -4);
    }  // cooling fins
    s.Glow(160, 43.5f, 2.6f, kRed, 15);
    s.Glow(160, 61.5f, 2.6f, kRed, 15);
    s.Ellipse(142, 52, 4, 3, kRed, 9, 1);  // sensor eye
    s.Dot(141, 51, kHighlight);
    s.Seam(86, 50, 130, 50, -3);
    for (int x = 100; x <= 124; x += 12) s.Seam(x, 37, x, 69, -3);
    Rivets(s, 92, 124, 74, 4);
    Rivets(s, 92, 120, 24, 4);
    if (exposed) {
        // With the pod gone the prow's shutters open on its power cells.
        s.Ellipse(112, 58, 13, 11, kRed, 4, 1);
        s.Glow(112, 58, 9.5f, kRed, 15);
        for (int y = 50; y <= 66; y += 4) s.Line(100, y, 124, y, Step(kNight, 3));
    } else {
        s.Rect(100, 50, 25, 17, kGrey, 4, 2);  // closed shutters
        for (int y = 53; y <= 64; y += 3) s.Seam(101, y, 123, y, -3);
    }
    // The fan guns at the junction with the body.
    s.Rect(72, 53, 6, 6, kGrey, 10, 1);
}

// The torn top of the pod, left hanging under the body once the pod is gone.
void BossPodStump(Shaded& s) {
    s.Polygon(Pts{{8, 57},
                  {84, 57},
                  {84, 82},
                  {70, 78},
                  {60, 82},
                  {48, 76},
                  {36, 82},
                  {24, 77},
                  {14, 82},
                  {8, 74}},
              kGrey, 4, 2);
    s.Rect(1, 72, 9, 5, kGrey, 6, 1);
    s.Line(20, 64, 34, 70, Step(kRed, 9));
    s.Line(56, 62, 70, 66, Step(kRed, 8));
}

// What is left once the prow is gone: torn girders, and the core burning in the open.
void BossProwStump(Shaded& s) {
    s.Polygon(Pts{{84, 18},
                  {104, 18},
                  {110, 26},
                  {106, 34},
                  {110, 44},
                  {104, 52},
                  {109, 62},
                  {104, 72},
                  {108, 82},
                  {84, 82}},
              kGrey, 5, 2);
    for (int k = 0; k < 6; ++k) s.Dot(88 + k * 3, 30 + (k * 7) % 40, Step(kRed, 13));
    s.Line(84, 40, 96, 46, Step(kRed, 9));
}

Sprite Boss(BossPhase phase) {
    Shaded s(166, 104);
    if (phase == BossPhase::ProwLost)
        BossProwStump(s);
    else
        BossProw(s, phase == BossPhase::PodLost);
    if (phase == BossPhase::Intact)
        BossPod(s);
    else
        BossPodStump(s);
    BossCore(s);
    if (phase == BossPhase::ProwLost) {
        // The last weak point: the heart of the body, laid bare.
        s.Ellipse(50, 40, 15, 12, kRed, 5, 1);
        s.Glow(50, 40, 11, kRed, 15);
    }
    std::vector<Box> boxes;
    switch (phase) {
        case BossPhase::Intact:
            boxes = {{6, 17, 84, 57}, {6, 58, 84, 102}, {84, 17, 163, 83}};
            break;
        case BossPhase::PodLost:
            boxes = {{6, 17, 84, 83}, {84, 17, 163, 83}};
            break;
        case BossPhase::ProwLost:
            boxes = {{6, 17, 110, 83}};
            break;
    }
    Sprite out = Finish(s, boxes);
    NarrowGreys(out.canvas);
    return out;
}

}  // namespace

Bank EnemyBank() {
    Bank b{"enemy.spr", {}};
    b.frames.push_back(BacktrackGunship());
    b.frames.push_back(DriftFighter());
    b.frames.push_back(OvertakeBomber());
    b.frames.push_back(FanCruiser());
    b.frames.push_back(LaserCruiser());
    b.frames.push_back(Boss(BossPhase::Intact));
    b.frames.push_back(Boss(BossPhase::PodLost));
    b.frames.push_back(Boss(BossPhase::ProwLost));
    b.frames.push_back(SpreadGunship());
    return b;
}

}  // namespace data::art
