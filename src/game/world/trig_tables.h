// Integer angle arithmetic: 1024 units per turn, 0 right, 256 down, 512 left,
// 768 up. Sine and cosine in 16.16 fixed point, filled once at start-up.
#pragma once
#include <cstdint>

namespace krolan {

class TrigTables {
  public:
    TrigTables();

    // `value` times the cosine / sine of `angle` (-1024..2047), rounded down.
    int32_t CosScale(int32_t angle, int32_t value) const;
    int32_t SinScale(int32_t angle, int32_t value) const;
    // Angle of the vector from (x1, y1) to (x2, y2), 0..1023. Between two equal
    // points there is no direction; it returns 0 (pointing right, the way the
    // ship flies).
    int32_t Direction(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    int32_t sine[1024];
    int32_t cosine[1024];
    int32_t arctangent[2049];  // k = -1024..1024 stored from index 0

  private:
    int32_t Atan(int32_t k) const { return arctangent[k + 1024]; }
};

// The global object, defined with the others in the composition root.
extern TrigTables trigTables;

}  // namespace krolan
