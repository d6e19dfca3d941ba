// endgame.keys: a game ended from the pause menu.
#include <gtest/gtest.h>

#include "playthrough_run.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

constexpr long kPasses = 2800;

TEST(Playthrough, EndGameFromThePauseMenuReturnsToTheLogo) {
    Playthrough run = Replay("endgame.keys", kPasses);
    ASSERT_TRUE(run.ran) << run.end;

    const PassFigures* paused = run.First(1, [](const PassFigures& p) { return p.paused == 1; });
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->scene, kSceneStage);
    EXPECT_EQ(paused->pauseChoice, 0);
    EXPECT_EQ(paused->playState, kPlayRunning);
    EXPECT_GT(paused->score, 0);
    EXPECT_GT(paused->lives, 0);
    EXPECT_LT(paused->lives, 5);

    // While the menu is up nothing is scored or lost; the cursor moves to "End Game".
    const PassFigures* chosen =
        run.First(paused->pass, [](const PassFigures& p) { return p.paused == 0; });
    ASSERT_NE(chosen, nullptr);
    for (long pass = paused->pass; pass < chosen->pass; ++pass) {
        const PassFigures& p = run.passes[pass - 1];
        EXPECT_EQ(p.score, paused->score) << "pass " << pass;
        EXPECT_EQ(p.lives, paused->lives) << "pass " << pass;
    }
    EXPECT_EQ(run.passes[chosen->pass - 2].pauseChoice, 1);
    EXPECT_EQ(chosen->nextPlayState, kPlayQuit);
    EXPECT_EQ(chosen->scene, kSceneStage);

    // The stage plays out its countdown, fading, and the logo follows.
    const PassFigures* logo =
        run.First(chosen->pass, [](const PassFigures& p) { return p.scene == kSceneLogo; });
    ASSERT_NE(logo, nullptr);
    const PassFigures& last = run.passes[logo->pass - 2];
    EXPECT_EQ(last.scene, kSceneStage);
    EXPECT_EQ(last.playState, kPlayQuit);
    EXPECT_EQ(last.fade, 0);
    EXPECT_EQ(logo->pass - chosen->pass, 71);
    EXPECT_EQ(logo->score, paused->score);
    EXPECT_EQ(logo->musicState, kSongStopped);
    EXPECT_EQ(logo->Count(kKindShip), 0);
    EXPECT_EQ(run.passes[kPasses - 1].scene, kSceneLogo);
    // No game-over in an ended game.
    for (const PassFigures& p : run.passes)
        EXPECT_NE(p.musicCurrent, kSongGameOver) << "pass " << p.pass;
}

}  // namespace
}  // namespace krolan::testing
