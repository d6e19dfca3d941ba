// The game's one random generator: a linear congruential generator of its own,
// seeded with 1 at program start and never reseeded, so every run of the game
// draws the same numbers in the same order.
#pragma once
#include <cstdint>

namespace krolan {

// Returns the next value in 0..32767.
int32_t Rand();

// Seed access for tests and the replay tool's state dump.
uint32_t RandSeed();
void SetRandSeed(uint32_t seed);

}  // namespace krolan
