/*
 * Carries a gunship off the edge picked in exitDownward, and plays out its destruction.
 */
#include "actors/enemies/gunship.h"

#include <iterator>

#include "audio/sound_bank.h"

namespace krolan {

namespace {
constexpr int32_t kBurstDebris[] = {0, 3, 8, 8, 4, 2, 11};
}  // namespace

bool Gunship::ClimbOff(int32_t climb) {
    y += exitDownward ? climb : -climb;
    return ScreenY() > 210 || ScreenY() < -32;
}

Actor* Gunship::Burst(int32_t width, int32_t height, int32_t soundX) {
    ScatterExplosions(3, 0, 0, width, height);
    ThrowDebris(x + 30, y + 10, kBurstDebris, int32_t(std::size(kBurstDebris)));
    // Comes last because it removes the gunship, whose position the calls above read.
    return Perish(SoundExplode1, soundX);
}

}  // namespace krolan
