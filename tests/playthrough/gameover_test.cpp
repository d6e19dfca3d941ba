// gameover.keys: a game where the player only holds fire, so every ship is lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "playthrough_run.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

constexpr long kPasses = 6000;

TEST(Playthrough, GameOverLosesAllSixShipsThenSpinsTheTextAndFadesToTheLogo) {
    Playthrough run = Replay("gameover.keys", kPasses);
    ASSERT_TRUE(run.ran) << run.end;

    const PassFigures* start =
        run.First(1, [](const PassFigures& p) { return p.scene == kSceneStage; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->lives, 5);
    EXPECT_EQ(start->score, 0);
    EXPECT_EQ(start->playState, kPlayRunning);
    EXPECT_EQ(start->musicCurrent, kSongStage);

    // Each loss takes one spare ship, until none is left.
    long lives = start->lives;
    long lastLoss = start->pass;
    for (const PassFigures& p : run.passes) {
        if (p.pass <= start->pass || p.scene != kSceneStage) continue;
        if (p.lives != lives) {
            EXPECT_EQ(p.lives, lives - 1) << "pass " << p.pass;
            lives = p.lives;
            lastLoss = p.pass;
        }
    }
    EXPECT_EQ(lives, 0);

    // The sixth ship goes: the countdown to the end starts with the game-over song.
    const PassFigures* over = run.First(lastLoss, [](const PassFigures& p) {
        return p.scene == kSceneStage && p.nextPlayState == kPlayQuit;
    });
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->Count(kKindShip), 0);
    EXPECT_EQ(over->musicCurrent, kSongGameOver);
    EXPECT_EQ(over->musicState, kSongPlaying);
    EXPECT_EQ(run.passes[over->pass - 2].Count(kKindShip), 1) << "the ship was there a pass before";
    EXPECT_EQ(run.passes[over->pass - 2].musicCurrent, kSongStage);
    // Shots fired all game long hit something.
    EXPECT_GT(over->score, 0);

    // The text comes in letter by letter: never more than seven, and seven at last.
    int most = 0;
    long firstFade = -1;
    const PassFigures* logo = nullptr;
    for (long pass = over->pass; pass <= kPasses; ++pass) {
        const PassFigures& p = run.passes[pass - 1];
        if (p.scene == kSceneLogo) {
            logo = &p;
            break;
        }
        int count = p.Count(kKindGameOverText);
        EXPECT_GE(count, pass > over->pass ? run.passes[pass - 2].Count(kKindGameOverText) : 0)
            << "pass " << pass;
        most = std::max(most, count);
        if (firstFade < 0 && p.fade < 100) firstFade = pass;
        EXPECT_EQ(p.score, over->score) << "pass " << pass;
        EXPECT_EQ(p.musicCurrent, kSongGameOver) << "pass " << pass;
    }
    EXPECT_EQ(most, 7);
    ASSERT_NE(logo, nullptr) << "the logo never came back";
    const PassFigures& lastStage = run.passes[logo->pass - 2];
    EXPECT_EQ(lastStage.Count(kKindGameOverText), 7);
    EXPECT_EQ(lastStage.playState, kPlayQuit);
    // The screen fades all the way to black while the text is still up.
    ASSERT_GT(firstFade, over->pass);
    EXPECT_EQ(lastStage.fade, 0);
    for (long pass = firstFade + 1; pass < logo->pass; ++pass) {
        EXPECT_LE(run.passes[pass - 1].fade, run.passes[pass - 2].fade) << "pass " << pass;
    }

    // The logo: the stage's actors are gone and the song has been stopped.
    EXPECT_EQ(logo->Count(kKindGameOverText), 0);
    EXPECT_EQ(logo->Count(kKindShip), 0);
    EXPECT_EQ(logo->musicState, kSongStopped);
    EXPECT_EQ(logo->Count(kKindBoss), 0);
    EXPECT_LT(logo->pass + 100, kPasses);
    EXPECT_EQ(run.passes[logo->pass + 99].scene, kSceneLogo);
}

}  // namespace
}  // namespace krolan::testing
