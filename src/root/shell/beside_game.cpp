#include "shell/beside_game.h"

#include <cstdio>
#include <string_view>

#include "audio/music_player.h"
#include "flow/game_flow.h"
#include "input/keyboard.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "seam/files.h"
#include "settings/key_names.h"
#include "settings/read_file.h"
#include "settings/replay_file.h"
#include "settings/shown_value.h"
#include "shell/hit_box_view.h"
#include "shell/practice.h"
#include "shell/window_procedure.h"
#include "timing/frame_clock.h"
#include "world/assists.h"
#include "world/game_state.h"
#include "world/random.h"

namespace krolan {

namespace {

// Whether the file begins as a replay file does, read through one open of
// the file reader (a file that cannot be read is not one; the demo's own
// open then says why).
bool StartsAsReplay(const std::string& path) {
    InputFile file;
    if (!file.Open(path, kTimelineFileLimit, nullptr)) return false;
    const std::string_view first = kReplayFirstLine;
    std::string head(first.size(), '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = file.Read(head.data() + got, head.size() - got, nullptr);
        if (n <= 0) break;
        got += size_t(n);
    }
    return got == head.size() && head == first;
}

}  // namespace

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
        const std::string shown = ShownValue(run.playdemoFile);
        // A replay plays from where its game began; a demo from power-on. A
        // replay is read whole (it is small); a demo as it plays.
        Replay replay;
        const bool isReplay = StartsAsReplay(run.playdemoFile);
        std::string warning;
        bool unreadable = false;
        Assists marked;
        if (isReplay ? !ReadReplayFile(run.playdemoFile, &replay, &error, &unreadable) ||
                           !PlayAssistsOf(replay.header, &marked, &error)
                     : !demo_.Open(run.playdemoFile, &error, &warning)) {
            std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n%s", shown.c_str(),
                         ShownValue(error).c_str(), UsageLine().c_str());
            return false;
        }
        if (!warning.empty())
            std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n", shown.c_str(),
                         warning.c_str());
        if (isReplay) {
            replayDemo_ = true;
            viewedReplay_ = true;
            replayDemoHeader_ = replay.header;
            demo_.Play(replay.keys, 1);
            // Played again from its start, the replay's game is entered anew.
            viewer_.SetEntry([this](GameFlow& flow) {
                EnterRecordedGame(flow, replayDemoHeader_, nullptr);  // checked when read
            });
        }
        platform::SetScriptedKeys(true, nullptr, 0);
        viewing_ = true;
    }
    // A demo's games are the demo's, not the player's: they are only watched,
    // so that a take-over keeps the whole game it branched from. A practice
    // is kept from its start, marked as one.
    keepGames_ = run.playdemoFile.empty() && run.practice.empty() && records_.Enabled();
    shadowing_ = !keepGames_ && records_.Enabled();
    if (keepGames_ || shadowing_) {
        std::vector<std::string> warnings;
        records_.Load(run.dataDir, &warnings);
        PrintWarnings(warnings, stderr);
    }
    practicePending_ = run.practice == "boss";
    practiceChoice_ = setup_.practice;
    viewer_.SetHooks(ShadowHooks(), [this] {
        games_ = GameRecorder();
        if (viewedReplay_ && shadowing_) games_.BeginAt(replayDemoHeader_.start);
    });
    const Settings& s = run.settings;
    ShowHitBoxes(s.hitBoxes);
    hitBoxesChanged_ = setup_.file.hitBoxes;
    platform::SetWindowOptions({s.fullScreen, s.windowWidth, s.windowHeight, s.vsync});
    platform::SetSoundOptions(s.soundfont.c_str(), run.soundfontFromCommandLine, run.music,
                              run.sound);
    platform::SetVolumes(setup_.file.musicVolume, setup_.file.effectsVolume);
    platform::SetBindings(setup_.file.keys, setup_.file.pad);
    assists = s.assists;
    return true;
}

bool BesideGame::Finish() {
    recorder_.Finish(passes_, gameState.score, RandSeed());
    // F9 changes the setting too; the next run starts with the boxes as left.
    ShowHitBoxes(false);
    if (hitBoxesChanged_ != setup_.file.hitBoxes) {
        setup_.file.hitBoxes = hitBoxesChanged_;
        SaveSettings();
    }
    // A practice counts its passes from its start, a take-over from the demo's.
    takeOver_.Finish(practiceRun_ ? passes_ - takeOverPass_ : passes_, gameState.score, RandSeed());
    if (keepGames_ && games_.CloseMidGame()) KeepGame(games_.TakeReplay());
    if (shadowing_ && games_.CloseMidGame()) ShadowEnded(games_.TakeReplay());
    const std::string differs = demo_.CheckEnd({passes_, gameState.score, uint64_t(RandSeed())});
    if (!differs.empty())
        std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n",
                     ShownValue(setup_.run.playdemoFile).c_str(), differs.c_str());
    // Alt+Enter changes the window mode too, and the player may resize the
    // window; the next run starts in the last mode and size. Changes made in
    // the panel are kept however the game ended with it open (the window
    // closed, a stop signal).
    bool changed = panel_.Changed();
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
    return !recorder_.Failed();
}

void BesideGame::NoteEvent(TimelineEvent event) {
    recorder_.Event(passes_ + 1, event);
    if (takeOver_.IsOpen()) takeOver_.Event(passes_ + 1 - takeOverPass_, event);
    if ((keepGames_ && !playback_) || shadowing_) games_.Event(event);
}

PassHooks BesideGame::ShadowHooks() {
    PassHooks hooks;
    hooks.before = [this] {
        if (shadowing_ && flow_) games_.BeforePass(*flow_, HeldGameKeys());
    };
    hooks.after = [this](int64_t pass) {
        if (shadowing_ && flow_ && games_.AfterPass(*flow_)) ShadowEnded(games_.TakeReplay());
        if (viewedReplay_) ApplyPracticeAt(replayDemoHeader_, pass);
        return true;
    };
    hooks.event = [this](TimelineEvent event) {
        if (shadowing_) games_.Event(event);
    };
    return hooks;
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
    for (const auto& [key, value] : branchFields_) h.SetField(key, value);
    std::string error;
    if (!records_.Keep(replay, &error))
        std::fprintf(stderr, "krolan-vistre: the game's replay was not saved: %s\n", error.c_str());
}

void BesideGame::ShadowEnded(const Replay& replay) {
    if (viewedReplay_ && setup_.viewedGameEnded) setup_.viewedGameEnded(replay.header.result);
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
    // F9 shows or hides the collision boxes, in play and in a demo alike.
    if (keyDown && m.wParam == kHitBoxKey && m.lParam == 0 && !panel_.IsOpen()) {
        ShowHitBoxes(!HitBoxesShown());
        hitBoxesChanged_ = HitBoxesShown();
        return true;
    }
    if (demo_.IsPlaying()) {
        // The demo plays the keys and the focus; Escape stops it. A replay
        // played from the score page ends its game and hands the keys back.
        if (keyDown && m.wParam == KeyCodeEscape) {
            if (playback_) {
                EndPlayback();
                if (gameState.playState == PlayStateRunning) gameState.playState = PlayStateQuit;
                return true;
            }
            demo_.Stop();
            platform::SetStatusBar(nullptr, true);
            platform::DestroyMainWindow();
            return true;
        }
        if (keyDown && viewing_ && m.lParam == 0 && viewer_.KeyDown(int(m.wParam))) {
            if (viewer_.TakeOverAsked()) {
                TakeOver();
            } else {
                platform::SetStatusBar(viewer_.Status(passes_).c_str(), true);
            }
            return true;
        }
        return keyDown || padDown || m.message == platform::kMsgActivateApp;
    }
    if (panel_.IsOpen()) {
        if (keyDown || padDown) {
            if (scorePage_.IsOpen()) {
                // F1 closes the panel from its pages too.
                if (keyDown && m.wParam == KeyCodeF1 && m.lParam == 0) {
                    scorePage_.Close();
                    panel_.KeyDown(KeyCodeF1, false);
                }
                if (keyDown) scorePage_.KeyDown(int(m.wParam), m.lParam != 0, setup_.file.keys);
                if (padDown) scorePage_.PadButtonDown(int(m.wParam), setup_.file.pad);
                const std::string wanted = scorePage_.TakeRequest();
                std::string why;
                if (!wanted.empty() && !PlayReplay(wanted, &why)) scorePage_.Refuse(why);
            } else {
                if (keyDown) panel_.KeyDown(int(m.wParam), m.lParam != 0);
                if (padDown) panel_.PadButtonDown(int(m.wParam));
                if (panel_.TakeScoresWanted())
                    scorePage_.Open(records_.Table(), records_.NewEntry(), records_.Enabled());
                PracticeChoice choice;
                if (panel_.TakePracticeWanted(&choice)) PracticeFromPanel(choice);
            }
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

bool BesideGame::PlayReplay(const std::string& name, std::string* why) {
    Replay replay;
    std::string error;
    bool unreadable = false;
    if (!flow_ || !ReadReplayFile(records_.ReplayPath(name), &replay, &error, &unreadable)) {
        *why = "Its replay cannot be read";
        return false;
    }
    Assists marked;
    if (!PlayAssistsOf(replay.header, &marked, &error)) {
        *why = "Its replay names an assist value not known here";
        return false;
    }
    scorePage_.Close();
    panel_.Close();
    AfterPanelClosed();
    // A game in progress ends here, as if the program had closed.
    if (keepGames_ && games_.CloseMidGame()) KeepGame(games_.TakeReplay());
    // With the speed and ships it was played with, the player's own after.
    EnterRecordedGame(*flow_, replay.header, nullptr);
    platform::SetScriptedKeys(true, nullptr, 0);
    demo_.Play(replay.keys, passes_ + 1);
    playback_ = true;
    return true;
}

void BesideGame::EndPlayback() {
    playback_ = false;
    assists = setup_.file.assists;
    demo_.Stop();
    platform::SetScriptedKeys(false, nullptr, 0);
    platform::HoldBackHeldKeys();
}

void BesideGame::PanelPass() {
    if (scorePage_.IsOpen()) {
        scorePage_.Draw();
        frameClock.Wait();
        return;
    }
    panel_.Draw();
    frameClock.Wait();
}

bool BesideGame::DeliverDemoEvent(TimelineEvent event) {
    NoteEvent(event);
    // A demo's close closes the window, as the player's did.
    if (event == EventClose) WindowProcedure(platform::kMsgClose, 0, 0);
    return DeliverFocusEvent(event);
}

// The recorded keys stop at the pass shown and the player's drive from the
// next one. The keys held now count only once released and pressed again.
// The player's part is recorded from that pass on (its passes counted from
// it), to be played after the demo's first passes (krolan-replay --takeover).
void BesideGame::TakeOver() {
    viewer_.ClearTakeOverAsked();
    if (!demo_.IsPlaying()) return;
    demo_.Stop();
    viewing_ = false;
    if (viewer_.Paused()) viewer_.TogglePause();
    const std::string pass = std::to_string(passes_);
    // The game in progress goes on as the player's, its replay marked with
    // what it branched from.
    if (shadowing_) {
        shadowing_ = false;
        keepGames_ = true;
        branchFields_ = {
            {"practice", "take-over of " + FileStem(setup_.run.playdemoFile) + " at pass " + pass}};
        // A practice's own choices still come at their pass of the game.
        if (viewedReplay_) {
            for (const auto& [key, value] : replayDemoHeader_.extra)
                if (key.starts_with("practice.")) branchFields_.emplace_back(key, value);
        }
    }
    // A replay's passes are its game's; a demo's the program's from power-on.
    const std::string branched = viewedReplay_ ? "--replay REPLAY" : "--keys DEMO";
    StartPlayersRun(
        PracticeFilePath("takeover-" + FileStem(setup_.run.playdemoFile)),
        {"take-over of " + setup_.run.playdemoFile + " at pass " + pass +
             "; a practice run, never scored",
         "replay: krolan-replay " + branched + " --takeover " + pass + " --then THIS_FILE"});
    std::printf("krolan-vistre: take-over at pass %s recorded in %s\n", pass.c_str(),
                takeOverFile_.empty() ? "nothing" : takeOverFile_.c_str());
    std::fflush(stdout);
}

// The boss practice: the approach unseen from the first pass, then the
// player's run, recorded with its passes counted from the practice's start.
bool BesideGame::StartPractice(GameFlow& flow) {
    practicePending_ = false;
    std::string error;
    games_ = GameRecorder();
    PassHooks hooks = ShadowHooks();
    const PassHooks shadow = hooks;
    hooks.after = [this, shadow](int64_t pass) {
        viewer_.NoteSong(pass);
        return shadow.after(pass);
    };
    const int64_t passes = LoadBossApproach(&demo_, &error)
                               ? StartBossPractice(flow, demo_, practiceChoice_, &error, hooks)
                               : -1;
    if (passes < 0) {
        std::fprintf(stderr, "krolan-vistre: %s: %s\n",
                     practiceFromPanel_ ? "boss practice" : "--practice boss", error.c_str());
        // Chosen in the panel, the game goes on from its start instead.
        if (practiceFromPanel_) return true;
        platform::DestroyMainWindow();
        return false;
    }
    passes_ = passes;
    practiceRun_ = true;
    // The game goes on as the player's, kept as a practice: its replay names
    // the pass of the game where the choice was made, so it verifies.
    if (shadowing_ && games_.InGame()) {
        shadowing_ = false;
        keepGames_ = true;
        branchFields_ = {
            {"practice", "boss"},
            {"practice.pass", std::to_string(games_.Passes())},
            {"practice.weapons", std::to_string(practiceChoice_.weaponLevel[0]) + "," +
                                     std::to_string(practiceChoice_.weaponLevel[1]) + "," +
                                     std::to_string(practiceChoice_.weaponLevel[2])},
            {"practice.ships", std::to_string(practiceChoice_.ships)}};
    }
    const std::string choice = practiceChoice_.Describe();
    std::string weapons = std::to_string(practiceChoice_.weaponLevel[0]) + "," +
                          std::to_string(practiceChoice_.weaponLevel[1]) + "," +
                          std::to_string(practiceChoice_.weaponLevel[2]);
    std::string replay = "replay: krolan-replay --practice boss --weapons " + weapons;
    if (practiceChoice_.ships >= 0) replay += " --ships " + std::to_string(practiceChoice_.ships);
    StartPlayersRun(PracticeFilePath("practice-boss"),
                    {"boss practice, " + choice + ", from pass " + std::to_string(passes) + " of " +
                         kBossApproachFile + "; a practice run, never scored",
                     replay + " --keys THIS_FILE"});
    std::printf("krolan-vistre: boss practice (%s) recorded in %s\n", choice.c_str(),
                takeOverFile_.empty() ? "nothing" : takeOverFile_.c_str());
    std::fflush(stdout);
    return true;
}

void BesideGame::StartPlayersRun(const std::string& file, const std::vector<std::string>& header) {
    frameClock.pace = PaceSteps;
    musicPlayer.quiet = false;
    platform::SetScriptedKeys(false, nullptr, 0);
    platform::HoldBackHeldKeys();
    platform::SetStatusBar(nullptr, true);
    takeOverPass_ = passes_;
    viewer_.ResumeSong(passes_);
    takeOverFile_ = file;
    std::string error;
    if (takeOverFile_.empty() || !takeOver_.Open(takeOverFile_, &error)) {
        std::fprintf(stderr, "krolan-vistre: the run is not recorded: %s\n",
                     takeOverFile_.empty() ? "no folder for it" : error.c_str());
        takeOverFile_.clear();
        return;
    }
    for (const std::string& line : header) takeOver_.Comment(line);
}

void BesideGame::PracticeFromPanel(const PracticeChoice& choice) {
    // A demo's keys run the game from power-on: a restart would break them.
    if (!flow_ || !started_ || demo_.IsPlaying() || recorder_.IsOpen()) {
        std::fprintf(stderr, "krolan-vistre: no boss practice while a demo plays or is recorded\n");
        return;
    }
    if (keepGames_ && games_.CloseMidGame()) KeepGame(games_.TakeReplay());
    // A practice or take-over in play ends here too, with its end line.
    if (takeOver_.IsOpen())
        takeOver_.Finish(practiceRun_ ? passes_ - takeOverPass_ : passes_, gameState.score,
                         RandSeed());
    takeOverFile_.clear();
    practiceRun_ = false;
    branchFields_.clear();
    keepGames_ = false;
    shadowing_ = records_.Enabled();
    games_ = GameRecorder();
    RestartGame(start_, *flow_);
    passes_ = 0;
    practiceChoice_ = choice;
    practicePending_ = true;
    practiceFromPanel_ = true;
}

bool BesideGame::BeforePass() {
    if (!started_) {
        started_ = true;
        start_ = TakeGameStart();
    }
    if (practicePending_ && flow_ && !StartPractice(*flow_)) return false;
    if (viewing_ && demo_.IsPlaying() && flow_ && !viewer_.BeforePass(*flow_, &passes_))
        return false;
    if (replayDemo_ && flow_) {
        replayDemo_ = false;
        EnterRecordedGame(*flow_, replayDemoHeader_, nullptr);  // checked when read
        if (shadowing_) games_.BeginAt(replayDemoHeader_.start);
    }
    if (!demo_.Before(passes_ + 1, [this](TimelineEvent e) { return DeliverDemoEvent(e); }))
        return false;
    if (applicationActive == 0 || !platform::MainWindowExists()) return false;
    ++passes_;
    const bool keeping = (keepGames_ && !playback_) || shadowing_;
    if (recorder_.IsOpen() || keeping || takeOver_.IsOpen()) held_ = HeldGameKeys();
    if (keeping && flow_) games_.BeforePass(*flow_, held_);
    return true;
}

void BesideGame::AfterPass() {
    recorder_.AfterPass(passes_, held_);
    if (playback_) {
        // The replay's game is over: the keys are the player's again.
        if (flow_ && flow_->scene != SceneStage) EndPlayback();
        return;
    }
    if ((keepGames_ || shadowing_) && flow_ && games_.AfterPass(*flow_)) {
        Replay game = games_.TakeReplay();
        if (shadowing_) ShadowEnded(game);
        if (keepGames_) KeepGame(std::move(game));
    }
    if (takeOver_.IsOpen()) takeOver_.AfterPass(passes_ - takeOverPass_, held_);
    // A boss practice's replay: the weapons and ships picked come at their pass.
    if (viewedReplay_) ApplyPracticeAt(replayDemoHeader_, passes_);
    if (viewing_ && demo_.IsPlaying()) {
        viewer_.AfterPass(passes_);
        // Shown with the pass's picture, or the next one drawn.
        platform::SetStatusBar(viewer_.Status(passes_).c_str(), false);
    }
}

bool BesideGame::Wake() {
    return demo_.Wake([this](TimelineEvent e) { return DeliverDemoEvent(e); });
}

}  // namespace krolan
