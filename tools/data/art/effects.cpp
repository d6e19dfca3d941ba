// Explosions, hit sparks and tumbling debris.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/art.h"
#include "common/palette.h"

namespace data::art {

namespace {

constexpr float kPi = 3.14159265f;

// Deterministic value noise in 0..1 (no random source, so runs are identical).
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, int seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Frame f of 15: the fireball swells for eight frames, then cools through the
// ember ramp into smoke that thins out.
Sprite ExplosionFrame(int f) {
    const int size = 38;
    const float c = size * 0.5f;
    const float radius = f < 8 ? 4.0f + f * 1.7f : 16.0f + (f - 8) * 0.35f;
    const float heat = f < 6 ? 1.0f : std::max(0.0f, 1.0f - (f - 5) * 0.16f);
    const float thin = f < 9 ? 0.0f : (f - 8) * 0.12f;  // holes open in the smoke
    Canvas out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::hypot(dx, dy);
            float edge = radius * (0.78f + 0.38f * Noise(x * 0.35f, y * 0.35f, 7 + f / 3));
            if (d > edge) continue;
            float t = d / edge;  // 0 centre .. 1 rim
            float puff = Noise(x * 0.3f, y * 0.3f, 31 + f);
            if (puff < thin * (0.6f + t)) continue;
            // Light from the upper left even in the fire: the lower right is darker.
            float shade = (dx + dy) / (2.0f * radius);
            float hot = heat * (1.0f - t) * 1.3f - shade * 0.25f + (puff - 0.5f) * 0.3f;
            uint8_t v;
            if (hot > 0.95f)
                v = kHighlight + 2;
            else if (hot > 0.1f)
                v = Step(kFire, int(hot * 15.0f) + 1);
            else if (heat > 0.25f)
                v = Step(kEmber, 4 + int((hot + 0.4f) * 12.0f));
            else
                v = Step(kGrey, 3 + int((1.0f - t) * 5.0f) + int(puff * 3.0f));
            out.Set(x, y, v);
        }
    Sprite s;
    s.canvas = out;
    s.offsetX = -size / 2;
    s.offsetY = -size / 2;
    return s;
}

// A spark: a star of rays. Bright ones are white and gold and grow then break
// up; dull ones are a small grey glance that fades.
Sprite SparkFrame(int f, bool bright) {
    const int size = 13;
    const float c = size * 0.5f;
    Canvas out(size, size);
    const float reach =
        bright ? (f < 2 ? 3.0f + f * 2.0f : 6.0f - (f - 2) * 1.0f) : 2.0f + f * 0.8f;
    const int rays = bright ? 8 : 4;
    for (int k = 0; k < rays; ++k) {
        float a = k * 2.0f * kPi / rays + (bright ? f * 0.2f : kPi / 4);
        float len = reach * (k % 2 == 0 ? 1.0f : 0.6f);
        for (float r = 0; r <= len; r += 0.5f) {
            int x = int(std::floor(c + std::cos(a) * r)), y = int(std::floor(c + std::sin(a) * r));
            if (!bright && r < f * 0.8f) continue;  // the glance opens into a ring
            if (bright && f == 3 && int(r * 2) % 3 == 0) continue;
            uint8_t v = bright ? (r < len * 0.5f ? uint8_t(kHighlight) : Step(kGold, 14 - int(r)))
                               : Step(kIce, std::max(5, 13 - f * 2 - int(r)));
            out.Set(x, y, v);
        }
    }
    if (bright && f < 3) out.FillEllipse(c, c, 1.5f - f * 0.3f, 1.5f - f * 0.3f, kHighlight);
    Sprite s;
    s.canvas = out;
    s.offsetX = 6 - size / 2;
    s.offsetY = 2 - size / 2;
    return s;
}

// Frames of each debris piece; the pieces follow one another through the bank.
const int kPieceFrames[18] = {5, 7, 5, 6, 4, 6, 4, 6, 4, 4, 6, 4, 4, 6, 4, 4, 3, 3};

struct PieceShape {
    int ramp;
    int level;
    std::vector<Point> points;  // about the piece's centre
    bool glowing;               // a hot edge of burning metal
};

PieceShape Piece(int p) {
    // Plates, girder stubs, shards and hot embers, of varied size.
    static const int ramps[6] = {kIce, kGrey, kRuin, kTeal, kEmber, kGrey};
    PieceShape s;
    s.ramp = ramps[p % 6];
    s.level = 7 + p % 3;
    s.glowing = p % 5 == 2;
    const float size = 2.5f + float((p * 5) % 7) * 0.9f;
    const int corners = 3 + (p % 3);
    for (int k = 0; k < corners; ++k) {
        float a = k * 2.0f * kPi / corners + Hash(p, k, 3) * 0.9f;
        float r = size * (0.55f + 0.45f * Hash(p, k, 5));
        // Girder stubs (every fourth piece) are long and narrow.
        float stretch = p % 4 == 1 ? 1.8f : 1.0f;
        s.points.push_back({std::cos(a) * r * stretch, std::sin(a) * r / stretch});
    }
    return s;
}

Sprite DebrisFrame(int p, int k) {
    PieceShape shape = Piece(p);
    const int size = 22;
    const float c = size * 0.5f;
    float a = 2.0f * kPi * k / kPieceFrames[p];
    std::vector<Point> pts;
    for (const Point& q : shape.points)
        pts.push_back(
            {c + q.x * std::cos(a) - q.y * std::sin(a), c + q.x * std::sin(a) + q.y * std::cos(a)});
    Shaded s(size, size);
    s.Polygon(pts, shape.ramp, shape.level, 3);
    if (shape.glowing) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (s.Painted(x, y) && !s.Painted(x + 1, y + 1)) s.Dot(x, y, Step(kFire, 12));
    }
    // Trim the canvas to the piece so small pieces stay small frames.
    Canvas full = s.Render();
    int l = size, t = size, r = -1, b = -1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (full.Get(x, y)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    Sprite out;
    if (r < 0) {
        l = t = r = b = int(c);
    }
    out.canvas = Canvas(r - l + 1, b - t + 1);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) out.canvas.Set(x - l, y - t, full.Get(x, y));
    out.offsetX = l - int(c);
    out.offsetY = t - int(c);
    return out;
}

}  // namespace

Bank ExplosionBank() {
    Bank b{"explo.spr", {}};
    for (int f = 0; f < 15; ++f) b.frames.push_back(ExplosionFrame(f));
    return b;
}

Bank DamageBank() {
    Bank b{"damage.spr", {}};
    for (int f = 0; f < 4; ++f) b.frames.push_back(SparkFrame(f, true));
    for (int f = 0; f < 4; ++f) b.frames.push_back(SparkFrame(f, false));
    return b;
}

Bank BrokenBank() {
    Bank b{"broken.spr", {}};
    for (int p = 0; p < 18; ++p)
        for (int k = 0; k < kPieceFrames[p]; ++k) b.frames.push_back(DebrisFrame(p, k));
    return b;
}

}  // namespace data::art
