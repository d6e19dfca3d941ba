/*
 * Drives GameFlow::ControlStep one call at a time and checks what it changes in the global game
 * state, actor list and music player. A test first brings the globals to the point it needs, often
 * by calling ShipDestroyed or setting bossDefeated, then steps and reads them back. Step polls the
 * keys before it calls ControlStep, and the returned flag tells whether the world moves in that
 * pass. Since the actors themselves are not stepped here, whatever a control step adds stays in
 * the list until a test clears it. Tests usually take one step first to get the stage's opening
 * actors out of the way.
 */
#include "audio/music_player.h"
#include "flow/fade_actor.h"
#include "flow/game_flow.h"
#include "flow_fixture.h"
#include "shell/window_procedure.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

// The play control stepped alone: a stage pass as StartStage leaves it, with
// no files and no world movement unless a test moves it.
class ControlStepTest : public FlowTest {
  protected:
    // The base set-up comes first because it replaces gameState with a new record, which would
    // undo BeginStagePlay, and stops the music that the last two lines set playing.
    void SetUp() override {
        FlowTest::SetUp();
        actorList.Clear();
        gameState.BeginStagePlay();  // what StartStage does beside loading the stage
        musicPlayer.state = MusicStatePlaying;
        musicPlayer.current = SongStage;
    }
    // One pass's control step with exactly these keys held.
    bool Step(std::initializer_list<int> keys = {}) {
        Hold(keys);
        return flow.ControlStep();
    }
    // Each of these steps polls with no key held, so a key held before the call counts as released
    // from the first one on.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Walks the whole list and keeps the last match, so with several fades present it gives the
    // one nearest the tail, or null when there is none. The actor still belongs to the list, and
    // the pointer is dead after actorList.Clear().
    static const FadeActor* LastFade() {
        const FadeActor* found = nullptr;
        for (Actor* a = actorList.head; a != nullptr; a = a->next)
            if (a->kind == KindFadeActor) found = static_cast<const FadeActor*>(a);
        return found;
    }

    GameFlow flow;  // its logo actors are cleared in SetUp, after it is built
};

// The ship is placed relative to the camera, 36 to the left and 100 down: camera (40, 50) gives 40
// - 36 = 4 and 50 + 100 = 150. The second step must add nothing, so the list stays at three.
TEST_F(ControlStepTest, FirstStepPlacesTheFadeTheShipAndTheCaption) {
    stage.cameraX = 40;
    stage.cameraY = 50;
    EXPECT_TRUE(Step());
    EXPECT_EQ(gameState.shipPending, 0);
    EXPECT_EQ(gameState.frameCounter, 1);
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{KindFadeActor, KindPlayerShip, KindStageCaption}));
    const FadeActor* fade = LastFade();
    EXPECT_EQ(fade->level, 200);
    EXPECT_EQ(fade->target, 100);
    EXPECT_EQ(fade->delta, -1);
    Actor* ship = actorList.head->next;
    EXPECT_EQ(ship->x, 4);
    EXPECT_EQ(ship->y, 150);
    Step();
    EXPECT_EQ(Listed().size(), 3u);
}

// The loss sets a delay of 50 that drops by one a step, so 49 steps leave it at 1 and the next one
// places the ship. The camera is moved in between to show that its position at that moment counts:
// 1000 - 36 = 964.
TEST_F(ControlStepTest, ANewShipComesFiftyStepsAfterALoss) {
    Step();
    actorList.Clear();
    gameState.lives = 2;
    gameState.ShipDestroyed();
    stage.cameraX = 1000;
    Steps(49);
    EXPECT_EQ(Count(KindPlayerShip), 0);
    Step();
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{KindPlayerShip}));  // no caption, no fade
    EXPECT_EQ(actorList.head->x, 964);
    EXPECT_EQ(actorList.head->y, 100);
    EXPECT_EQ(gameState.respawnDelay, 0);
    // Twice the delay again, to show that a delay at rest on 0 brings no further ship.
    Steps(100);
    EXPECT_EQ(Count(KindPlayerShip), 1);
}

// The countdown of 5 runs out while about 45 steps of the respawn delay remain. If that rest
// survived StartStage, it would run out within the 200 steps and add a second ship to the one each
// pass begins with.
TEST_F(ControlStepTest, AShipLostAsAPassEndsIsNotReplacedInTheNext) {
    Step();
    gameState.lives = 3;
    gameState.countdown = 5;
    gameState.nextPlayState = PlayStateQuit;
    gameState.ShipDestroyed();
    Steps(5);
    ASSERT_EQ(gameState.playState, PlayStateQuit);
    ASSERT_NE(gameState.respawnDelay, 0);
    flow.StartStage();
    actorList.Clear();
    Steps(200);
    EXPECT_EQ(Count(KindPlayerShip), 1);
}

// ShipDestroyed with no ships left sets the countdown to 630. The loop takes it down to 1 with
// play still running, and the one step after it reaches 0 and quits. Letters come every fourth
// step from 628, seven in all, the last at 604.
TEST_F(ControlStepTest, TheGameOverCountdownSpinsInSevenLettersAndFadesOut) {
    Step();
    actorList.Clear();
    gameState.lives = 0;
    gameState.ShipDestroyed();
    std::vector<int32_t> lettersAt;  // countdown values whose step added a letter
    int32_t fadeAt = -1;
    for (int i = 0; i < 629; ++i) {
        // Read before the step, because the step lowers the countdown: the lists then hold the
        // values on which the step acted.
        int32_t before = gameState.countdown;
        int letters = Count(KindGameOverText);
        const FadeActor* fade = LastFade();
        Step();
        if (Count(KindGameOverText) > letters) lettersAt.push_back(before);
        // A new fade shows as a changed pointer; the null test keeps a fade that left the list
        // from counting as one.
        if (LastFade() != fade && LastFade() != nullptr) fadeAt = before;
        ASSERT_EQ(gameState.playState, PlayStateRunning) << "step " << i;
    }
    EXPECT_EQ(lettersAt, (std::vector<int32_t>{628, 624, 620, 616, 612, 608, 604}));
    EXPECT_EQ(fadeAt, 60);
    Step();
    EXPECT_EQ(gameState.countdown, 0);
    EXPECT_EQ(gameState.playState, PlayStateQuit);
}

// The step that sees bossDefeated clears the flag, starts at 350 and already counts once, hence
// 349. After 229 more it stands at 120, the next step adds the fade, 118 lead to 1 and the last
// one ends the pass: 1 + 229 + 1 + 118 + 1 = 350.
TEST_F(ControlStepTest, TheBossClearsTheStageAfter350StepsWithAFadeToWhite) {
    Step();
    // Removes the opening fade too, so that LastFade is null until the closing one appears.
    actorList.Clear();
    gameState.bossDefeated = 1;
    Step();
    EXPECT_EQ(gameState.bossDefeated, 0);
    EXPECT_EQ(gameState.countdown, 349);
    EXPECT_EQ(gameState.nextPlayState, PlayStateCleared);
    Steps(349 - 120);
    EXPECT_EQ(LastFade(), nullptr);
    Step();  // the step that finds the countdown at 120
    ASSERT_NE(LastFade(), nullptr);
    EXPECT_EQ(LastFade()->level, 100);
    EXPECT_EQ(LastFade()->target, 200);
    EXPECT_EQ(LastFade()->delta, 1);
    Steps(118);
    EXPECT_EQ(gameState.playState, PlayStateRunning);
    Step();
    EXPECT_EQ(gameState.playState, PlayStateCleared);
}

// Ten steps into the game over the countdown is at 620 with a quit to follow; the boss's defeat
// overrides both the number and the outcome.
TEST_F(ControlStepTest, ALaterCountdownReplacesARunningOne) {
    Step();
    gameState.lives = 0;
    gameState.ShipDestroyed();
    Steps(10);
    gameState.bossDefeated = 1;
    Step();
    EXPECT_EQ(gameState.nextPlayState, PlayStateCleared);
    EXPECT_EQ(gameState.countdown, 349);
    // The last ship lost while clearing keeps the stage-clear countdown.
    gameState.ShipDestroyed();
    EXPECT_EQ(gameState.countdown, 349);
    Steps(349);
    EXPECT_EQ(gameState.playState, PlayStateCleared);
}

// The opening step still returns true, while the closing one returns false, so the world stands
// still from the step after the first press up to and including the second.
TEST_F(ControlStepTest, EscapeMovesThisStepAndOpensTheMenuForTheNext) {
    Step();
    EXPECT_TRUE(Step({KeyEscape}));
    EXPECT_EQ(gameState.paused, 1);
    EXPECT_EQ(gameState.pauseChoice, 0);
    int32_t frame = gameState.frameCounter;
    EXPECT_FALSE(Step({KeyEscape}));  // still held: the menu stays
    // Releasing the key here is what makes the next Escape a new press that can close the menu.
    EXPECT_FALSE(Step());
    // The frame counter goes on in frozen steps as well.
    EXPECT_EQ(gameState.frameCounter, frame + 2);
    EXPECT_EQ(gameState.paused, 1);
    EXPECT_FALSE(Step({KeyEscape}));  // closing step is still frozen
    EXPECT_EQ(gameState.paused, 0);
    EXPECT_TRUE(Step());
}

// One step before the menu and 100 inside it give the frame count of 101, while both timers keep
// their values.
TEST_F(ControlStepTest, TheFrozenMenuHoldsRespawnAndCountdown) {
    Step();
    gameState.respawnDelay = 5;
    gameState.countdown = 70;
    gameState.nextPlayState = PlayStateQuit;
    gameState.paused = 1;
    Steps(100);
    EXPECT_EQ(gameState.respawnDelay, 5);
    EXPECT_EQ(gameState.countdown, 70);
    EXPECT_EQ(gameState.frameCounter, 101);
}

TEST_F(ControlStepTest, HeldArrowsMoveTheMenuCursorOnce) {
    Step();
    gameState.paused = 1;
    gameState.pauseChoice = 0;
    for (int i = 0; i < 5; ++i) Step({KeyDown});
    EXPECT_EQ(gameState.pauseChoice, 1);
    // Up is tested only on "End Game", down only on "Resume": both held flip
    // the cursor every step.
    std::vector<int32_t> choices;
    for (int i = 0; i < 4; ++i) {
        Step({KeyDown, KeyUp});
        choices.push_back(gameState.pauseChoice);
    }
    EXPECT_EQ(choices, (std::vector<int32_t>{0, 1, 0, 1}));
    // The flips ended on 1, so the first of these steps moves up to 0 and the others find nothing
    // to do.
    for (int i = 0; i < 3; ++i) Step({KeyUp});
    EXPECT_EQ(gameState.pauseChoice, 0);
    Step({KeyUp});
    EXPECT_EQ(gameState.pauseChoice, 0);
}

// Enter on choice 1 sets the countdown to 70 without counting in that same step. The 69 steps
// after it reach 1, and the seventieth quits.
TEST_F(ControlStepTest, EndGameStartsTheSeventyStepQuitWithTheWorldRunning) {
    Step();
    gameState.paused = 1;
    gameState.pauseChoice = 1;
    Hold({KeyEnter});
    EXPECT_FALSE(flow.ControlStep());
    EXPECT_EQ(gameState.paused, 0);
    EXPECT_EQ(gameState.countdown, 70);
    EXPECT_EQ(gameState.nextPlayState, PlayStateQuit);
    for (int i = 0; i < 69; ++i) {
        ASSERT_TRUE(Step());
        ASSERT_EQ(gameState.playState, PlayStateRunning);
    }
    // The stage's opening fade is still listed ahead of this one; the levels 100 to 0 tell them
    // apart.
    const FadeActor* fade = LastFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->level, 100);
    EXPECT_EQ(fade->target, 0);
    EXPECT_TRUE(Step());
    EXPECT_EQ(gameState.playState, PlayStateQuit);
}

// The latch from the tap outlives the steps in play, so the first step inside the menu takes it as
// a press. The cursor is then on choice 0, and the countdown of 0 shows that no quit was started.
TEST_F(ControlStepTest, ALatchedEnterClosesTheMenuAtOnceAsResume) {
    Step();
    Tap(KeyEnter);  // pressed during play; nothing in play asks for it
    EXPECT_TRUE(flow.ControlStep());
    Hold({KeyEscape});
    flow.ControlStep();
    ASSERT_EQ(gameState.paused, 1);
    EXPECT_FALSE(Step());
    EXPECT_EQ(gameState.paused, 0);
    EXPECT_EQ(gameState.countdown, 0);
}

// Unlike Escape, losing the focus also pauses the song, and closing the menu is what starts it
// again. The cursor is put on 1 beforehand so that its reset shows.
TEST_F(ControlStepTest, FocusLossOpensTheMenuAndPausesTheSongUntilTheMenuCloses) {
    Step();
    gameState.pauseChoice = 1;
    WindowProcedure(platform::kMsgActivateApp, 0, 0);
    EXPECT_EQ(gameState.paused, 1);
    EXPECT_EQ(gameState.pauseChoice, 0);
    EXPECT_EQ(musicPlayer.state, MusicStatePaused);
    Step();
    EXPECT_EQ(musicPlayer.state, MusicStatePaused);
    Tap(KeyEscape);
    EXPECT_FALSE(flow.ControlStep());
    EXPECT_EQ(gameState.paused, 0);
    EXPECT_EQ(musicPlayer.state, MusicStatePlaying);
    // Reports the application active again, so the test does not end with the focus lost.
    WindowProcedure(platform::kMsgActivateApp, 1, 0);
}

TEST_F(ControlStepTest, ClosingAMenuOpenedByEscapeLeavesTheSongPlaying) {
    Step();
    Step({KeyEscape});
    // A step without keys between the two presses, still inside the menu.
    Step();
    Step({KeyEnter});
    EXPECT_EQ(gameState.paused, 0);
    EXPECT_EQ(musicPlayer.state, MusicStatePlaying);
}

}  // namespace
}  // namespace krolan::testing
