/*
 * Paints a round 64 x 64 badge in palette indices and turns it into RGBA pictures of several
 * sizes. Draw layers sky, sun, towers, shots, ship and rim in that order, each covering what came
 * before. BaseRgba converts the indices to colour and alpha, IconRgba scales the result, and the
 * two writers save it as PNG files. Nothing is cached, so each call to IconRgba draws the badge
 * again.
 */
#include "icon/icon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/art.h"
#include "common/canvas.h"
#include "common/palette.h"
#include "common/paths.h"
#include "common/png_writer.h"
#include "modules.h"

namespace data::icon {

namespace {

// The midpoint of pixel indices 0 to 63, which keeps the disc symmetric. With the radius below,
// the middle rows cover pixels 2 to 61, leaving a transparent margin.
constexpr float kCentre = 31.5f;
constexpr float kRadius = 30.5f;

bool InDisc(int x, int y, float radius) {
    const float dx = float(x) - kCentre, dy = float(y) - kCentre;
    return dx * dx + dy * dy <= radius * radius;
}

Canvas Draw() {
    Canvas c(kIconSize, kIconSize);
    // Dusk sky, violet at the top to orange at the horizon, dithered between steps.
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (!InDisc(x, y, kRadius)) continue;
            // Maps rows 2 to 48 onto ramp steps 0 to 15; rows above and below hold the end values.
            const float t = std::clamp((float(y) - 2.0f) / 46.0f, 0.0f, 1.0f) * 15.0f;
            int step = int(t);
            // The fraction decides how many pixels take the next step. At y = 25, t is 7.5, so
            // thresholds below 8 move from step 7 to step 8 and the rest stay.
            if (float(Bayer4(x, y)) < (t - float(step)) * 16.0f) step += 1;
            c.Set(x, y, uint8_t(kDusk + std::min(step, 15)));
        }
    }
    // A low sun sinking behind the towers.
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const float dx = float(x) - 42.0f, dy = float(y) - 44.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The sun darkens by one step every 2 pixels from its centre: kFire + 15 in the
            // middle, kFire + 10 at distance 11.
            if (d <= 11.0f && InDisc(x, y, kRadius))
                c.Set(x, y, uint8_t(kFire + 15 - std::min(6, int(d / 2.0f))));
        }
    }
    // Ruined towers along the horizon, dark against the sky.
    const int tops[] = {46, 41, 44, 38, 43, 47, 40, 36, 42, 45, 39, 44, 48, 43, 46, 41};
    for (int x = 0; x < kIconSize; ++x) {
        // Each height serves four columns, so the 16 entries span the 64 pixels exactly.
        const int top = tops[(x / 4) % 16];
        for (int y = top; y < kIconSize; ++y) {
            if (!InDisc(x, y, kRadius)) continue;
            // Windows sit on a 4 x 4 grid, below the roof line, and the last test lights only some
            // of them. At x = 25, y = 50 the sum is 325, a multiple of 5, so that one is lit.
            const bool window =
                (x % 4 == 1) && (y % 4 == 2) && y > top + 1 && ((x * 7 + y * 3) % 5 == 0);
            c.Set(x, y, window ? uint8_t(kGold + 12) : uint8_t(kNight + 1 + (y - top > 8 ? 0 : 1)));
        }
    }
    // The ship in level flight with two shots ahead of its nose.
    const art::Bank ships = art::PlayerBank();
    // This refers into `ships`, which must stay alive while the ship is drawn. The bank needs at
    // least three frames.
    const Canvas& ship = ships.frames[2].canvas;
    const int shipX = 9, shipY = 24 - (ship.Height() / 2) + 2;
    // Each shot is 9 pixels long and brightens towards its front, from kCyan + 9 to kCyan + 13.
    // The upper one begins 6 pixels inside the ship's right edge.
    for (int x = 0; x < 9; ++x) {
        c.Set(shipX + ship.Width() + 3 + x, shipY + ship.Height() / 2, uint8_t(kCyan + 9 + x / 2));
        c.Set(shipX + ship.Width() - 6 + x, shipY + ship.Height() / 2 - 6,
              uint8_t(kCyan + 9 + x / 2));
    }
    // Pasted after the shots so that the hull covers the part of the upper shot it overlaps.
    c.Paste(ship, shipX, shipY);
    // A dark rim keeps the badge round on light and dark panels alike.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (InDisc(x, y, kRadius) && !InDisc(x, y, kRadius - 1.5f))
                c.Set(x, y, uint8_t(kNight + 2));
    return c;
}

std::vector<uint8_t> BaseRgba() {
    const Canvas c = Draw();
    std::vector<uint8_t> rgba(size_t(kIconSize) * kIconSize * 4, 0);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const uint8_t index = c.Get(x, y);
            if (index == 0) continue;  // transparent around the badge
            const Rgb8 rgb = PaletteRgb(index);
            uint8_t* p = &rgba[(size_t(y) * kIconSize + x) * 4];
            p[0] = rgb.r;
            p[1] = rgb.g;
            p[2] = rgb.b;
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

// `size` must be positive and either a multiple or a divisor of 64, because both branches work
// with a whole-number factor k.
std::vector<uint8_t> IconRgba(int size) {
    const std::vector<uint8_t> base = BaseRgba();
    std::vector<uint8_t> out(size_t(size) * size * 4, 0);
    if (size >= kIconSize) {
        const int k = size / kIconSize;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                std::memcpy(&out[(size_t(y) * size + x) * 4],
                            &base[(size_t(y / k) * kIconSize + x / k) * 4], 4);
        return out;
    }
    // Smaller sizes: the average of each block, colour weighted by coverage so
    // the transparent surround does not darken the rim.
    const int k = kIconSize / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sum[4] = {};
            for (int v = 0; v < k; ++v) {
                for (int u = 0; u < k; ++u) {
                    const uint8_t* p = &base[(size_t(y * k + v) * kIconSize + x * k + u) * 4];
                    // Weighting by alpha gives transparent pixels no say in the colour. Two opaque
                    // pixels with red 200 and two transparent ones sum to 102000 over 510, so red
                    // stays 200 while alpha becomes 128.
                    for (int i = 0; i < 3; ++i) sum[i] += p[i] * p[3];
                    sum[3] += p[3];
                }
            }
            uint8_t* q = &out[(size_t(y) * size + x) * 4];
            // A block without coverage stays fully transparent, and skipping it avoids a division
            // by zero.
            if (sum[3] == 0) continue;
            // Adding half the divisor rounds to nearest instead of down.
            for (int i = 0; i < 3; ++i) q[i] = uint8_t((sum[i] + sum[3] / 2) / sum[3]);
            q[3] = uint8_t((sum[3] + k * k / 2) / (k * k));
        }
    }
    return out;
}

const std::vector<int>& DesktopSizes() {
    static const std::vector<int> sizes = {16, 32, 64, 128, 256};
    return sizes;
}

}  // namespace data::icon

namespace data {

// The folder must already exist; main creates it before calling this.
bool WriteWindowIcon(const std::string& dir) {
    return tools::WritePngRgba(dir + "/icon.png", icon::kIconSize, icon::kIconSize,
                               icon::IconRgba(icon::kIconSize));
}

bool WriteDesktopIcons(const std::string& dir) {
    bool ok = true;
    for (int size : icon::DesktopSizes()) {
        const std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size);
        // The folder has to be made before its picture is written. With `ok` last, the remaining
        // sizes are still tried after a failure.
        ok = tools::MakeDirs(folder) &&
             tools::WritePngRgba(folder + "/krolan-vistre.png", size, size, icon::IconRgba(size)) &&
             ok;
    }
    return ok;
}

}  // namespace data
