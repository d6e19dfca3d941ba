/*
 * Places eight letters on one rotating line through a fixed centre: Update changes the shared
 * angle and radius, Draw turns them into positions. The play control appends seven copies four
 * steps apart, so the letters trail one another.
 */
#include "flow/game_over_text.h"

#include "video/font.h"
#include "world/actor.h"
#include "world/trig_tables.h"

namespace krolan {

namespace {
const char* const kLetterTexts[GameOverText::kLetters] = {"G", "A", "M", "E", "O", "V", "E", "R"};
}

GameOverText::GameOverText() {
    kind = KindGameOverText;
    group = GroupProp;
    hitCount = 0;
}

Actor* GameOverText::Update() {
    const int32_t t = counter;
    if (t < 128) {
        // Two turns inward, passing through the centre to a mirrored spread.
        radius -= 80;
        angle = uint16_t(angle + 1024);
    } else if (t < 256) {
        // Climbs from -2048 to 2048 over one full turn, which brings the 16-bit angle back to 0.
        radius += 32;
        angle = uint16_t(angle + 512);
    } else if (t < 350 && radius > 1024) {
        // Stops after 86 steps at 1016, the first value not above 1024.
        radius -= 12;
    }
    if (t > 700) return actorList.Remove(this);
    counter = t + 1;
    return next;
}

Actor* GameOverText::Draw() {
    const int32_t a = angle >> 6;
    for (int32_t k = 0; k < kLetters; ++k) {
        // At radius 2048 an offset of 64 becomes 128.
        const int32_t r = (letterOffsets[k] * radius) >> 10;
        font.DrawText(kCentreX + trigTables.CosScale(a, r), kCentreY + trigTables.SinScale(a, r),
                      kLetterTexts[k]);
    }
    return next;
}

}  // namespace krolan
