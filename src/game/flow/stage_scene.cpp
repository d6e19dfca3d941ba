// The stage scene: a stage pass's start, the play control that runs before the
// world moves each pass (pause menu, placing ships, the countdowns that end a
// pass), and the pass itself.
#include "actors/enemies/stage_actors.h"
#include "actors/player/player_ship.h"
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/fade_actor.h"
#include "flow/game_flow.h"
#include "flow/game_over_text.h"
#include "flow/hud.h"
#include "flow/stage_caption.h"
#include "formats/data_file_report.h"
#include "input/keyboard.h"
#include "timing/frame_clock.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

namespace {
// Ships enter from just beyond the left edge, halfway down the screen.
constexpr int32_t kShipScreenX = -36;
constexpr int32_t kShipScreenY = 100;

void PlaceShip() {
    AppendNew<PlayerShip>(stage.ToWorldX(kShipScreenX), stage.ToWorldY(kShipScreenY));
}
}  // namespace

void GameFlow::EnterStage() {
    StartStage();
    display.Clear(15);
    display.Present();
    display.Fade(200);
    keyboard.Clear();
    frameClock.Restart();
}

void GameFlow::StartStage() {
    if (!stage.LoadScript("stage1.stg"))
        ReportDataFile("stage1.stg", "not a stage script the game can read");
    stage.SetWorld(400);
    stage.LoadFrontLayer("stage1_1.map", "stage1_1.tle", 3, 1);
    stage.LoadBackLayer("stage1_2.map", "stage1_2.tle", 1, 3);
    musicPlayer.Play(SongStage, true);
    gameState.BeginStagePlay();
}

bool GameFlow::ControlStep() {
    GameState& g = gameState;
    g.frameCounter += 1;

    if (g.paused != 0) {
        if (g.pauseChoice == 1) {
            if (keyboard.IsDown(KeyUp)) {
                soundBank.Play(SoundMenu, false);
                g.pauseChoice = 0;
            }
        } else if (keyboard.IsDown(KeyDown)) {
            soundBank.Play(SoundMenu, false);
            g.pauseChoice = 1;
        }
        // Resume continues a song only if losing focus paused it.
        if (keyboard.WasPressed(KeyEscape)) {
            g.paused = 0;
            soundBank.Play(SoundMenu, false);
            musicPlayer.Resume();
        }
        if (keyboard.WasPressed(KeyEnter)) {
            g.paused = 0;
            soundBank.Play(SoundMenu, false);
            if (g.pauseChoice == 1) {
                g.countdown = 70;
                g.nextPlayState = PlayStateQuit;
            } else {
                musicPlayer.Resume();
            }
        }
        return false;
    }

    if (g.shipPending != 0) {
        g.shipPending = 0;
        AppendNew<FadeActor>(200, 100, -1);
        PlaceShip();
        AppendNew<StageCaption>();
    }
    if (g.bossDefeated != 0) {
        g.bossDefeated = 0;
        g.countdown = 350;
        g.nextPlayState = PlayStateCleared;
    }
    if (g.respawnDelay != 0) {
        g.respawnDelay -= 1;
        if (g.respawnDelay == 0) PlaceShip();
    }
    if (g.countdown != 0) {
        if (g.nextPlayState == PlayStateQuit) {
            if (g.countdown > 600 && g.countdown % 4 == 0) AppendNew<GameOverText>();
            if (g.countdown == 60) AppendNew<FadeActor>(100, 0, -2);
        } else if (g.nextPlayState == PlayStateCleared) {
            if (g.countdown == 120) AppendNew<FadeActor>(100, 200, 1);
        }
        g.countdown -= 1;
        if (g.countdown == 0) g.playState = g.nextPlayState;
    }
    // The menu opens from the next pass; this one still moves the world.
    if (keyboard.WasPressed(KeyEscape)) g.Pause();
    return true;
}

void GameFlow::RunStage() {
    if (gameState.playState == PlayStateRunning) {
        if (ControlStep()) {
            stage.Spawn(CreateStageActor);
            stage.Advance();
            actorList.UpdateAll();
        }
        // No clear: the back layer covers the whole window.
        if (frameClock.HasTime()) {
            stage.Draw();
            actorList.DrawAll();
            DrawHud();
            display.Present();
        }
        frameClock.Wait();
        return;
    }
    musicPlayer.Stop();
    ChangeScene(gameState.playState == PlayStateCleared ? SceneEnding : SceneLogo);
}

}  // namespace krolan
