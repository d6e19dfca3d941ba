// Reading the screen: enemy shots that no player shot resembles, a hit flash
// that changes colour rather than brightness, and enemies told apart by hue.
// Everything is read back through the game's own palette and bank loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "art_files.h"
#include "video/display.h"

namespace {

using art_test::Frame;
using art_test::LoadBank;

struct Colour {
    double r = 0, g = 0, b = 0;  // 0..1

    double Lightness() const { return (std::max({r, g, b}) + std::min({r, g, b})) / 2; }
    double Saturation() const {
        double hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2;
        if (hi == lo) return 0;
        return (hi - lo) / (1 - std::fabs(2 * l - 1));
    }
    double Hue() const {  // degrees, 0..360
        double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
        if (d == 0) return 0;
        double h = hi == r   ? std::fmod((g - b) / d + 6, 6)
                   : hi == g ? (b - r) / d + 2
                             : (r - g) / d + 4;
        return h * 60;
    }
    // Relative luminance of an sRGB colour, as photosensitivity guidelines use it.
    double Luminance() const {
        auto lin = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    }
};

std::vector<Colour> GamePalette() {
    krolan::Display display;
    std::vector<Colour> out;
    if (!display.LoadPalette(art_test::DataPath("krolan.pal").c_str())) return out;
    for (const auto& e : display.basePalette)
        out.push_back({e.red / 255.0, e.green / 255.0, e.blue / 255.0});
    return out;
}

double HueDistance(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

std::vector<uint8_t> OpaquePixels(const Frame& f) {
    std::vector<uint8_t> out;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (uint8_t c = f.pixels.Get(x, y)) out.push_back(c);
    return out;
}

// A pixel counts for hue when it is clearly coloured: neither grey, nor near
// black, nor near white.
bool Chromatic(const Colour& c) {
    return c.Saturation() >= 0.25 && c.Lightness() > 0.08 && c.Lightness() < 0.92;
}

// The frames' dominant hue: the circular mean of their coloured pixels'
// hues, weighted by saturation; empty when no pixel is coloured.
std::optional<double> DominantHue(const std::vector<const Frame*>& frames,
                                  const std::vector<Colour>& pal) {
    double sx = 0, sy = 0;
    for (const Frame* f : frames)
        for (uint8_t c : OpaquePixels(*f)) {
            const Colour& col = pal[c];
            if (!Chromatic(col)) continue;
            double a = col.Hue() * M_PI / 180;
            sx += col.Saturation() * std::cos(a);
            sy += col.Saturation() * std::sin(a);
        }
    if (std::hypot(sx, sy) < 1e-9) return std::nullopt;
    return std::fmod(std::atan2(sy, sx) * 180 / M_PI + 360, 360);
}

double ChromaticShare(const std::vector<const Frame*>& frames, const std::vector<Colour>& pal) {
    int coloured = 0, all = 0;
    for (const Frame* f : frames)
        for (uint8_t c : OpaquePixels(*f)) {
            ++all;
            coloured += Chromatic(pal[c]);
        }
    return all ? double(coloured) / all : 0;
}

// The violet of the upper dusk sky, which no enemy may wear.
bool Violet(double hue) {
    return hue >= 250 && hue <= 300;
}

struct ShotFrames {
    const char* file;
    int first, last;  // inclusive
};

// What the player fires: the cannon's shots (not its muzzle flash), the
// spread gun's and the back laser's.
const ShotFrames kPlayerShots[] = {
    {"fcannon.spr", 0, 7}, {"sshot.spr", 0, 10}, {"blaser.spr", 0, 23}};

class Readability : public ::testing::Test {
  protected:
    void SetUp() override {
        pal_ = GamePalette();
        ASSERT_EQ(pal_.size(), 256u);
        balls_ = LoadBank("ball.spr");
        lasers_ = LoadBank("laser.spr");
        ASSERT_EQ(balls_.count, 28);
        ASSERT_EQ(lasers_.count, 3);
    }
    std::vector<std::pair<std::string, const Frame*>> EnemyShots() const {
        std::vector<std::pair<std::string, const Frame*>> out;
        for (size_t i = 0; i < balls_.frames.size(); ++i)
            out.push_back({"ball.spr " + std::to_string(i), &balls_.frames[i]});
        for (size_t i = 0; i < lasers_.frames.size(); ++i)
            out.push_back({"laser.spr " + std::to_string(i), &lasers_.frames[i]});
        return out;
    }
    std::vector<Colour> pal_;
    art_test::Bank balls_, lasers_;
};

TEST_F(Readability, EnemyShotsShareAHotFamilyFarFromEveryPlayerShot) {
    std::vector<std::pair<std::string, double>> player;
    for (const ShotFrames& s : kPlayerShots) {
        art_test::Bank bank = LoadBank(s.file);
        ASSERT_GT(bank.count, s.last) << s.file;
        for (int i = s.first; i <= s.last; ++i) {
            std::optional<double> hue = DominantHue({&bank.frames[size_t(i)]}, pal_);
            ASSERT_TRUE(hue) << s.file << " " << i << " has no colour";
            player.push_back({std::string(s.file) + " " + std::to_string(i), *hue});
        }
    }
    std::vector<double> enemyHues;
    for (const auto& [name, frame] : EnemyShots()) {
        std::optional<double> hue = DominantHue({frame}, pal_);
        ASSERT_TRUE(hue) << name << " has no colour";
        enemyHues.push_back(*hue);
        EXPECT_FALSE(Violet(*hue)) << name << " is violet, the colour of the sky: " << *hue;
        for (const auto& [playerName, playerHue] : player)
            EXPECT_GE(HueDistance(*hue, playerHue), 50)
                << name << " (hue " << *hue << ") looks like " << playerName << " (hue "
                << playerHue << ")";
    }
    // Danger has one look: all enemy shots within one family of hues.
    for (double a : enemyHues)
        for (double b : enemyHues) EXPECT_LE(HueDistance(a, b), 30);
}

// Every enemy shot has a bright core inside it and a light halo around it:
// the halo keeps the edge visible on the dark sky and the navy towers, where a
// dark rim would vanish.
TEST_F(Readability, EnemyShotsHaveABrightCoreAndALightHalo) {
    for (const auto& [name, frame] : EnemyShots()) {
        const Frame& f = *frame;
        const bool small = f.width * f.height < 64;  // the 5 x 5 styles' pictures
        int core = 0, edges = 0;
        double edgeLightness = 0, darkestEdge = 1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                uint8_t c = f.pixels.Get(x, y);
                if (!c) continue;
                bool edge = !f.pixels.Get(x - 1, y) || !f.pixels.Get(x + 1, y) ||
                            !f.pixels.Get(x, y - 1) || !f.pixels.Get(x, y + 1);
                double l = pal_[c].Lightness();
                if (edge) {
                    ++edges;
                    edgeLightness += l;
                    darkestEdge = std::min(darkestEdge, l);
                } else if (l >= 0.85) {
                    ++core;
                }
            }
        bool laser = name.rfind("laser", 0) == 0;
        EXPECT_GE(core, laser ? 20 : small ? 2 : 4) << name << ": bright core pixels";
        ASSERT_GT(edges, 0) << name;
        EXPECT_GE(edgeLightness / edges, 0.5) << name << ": the halo is dark";
        EXPECT_GE(darkestEdge, 0.45) << name << ": a dark rim pixel";
    }
}

TEST_F(Readability, SmallBulletsShowAtLeastSixPixelsEachWay) {
    // Styles 5 and 6 (frames 20 to 27) have a 5 x 5 box; their pictures are larger.
    for (int i = 20; i < 28; ++i) {
        const Frame& f = balls_.frames[size_t(i)];
        int left = f.width, right = -1, top = f.height, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.pixels.Get(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(right - left + 1, 6) << "ball " << i;
        EXPECT_GE(bottom - top + 1, 6) << "ball " << i;
        // Centred on the box (0, 0)-(5, 5) within half a pixel.
        EXPECT_LE(std::fabs(f.offsetX + (left + right + 1) / 2.0 - 2.5), 0.5) << "ball " << i;
        EXPECT_LE(std::fabs(f.offsetY + (top + bottom + 1) / 2.0 - 2.5), 0.5) << "ball " << i;
    }
}

// Every large enemy frame: the kinds (the boss's three frames are one kind).
struct EnemyKind {
    const char* name;
    std::vector<int> frames;
};
const EnemyKind kKinds[] = {
    {"backtrack gunship", {0}}, {"drift fighter", {1}}, {"overtake bomber", {2}},
    {"fan cruiser", {3}},       {"laser cruiser", {4}}, {"stage boss", {5, 6, 7}},
    {"spread gunship", {8}},
};

// The hit flash paints the whole enemy in colour 9. Against each enemy's mean
// relative luminance it must change by less than 0.10 (a flash of 0.10 or more
// repeated three times a second over a large area is a hazard for
// photosensitive players); it must still read, by hue and saturation.
TEST_F(Readability, TheHitFlashChangesColourNotBrightness) {
    art_test::Bank enemies = LoadBank("enemy.spr");
    ASSERT_EQ(enemies.count, 9);
    const Colour& flash = pal_[9];
    EXPECT_GE(flash.Saturation(), 0.6) << "the flash is a strong colour";
    for (const EnemyKind& kind : kKinds) {
        std::vector<const Frame*> frames;
        for (int i : kind.frames) {
            const Frame& f = enemies.frames[size_t(i)];
            frames.push_back(&f);
            std::vector<uint8_t> px = OpaquePixels(f);
            ASSERT_FALSE(px.empty()) << kind.name;
            double mean = 0;
            for (uint8_t c : px) mean += pal_[c].Luminance();
            mean /= double(px.size());
            EXPECT_LT(std::fabs(flash.Luminance() - mean), 0.10)
                << kind.name << " frame " << i << ": mean luminance " << mean << ", flash "
                << flash.Luminance();
        }
        // A change of hue on every kind: far from the enemy's own colour.
        if (std::optional<double> hue = DominantHue(frames, pal_);
            hue && ChromaticShare(frames, pal_) >= 0.3)
            EXPECT_GE(HueDistance(*hue, flash.Hue()), 60) << kind.name;
    }
}

// Colour 9 is the flash's alone: a picture drawn with it would turn magenta.
TEST_F(Readability, NoPictureUsesTheFlashColour) {
    for (const char* file :
         {"player.spr", "option.spr", "item.spr", "enemy.spr", "fcannon.spr", "blaser.spr",
          "sshot.spr", "ball.spr", "laser.spr", "explo.spr", "damage.spr", "broken.spr",
          "system.spr", "staff.spr", "lchar.spr", "logo.spr", "font1.spr"}) {
        art_test::Bank bank = LoadBank(file);
        ASSERT_TRUE(bank.loaded) << file;
        for (size_t i = 0; i < bank.frames.size(); ++i)
            for (uint8_t c : OpaquePixels(bank.frames[i])) {
                ASSERT_NE(c, 9) << file << " frame " << i;
            }
    }
}

TEST_F(Readability, EachEnemyKindHasItsOwnHueAndNoneIsViolet) {
    art_test::Bank enemies = LoadBank("enemy.spr");
    ASSERT_EQ(enemies.count, 9);
    std::vector<std::pair<const char*, double>> hues;
    int neutral = 0;
    for (const EnemyKind& kind : kKinds) {
        std::vector<const Frame*> frames;
        for (int i : kind.frames) frames.push_back(&enemies.frames[size_t(i)]);
        double share = ChromaticShare(frames, pal_);
        if (share < 0.3) {  // a grey machine: grey is a family of its own, for one kind only
            ++neutral;
            continue;
        }
        EXPECT_GE(share, 0.5) << kind.name << " is neither grey nor clearly coloured";
        std::optional<double> hue = DominantHue(frames, pal_);
        ASSERT_TRUE(hue) << kind.name;
        EXPECT_FALSE(Violet(*hue)) << kind.name << " is violet on the violet sky: " << *hue;
        hues.push_back({kind.name, *hue});
    }
    EXPECT_LE(neutral, 1);
    for (size_t a = 0; a < hues.size(); ++a)
        for (size_t b = a + 1; b < hues.size(); ++b)
            EXPECT_GE(HueDistance(hues[a].second, hues[b].second), 24)
                << hues[a].first << " (" << hues[a].second << ") and " << hues[b].first << " ("
                << hues[b].second << ") share a hue";
}

}  // namespace
