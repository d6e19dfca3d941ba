// The attract cycle, the title menu and the stage's pause menu, driven from
// program start through the replay tool, one pass per 14 ms step.
#include <gtest/gtest.h>

#include "replay_run.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

// With no keys: logo 210 passes, opening 2660, title 1470.
constexpr long kOpeningPass = 210;
// Running sums of those lengths: the title begins at 210 + 2660 = 2870 and the logo returns at
// 2870 + 1470 = 4340. If a scene's length changes, the literal pass numbers in the timelines and
// dump lists below move with it.
constexpr long kTitlePass = 2870;
constexpr long kLogoAgainPass = 4340;
// A game started from the title in this pass; the stage runs from the next.
constexpr long kStartPass = 2900;
// A timeline line names a pass and the keys down from that pass on, and a line with just a number
// releases them, so Enter is down for pass 2900 alone. The closing newline lets a test append
// further lines.
const std::string kStartGame = "2900 enter\n2901\n";

TEST(ReplayScenario, TheAttractCycleRunsLogoOpeningTitleAndLogoAgain) {
    // Dumps the passes on both sides of each scene change. A pass left out of this list has no
    // line, so At returns an empty string and Field yields -999999.
    ReplayRun run = Replay("", kLogoAgainPass, "1,209,210,2869,2870,4339,4340");
    ASSERT_TRUE(run.ran);
    const struct {
        long pass, scene, fade;
    } expected[] = {{1, 0, 2},
                    {209, 0, 0},
                    {kOpeningPass, 1, 100},
                    {2869, 1, 200},
                    {kTitlePass, 2, 200},
                    {4339, 2, 0},
                    {kLogoAgainPass, 0, 0}};
    // The logo shows fade 2 in pass 1 but 0 in pass 4340. At program start it is entered before
    // the first pass, so that pass already steps the fade once; later the change of scene ends the
    // pass and the fade still has its start level.
    for (const auto& e : expected) {
        const std::string& line = run.At(e.pass);
        EXPECT_EQ(Field(line, "scene"), e.scene) << "pass " << e.pass;
        EXPECT_EQ(Field(line, "fade"), e.fade) << "pass " << e.pass;
    }
    // Each scene's first pass is its entry: a new frame count and new actors.
    EXPECT_EQ(Field(run.At(kOpeningPass), "frameCount"), 0);
    // 340,240 is the opening's position before its first update, so the entry pass places the
    // actor without moving it.
    EXPECT_EQ(Bracketed(run.At(kOpeningPass), "actors"), "[{\"kind\":7701,\"x\":340,\"y\":240}]");
    // Field takes the first match in the line it gets, so the music object is cut out first to
    // keep a like-named field elsewhere from answering.
    EXPECT_EQ(Field(Bracketed(run.At(kOpeningPass), "music"), "current"), 0);
    EXPECT_EQ(Field(Bracketed(run.At(kOpeningPass), "music"), "state"), 0);
    EXPECT_EQ(Field(Bracketed(run.At(kTitlePass), "music"), "state"), 1);
    EXPECT_EQ(Field(run.At(kTitlePass), "menuChoice"), 1);
    EXPECT_EQ(Bracketed(run.At(kLogoAgainPass), "actors"),
              "[{\"kind\":7705,\"x\":0,\"y\":0},{\"kind\":7700,\"x\":160,\"y\":100}]");
    EXPECT_EQ(run.end, "{\"end\":\"passes\",\"exitCode\":0,\"passes\":4340}");
}

TEST(ReplayScenario, EscapeInTheOpeningSkipsToItsLastSeventyStepsOnlyBeforeTheFade) {
    // A skip sets the count to 2590, which leaves 2660 - 2590 = 70 steps. Escape at step 2449 thus
    // brings the title in pass 210 + 2449 + 70 = 2729, while at step 2450 the count stays 2450 and
    // the title comes at its usual 2870.
    const struct {
        long escapePass;  // the opening's step is this minus 210
        long frameCountAfter;
        long titlePass;
    } cases[] = {
        {kOpeningPass + 1, 2590, kOpeningPass + 1 + 70},
        {kOpeningPass + 2449, 2590, kOpeningPass + 2449 + 70},
        {kOpeningPass + 2450, 2450, kTitlePass},
        {kOpeningPass + 2600, 2600, kTitlePass},
    };
    for (const auto& c : cases) {
        std::string keys =
            std::to_string(c.escapePass) + " esc\n" + std::to_string(c.escapePass + 1) + "\n";
        // The pass limit covers the latest title among the cases, 2870.
        ReplayRun run =
            Replay(keys, kTitlePass + 1,
                   std::to_string(c.escapePass) + "," + std::to_string(c.titlePass - 1) + "," +
                       std::to_string(c.titlePass));
        ASSERT_TRUE(run.ran);
        EXPECT_EQ(Field(run.At(c.escapePass), "frameCount"), c.frameCountAfter)
            << "escape in " << c.escapePass;
        // Checking the pass before as well pins the change to exactly one pass.
        EXPECT_EQ(Field(run.At(c.titlePass - 1), "scene"), 1) << "escape in " << c.escapePass;
        EXPECT_EQ(Field(run.At(c.titlePass), "scene"), 2) << "escape in " << c.escapePass;
    }
}

TEST(ReplayScenario, ACursorMoveBeforeTheTitleFadesPostponesTheLogo) {
    // Step 1399 is the last that takes keys: the cursor moves and the count restarts.
    ReplayRun moved = Replay("4269 down\n4270\n", 5740, "4269,4340,5738,5739");
    ASSERT_TRUE(moved.ran);
    // Pass 4269 is title step 4269 - 2870 = 1399. The choice goes from 1 to 0 and the count
    // restarts in the same pass.
    EXPECT_EQ(Field(moved.At(4269), "menuChoice"), 0);
    EXPECT_EQ(Field(moved.At(4269), "frameCount"), 0);
    EXPECT_EQ(Bracketed(moved.At(4269), "sounds"), "[[11,0]]");
    // Without the key press the logo would have returned in this pass.
    EXPECT_EQ(Field(moved.At(4340), "scene"), 2);
    EXPECT_EQ(Field(moved.At(5738), "scene"), 2);
    // The full 1470 steps run again from the restart: 4269 + 1470 = 5739.
    EXPECT_EQ(Field(moved.At(5739), "scene"), 0);
    // From step 1400 on the arrows are ignored.
    ReplayRun late = Replay("4270 down\n4271\n", kLogoAgainPass, "4270,4340");
    ASSERT_TRUE(late.ran);
    EXPECT_EQ(Field(late.At(4270), "menuChoice"), 1);
    EXPECT_EQ(Bracketed(late.At(4270), "sounds"), "[]");
    // The ignored arrow does not restart the count either, so the logo comes on time.
    EXPECT_EQ(Field(late.At(kLogoAgainPass), "scene"), 0);
}

TEST(ReplayScenario, AHeldArrowMovesTheTitleCursorOnce) {
    ReplayRun run = Replay("2900 down\n2960\n2970 up\n2980\n", 2981, "2900,2901,2959,2970,2971");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(2900), "menuChoice"), 0);
    EXPECT_EQ(Bracketed(run.At(2901), "sounds"), "[]");
    EXPECT_EQ(Field(run.At(2959), "menuChoice"), 0);
    // Counted from the press in 2900: 2959 - 2900 = 59. If the held key acted again, the count
    // would have restarted later and be smaller.
    EXPECT_EQ(Field(run.At(2959), "frameCount"), 59);
    // Up comes after a release, so it counts as a new press and takes the choice back to 1.
    EXPECT_EQ(Field(run.At(2970), "menuChoice"), 1);
    EXPECT_EQ(Bracketed(run.At(2970), "sounds"), "[[11,0]]");
    EXPECT_EQ(Bracketed(run.At(2971), "sounds"), "[]");
}

TEST(ReplayScenario, AnEnterHeldAsTheTitleBeginsStartsTheGameAtOnce) {
    // Enter goes down ten passes before the title begins and is still down after it. The title's
    // entry pass does not act on it, but the next pass does.
    ReplayRun run = Replay("2860 enter\n2880\n", 2872, "2870,2871");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(kTitlePass), "scene"), 2);
    EXPECT_EQ(Field(run.At(kTitlePass + 1), "scene"), 3);
    EXPECT_EQ(Bracketed(run.At(kTitlePass + 1), "sounds"), "[[11,0]]");
}

TEST(ReplayScenario, QuitGameEndsTheProgramWithoutASound) {
    // With 0 passes Replay adds no limit to the command, so the run can end only through the
    // program's own quit. Down first moves the cursor from its starting choice 1 to 0.
    ReplayRun run = Replay("2900 down\n2901\n2910 enter\n", 0, "2910");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(2910), "running"), 0);
    EXPECT_EQ(Bracketed(run.At(2910), "sounds"), "[]");
    EXPECT_EQ(run.end, "{\"end\":\"quit\",\"exitCode\":0,\"passes\":2910}");
}

TEST(ReplayScenario, GameStartPlaysTheMenuSoundOnceAndStartsTheStage) {
    ReplayRun run = Replay(kStartGame, 2902, "2900,2901");
    ASSERT_TRUE(run.ran);
    const std::string& start = run.At(kStartPass);
    EXPECT_EQ(Field(start, "scene"), 3);
    EXPECT_EQ(Bracketed(start, "sounds"), "[[11,0]]");
    // The pass that starts the game leaves the actor list empty; the stage fills it in its own
    // first pass.
    EXPECT_EQ(Bracketed(start, "actors"), "[]");
    EXPECT_EQ(Field(start, "fade"), 200);
    EXPECT_EQ(Bracketed(start, "music"), "{\"state\":0,\"current\":1,\"repeat\":true}");
    const std::string game = Bracketed(start, "game");
    EXPECT_EQ(Field(game, "lives"), 5);
    EXPECT_EQ(Field(game, "stagePass"), 1);
    EXPECT_EQ(Field(game, "playState"), 11);
    EXPECT_EQ(Field(game, "shipPending"), 1);
    // The first stage pass places the fade, the ship and the caption and moves them.
    const std::string& first = run.At(kStartPass + 1);
    EXPECT_EQ(CameraX(first), 1);
    EXPECT_EQ(Field(first, "frameCounter"), 1);
    std::string actors = Bracketed(first, "actors");
    // Position 0 is the opening bracket, so a match at 1 means the fade is the first actor in the
    // list.
    EXPECT_EQ(actors.find("{\"kind\":7705"), 1u) << actors;
    // The comma belongs to the search: without it, any kind whose number starts with 1 would match
    // too.
    EXPECT_NE(actors.find("{\"kind\":1,"), std::string::npos) << actors;
    EXPECT_NE(actors.find("{\"kind\":7703"), std::string::npos) << actors;
}

TEST(ReplayScenario, EscapeOpensAndClosesThePauseMenuAndTheWorldFreezes) {
    // The range dumps each pass, because the loop below compares the whole frozen stretch.
    ReplayRun run = Replay(kStartGame + "3000 esc\n3001\n3050 esc\n3051\n", 3052, "2999-3052");
    ASSERT_TRUE(run.ran);
    long camera = CameraX(run.At(2999));
    // The step with the press still moves the world.
    EXPECT_EQ(CameraX(run.At(3000)), camera + 1);
    EXPECT_EQ(Field(run.At(3000), "paused"), 1);
    EXPECT_EQ(Bracketed(run.At(3000), "sounds"), "[[11,0]]");
    // Pass 3050 is included: the step whose Escape closes the menu does not move the world yet.
    for (long pass = 3001; pass <= 3050; ++pass) {
        EXPECT_EQ(CameraX(run.At(pass)), camera + 1) << pass;
        EXPECT_EQ(Bracketed(run.At(pass), "actors"), Bracketed(run.At(3000), "actors")) << pass;
        // The frame counter runs on during the pause, one per pass, which keeps the menu's
        // blinking cursor going.
        EXPECT_EQ(Field(run.At(pass), "frameCounter"),
                  Field(run.At(3000), "frameCounter") + (pass - 3000))
            << pass;
    }
    EXPECT_EQ(Field(run.At(3049), "paused"), 1);
    EXPECT_EQ(Field(run.At(3050), "paused"), 0);
    EXPECT_EQ(Bracketed(run.At(3050), "sounds"), "[[11,0]]");
    EXPECT_EQ(Bracketed(run.At(3050), "music"), "{\"state\":0,\"current\":1,\"repeat\":true}");
    // One pixel more than the frozen position, so the world resumes in the pass after the closing
    // one and skips nothing.
    EXPECT_EQ(CameraX(run.At(3051)), camera + 2);
}

TEST(ReplayScenario, EndGameLeadsToTheLogoAfterItsSeventyStepCountdown) {
    ReplayRun run = Replay(kStartGame + "3000 esc\n3001\n3005 down\n3006\n3010 enter\n3011\n", 3082,
                           "3005,3010,3011,3069,3070,3080,3081");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(3005), "pauseChoice"), 1);
    EXPECT_EQ(Bracketed(run.At(3005), "sounds"), "[[11,0]]");
    // Choosing the second entry does not leave the stage at once. It closes the menu, stores play
    // state 10 as the next one and starts the countdown.
    const std::string game = Bracketed(run.At(3010), "game");
    EXPECT_EQ(Field(game, "paused"), 0);
    EXPECT_EQ(Field(game, "countdown"), 70);
    EXPECT_EQ(Field(game, "nextPlayState"), 10);
    EXPECT_EQ(CameraX(run.At(3011)), CameraX(run.At(3010)) + 1);  // the world runs on meanwhile
    // Sixty passes after the choice: 70 - 60 = 10.
    EXPECT_EQ(Field(run.At(3070), "countdown"), 10);
    EXPECT_EQ(Field(run.At(3080), "scene"), 3);
    // The countdown runs out in 3010 + 70 = 3080 and the stored state takes effect there; the
    // scene changes one pass later.
    EXPECT_EQ(Field(run.At(3080), "playState"), 10);
    EXPECT_EQ(Field(run.At(3081), "scene"), 0);
    EXPECT_EQ(Field(Bracketed(run.At(3081), "music"), "state"), 1);
    EXPECT_EQ(Bracketed(run.At(3081), "actors"),
              "[{\"kind\":7705,\"x\":0,\"y\":0},{\"kind\":7700,\"x\":160,\"y\":100}]");
}

TEST(ReplayScenario, FocusLossOpensTheMenuOnResumeAndItStaysOpenOnReturn) {
    // Focus is lost and regained within pass 3001, with a Down press in the pass before it.
    ReplayRun run = Replay(kStartGame + "3000 down\n3001 deactivate activate\n3010 esc\n3011\n",
                           3012, "3000,3001,3009,3010,3011");
    ASSERT_TRUE(run.ran);
    const std::string& back = run.At(3001);
    EXPECT_EQ(Field(back, "paused"), 1);
    // The Down from pass 3000 has not moved the cursor off the first entry.
    EXPECT_EQ(Field(back, "pauseChoice"), 0);
    EXPECT_EQ(Bracketed(back, "sounds"), "[[11,0]]");
    EXPECT_EQ(CameraX(back), CameraX(run.At(3000)));  // frozen from the first pass back
    EXPECT_EQ(Bracketed(back, "music"), "{\"state\":0,\"current\":1,\"repeat\":true}");
    EXPECT_EQ(Field(run.At(3009), "paused"), 1);
    EXPECT_EQ(Field(run.At(3010), "paused"), 0);
    EXPECT_EQ(CameraX(run.At(3011)), CameraX(run.At(3000)) + 1);
}

TEST(ReplayScenario, AnEnterPressedDuringPlayClosesTheMenuAtOnceAsResume) {
    // Enter is down for pass 3000 alone, with no menu open. The press is remembered, so it acts in
    // 3011, the first pass after Escape opens the menu, although the key is long up.
    ReplayRun run =
        Replay(kStartGame + "3000 enter\n3001\n3010 esc\n3011\n", 3013, "3010,3011,3012");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(3010), "paused"), 1);
    EXPECT_EQ(Field(run.At(3011), "paused"), 0);
    // End Game would have set this to 70, so 0 shows that the first entry was taken.
    EXPECT_EQ(Field(run.At(3011), "countdown"), 0);
    EXPECT_EQ(Bracketed(run.At(3011), "sounds"), "[[11,0]]");
    // The closing pass still leaves the world frozen; it moves again in 3012.
    EXPECT_EQ(CameraX(run.At(3011)), CameraX(run.At(3010)));
    EXPECT_EQ(CameraX(run.At(3012)), CameraX(run.At(3010)) + 1);
}

// A player's Enter lasts many passes: ten here (140 ms), so it is still down
// when the stage clears the keyboard. That press must not reach the first
// pause menu: Escape opens it and it stays open.
TEST(ReplayScenario, ALongEnterOnGameStartDoesNotCloseTheFirstPauseMenu) {
    ReplayRun run = Replay("2900 enter\n2910\n3000 esc\n3001\n", 3041, "2909,3000,3001,3040");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Field(run.At(2909), "scene"), 3);
    EXPECT_EQ(Field(run.At(3000), "paused"), 1);
    // 3001 is the pass in which a remembered Enter would close the menu, as in the test above;
    // 3040 shows that it does not happen later either.
    for (long pass : {3001L, 3040L}) {
        EXPECT_EQ(Field(run.At(pass), "paused"), 1) << pass;
        EXPECT_EQ(Bracketed(run.At(pass), "sounds"), "[]") << pass;
    }
}

// Escape held from the logo into the opening is not a press in the opening
// (it clears the keyboard as it begins); a fresh press there still skips.
TEST(ReplayScenario, AnEscapeHeldFromTheLogoDoesNotSkipTheOpening) {
    ReplayRun held = Replay("200 esc\n230\n", 232, "231");
    ASSERT_TRUE(held.ran);
    // 231 - 210 = 21 is the plain count. A skip would have put it at 2590 or beyond.
    EXPECT_EQ(Field(held.At(231), "frameCount"), 231 - kOpeningPass);
    ReplayRun again = Replay("200 esc\n230\n240 esc\n241\n", 241, "240");
    ASSERT_TRUE(again.ran);
    // Pass 240 is step 30 of the opening, so the jump to 2590 comes from the new press and not
    // from normal progress.
    EXPECT_EQ(Field(again.At(240), "frameCount"), 2590);
}

}  // namespace
}  // namespace krolan::testing
