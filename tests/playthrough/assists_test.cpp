// The assists in whole recorded games, through krolan-replay --assist: the
// ships assist in the game where the player only holds fire, and the
// flashing assist over the boss fight of the recorded clear. Figures are
// printed for the notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "common/png_writer.h"
#include "playthrough_run.h"

namespace krolan::testing {
namespace {

constexpr long kPasses = 9000;

struct ShipFigures {
    long startShips = -1;
    int losses = 0;
    int respawns = 0;  // a ship placed again after a loss
    long gameOverPass = -1;
};

ShipFigures ShipsOf(const Playthrough& run) {
    ShipFigures f;
    const PassFigures* start =
        run.First(1, [](const PassFigures& p) { return p.scene == kSceneStage; });
    if (start == nullptr) return f;
    f.startShips = start->lives;
    bool shipUp = start->Count(kKindShip) > 0;
    for (const PassFigures& p : run.passes) {
        if (p.pass <= start->pass || p.scene != kSceneStage) continue;
        const bool up = p.Count(kKindShip) > 0;
        if (shipUp && !up) ++f.losses;
        if (!shipUp && up && f.losses > 0) ++f.respawns;
        shipUp = up;
        if (f.gameOverPass < 0 && p.nextPlayState == kPlayQuit) f.gameOverPass = p.pass;
    }
    return f;
}

// Holding fire and never moving loses every ship: with the game's 5 the
// sixth loss ends it, with 9 the tenth, and with unlimited none in 9000 passes.
TEST(AssistPlaythrough, ShipsGiveTheirReserveAndUnlimitedNeverEnds) {
    const struct {
        const char* option;
        long startShips;
        bool ends;
    } cases[] = {
        {"", 5, true},
        {"--assist ships=9", 9, true},
        {"--assist ships=unlimited", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Playthrough run = ReplayWith("gameover.keys", kPasses, c.option);
        ASSERT_TRUE(run.ran) << run.end;
        const ShipFigures f = ShipsOf(run);
        std::printf("%-26s start ships %ld, losses %d, respawns %d, game over at pass %ld\n",
                    c.option[0] ? c.option : "(no assist)", f.startShips, f.losses, f.respawns,
                    f.gameOverPass);
        EXPECT_EQ(f.startShips, c.startShips);
        if (c.ends) {
            EXPECT_EQ(f.losses, c.startShips + 1);
            EXPECT_EQ(f.respawns, c.startShips);
            EXPECT_GT(f.gameOverPass, 0);
        } else {
            // A ship lasts well under 800 passes here; far more are lost than
            // any reserve holds, each one comes back, and the game goes on.
            EXPECT_GT(f.losses, 10);
            EXPECT_GE(f.respawns, f.losses - 1);
            EXPECT_EQ(f.gameOverPass, -1);
            const PassFigures& last = run.passes.back();
            EXPECT_EQ(last.scene, kSceneStage);
            EXPECT_EQ(last.lives, 0);
        }
    }
}

// The largest number of pictures showing the flash colour in any 71 passes
// (one second) from `first` to `last`, read from the frames in `dir`.
int MostFlashesInASecond(const std::string& dir, long first, long last, const uint8_t flash[3]) {
    std::deque<long> recent;
    int most = 0;
    for (long pass = first; pass <= last; ++pass) {
        char name[32];
        std::snprintf(name, sizeof name, "/pass-%06ld.png", pass);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        if (!tools::ReadPngRgb(dir + name, &w, &h, &rgb)) return -1;
        bool flashed = false;
        for (size_t i = 0; i + 2 < rgb.size() && !flashed; i += 3)
            flashed = rgb[i] == flash[0] && rgb[i + 1] == flash[1] && rgb[i + 2] == flash[2];
        if (flashed) recent.push_back(pass);
        while (!recent.empty() && recent.front() <= pass - 71) recent.pop_front();
        most = std::max(most, int(recent.size()));
    }
    return most;
}

TEST(AssistPlaythrough, FlashingOverTheBossFightOfTheClear) {
    // Where the boss fight is: from the boss's arrival to its end.
    const Playthrough plain = Replay("clear.keys", 23206);
    ASSERT_TRUE(plain.ran) << plain.end;
    const PassFigures* boss =
        plain.First(1, [](const PassFigures& p) { return p.Count(kKindBoss) > 0; });
    ASSERT_NE(boss, nullptr);
    const PassFigures* gone =
        plain.First(boss->pass, [](const PassFigures& p) { return p.Count(kKindBoss) == 0; });
    ASSERT_NE(gone, nullptr);
    const long first = boss->pass, last = gone->pass;

    // The flash colour: index 9 of the palette, which nothing else wears.
    FILE* pal = std::fopen(KROLAN_DATA_DIR "/krolan.pal", "rb");
    ASSERT_NE(pal, nullptr);
    uint8_t levels[768];
    ASSERT_EQ(std::fread(levels, 1, 768, pal), 768u);
    std::fclose(pal);
    const uint8_t flash[3] = {uint8_t(levels[27] << 2), uint8_t(levels[28] << 2),
                              uint8_t(levels[29] << 2)};
    for (int i = 0; i < 256; ++i) {
        if (i == 9) continue;
        ASSERT_FALSE(levels[3 * i] == levels[27] && levels[3 * i + 1] == levels[28] &&
                     levels[3 * i + 2] == levels[29])
            << "index " << i << " is the flash colour too";
    }

    const struct {
        const char* value;
        int most;  // -1: more than 3
    } cases[] = {{"full", -1}, {"limited", 3}, {"none", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        char pattern[] = "/tmp/krolan-flash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string dir = pattern;
        const std::string command =
            std::string("'") + KROLAN_BINARY_DIR "/krolan-replay' --data '" +
            KROLAN_DATA_DIR "' --keys '" KROLAN_SOURCE_DIR "/tests/replays/clear.keys' --passes " +
            std::to_string(last) + " --frames " + std::to_string(first) + "-" +
            std::to_string(last) + " --out " + dir + " --assist flashing=" + c.value +
            " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const int most = MostFlashesInASecond(dir, first, last, flash);
        std::system(("rm -rf '" + dir + "'").c_str());
        std::printf("flashing=%-8s boss fight passes %ld-%ld: at most %d flash pictures in 1 s\n",
                    c.value, first, last, most);
        if (c.most < 0) {
            EXPECT_GT(most, 3);
        } else {
            EXPECT_EQ(most, c.most);
        }
    }
}

}  // namespace
}  // namespace krolan::testing
