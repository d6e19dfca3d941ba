/*
 * Steps one shared 32-bit state per draw and returns its bits 16 to 30.
 */
#include "world/random.h"

namespace krolan {

namespace {
uint32_t seed = 1;
}

int32_t Rand() {
    // Unsigned arithmetic wraps modulo 2^32; a seed of 1 gives 41 first.
    seed = seed * 214013u + 2531011u;
    return int32_t((seed >> 16) & 0x7FFF);
}

uint32_t RandSeed() {
    return seed;
}
void SetRandSeed(uint32_t s) {
    seed = s;
}

}  // namespace krolan
