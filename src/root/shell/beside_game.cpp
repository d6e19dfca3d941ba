#include "shell/beside_game.h"

#include <cstdio>

#include "audio/music_player.h"
#include "flow/game_flow.h"
#include "input/frame_clock.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "seam/files.h"
#include "settings/key_names.h"
#include "settings/read_file.h"
#include "settings/shown_value.h"
#include "shell/entry.h"
#include "world/game_state.h"
#include "world/random.h"

namespace krolan {

BesideGame* besideGame = nullptr;

BesideGame::BesideGame(const PlayerSetup& setup)
    : setup_(setup), panel_(&setup_.file), records_(setup.recordsFolder) {}

bool BesideGame::Start() {
    const RunSettings& run = setup_.run;
    std::string error;
    if (!run.recordFile.empty() && !recorder_.Open(run.recordFile, &error)) {
        std::fprintf(stderr, "krolan-vistre: --record %s\n%s", error.c_str(), UsageLine().c_str());
        return false;
    }
    if (!run.playdemoFile.empty()) {
        std::string text;
        ReadProblem problem;
        if (!ReadFile(run.playdemoFile, kTimelineFileLimit, &text, &problem)) {
            std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n%s",
                         ShownValue(run.playdemoFile).c_str(), problem.reason.c_str(),
                         UsageLine().c_str());
            return false;
        }
        if (!demo_.Load(text, &error)) {
            std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n%s", run.playdemoFile.c_str(),
                         error.c_str(), UsageLine().c_str());
            return false;
        }
        platform::SetScriptedKeys(true, nullptr, 0);
    }
    keepGames_ = run.playdemoFile.empty() && records_.Enabled();
    if (keepGames_) {
        std::vector<std::string> warnings;
        records_.Load(run.dataDir, &warnings);
        PrintWarnings(warnings, stderr);
    }
    const Settings& s = run.settings;
    platform::SetWindowOptions({s.fullScreen, s.windowWidth, s.windowHeight, s.vsync});
    platform::SetSoundOptions(s.soundfont.c_str(), run.soundfontFromCommandLine, run.music,
                              run.sound);
    platform::SetVolumes(setup_.file.musicVolume, setup_.file.effectsVolume);
    platform::SetBindings(setup_.file.keys, setup_.file.pad);
    return true;
}

void BesideGame::Finish() {
    recorder_.Finish(passes_, gameState.score, RandSeed());
    if (keepGames_ && games_.CloseMidGame()) KeepGame(games_.TakeReplay());
    // Alt+Enter changes the window mode too, and the player may resize the
    // window; the next run starts in the last mode and size.
    bool changed = false;
    if (platform::IsFullScreen() != setup_.run.settings.fullScreen &&
        platform::IsFullScreen() != setup_.file.fullScreen) {
        setup_.file.fullScreen = platform::IsFullScreen();
        changed = true;
    }
    int32_t width = 0, height = 0;
    if (platform::PlayerWindowSize(&width, &height) &&
        (width != setup_.file.windowWidth || height != setup_.file.windowHeight)) {
        setup_.file.windowWidth = width;
        setup_.file.windowHeight = height;
        changed = true;
    }
    if (changed) SaveSettings();
}

void BesideGame::NoteEvent(TimelineEvent event) {
    recorder_.Event(passes_ + 1, event);
    if (keepGames_) games_.Event(event);
}

void BesideGame::KeepGame(Replay replay) {
    // The working folder is the data folder while the game runs and after.
    if (dataDigest_.empty()) dataDigest_ = DataDigest();
    ReplayHeader& h = replay.header;
    h.version = ProgramVersion();
    h.revision = SourceRevision();
    h.data = dataDigest_;
    h.date = DateNow();
    h.name = setup_.playerName;
    std::string error;
    if (!records_.Keep(replay, &error))
        std::fprintf(stderr, "krolan-vistre: the game's replay was not saved: %s\n", error.c_str());
}

void BesideGame::SaveSettings() {
    if (setup_.settingsPath.empty()) return;
    std::string error;
    if (!WriteSettingsFile(setup_.settingsPath, setup_.file, &error))
        std::fprintf(stderr, "krolan-vistre: settings not saved: %s\n", error.c_str());
}

void BesideGame::OpenPanel() {
    // Held as when the program loses the focus: the stage opens its pause
    // menu and the song pauses.
    gameState.Pause();
    musicPlayer.Pause();
    NoteEvent(EventDeactivate);
    panel_.Open();
}

void BesideGame::AfterPanelClosed() {
    frameClock.Restart();
    musicPlayer.Resume();
    // The key that closed the panel must not reach the game.
    platform::HoldBackHeldKeys();
    NoteEvent(EventActivate);
    if (panel_.Changed()) {
        SaveSettings();
        panel_.ClearChanged();
    }
}

bool BesideGame::TakesMessage(const platform::Message& m) {
    const bool keyDown = m.message == platform::kMsgKeyDown;
    const bool padDown = m.message == platform::kMsgPadButtonDown;
    if (demo_.IsPlaying()) {
        // The demo plays the keys and the focus; Escape stops it.
        if (keyDown && m.wParam == KeyCodeEscape) {
            demo_.Stop();
            platform::DestroyMainWindow();
            return true;
        }
        return keyDown || padDown || m.message == platform::kMsgActivateApp;
    }
    if (panel_.IsOpen()) {
        if (keyDown || padDown) {
            if (keyDown) panel_.KeyDown(int(m.wParam), m.lParam != 0);
            if (padDown) panel_.PadButtonDown(int(m.wParam));
            if (!panel_.IsOpen()) AfterPanelClosed();
            return true;
        }
        if (m.message == platform::kMsgActivateApp) {
            // The game is held already; only the loop's flag follows the focus.
            applicationActive = int32_t(m.wParam);
            return true;
        }
        if (m.message == platform::kMsgClose) NoteEvent(EventClose);
        return false;
    }
    if (keyDown && m.wParam == KeyCodeF1 && m.lParam == 0 && applicationActive != 0) {
        OpenPanel();
        return true;
    }
    if (keyDown || padDown) return true;  // the game reads held keys, not these
    if (m.message == platform::kMsgActivateApp)
        NoteEvent(m.wParam ? EventActivate : EventDeactivate);
    if (m.message == platform::kMsgClose) NoteEvent(EventClose);
    return false;
}

void BesideGame::PanelPass() {
    panel_.Draw();
    frameClock.Wait();
}

bool BesideGame::DeliverDemoEvent(TimelineEvent event) {
    NoteEvent(event);
    switch (event) {
        case EventDeactivate:
            WindowProcedure(platform::kMsgActivateApp, 0, 0);
            return false;
        case EventActivate:
            WindowProcedure(platform::kMsgActivateApp, 1, 0);
            return true;
        case EventClose:
            WindowProcedure(platform::kMsgClose, 0, 0);
            return false;
    }
    return true;
}

bool BesideGame::BeforePass() {
    if (!demo_.Before(passes_ + 1, [this](TimelineEvent e) { return DeliverDemoEvent(e); }))
        return false;
    if (applicationActive == 0 || !platform::MainWindowExists()) return false;
    ++passes_;
    if (recorder_.IsOpen() || keepGames_) held_ = HeldGameKeys();
    if (keepGames_ && activeFlow) games_.BeforePass(*activeFlow, held_);
    return true;
}

void BesideGame::AfterPass() {
    recorder_.AfterPass(passes_, held_);
    if (keepGames_ && activeFlow && games_.AfterPass(*activeFlow)) KeepGame(games_.TakeReplay());
}

bool BesideGame::Wake() {
    return demo_.Wake([this](TimelineEvent e) { return DeliverDemoEvent(e); });
}

int GameMain(const PlayerSetup& setup) {
    BesideGame beside(setup);
    if (!beside.Start()) return kExitUsage;
    besideGame = &beside;
    const int exitCode = GameMainWithData(setup.run.dataDir);
    beside.Finish();
    besideGame = nullptr;
    return exitCode;
}

}  // namespace krolan
