// clear.keys: a game played through the stage, the boss destroyed, the ending
// shown with its song and left with Escape.
#include <gtest/gtest.h>

#include "playthrough_run.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

// Replays clear.keys once for the whole suite and checks the dumped passes afterwards.
// SetUpTestSuite stores the finished run in run_, and the tests only read it, so their order does
// not matter. Each test first asserts that the run is usable. The first two then find landmark
// passes with First, such as the stage's start, the boss, its defeat, the ending and the logo, and
// check the stretches between them; the third scans the whole run. Passes count from 1 and the
// vector from 0, so passes[pass - 1] is a pass and passes[pass - 2] the one before it.
constexpr long kBossScore = 70000;
constexpr long kBossHitPoints = 9999;

class ClearPlaythrough : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run_ = new Playthrough(Replay("clear.keys", PassesOf("clear.keys")));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    // The timeline's last line plus a stretch of the logo after it.
    static long PassesOf(const std::string& name) {
        // The joined path is a temporary string that lives until fopen returns, so its c_str()
        // stays valid for the call.
        FILE* in = std::fopen((KROLAN_SOURCE_DIR "/tests/replays/" + name).c_str(), "r");
        // With a single pass the boss test cannot find its gap of more than 5000 passes, so an
        // unreadable timeline still fails the suite.
        if (in == nullptr) return 1;
        long last = 0;
        char line[512];
        while (std::fgets(line, sizeof line, in) != nullptr) {
            // Lines that do not start with a digit are skipped. The last number read wins, not the
            // largest, so the timeline has to be in ascending order.
            if (line[0] >= '0' && line[0] <= '9') last = std::strtol(line, nullptr, 10);
        }
        std::fclose(in);
        // A last line at 9000 gives 9200 passes, which leaves logo passes for the closing loops to
        // check.
        return last + 200;
    }
    // Static because GoogleTest builds a new fixture object for each test, while the replay has to
    // outlive them all.
    static Playthrough* run_;
};

Playthrough* ClearPlaythrough::run_ = nullptr;

TEST_F(ClearPlaythrough, TheBossComesLastAndIsDestroyedForItsScore) {
    const Playthrough& run = *run_;
    ASSERT_TRUE(run.ran) << run.end;
    const PassFigures* start =
        run.First(1, [](const PassFigures& p) { return p.scene == kSceneStage; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->lives, 5);
    EXPECT_EQ(start->score, 0);
    EXPECT_EQ(start->musicCurrent, kSongStage);

    const PassFigures* boss =
        run.First(start->pass, [](const PassFigures& p) { return p.Count(kKindBoss) > 0; });
    ASSERT_NE(boss, nullptr) << "the boss never came";
    EXPECT_EQ(boss->bossHp, kBossHitPoints);
    EXPECT_EQ(boss->bossDefeated, 0);
    // Before it, the stage was played for a while and scored.
    EXPECT_GT(boss->pass - start->pass, 5000);
    EXPECT_GT(boss->score, 0);

    // It only ever loses hit points, and there is only ever one.
    const PassFigures* down =
        run.First(boss->pass, [](const PassFigures& p) { return p.bossDefeated == 1; });
    ASSERT_NE(down, nullptr) << "the boss was never destroyed";
    long hp = boss->bossHp;
    // Stops short of the defeat pass, where the boss is already off the list.
    for (long pass = boss->pass; pass < down->pass; ++pass) {
        const PassFigures& p = run.passes[pass - 1];
        // Asserted before the hit points are compared: with no boss listed bossHp is -1, which
        // would pass as a fall.
        ASSERT_EQ(p.Count(kKindBoss), 1) << "pass " << pass;
        // Equal values are accepted, since a pass without a hit leaves the hit points as they
        // were.
        EXPECT_LE(p.bossHp, hp) << "pass " << pass;
        hp = p.bossHp;
        EXPECT_EQ(p.playState, kPlayRunning) << "pass " << pass;
    }
    EXPECT_GT(down->pass - boss->pass, 100) << "the fight takes a while";
    // Destroyed: gone from the list, its score added, never to return.
    const PassFigures& before = run.passes[down->pass - 2];
    EXPECT_EQ(down->Count(kKindBoss), 0);
    // At least the boss's score, as other points may be added in the same pass.
    EXPECT_GE(down->score - before.score, kBossScore);
    // The loop above has shown the boss still listed in this pass, so the value is its real hit
    // points and not the -1 of an absent boss.
    EXPECT_LE(before.bossHp, 0);
    for (long pass = down->pass; pass <= long(run.passes.size()); ++pass) {
        EXPECT_EQ(run.passes[pass - 1].Count(kKindBoss), 0) << "pass " << pass;
    }
    EXPECT_GT(down->lives, 0) << "the stage was cleared with ships to spare";
}

TEST_F(ClearPlaythrough, TheClearedStageLeadsToTheEndingWithItsSongAndEscapeToTheLogo) {
    const Playthrough& run = *run_;
    ASSERT_TRUE(run.ran) << run.end;
    const PassFigures* down =
        run.First(1, [](const PassFigures& p) { return p.bossDefeated == 1; });
    ASSERT_NE(down, nullptr);
    const PassFigures* ending =
        run.First(down->pass, [](const PassFigures& p) { return p.scene == kSceneEnding; });
    ASSERT_NE(ending, nullptr) << "the ending never came";
    // The pass just before the ending: if the ending starts at pass 9000, this is passes[8998],
    // which is pass 8999.
    const PassFigures& last = run.passes[ending->pass - 2];
    EXPECT_EQ(last.scene, kSceneStage);
    EXPECT_EQ(last.playState, kPlayCleared);
    EXPECT_EQ(last.fade, 200) << "the stage ends faded to white";
    // The stage runs its clear sequence without the game-over song.
    for (long pass = down->pass; pass < ending->pass; ++pass) {
        const PassFigures& p = run.passes[pass - 1];
        EXPECT_EQ(p.scene, kSceneStage) << "pass " << pass;
        EXPECT_NE(p.musicCurrent, kSongGameOver) << "pass " << pass;
        // The boss's points are already in at the defeat pass, and nothing is added during the
        // clear sequence.
        EXPECT_EQ(p.score, down->score) << "pass " << pass;
    }

    // The ending: its song plays and its credits are up until Escape.
    const PassFigures* logo =
        run.First(ending->pass, [](const PassFigures& p) { return p.scene == kSceneLogo; });
    ASSERT_NE(logo, nullptr) << "Escape did not leave the ending";
    EXPECT_GT(logo->pass - ending->pass, 100);
    for (long pass = ending->pass; pass < logo->pass; ++pass) {
        const PassFigures& p = run.passes[pass - 1];
        EXPECT_EQ(p.scene, kSceneEnding) << "pass " << pass;
        EXPECT_EQ(p.musicCurrent, kSongEnding) << "pass " << pass;
        EXPECT_EQ(p.musicState, kSongPlaying) << "pass " << pass;
        EXPECT_EQ(p.Count(kKindEndingActor), 1) << "pass " << pass;
        EXPECT_EQ(p.score, down->score) << "pass " << pass;
    }
    // The logo follows, the song stopped, and stays.
    EXPECT_EQ(logo->musicState, kSongStopped);
    EXPECT_EQ(logo->Count(kKindEndingActor), 0);
    for (long pass = logo->pass; pass <= long(run.passes.size()); ++pass) {
        EXPECT_EQ(run.passes[pass - 1].scene, kSceneLogo) << "pass " << pass;
    }
    // Index 1 is right after the opening brace, so the end reason must be the summary's first
    // field; a missing one gives npos and fails too.
    EXPECT_EQ(run.end.find("\"end\":\"passes\""), 1u) << run.end;
}

TEST_F(ClearPlaythrough, NoGameOverOnTheWay) {
    const Playthrough& run = *run_;
    ASSERT_TRUE(run.ran) << run.end;
    for (const PassFigures& p : run.passes) {
        // ASSERT stops at the first bad pass instead of repeating the failure for the thousands
        // that may follow.
        ASSERT_NE(p.musicCurrent, kSongGameOver) << "pass " << p.pass;
        ASSERT_EQ(p.Count(kKindGameOverText), 0) << "pass " << p.pass;
        // Both a lost game and End Game in the pause menu set kPlayQuit as the next state, so this
        // rules out either during the stage.
        if (p.scene == kSceneStage) {
            ASSERT_NE(p.nextPlayState, kPlayQuit) << "pass " << p.pass;
        }
    }
}

}  // namespace
}  // namespace krolan::testing
