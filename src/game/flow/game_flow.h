// The top of the game: a state machine over the scenes, driven one pass at a
// time by the main loop. Each scene has an entry routine (its actors, song and
// start palette) and a run routine (one logic step and, when there is time,
// one drawn frame).
#pragma once
#include <cstdint>

namespace krolan {

enum Scene : int32_t {
    SceneLogo = 0,
    SceneOpening = 1,
    SceneTitle = 2,
    SceneStage = 3,
    SceneEnding = 5,
};

// The blinking menu cursor's "system.spr" frame for a step counter: one cycle
// through five frames and back every 30 steps.
int32_t BlinkFrame(int32_t counter);

class GameFlow {
  public:
    // Logo scene timings, in steps.
    static constexpr int32_t kLogoFadeOutStep = 140;
    static constexpr int32_t kLogoEndStep = 210;
    // Opening.
    static constexpr int32_t kOpeningFadeStep = 2450;
    static constexpr int32_t kOpeningSkipStep = 2590;
    static constexpr int32_t kOpeningEndStep = 2660;
    // Title.
    static constexpr int32_t kTitleFadeOutStep = 1400;
    static constexpr int32_t kTitleEndStep = 1470;

    GameFlow();
    void Pass();

    // The scene routines; the run routines are called by Pass, the entries by
    // the scene changes. Public so the stage's play control can be stepped
    // alone.
    void EnterLogo();
    void EnterOpening();
    void EnterTitle();
    void EnterStage();
    void EnterEnding();
    void RunLogo();
    void RunOpening();
    void RunTitle();
    void RunStage();
    void RunEnding();

    // "Game Start": a new game record and the stage's first pass, from
    // whatever scene (the title, or a replay's start).
    void StartGame();
    // The stage scene: a new stage pass, and one step of play control (true
    // when the world is to move in this pass).
    void StartStage();
    bool ControlStep();

    int32_t frameCount = 0;
    int32_t scene = SceneLogo;
    int32_t menuChoice = 1;  // 1 "Game Start", 0 "Quit Game"
    int32_t running = 1;

  private:
    // Empties the actor list and enters the scene.
    void ChangeScene(Scene next);
    // Clears and presents one frame of the clear colour, applies the scene's
    // start level, optionally forgets keys, and starts the clock afresh.
    void EntryTail(int32_t fadeLevel, bool clearKeys);
    // Clear, actors, present when the pass is not late; then the step's wait.
    void StandardFrame();
};

}  // namespace krolan
