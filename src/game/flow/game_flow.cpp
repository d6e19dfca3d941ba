/*
 * Drives the game as a set of scenes. Pass polls the keys and runs one step of the current scene;
 * the logo leads to the opening, the opening to the title, and an idle title back to the logo.
 * These three update the actors, count the step and compare the count for equality to time their
 * events. A step that changes scene returns at once, because the entry code has already replaced
 * the actors and reset the count. Their updates run every step, but drawing waits until the clock
 * has time.
 */
#include "flow/game_flow.h"

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/ending_actor.h"
#include "flow/fade_actor.h"
#include "flow/logo_actor.h"
#include "flow/opening_actor.h"
#include "input/keyboard.h"
#include "timing/frame_clock.h"
#include "video/display.h"
#include "video/font.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/game_state.h"

namespace krolan {

namespace {
constexpr int32_t kClearColour = 15;
constexpr int32_t kBlinkFrames[10] = {22, 23, 24, 25, 26, 26, 25, 24, 23, 22};
}  // namespace

int32_t BlinkFrame(int32_t counter) {
    // Each entry lasts 3 steps and the cycle 30: counter 14 gives 14 / 3 = 4, frame 26.
    int32_t i = (counter / 3) % 10;
    // A counter is never negative in play; keep the index in the table anyway.
    if (i < 0) i += 10;
    return kBlinkFrames[i];
}

GameFlow::GameFlow() {
    running = 1;
    scene = SceneLogo;
    EnterLogo();
    // EnterLogo leaves the keys alone, so they are cleared here.
    keyboard.Clear();
}

void GameFlow::Pass() {
    keyboard.Poll();
    switch (scene) {
        case SceneLogo:
            RunLogo();
            break;
        case SceneOpening:
            RunOpening();
            break;
        case SceneTitle:
            RunTitle();
            break;
        case SceneStage:
            RunStage();
            break;
        case SceneEnding:
            RunEnding();
            break;
        default:
            break;
    }
}

void GameFlow::ChangeScene(Scene next) {
    // Clearing has to precede the Enter call, which appends the new scene's actors.
    actorList.Clear();
    scene = next;
    switch (next) {
        case SceneLogo:
            EnterLogo();
            break;
        case SceneOpening:
            EnterOpening();
            break;
        case SceneTitle:
            EnterTitle();
            break;
        case SceneStage:
            EnterStage();
            break;
        case SceneEnding:
            EnterEnding();
            break;
    }
}

// The logo, title and ending pass the level at which their own fade starts, so the palette already
// matches before the first step. The clock restarts last, after the entry work.
void GameFlow::EntryTail(int32_t fadeLevel, bool clearKeys) {
    display.Clear(kClearColour);
    display.Present();
    display.Fade(fadeLevel);
    if (clearKeys) keyboard.Clear();
    frameClock.Restart();
}

void GameFlow::StandardFrame() {
    // A late step skips the picture, but its update has already run, so game speed holds; Wait is
    // called either way.
    if (frameClock.HasTime()) {
        display.Clear(kClearColour);
        actorList.DrawAll();
        display.Present();
    }
    frameClock.Wait();
}

void GameFlow::EnterLogo() {
    AppendNew<FadeActor>(0, 100, 2);
    AppendNew<LogoActor>();
    frameCount = 0;
    EntryTail(0, false);
}

void GameFlow::RunLogo() {
    actorList.UpdateAll();
    frameCount += 1;
    if (frameCount == kLogoFadeOutStep) AppendNew<FadeActor>(100, 0, -2);
    if (frameCount == kLogoEndStep) {
        ChangeScene(SceneOpening);
        return;
    }
    StandardFrame();
}

void GameFlow::EnterOpening() {
    musicPlayer.Play(SongOpening, false);
    AppendNew<OpeningActor>();
    frameCount = 0;
    EntryTail(100, true);
}

void GameFlow::RunOpening() {
    actorList.UpdateAll();
    frameCount += 1;
    // Escape skips to a short fade near the end; once the slow fade has begun
    // the press is simply used up.
    if (keyboard.WasPressed(KeyEscape) && frameCount < kOpeningFadeStep) {
        // The skip step has to lie after the slow fade's step, or both fades would run, and before
        // the end step, or the equality test below would be missed.
        frameCount = kOpeningSkipStep;
        AppendNew<FadeActor>(100, 200, 3);
    }
    if (frameCount == kOpeningFadeStep) AppendNew<FadeActor>(100, 200, 1);
    if (frameCount == kOpeningEndStep) {
        musicPlayer.Stop();
        ChangeScene(SceneTitle);
        return;
    }
    StandardFrame();
}

void GameFlow::EnterTitle() {
    AppendNew<FadeActor>(200, 100, -2);
    frameCount = 0;
    menuChoice = 1;
    EntryTail(200, true);
}

void GameFlow::RunTitle() {
    actorList.UpdateAll();
    frameCount += 1;
    if (frameCount == kTitleFadeOutStep) AppendNew<FadeActor>(100, 0, -2);
    if (frameCount == kTitleEndStep) {
        ChangeScene(SceneLogo);
        return;
    }
    if (frameCount < kTitleFadeOutStep) {
        // Held keys, not presses: an Enter still down when the title begins
        // counts at once, and a held arrow moves the cursor only once since
        // the next step tests the other arrow.
        if (keyboard.IsDown(KeyEnter)) {
            // StartGame does not go through ChangeScene, so the title's actors are cleared here.
            actorList.Clear();
            if (menuChoice == 1) {
                StartGame();
            } else {
                running = 0;
            }
            return;
        }
        if (menuChoice == 1 && keyboard.IsDown(KeyDown)) {
            soundBank.Play(SoundMenu, false);
            menuChoice = 0;
            // Moving the cursor restarts the idle countdown to the fade, and the blink with it.
            frameCount = 0;
        } else if (menuChoice == 0 && keyboard.IsDown(KeyUp)) {
            soundBank.Play(SoundMenu, false);
            menuChoice = 1;
            frameCount = 0;
        }
    }
    // Like StandardFrame, with the title picture and menu drawn between the clear and the actors.
    if (frameClock.HasTime()) {
        display.Clear(kClearColour);
        display.BlitSprite(160, 86, BankFrame(BankLogo, 1));
        display.BlitSprite(240, 110, BankFrame(BankLogo, 2));
        display.BlitSprite(160, 184, BankFrame(BankLogo, 3));
        font.DrawText(116, 140, "Game Start");
        font.DrawText(116, 156, "Quit Game");
        display.BlitSprite(96, menuChoice == 1 ? 142 : 158,
                           BankFrame(BankSystem, BlinkFrame(frameCount)));
        actorList.DrawAll();
        display.Present();
    }
    frameClock.Wait();
}

void GameFlow::StartGame() {
    soundBank.Play(SoundMenu, false);
    gameState.NewGame();
    gameState.stagePass = 1;
    scene = SceneStage;
    EnterStage();
}

void GameFlow::EnterEnding() {
    musicPlayer.Play(SongEnding, false);
    AppendNew<FadeActor>(200, 100, -2);
    AppendNew<EndingActor>();
    frameCount = 0;
    EntryTail(200, false);
}

void GameFlow::RunEnding() {
    // No step is counted: the ending lasts until Escape.
    actorList.UpdateAll();
    if (keyboard.WasPressed(KeyEscape)) {
        musicPlayer.Stop();
        ChangeScene(SceneLogo);
        return;
    }
    StandardFrame();
}

}  // namespace krolan
