// The game's sprite art: every bank is built in memory first, so the same
// pictures feed the bank files and the contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/canvas.h"

namespace data::art {

// A hit box relative to the point a frame is drawn at (right and bottom exclusive).
struct Box {
    int left, top, right, bottom;
};

struct Sprite {
    Canvas canvas;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<Box> boxes;  // only for the contact sheets
};

struct Bank {
    std::string fileName;
    std::vector<Sprite> frames;
};

Bank PlayerBank();
Bank OptionBank();
Bank ItemBank();
Bank EnemyBank();
Bank FrontCannonBank();
Bank BackLaserBank();
Bank SpreadShotBank();
Bank BallBank();
Bank LaserBank();
Bank ExplosionBank();
Bank DamageBank();
Bank BrokenBank();
Bank SystemBank();
Bank FontBank();

// Every bank this module writes, in the game's loading order (font last).
std::vector<Bank> AllBanks();

// ---- drawing helpers shared by the art files ----

using Legend = std::vector<std::pair<char, uint8_t>>;

// A text grid read through a legend, with its drawing offsets.
Sprite GridSprite(const std::vector<const char*>& rows, const Legend& legend, int offsetX = 0,
                  int offsetY = 0);

// Picks step `level` (clamped to 0..15) of the 16-step ramp starting at `ramp`.
uint8_t Step(int ramp, int level);

// A picture built from shaded parts. Each pixel remembers its ramp and a light
// level; parts painted later cover earlier ones.
class Shaded {
  public:
    Shaded(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Region painters: `ramp` is a 16-step ramp base, `level` its middle step.
    // The part is lit from the upper left: a bright rim where the part's upper or
    // left neighbour is outside it, a dark rim on the lower and right edges, and a
    // soft top-to-bottom fall-off across its height.
    void Polygon(const std::vector<Point>& points, int ramp, int level, int bevel = 3);
    void Ellipse(float cx, float cy, float rx, float ry, int ramp, int level, int bevel = 3);
    void Rect(int x, int y, int w, int h, int ramp, int level, int bevel = 3);

    // Adds `delta` to the level of painted pixels on a line (panel seams, ridges).
    void Seam(int x0, int y0, int x1, int y1, int delta);
    // Paints single pixels in a fixed colour (lights, rivets), kept out of shading.
    void Dot(int x, int y, uint8_t colour);
    void Line(int x0, int y0, int x1, int y1, uint8_t colour);
    void Glow(float cx, float cy, float r, int ramp, int top);  // a radial light, bright centre

    bool Painted(int x, int y) const;
    // The final picture with a 1-pixel outline in each neighbour's darkest step.
    Canvas Render() const;

  private:
    void PaintMask(const Canvas& mask, int ramp, int level, int bevel);
    int width_, height_;
    std::vector<int> ramp_;  // -1 = empty, -2 = fixed colour
    std::vector<int> level_;
    std::vector<uint8_t> fixed_;
};

// Puts, around every opaque pixel, the darkest step of that pixel's ramp on
// its transparent 4-neighbours.
void OutlineDark(Canvas& canvas);
// Darkest step of the ramp an index belongs to.
uint8_t DarkestOf(uint8_t index);

// Rotates a canvas (nearest neighbour, about its centre) into a square canvas.
Canvas Rotate(const Canvas& src, float radians, int size);

}  // namespace data::art
