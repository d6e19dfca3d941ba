// The picture scaled on the processor against the renderer's two passes done
// the slow way: the whole-multiple enlargement built texel by texel, then
// sampled linearly at each output pixel's centre with the edges held, in
// floating point. The one-pass scaler's weights are whole 1/256ths, as a
// graphics card's are (up to one level off on an edge of full contrast), and
// it rounds a row before mixing it with the next (up to one more), so a
// channel may differ by two; a pixel inside a block of one colour never does.
#include "portable/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform::portable {
namespace {

constexpr int kW = PictureScaler::kWidth;
constexpr int kH = PictureScaler::kHeight;

struct Rgb {
    double r, g, b;
    bool pure = false;  // all four texels sampled are one colour
};

Rgb Channels(uint32_t c) {
    return {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

// The two passes: nearest to (kx * 320) x (ky * 200), then linear to w x h.
std::vector<Rgb> TwoPasses(const std::vector<uint8_t>& pixels, const uint32_t lookup[256], int w,
                           int h) {
    const int kx = std::max(1, (w + kW - 1) / kW), ky = std::max(1, (h + kH - 1) / kH);
    const int sw = kx * kW, sh = ky * kH;
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, sw - 1);
        ty = std::clamp(ty, 0, sh - 1);
        return Channels(lookup[pixels[size_t(ty / ky) * kW + size_t(tx / kx)]]);
    };
    std::vector<Rgb> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const double v = (y + 0.5) * sh / h - 0.5;
        const int ty = int(std::floor(v));
        const double fy = v - ty;
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) * sw / w - 0.5;
            const int tx = int(std::floor(u));
            const double fx = u - tx;
            const Rgb a = texel(tx, ty), b = texel(tx + 1, ty), c = texel(tx, ty + 1),
                      d = texel(tx + 1, ty + 1);
            auto mix = [&](double p, double q, double s, double t) {
                return (p * (1 - fx) + q * fx) * (1 - fy) + (s * (1 - fx) + t * fx) * fy;
            };
            auto same = [](const Rgb& p, const Rgb& q) {
                return p.r == q.r && p.g == q.g && p.b == q.b;
            };
            out[size_t(y) * w + x] = {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g),
                                      mix(a.b, b.b, c.b, d.b),
                                      same(a, b) && same(a, c) && same(a, d)};
        }
    }
    return out;
}

// A picture with hard edges everywhere: blocks, single pixels, stripes.
std::vector<uint8_t> TestPicture() {
    std::vector<uint8_t> p(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p[size_t(y) * kW + x] =
                uint8_t(((x / 7) * 31 + (y / 5) * 17 + (x % 3 == 0) * 90) & 0xFF);
    return p;
}

void TestLookup(uint32_t lookup[256]) {
    for (int i = 0; i < 256; ++i)
        lookup[i] = 0xFF000000u | uint32_t((i * 37) & 0xFF) << 16 |
                    uint32_t((i * 101) & 0xFF) << 8 | uint32_t(255 - i);
}

TEST(PictureScale, MatchesTheTwoPassesWithinTwoLevelsAtEverySize) {
    const std::vector<uint8_t> picture = TestPicture();
    uint32_t lookup[256];
    TestLookup(lookup);
    // Whole multiples, the 4:3 boxes of common windows and screens, odd sizes,
    // and one smaller than the picture.
    const int sizes[][2] = {{320, 200}, {640, 400},   {640, 480},  {800, 600},
                            {960, 720}, {1024, 768},  {1280, 960}, {1440, 1080},
                            {333, 251}, {1366, 1025}, {200, 150}};
    PictureScaler scaler;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const int pitch = w + 3;  // rows of the destination further apart than the box
        std::vector<uint32_t> out(size_t(pitch) * h + 1, 0x12345678u);
        scaler.Scale(picture.data(), lookup, out.data(), pitch * 4, w, h);
        const std::vector<Rgb> want = TwoPasses(picture, lookup, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t got = out[size_t(y) * pitch + x];
                const Rgb g = Channels(got), e = want[size_t(y) * w + x];
                const int d = int(
                    std::max({std::fabs(g.r - e.r), std::fabs(g.g - e.g), std::fabs(g.b - e.b)}) +
                    0.5);
                ASSERT_EQ(0xFFu, got >> 24) << w << "x" << h << " at " << x << "," << y;
                ASSERT_LE(d, e.pure ? 0 : 2) << w << "x" << h << " at " << x << "," << y;
            }
            // Beyond the box's width the row is left alone.
            ASSERT_EQ(0x12345678u, out[size_t(y) * pitch + w]) << w << "x" << h;
        }
    }
}

// A blow-up by a whole multiple is the nearest-neighbour enlargement exactly:
// the linear pass has nothing to mix.
TEST(PictureScale, WholeMultiplesAreExactBlocks) {
    const std::vector<uint8_t> picture = TestPicture();
    uint32_t lookup[256];
    TestLookup(lookup);
    PictureScaler scaler;
    for (int k : {1, 2, 3}) {
        const int w = k * kW, h = k * kH;
        std::vector<uint32_t> out(size_t(w) * h);
        scaler.Scale(picture.data(), lookup, out.data(), w * 4, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(lookup[picture[size_t(y / k) * kW + size_t(x / k)]],
                          out[size_t(y) * w + x])
                    << k << " at " << x << "," << y;
    }
}

TEST(PictureScale, TapsMixOnlyNeighboursAndHoldTheEdges) {
    struct Case {
        int length, out;
    } cases[] = {{320, 640}, {320, 1280}, {200, 480}, {200, 960}, {200, 1025}, {320, 150}};
    for (const Case& c : cases) {
        const std::vector<PictureScaler::Tap> taps = PictureScaler::Taps(c.length, c.out);
        ASSERT_EQ(size_t(c.out), taps.size());
        EXPECT_EQ(0, taps.front().first) << c.length << "->" << c.out;
        EXPECT_EQ(c.length - 1, taps.back().weight ? taps.back().second : taps.back().first)
            << c.length << "->" << c.out;
        for (size_t i = 0; i < taps.size(); ++i) {
            const PictureScaler::Tap& t = taps[i];
            ASSERT_LT(t.weight, 256);
            ASSERT_LT(t.second, c.length);
            if (t.weight == 0) {
                ASSERT_EQ(t.first, t.second);
            } else {
                ASSERT_EQ(t.first + 1, t.second) << c.length << "->" << c.out << " at " << i;
            }
            if (i > 0) {
                ASSERT_GE(t.first, taps[i - 1].first);  // never backwards
            }
        }
    }
}

TEST(PictureScale, MixWeighsEachChannel) {
    EXPECT_EQ(0xFF102030u, PictureScaler::Mix(0xFF102030u, 0xFFF0E0D0u, 0));
    EXPECT_EQ(0xFF808080u, PictureScaler::Mix(0xFF000000u, 0xFFFFFFFFu, 128));
    EXPECT_EQ(0xFFFFFFFFu, PictureScaler::Mix(0xFFFFFFFFu, 0xFFFFFFFFu, 255));
    EXPECT_EQ(0xFF400000u, PictureScaler::Mix(0xFF000000u, 0xFFFF0000u, 64));  // 63.75
}

// The viewer's bar: paper across the bottom rows, the line doubled where the
// bar is twice its height and more, 4 pixels in, cut at the right edge; the
// rows above left alone.
TEST(PictureScale, TheStatusStripDrawsTheLineScaledIntoTheBar) {
    constexpr int kImageW = 40, kImageH = 30, kBar = 20, kTextW = 30, kTextH = 9;
    std::vector<uint32_t> image(size_t(kImageW) * kImageH, 0x11111111u);
    std::vector<uint32_t> text(size_t(kTextW) * kTextH);
    for (size_t i = 0; i < text.size(); ++i) text[i] = 0xFF000000u | uint32_t(i);
    DrawStatusStrip(image.data(), kImageW * 4, kImageW, kImageH, kBar, 0xFF202020u, text.data(),
                    kTextW, kTextH);
    auto at = [&](int x, int y) { return image[size_t(y) * kImageW + size_t(x)]; };
    // Scale 2 (20 / 9); the 18 rows of text start a row into the bar.
    const int top = kImageH - kBar, textTop = top + 1;
    for (int x = 0; x < kImageW; ++x) {
        EXPECT_EQ(0x11111111u, at(x, top - 1)) << x;
        EXPECT_EQ(0xFF202020u, at(x, top)) << x;
        EXPECT_EQ(0xFF202020u, at(x, kImageH - 1)) << x;
    }
    for (int y = 0; y < 2 * kTextH; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(0xFF202020u, at(x, textTop + y)) << x << "," << y;
        for (int x = 4; x < kImageW; ++x)
            EXPECT_EQ(text[size_t(y / 2) * kTextW + size_t((x - 4) / 2)], at(x, textTop + y))
                << x << "," << y;
    }
}

}  // namespace
}  // namespace platform::portable
