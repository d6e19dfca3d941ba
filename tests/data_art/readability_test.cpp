// Reading the screen: enemy shots that no player shot resembles and that hold
// over every background, a hit flash that changes colour rather than
// brightness, enemies out of the shots' colours and told apart, and HUD
// pictures that read over anything. Everything is read back through the
// game's own palette, bank and tile layer loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "art_files.h"
#include "video/display.h"
#include "video/tile_layer.h"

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

// Contrast ratio of two relative luminances, as legibility guidelines use it.
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The outer ring of a picture (opaque pixels with a transparent neighbour,
// corners included unless told otherwise, or on the picture's border) and the
// ring just inside it.
struct Rings {
    std::vector<uint8_t> outer, inner;
};
Rings EdgeRings(const Frame& f, bool corners = true) {
    auto opaque = [&](int x, int y) { return f.pixels.Get(x, y) != 0; };
    auto touches = [&](int x, int y, auto pred) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && (corners || !(dx && dy)) && pred(x + dx, y + dy)) return true;
        return false;
    };
    auto isOuter = [&](int x, int y) {
        return opaque(x, y) && touches(x, y, [&](int u, int v) { return !opaque(u, v); });
    };
    Rings r;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!opaque(x, y)) continue;
            if (isOuter(x, y))
                r.outer.push_back(f.pixels.Get(x, y));
            else if (touches(x, y, isOuter))
                r.inner.push_back(f.pixels.Get(x, y));
        }
    return r;
}

double MeanLuminance(const std::vector<uint8_t>& px, const std::vector<Colour>& pal) {
    double sum = 0;
    for (uint8_t c : px) sum += pal[c].Luminance();
    return px.empty() ? 0 : sum / double(px.size());
}

// How well a shot's edge stands out over one background colour: the better of
// its outer ring (a dark rim over light ground) and the ring inside it (the
// light halo over dark ground, where the rim melts into it).
double EdgeContrast(const Rings& r, double background, const std::vector<Colour>& pal) {
    return std::max(Contrast(MeanLuminance(r.outer, pal), background),
                    Contrast(MeanLuminance(r.inner, pal), background));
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
    // The dominant hue of every player shot frame, and of every enemy shot.
    std::vector<std::pair<std::string, double>> PlayerShotHues() const {
        std::vector<std::pair<std::string, double>> out;
        for (const ShotFrames& s : kPlayerShots) {
            art_test::Bank bank = LoadBank(s.file);
            for (int i = s.first; i <= s.last && i < bank.count; ++i)
                if (std::optional<double> hue = DominantHue({&bank.frames[size_t(i)]}, pal_))
                    out.push_back({std::string(s.file) + " " + std::to_string(i), *hue});
        }
        return out;
    }
    std::vector<std::pair<std::string, double>> EnemyShotHues() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& [name, frame] : EnemyShots())
            if (std::optional<double> hue = DominantHue({frame}, pal_)) out.push_back({name, *hue});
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

// Every enemy shot has a bright core, a light halo around it and a dark rim
// outside the halo: the halo keeps the edge on the dark sky and the navy
// towers, the rim on the pink horizon, the grey ruins and over explosions.
TEST_F(Readability, EnemyShotsHaveABrightCoreALightHaloAndADarkRim) {
    for (const auto& [name, frame] : EnemyShots()) {
        const Frame& f = *frame;
        const bool small = f.width * f.height < 100;  // the 5 x 5 styles' pictures
        Rings rings = EdgeRings(f);
        ASSERT_FALSE(rings.outer.empty()) << name;
        ASSERT_FALSE(rings.inner.empty()) << name;
        int core = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (uint8_t c = f.pixels.Get(x, y); c && pal_[c].Lightness() >= 0.85) ++core;
        bool laser = name.rfind("laser", 0) == 0;
        EXPECT_GE(core, laser ? 20 : small ? 2 : 4) << name << ": bright core pixels";
        double lightestRim = 0, halo = 0;
        for (uint8_t c : rings.outer) lightestRim = std::max(lightestRim, pal_[c].Lightness());
        for (uint8_t c : rings.inner) halo += pal_[c].Lightness();
        halo /= double(rings.inner.size());
        EXPECT_LE(lightestRim, 0.2) << name << ": a light pixel on the rim";
        EXPECT_GE(halo, 0.5) << name << ": the halo inside the rim is dark";
    }
}

// Every background colour of the stage: the back layer (sky bands, the far
// skyline, the towers) and the front layer (ruins, girders, rubble), as the
// game loads them.
std::map<uint8_t, int> StageColours() {
    std::map<uint8_t, int> seen;
    for (const char* name : {"stage1_1", "stage1_2"}) {
        krolan::TileLayer layer;
        std::string base = art_test::DataPath(name);
        if (!layer.LoadTiles((base + ".tle").c_str()) || !layer.LoadMap((base + ".map").c_str()))
            return {};
        for (int32_t i = 0; i < layer.pictureWidth * layer.pictureHeight; ++i)
            if (uint8_t c = layer.picture[i]) ++seen[c];
    }
    return seen;
}

TEST_F(Readability, EnemyShotsStandOutOverEveryBackgroundAndExplosion) {
    std::map<uint8_t, int> stage = StageColours();
    ASSERT_FALSE(stage.empty()) << "the stage's layers did not load";
    std::map<uint8_t, int> explosions;
    art_test::Bank explo = LoadBank("explo.spr");
    ASSERT_TRUE(explo.loaded);
    for (const Frame& f : explo.frames)
        for (uint8_t c : OpaquePixels(f)) ++explosions[c];
    for (const auto& [name, frame] : EnemyShots()) {
        Rings rings = EdgeRings(*frame);
        for (const auto* ground : {&stage, &explosions})
            for (const auto& [colour, count] : *ground) {
                double contrast = EdgeContrast(rings, pal_[colour].Luminance(), pal_);
                EXPECT_GE(contrast, 2.0)
                    << name << " over colour " << int(colour)
                    << (ground == &stage ? " of the stage" : " of an explosion") << " (" << count
                    << " pixels)";
            }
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

// The hit flash paints the whole enemy in colour 9, up to several times a
// second. Against each enemy's mean relative luminance it must change by less
// than 0.10; and since a flash over more than a quarter of a ninth of the
// screen, three times a second, is a hazard for photosensitive players, the
// pixels whose luminance the flash moves by 0.10 or more must cover less than
// that in any enemy, and less than a fifth of it in the boss (hit most often,
// for the whole fight): no window can hold more changed pixels than the frame.
// It must still read, by hue and saturation, and never look like a shot.
TEST_F(Readability, TheHitFlashChangesColourNotBrightness) {
    art_test::Bank enemies = LoadBank("enemy.spr");
    ASSERT_EQ(enemies.count, 9);
    const Colour& flash = pal_[9];
    const double ninth = 320.0 * 200.0 / 9;
    EXPECT_GE(flash.Saturation(), 0.6) << "the flash is a strong colour";
    for (const auto& [name, hue] : EnemyShotHues())
        EXPECT_GE(HueDistance(flash.Hue(), hue), 40) << "the flash looks like " << name;
    for (const auto& [name, hue] : PlayerShotHues())
        EXPECT_GE(HueDistance(flash.Hue(), hue), 40) << "the flash looks like " << name;
    for (const EnemyKind& kind : kKinds) {
        std::vector<const Frame*> frames;
        const bool boss = std::string(kind.name) == "stage boss";
        for (int i : kind.frames) {
            const Frame& f = enemies.frames[size_t(i)];
            frames.push_back(&f);
            std::vector<uint8_t> px = OpaquePixels(f);
            ASSERT_FALSE(px.empty()) << kind.name;
            double mean = 0;
            int changed = 0;
            for (uint8_t c : px) {
                mean += pal_[c].Luminance();
                changed += std::fabs(pal_[c].Luminance() - flash.Luminance()) >= 0.10;
            }
            mean /= double(px.size());
            EXPECT_LT(std::fabs(flash.Luminance() - mean), 0.10)
                << kind.name << " frame " << i << ": mean luminance " << mean << ", flash "
                << flash.Luminance();
            EXPECT_LT(changed, (boss ? 0.20 : 0.25) * ninth)
                << kind.name << " frame " << i << ": " << changed << " of " << px.size()
                << " pixels change by 0.10 or more";
        }
        // A change of hue on every kind: far from the enemy's own colour.
        if (std::optional<double> hue = DominantHue(frames, pal_);
            hue && ChromaticShare(frames, pal_) >= 0.3) {
            EXPECT_GE(HueDistance(*hue, flash.Hue()), 60) << kind.name;
        }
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

// Enemies wear none of the shots' colours: neither a player shot's (the
// player must not take an enemy for a shot) nor the bullets'. Their coloured
// pixels keep 30 degrees from every shot hue, but for a few small lights.
TEST_F(Readability, EnemiesKeepOutOfTheShotsHues) {
    art_test::Bank enemies = LoadBank("enemy.spr");
    ASSERT_EQ(enemies.count, 9);
    std::vector<std::pair<std::string, double>> shots = PlayerShotHues();
    for (const auto& bullet : EnemyShotHues()) shots.push_back(bullet);
    ASSERT_FALSE(shots.empty());
    for (const EnemyKind& kind : kKinds) {
        std::vector<const Frame*> frames;
        int pixels = 0, near = 0;
        for (int i : kind.frames) {
            frames.push_back(&enemies.frames[size_t(i)]);
            for (uint8_t c : OpaquePixels(enemies.frames[size_t(i)])) {
                ++pixels;
                if (!Chromatic(pal_[c])) continue;
                bool close = false;
                for (const auto& [name, hue] : shots)
                    close = close || HueDistance(pal_[c].Hue(), hue) < 30;
                near += close;
            }
        }
        EXPECT_LE(near, pixels * 3 / 100)
            << kind.name << ": " << near << " of " << pixels << " pixels wear a shot's hue";
        if (ChromaticShare(frames, pal_) < 0.3) continue;  // a grey machine
        std::optional<double> hue = DominantHue(frames, pal_);
        ASSERT_TRUE(hue) << kind.name;
        for (const auto& [name, shotHue] : shots)
            EXPECT_GE(HueDistance(*hue, shotHue), 30)
                << kind.name << " (hue " << *hue << ") looks like " << name << " (hue " << shotHue
                << ")";
    }
}

// Each kind is its own family: a hue of its own, or, beside a kind of a near
// hue (or beside the other grey machine), a clearly lighter or darker body.
TEST_F(Readability, EachEnemyKindIsToldApartAndNoneIsViolet) {
    art_test::Bank enemies = LoadBank("enemy.spr");
    ASSERT_EQ(enemies.count, 9);
    struct Look {
        const char* name;
        std::optional<double> hue;  // empty for a grey machine
        double lightness;
    };
    std::vector<Look> looks;
    int neutral = 0;
    for (const EnemyKind& kind : kKinds) {
        std::vector<const Frame*> frames;
        double lightness = 0;
        int pixels = 0;
        for (int i : kind.frames) {
            frames.push_back(&enemies.frames[size_t(i)]);
            for (uint8_t c : OpaquePixels(enemies.frames[size_t(i)])) {
                lightness += pal_[c].Lightness();
                ++pixels;
            }
        }
        ASSERT_GT(pixels, 0) << kind.name;
        lightness /= pixels;
        double share = ChromaticShare(frames, pal_);
        if (share < 0.3) {  // a grey machine
            ++neutral;
            looks.push_back({kind.name, std::nullopt, lightness});
            continue;
        }
        EXPECT_GE(share, 0.5) << kind.name << " is neither grey nor clearly coloured";
        std::optional<double> hue = DominantHue(frames, pal_);
        ASSERT_TRUE(hue) << kind.name;
        EXPECT_FALSE(Violet(*hue)) << kind.name << " is violet on the violet sky: " << *hue;
        looks.push_back({kind.name, hue, lightness});
    }
    EXPECT_LE(neutral, 2);
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            const Look &p = looks[a], &q = looks[b];
            bool hueApart = p.hue && q.hue ? HueDistance(*p.hue, *q.hue) >= 24
                                           : p.hue.has_value() != q.hue.has_value();
            bool lightApart = std::fabs(p.lightness - q.lightness) >= 0.11;
            EXPECT_TRUE(hueApart || lightApart)
                << p.name << " (hue " << p.hue.value_or(-1) << ", lightness " << p.lightness
                << ") and " << q.name << " (hue " << q.hue.value_or(-1) << ", lightness "
                << q.lightness << ") look alike";
        }
}

// The HUD reads over girders, towers and enemies: every glyph of the font is
// its whole cell, ink on an opaque dark back, and every HUD picture the game
// draws straight onto the stage (the weapon slots, the gauge's strip, the ship
// icon) is either an opaque block or ringed by dark pixels on every side.
TEST_F(Readability, TheHudCarriesItsOwnDarkBack) {
    art_test::Bank font = LoadBank("font1.spr");
    ASSERT_EQ(font.count, 95);
    for (int g = 0; g < 95; ++g) {
        const Frame& f = font.frames[size_t(g)];
        double darkest = 1;
        int holes = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                uint8_t c = f.pixels.Get(x, y);
                if (!c) {
                    ++holes;
                    continue;
                }
                double l = pal_[c].Luminance();
                darkest = std::min(darkest, l);
            }
        EXPECT_EQ(holes, 0) << "glyph " << char(g + 32) << " lets the stage show through";
        EXPECT_LE(darkest, 0.02) << "glyph " << char(g + 32) << " has no dark back";
    }
    // Each ink pixel against the back: the contrast of text on a dark label.
    const Frame& a = font.frames['A' - 32];
    std::vector<uint8_t> px = OpaquePixels(a);
    double ink = 1;
    for (uint8_t c : px)
        if (pal_[c].Luminance() > 0.2) ink = std::min(ink, pal_[c].Luminance());
    EXPECT_GE(Contrast(ink, pal_[a.pixels.Get(a.width - 1, 0)].Luminance()), 7.0);

    art_test::Bank system = LoadBank("system.spr");
    ASSERT_EQ(system.count, 27);
    // 3..8 slots, 9, 13 and 17 the gauge strips, 21 the ship icon.
    for (int i : {3, 4, 5, 6, 7, 8, 9, 13, 17, 21}) {
        const Frame& f = system.frames[size_t(i)];
        std::vector<uint8_t> px = OpaquePixels(f);
        if (int(px.size()) == f.width * f.height) continue;  // an opaque block
        for (uint8_t c : EdgeRings(f, false).outer)
            EXPECT_LE(pal_[c].Luminance(), 0.05) << "system.spr " << i << ": a light edge";
    }
}

}  // namespace
