/*
 * Chooses the colours for enemy shots and draws them. Frames are decoded into pixels, which give
 * each palette index a share lying on the outline; those shares and the palette's luminance sort
 * the indices into rim, body and core, and each is matched to the nearest free palette entry.
 * DrawEnemyShot keeps the finished map in static storage, so the shots drawn with the assist share
 * one map until its inputs change.
 */
#include "actors/enemies/shot_colours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/display.h"
#include "world/assists.h"

namespace krolan {

namespace {

using Rgb = ShotFamily::Rgb;

// Undoes the sRGB curve, because luminance weights apply to linear light. A level of 128 gives
// about 0.216, not 0.5.
double Linear(double level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1; the 0.8 limit for near white is on
// this scale.
double Luminance(const platform::PaletteEntry& e) {
    return 0.2126 * Linear(e.red) + 0.7152 * Linear(e.green) + 0.0722 * Linear(e.blue);
}

// The palette's index nearest to a colour; the hit flash's own colour and the
// shots' indices are left out, so a mapped shot never wears either.
uint8_t Nearest(const platform::PaletteEntry palette[256], const Rgb& want,
                const std::vector<uint8_t>& avoid) {
    int best = 0;
    double bestDistance = 1e30;
    for (int i = 0; i < 256; ++i) {
        if (std::find(avoid.begin(), avoid.end(), uint8_t(i)) != avoid.end()) continue;
        const double dr = palette[i].red - want.r, dg = palette[i].green - want.g,
                     db = palette[i].blue - want.b;
        // Green weighs most in how near two colours look.
        const double d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        // The strict comparison keeps the lowest index when two entries are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}

}  // namespace

namespace {

// Calls `pixel(x, y, index)` for every drawn pixel of a frame and `gap(x, y)`
// for every transparent one; stops at a run that does not fit.
template <typename Pixel, typename Gap>
void WalkFrame(const SpriteFrame& frame, Pixel pixel, Gap gap) {
    const uint8_t* p = frame.data;
    if (!p || frame.width <= 0) return;
    const uint8_t* end = p + frame.dataSize;
    int32_t at = 0;
    const int32_t total = frame.width * frame.height;
    // Pixels are counted row by row, and a run may cross the end of a row. A zero byte is followed
    // by a count to skip; another value is a count of literal pixels. With width 4, the bytes 0 3
    // 2 7 8 skip three pixels, then draw index 7 at (3, 0) and 8 at (0, 1).
    while (p < end && at < total) {
        const uint32_t code = *p++;
        if (code == 0) {
            if (p == end) return;
            const uint32_t skip = *p++;
            for (uint32_t i = 0; i < skip && at < total; ++i, ++at)
                gap(at % frame.width, at / frame.width);
            continue;
        }
        // Checked before the run is read, so a run longer than the remaining data draws nothing at
        // all.
        if (size_t(end - p) < code) return;
        for (uint32_t i = 0; i < code && at < total; ++i, ++at)
            pixel(at % frame.width, at / frame.width, p[i]);
        p += code;
    }
}

}  // namespace

std::vector<uint8_t> IndicesOfFrames(const SpriteFrame* frames, int32_t count) {
    // An index used only inside the shots has a share of 0, so the test below must accept 0 and
    // reject just the -1 of an undrawn index.
    const std::array<double, 256> shares = OutlineShares(frames, count);
    std::vector<uint8_t> indices;
    for (int i = 0; i < 256; ++i)
        if (shares[size_t(i)] >= 0) indices.push_back(uint8_t(i));
    return indices;
}

std::array<double, 256> OutlineShares(const SpriteFrame* frames, int32_t count) {
    // Counts run over all frames before dividing, so a large frame weighs more than a small one.
    // An index with 10 pixels, 6 of them on an outline, gets 0.6.
    std::array<long, 256> pixels = {}, onOutline = {};
    for (int32_t f = 0; frames && f < count; ++f) {
        const SpriteFrame& frame = frames[f];
        if (frame.width <= 0 || frame.height <= 0) continue;
        // -1 marks a transparent pixel.
        std::vector<int> grid(size_t(frame.width) * size_t(frame.height), -1);
        // The whole frame is decoded first, because the outline test also looks at the neighbours
        // to the right and below.
        WalkFrame(
            frame, [&](int32_t x, int32_t y, uint8_t i) { grid[size_t(y * frame.width + x)] = i; },
            [](int32_t, int32_t) {});
        auto outside = [&](int32_t x, int32_t y) {
            return x < 0 || y < 0 || x >= frame.width || y >= frame.height ||
                   grid[size_t(y * frame.width + x)] < 0;
        };
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                const int i = grid[size_t(y * frame.width + x)];
                if (i < 0) continue;
                ++pixels[size_t(i)];
                if (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) ||
                    outside(x, y + 1))
                    ++onOutline[size_t(i)];
            }
        }
    }
    std::array<double, 256> shares;
    for (size_t i = 0; i < 256; ++i)
        shares[i] = pixels[i] == 0 ? -1.0 : double(onOutline[i]) / double(pixels[i]);
    return shares;
}

// Works in two passes. The first must finish before the second starts, since Nearest needs the
// complete list of indices to avoid and the ramp needs every body index in its sorted place.
ShotColourMap HighContrastShotMap(const platform::PaletteEntry palette[256],
                                  const std::array<double, 256>& outline,
                                  const ShotFamily& family) {
    ShotColourMap map;
    for (int i = 0; i < 256; ++i) map[size_t(i)] = uint8_t(i);
    std::vector<uint8_t> avoid;
    std::vector<uint8_t> body;  // drawn indices that are neither outline nor near white
    for (int i = 0; i < 256; ++i) {
        if (outline[size_t(i)] < 0) continue;
        avoid.push_back(uint8_t(i));
        if (outline[size_t(i)] < 0.5 && Luminance(palette[i]) <= 0.8) body.push_back(uint8_t(i));
    }
    avoid.push_back(9);  // the hit flash
    // A stable sort keeps equally bright indices in ascending order, so the same input gives the
    // same ramp.
    std::stable_sort(body.begin(), body.end(), [&](uint8_t a, uint8_t b) {
        return Luminance(palette[a]) < Luminance(palette[b]);
    });
    for (int i = 0; i < 256; ++i) {
        if (outline[size_t(i)] < 0) continue;
        Rgb want;
        // Tested before brightness, so a near-white index that lies mostly on outlines still
        // becomes dark.
        if (outline[size_t(i)] >= 0.5) {
            want = family.dark;
        } else if (Luminance(palette[i]) > 0.8) {
            want = {255, 255, 255};
        } else {
            const size_t rank =
                size_t(std::find(body.begin(), body.end(), uint8_t(i)) - body.begin());
            // Spaces the ramp by rank, not by luminance. The third of five body indices gets t =
            // 0.5, which in the default family asks for (255, 160, 60). A lone index takes the low
            // end, avoiding a division by zero.
            const double t = body.size() > 1 ? double(rank) / double(body.size() - 1) : 0.0;
            want = {family.low.r + (family.high.r - family.low.r) * t,
                    family.low.g + (family.high.g - family.low.g) * t,
                    family.low.b + (family.high.b - family.low.b) * t};
        }
        map[size_t(i)] = Nearest(palette, want, avoid);
    }
    return map;
}

ShotColourMap HighContrastShotMapOfBanks(const platform::PaletteEntry palette[256],
                                         const ShotFamily& family) {
    // Both banks' pixels count together: a laser's edge and a bullet's rim
    // weigh alike.
    const SpriteBank& balls = spriteBanks[BankBall];
    const SpriteBank& lasers = spriteBanks[BankLaser];
    // A bank without frames adds nothing; if both are empty, no index counts as drawn and the map
    // changes nothing.
    std::vector<SpriteFrame> frames;
    for (int32_t f = 0; balls.frames && f < balls.count; ++f) frames.push_back(balls.frames[f]);
    for (int32_t f = 0; lasers.frames && f < lasers.count; ++f) frames.push_back(lasers.frames[f]);
    return HighContrastShotMap(palette, OutlineShares(frames.data(), int32_t(frames.size())),
                               family);
}

void DrawEnemyShot(int32_t x, int32_t y, const SpriteFrame& frame) {
    if (assists.bullets != BulletsHighContrast) {
        display.BlitSprite(x, y, frame);
        return;
    }
    // Worked out again only when the palette or the banks change.
    static ShotColourMap map;
    static platform::PaletteEntry mapPalette[256];
    static const SpriteFrame* mapBanks[2] = {nullptr, nullptr};
    static bool built = false;
    const SpriteBank& balls = spriteBanks[BankBall];
    const SpriteBank& lasers = spriteBanks[BankLaser];
    // The built flag forces the first build even if the banks are still null and so equal the
    // initial pointers. Banks are compared by frame pointer, the palette byte by byte.
    if (!built || mapBanks[0] != balls.frames || mapBanks[1] != lasers.frames ||
        std::memcmp(mapPalette, display.basePalette, sizeof mapPalette) != 0) {
        map = HighContrastShotMapOfBanks(display.basePalette);
        std::memcpy(mapPalette, display.basePalette, sizeof mapPalette);
        mapBanks[0] = balls.frames;
        mapBanks[1] = lasers.frames;
        built = true;
    }
    display.BlitSpriteMapped(x, y, frame, map.data());
}

}  // namespace krolan
