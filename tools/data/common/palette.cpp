#include "common/palette.h"

#include <algorithm>
#include <cmath>

namespace data {

namespace {

struct Key {
    float t;
    float r, g, b;  // 0..63
};

// Fills `steps` entries from `first` by interpolating between key colours.
void Ramp(std::array<Rgb6, 256>& pal, int first, int steps, std::initializer_list<Key> keys) {
    for (int i = 0; i < steps; ++i) {
        float t = steps == 1 ? 0.0f : float(i) / float(steps - 1);
        const Key* a = keys.begin();
        const Key* b = keys.begin();
        for (const Key* k = keys.begin(); k != keys.end(); ++k) {
            if (k->t <= t) a = k;
            if (k->t >= t) {
                b = k;
                break;
            }
        }
        float span = b->t - a->t;
        float u = span > 0 ? (t - a->t) / span : 0.0f;
        auto mix = [&](float x, float y) {
            return uint8_t(std::clamp(int(std::lround(x + (y - x) * u)), 0, 63));
        };
        pal[first + i] = {mix(a->r, b->r), mix(a->g, b->g), mix(a->b, b->b)};
    }
}

std::array<Rgb6, 256> Build() {
    std::array<Rgb6, 256> p{};
    p[kBlack] = {0, 0, 0};
    Ramp(p, kSteel, kSteelSteps, {{0, 4, 6, 10}, {0.5f, 20, 26, 36}, {1, 50, 56, 62}});
    // The hit flash paints a whole enemy in this one colour: a vivid violet as
    // bright as the middle of the enemies' (above all the boss's) pixels, so a
    // hit reads as a change of colour, never as a bright strobe; its hue is far
    // from the bullets' pinks and from every player shot.
    p[kWhiteHot] = {44, 14, 54};
    p[kHighlight + 0] = {63, 63, 63};
    p[kHighlight + 1] = {48, 63, 63};
    p[kHighlight + 2] = {63, 58, 40};
    p[kHighlight + 3] = {63, 48, 56};
    p[kHighlight + 4] = {48, 63, 48};
    p[kClear] = {2, 2, 4};
    Ramp(p, kDusk, 16, {{0, 6, 3, 14}, {0.35f, 22, 8, 28}, {0.65f, 48, 18, 24}, {1, 63, 44, 18}});
    Ramp(p, kFire, 16, {{0, 16, 2, 2}, {0.35f, 52, 14, 2}, {0.7f, 63, 44, 6}, {1, 63, 63, 52}});
    Ramp(p, kEmber, 16, {{0, 10, 4, 2}, {0.5f, 34, 14, 6}, {1, 56, 32, 16}});
    Ramp(p, kRuin, 16, {{0, 6, 6, 7}, {0.5f, 24, 22, 22}, {1, 48, 44, 40}});
    Ramp(p, kCyan, 16, {{0, 0, 13, 16}, {0.5f, 6, 44, 50}, {1, 52, 63, 63}});
    Ramp(p, kMagenta, 16, {{0, 16, 0, 9}, {0.5f, 56, 10, 36}, {1, 63, 52, 58}});
    Ramp(p, kGreen, 16, {{0, 2, 10, 4}, {0.5f, 14, 40, 14}, {1, 46, 63, 40}});
    Ramp(p, kGold, 16, {{0, 14, 8, 0}, {0.5f, 48, 34, 4}, {1, 63, 60, 36}});
    Ramp(p, kNight, 16, {{0, 1, 2, 6}, {0.5f, 8, 14, 30}, {1, 30, 40, 58}});
    Ramp(p, kLime, 16, {{0, 7, 10, 1}, {0.5f, 31, 42, 7}, {1, 54, 63, 34}});
    Ramp(p, kRed, 16, {{0, 12, 1, 0}, {0.5f, 46, 6, 3}, {1, 63, 36, 34}});
    Ramp(p, kPurple, 16, {{0, 6, 2, 12}, {0.5f, 28, 12, 40}, {1, 54, 44, 63}});
    Ramp(p, kGrey, 16, {{0, 0, 0, 0}, {1, 63, 63, 63}});
    Ramp(p, kTeal, 16, {{0, 2, 8, 5}, {0.5f, 10, 32, 21}, {1, 40, 60, 50}});
    Ramp(p, kIce, 16, {{0, 10, 13, 22}, {0.5f, 30, 35, 48}, {1, 54, 57, 63}});
    return p;
}

}  // namespace

const std::array<Rgb6, 256>& Palette() {
    static const std::array<Rgb6, 256> palette = Build();
    return palette;
}

Rgb8 PaletteRgb(uint8_t index) {
    const Rgb6& c = Palette()[index];
    return {uint8_t(c.r << 2), uint8_t(c.g << 2), uint8_t(c.b << 2)};
}

}  // namespace data
