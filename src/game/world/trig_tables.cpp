/*
 * Fills the sine, cosine and arctangent tables in the constructor, so that later angle work is
 * integer lookups: scaling multiplies a 16.16 entry and shifts the product back, while a direction
 * looks up a slope and offsets it by the base angle of its quadrant.
 */
#include "world/trig_tables.h"

#include <cmath>

namespace krolan {

TrigTables::TrigTables() {
    const double pi = 3.141592653589793;
    for (int i = 0; i < 1024; ++i) {
        double a = i * pi * (1.0 / 512);
        sine[i] = int32_t(std::sin(a) * 65536);
        cosine[i] = int32_t(std::cos(a) * 65536);
    }
    for (int k = -1024; k <= 1024; ++k) {
        arctangent[k + 1024] = int32_t(std::atan2(double(k), 1024.0) * 128);
    }
}

namespace {
int32_t Normalise(int32_t angle) {
    if (angle < 0) angle += 1024;
    if (angle >= 1024) angle -= 1024;
    return angle;
}
}  // namespace

int32_t TrigTables::CosScale(int32_t angle, int32_t value) const {
    return (cosine[Normalise(angle) & 1023] * value) >> 16;
}

int32_t TrigTables::SinScale(int32_t angle, int32_t value) const {
    return (sine[Normalise(angle) & 1023] * value) >> 16;
}

int32_t TrigTables::Direction(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    int32_t dx = x2 - x1;
    int32_t dy = y2 - y1;
    // Past this test no branch divides by zero: each divides by the longer side, which also keeps
    // the slope within the table's -1024..1024.
    if (dx == 0 && dy == 0) return 0;
    int32_t e;
    if (dy < dx && -dy < dx) {
        e = Atan(dy * 1024 / dx);
    } else if (dy < dx) {
        e = 768 - Atan(dx * 1024 / dy);
    } else if (-dy < dx) {
        e = 256 - Atan(dx * 1024 / dy);
    } else {
        e = Atan(dy * 1024 / dx) + 512;
    }
    if (e < 0) e += 1024;
    return e;
}

}  // namespace krolan
