#include "replay/hit_points.h"

namespace replay {

bool HitPointsOf(const krolan::Actor&, int32_t*) { return false; }

}  // namespace replay
