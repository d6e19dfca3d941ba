/*
 * Drives GameFlow directly, without the replay tool, through entering the logo, leaving the stage
 * and leaving the ending. Tests put the flow into the stage scene by hand, set a play state and
 * call Pass once, then read the scene, actor list, fade level and music player. These last three
 * are globals that outlive a GameFlow, so each case has to set up what it depends on.
 */
#include "audio/music_player.h"
#include "flow/ending_actor.h"
#include "flow/fade_actor.h"
#include "flow/game_flow.h"
#include "flow_fixture.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

class SceneChangeTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The frame clock's wait needs time to pass on the virtual clock.
        headless::SetAdvancePerRead(7);
    }
};

TEST_F(SceneChangeTest, ConstructionEntersTheLogoWithAFadeFromBlack) {
    GameFlow flow;
    EXPECT_EQ(flow.scene, SceneLogo);
    EXPECT_EQ(flow.running, 1);
    EXPECT_EQ(flow.frameCount, 0);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{KindFadeActor, KindLogoActor}));
    EXPECT_EQ(display.fadeLevel, 0);
}

TEST_F(SceneChangeTest, AStagePassEndsOnTheLogoOrTheEnding) {
    const struct {
        int32_t playState;
        int32_t scene;
        std::vector<int32_t> kinds;
        int32_t fade;
    } cases[] = {
        {PlayStateQuit, SceneLogo, {KindFadeActor, KindLogoActor}, 0},
        {PlayStateCleared, SceneEnding, {KindFadeActor, KindEndingActor}, 200},
    };
    for (const auto& c : cases) {
        GameFlow flow;
        // Construction has just entered the logo, so the scene is overwritten and the list cleared
        // to pose as a running stage.
        flow.scene = SceneStage;
        flow.frameCount = 123;
        actorList.Clear();
        // Kinds must not show this fade as an extra entry afterwards: the scene change has to
        // empty the list before adding its own actors.
        actorList.Append(new FadeActor(0, 100, 1));  // left over from the stage
        gameState.playState = c.playState;
        musicPlayer.state = MusicStatePlaying;
        musicPlayer.current = SongStage;
        flow.Pass();
        EXPECT_EQ(flow.scene, c.scene);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_EQ(display.fadeLevel, c.fade);
        // The 123 set above must be reset by the scene change.
        EXPECT_EQ(flow.frameCount, 0);
        if (c.scene == SceneEnding) {
            EXPECT_EQ(musicPlayer.current, SongEnding);
            EXPECT_EQ(musicPlayer.state, MusicStatePlaying);
            EXPECT_FALSE(musicPlayer.repeat);
        } else {
            EXPECT_EQ(musicPlayer.state, MusicStateStopped);
        }
    }
}

TEST_F(SceneChangeTest, TheEndingWaitsForEscapeThenReturnsToTheLogo) {
    GameFlow flow;
    flow.scene = SceneStage;
    gameState.playState = PlayStateCleared;
    flow.Pass();
    ASSERT_EQ(flow.scene, SceneEnding);
    // More than the 5082 updates the ending needs to reach its resting position, so the test also
    // shows that it does not end by itself.
    for (int i = 0; i < 6000; ++i) flow.Pass();
    ASSERT_EQ(flow.scene, SceneEnding);
    ASSERT_EQ(Count(KindEndingActor), 1);
    // The fade was ahead of the ending in the list, so the ending becomes the head once the fade
    // has left.
    EXPECT_EQ(actorList.head->kind, KindEndingActor);  // its fade is long over
    EXPECT_EQ(actorList.head->y, EndingActor::kRestY);
    headless::SetKey(KeyEscape, true);
    flow.Pass();
    EXPECT_EQ(flow.scene, SceneLogo);
    EXPECT_EQ(musicPlayer.state, MusicStateStopped);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{KindFadeActor, KindLogoActor}));
}

TEST_F(SceneChangeTest, BlinkTableRunsOutAndBackEveryThirtySteps) {
    std::vector<int32_t> frames;
    // Samples each group of three counters: 0 to 27 give the ten table entries, with 26 held twice
    // at the turn, and 30 starts over at 22.
    for (int32_t counter = 0; counter < 33; counter += 3) frames.push_back(BlinkFrame(counter));
    EXPECT_EQ(frames, (std::vector<int32_t>{22, 23, 24, 25, 26, 26, 25, 24, 23, 22, 22}));
    // Counters 2 and 29 are the last ones of the first and the tenth group.
    EXPECT_EQ(BlinkFrame(2), 22);
    EXPECT_EQ(BlinkFrame(29), 22);
}

}  // namespace
}  // namespace krolan::testing
