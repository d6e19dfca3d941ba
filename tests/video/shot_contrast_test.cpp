// How far the enemies' shots stand from the stage's backgrounds, normally and
// with high-contrast bullets, for normal colour vision and under simulated
// protanopia, deuteranopia and tritanopia. Every band of 16 rows of both
// scenery layers counts, with each colour covering at least 5% of the band.
// A shot over a background colour shows whichever of its parts is farthest
// from it; a band's figure is that distance over its hardest colour, and the
// table printed gives, per vision, the worst band (CIELAB: the lightness
// difference, the hue difference and the whole difference).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/enemies/shot_colours.h"
#include "support/real_art.h"
#include "video/display.h"
#include "video/sprite_bank.h"
#include "video/tile_layer.h"

namespace krolan {
namespace {

struct Lab {
    double l, a, b;
};

// Simulated dichromacy on linear RGB (full severity), rows of a 3 x 3 matrix.
using Matrix = std::array<double, 9>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

double Linear(double level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab Seen(const platform::PaletteEntry& e, const Vision& v) {
    const double r0 = Linear(e.red), g0 = Linear(e.green), b0 = Linear(e.blue);
    const auto& m = v.m;
    const double r = std::clamp(m[0] * r0 + m[1] * g0 + m[2] * b0, 0.0, 1.0);
    const double g = std::clamp(m[3] * r0 + m[4] * g0 + m[5] * b0, 0.0, 1.0);
    const double b = std::clamp(m[6] * r0 + m[7] * g0 + m[8] * b0, 0.0, 1.0);
    // Linear sRGB to XYZ (D65), then to CIELAB.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Lightness apart, colour apart (hue and saturation: the distance in the
// a*b* plane, which a grey band has none of), and both together.
struct Distance {
    double lightness = 0, hue = 0, whole = 0;
};

Distance Between(const Lab& p, const Lab& q) {
    const double dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return {std::fabs(dl), std::hypot(da, db), std::sqrt(dl * dl + da * da + db * db)};
}

struct Band {
    std::string name;
    std::vector<uint8_t> colours;  // those covering 5% of it or more
};

std::vector<Band> BandsOf(const char* name, const char* map, const char* tiles, bool clearIsEmpty) {
    TileLayer layer;
    std::vector<Band> bands;
    if (!layer.LoadTiles(tiles) || !layer.LoadMap(map)) return bands;
    for (int32_t top = 0; top + 16 <= layer.pictureHeight; top += 16) {
        std::array<long, 256> count = {};
        long total = 0;
        for (int32_t y = top; y < top + 16; ++y) {
            for (int32_t x = 0; x < layer.pictureWidth; ++x) {
                const uint8_t c = layer.picture[y * layer.pictureWidth + x];
                if (clearIsEmpty && c == 0) continue;
                ++count[c];
                ++total;
            }
        }
        if (total < long(layer.pictureWidth) * 16 / 20) continue;  // almost empty
        Band band{
            std::string(name) + " rows " + std::to_string(top) + "-" + std::to_string(top + 15),
            {}};
        for (int c = 0; c < 256; ++c)
            if (count[size_t(c)] * 20 >= total) band.colours.push_back(uint8_t(c));
        bands.push_back(band);
    }
    return bands;
}

// The worst band's figures for shots of `colours` seen with `vision`.
struct Worst {
    Distance distance;
    std::string band;
};

Worst WorstBand(const std::vector<uint8_t>& colours, const std::vector<Band>& bands,
                const Vision& vision, double Distance::*figure) {
    Worst worst;
    worst.distance.*figure = 1e9;
    for (const Band& band : bands) {
        // A shot over each of the band's colours shows its most distant
        // part against it; the band counts by its hardest colour.
        Distance best;
        best.*figure = 1e9;
        for (uint8_t back : band.colours) {
            Distance farthest;
            farthest.*figure = -1;
            for (uint8_t shot : colours) {
                const Distance d = Between(Seen(display.basePalette[shot], vision),
                                           Seen(display.basePalette[back], vision));
                if (d.*figure > farthest.*figure) farthest = d;
            }
            if (farthest.*figure < best.*figure) best = farthest;
        }
        if (best.*figure < worst.distance.*figure) worst = {best, band.name};
    }
    return worst;
}

std::vector<uint8_t> Mapped(const std::vector<uint8_t>& colours, const ShotColourMap& map) {
    std::vector<uint8_t> out;
    for (uint8_t i : colours)
        if (std::find(out.begin(), out.end(), map[i]) == out.end()) out.push_back(map[i]);
    return out;
}

// The worst of every vision's worst band.
double WorstOfAll(const std::vector<uint8_t>& colours, const std::vector<Band>& bands,
                  double Distance::*figure) {
    double worst = 1e9;
    for (const Vision& vision : kVisions)
        worst = std::min(worst, WorstBand(colours, bands, vision, figure).distance.*figure);
    return worst;
}

class ShotContrastTest : public testing_support::RealArtSuite {
  protected:
    void SetUp() override {
        bands = BandsOf("sky", "stage1_2.map", "stage1_2.tle", false);
        const std::vector<Band> front = BandsOf("ruins", "stage1_1.map", "stage1_1.tle", true);
        ASSERT_FALSE(bands.empty());
        ASSERT_FALSE(front.empty());
        bands.insert(bands.end(), front.begin(), front.end());
        normal = IndicesOfFrames(spriteBanks[BankBall].frames, spriteBanks[BankBall].count);
        for (uint8_t i :
             IndicesOfFrames(spriteBanks[BankLaser].frames, spriteBanks[BankLaser].count))
            if (std::find(normal.begin(), normal.end(), i) == normal.end()) normal.push_back(i);
        ASSERT_FALSE(normal.empty());
        // The player's own shots, which enemy shots must not be taken for.
        for (SpriteBankId bank : {BankFrontCannon, BankBackLaser, BankSpreadShot}) {
            Band band{std::string("player shots ") + kSpriteBankFiles[bank], {}};
            const std::array<double, 256> shares =
                OutlineShares(spriteBanks[bank].frames, spriteBanks[bank].count);
            for (int i = 0; i < 256; ++i)
                if (shares[size_t(i)] >= 0 && i != 0) band.colours.push_back(uint8_t(i));
            ASSERT_FALSE(band.colours.empty()) << band.name;
            playerShots.push_back(band);
        }
    }
    std::vector<Band> bands;
    std::vector<Band> playerShots;
    std::vector<uint8_t> normal;  // the shots' own indices
};

TEST_F(ShotContrastTest, HighContrastShotsStandApartFromEveryBandForEveryVision) {
    const std::vector<uint8_t> high =
        Mapped(normal, HighContrastShotMapOfBanks(display.basePalette));
    std::printf("%-13s %-14s %26s %26s %26s\n", "vision", "bullets", "lightness (worst band)",
                "colour (worst band)", "whole (worst band)");
    for (const Vision& vision : kVisions) {
        Worst figures[2][3];
        for (int which = 0; which < 2; ++which) {
            const std::vector<uint8_t>& colours = which == 0 ? normal : high;
            figures[which][0] = WorstBand(colours, bands, vision, &Distance::lightness);
            figures[which][1] = WorstBand(colours, bands, vision, &Distance::hue);
            figures[which][2] = WorstBand(colours, bands, vision, &Distance::whole);
            std::printf("%-13s %-14s %5.1f %-20s %5.1f %-20s %5.1f %-20s\n", vision.name,
                        which == 0 ? "normal" : "high-contrast",
                        figures[which][0].distance.lightness, figures[which][0].band.c_str(),
                        figures[which][1].distance.hue, figures[which][1].band.c_str(),
                        figures[which][2].distance.whole, figures[which][2].band.c_str());
        }
        // Lightness is what every vision keeps: over any colour of any band
        // some part of a high-contrast shot is far lighter or darker.
        EXPECT_GE(figures[1][0].distance.lightness, 45)
            << vision.name << ", " << figures[1][0].band;
        EXPECT_GE(figures[1][0].distance.lightness, figures[0][0].distance.lightness)
            << vision.name;
    }
    EXPECT_GT(WorstOfAll(high, bands, &Distance::whole),
              WorstOfAll(normal, bands, &Distance::whole));
}

// The family the map aims at was chosen by these figures: of the families
// tried, none is farther in its worst case from both the stage's bands and
// the player's own shots (a shot over one of them shows its farthest part).
TEST_F(ShotContrastTest, TheChosenFamilyIsTheFarthestOfThoseTried) {
    const struct {
        const char* name;
        ShotFamily family;
    } tried[] = {
        {"orange, dark ring (chosen)", kHighContrastFamily},
        {"yellow, dark ring", {{16, 8, 0}, {255, 200, 20}, {255, 255, 160}}},
        {"white, dark ring", {{0, 0, 0}, {200, 200, 200}, {255, 255, 255}}},
        {"cyan, dark ring", {{0, 0, 0}, {0, 200, 255}, {160, 255, 255}}},
        {"green, dark ring", {{0, 0, 0}, {40, 255, 40}, {180, 255, 160}}},
        {"amber, dark ring", {{0, 0, 0}, {255, 160, 0}, {255, 230, 140}}},
        {"orange to pale, dark ring", {{0, 0, 0}, {255, 120, 0}, {255, 240, 200}}},
        {"red-orange, dark ring", {{0, 0, 0}, {255, 80, 0}, {255, 180, 100}}},
        {"yellow, navy ring", {{0, 0, 96}, {255, 200, 20}, {255, 255, 160}}},
        {"magenta, dark ring", {{0, 0, 0}, {255, 0, 200}, {255, 160, 255}}},
        {"blue, white ring", {{255, 255, 255}, {0, 60, 255}, {120, 160, 255}}},
    };
    double chosen = 0, best = 0;
    const char* bestName = "";
    for (const auto& t : tried) {
        const std::vector<uint8_t> colours =
            Mapped(normal, HighContrastShotMapOfBanks(display.basePalette, t.family));
        const double background = WorstOfAll(colours, bands, &Distance::whole);
        const double lightness = WorstOfAll(colours, bands, &Distance::lightness);
        const double player = WorstOfAll(colours, playerShots, &Distance::whole);
        const double whole = std::min(background, player);
        std::printf(
            "%-28s worst difference from the bands %5.1f (lightness %5.1f), from the "
            "player's shots %5.1f\n",
            t.name, background, lightness, player);
        if (&t == &tried[0]) chosen = whole;
        if (whole > best) {
            best = whole;
            bestName = t.name;
        }
    }
    EXPECT_GE(chosen, best) << bestName << " stands farther";
}

}  // namespace
}  // namespace krolan
