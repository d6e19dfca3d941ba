// Everything the program does beside the game itself: the player's settings
// reaching the backend and written back when changed, the F1 panel, demos
// recorded and played. GameMain makes one for the player's setup and hands it
// to the main loop, which asks it at a few points; without it (the game alone:
// the replay tool, the tests of the game) the game runs exactly as it is
// described, reading no command line and writing nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "seam/window.h"
#include "settings/demo.h"
#include "settings/key_names.h"
#include "settings/settings.h"
#include "shell/game_records.h"
#include "shell/player_setup.h"
#include "shell/practice.h"
#include "shell/replay_run.h"
#include "shell/score_page.h"
#include "shell/settings_panel.h"
#include "shell/viewer.h"

namespace krolan {

// The key that shows and hides the collision boxes.
inline constexpr int kHitBoxKey = KeyCodeF2 + 7;  // F9

class GameFlow;

class BesideGame {
  public:
    explicit BesideGame(const PlayerSetup& setup);

    // Opens the demo files and hands the settings to the backend; false with
    // a message printed when a demo file cannot be used.
    bool Start();
    // The game's flow while the main loop runs, null before and after it.
    void Attach(GameFlow* flow) { flow_ = flow; }
    // After the main loop: the demo's end, the settings when changed. False
    // when the demo being recorded could not be written whole.
    bool Finish();

    // A message from the queue; true when it was taken here and is not for
    // the game (a key for the panel, an activation while the panel is open).
    bool TakesMessage(const platform::Message& message);
    bool PanelOpen() const { return panel_.IsOpen(); }
    bool ScoresShown() const { return scorePage_.IsOpen(); }
    // A replay being played in the running game (from the score page).
    bool PlayingReplay() const { return playback_; }
    // One frame of the open panel.
    void PanelPass();
    // Before and after each pass of the game. False from BeforePass: the pass
    // must not run now (a demo's event made the game inactive or closed it).
    bool BeforePass();
    void AfterPass();
    // The program is inactive; true when a demo delivered something to wake it.
    bool Wake();

    const SettingsPanel& Panel() const { return panel_; }
    const GameRecords& Records() const { return records_; }
    int64_t Passes() const { return passes_; }
    // The viewer of the demo played (--playdemo), null without one.
    DemoViewer* Viewer() { return viewing_ ? &viewer_ : nullptr; }
    // The player took the demo over: where that run is recorded (empty: nowhere).
    const std::string& TakeOverFile() const { return takeOverFile_; }
    int64_t TakeOverPass() const { return takeOverPass_; }

  private:
    void OpenPanel();
    void AfterPanelClosed();
    void SaveSettings();
    bool DeliverDemoEvent(TimelineEvent event);
    // A window event before the next pass, for the demo and the game's replay.
    void NoteEvent(TimelineEvent event);
    void KeepGame(Replay replay);
    void TakeOver();
    bool StartPractice(GameFlow& flow);
    // The Practice page's Start: the game in play ends (kept as it would be
    // at the program's end), the game restarts from power-on and the
    // practice begins at the next pass.
    void PracticeFromPanel(const PracticeChoice& choice);
    // The player drives from the pass shown; what they play is recorded in
    // `file` (empty: nowhere) under the `header` comments.
    void StartPlayersRun(const std::string& file, const std::vector<std::string>& header);
    // Plays the score table's replay `name` from its start in this game.
    bool PlayReplay(const std::string& name, std::string* why);
    void EndPlayback();
    // The shadowed game ended (in `replay`): a viewed replay's result is told.
    void ShadowEnded(const Replay& replay);

    PlayerSetup setup_;
    GameFlow* flow_ = nullptr;
    SettingsPanel panel_;
    DemoRecorder recorder_;
    DemoPlayer demo_{HoldScriptedKeys};
    GameRecorder games_;
    GameRecords records_;
    bool keepGames_ = false;  // not while a demo plays: those games are not the player's
    ScorePage scorePage_;
    bool playback_ = false;    // a replay from the score page is playing
    bool replayDemo_ = false;  // --playdemo named a replay: its start comes first
    ReplayHeader replayDemoHeader_;
    bool viewedReplay_ = false;  // the viewer plays a replay, from its game's start
    std::string dataDigest_;
    DemoViewer viewer_{&demo_};
    bool viewing_ = false;
    DemoRecorder takeOver_;  // the player's keys after a take-over, from its pass
    int64_t takeOverPass_ = 0;
    std::string takeOverFile_;
    bool hitBoxesChanged_ = false;  // what the setting is to be after F9
    bool shadowing_ = false;        // a demo's games watched, not kept (yet)
    // Fields every replay kept from now on carries (a take-over, a practice).
    std::vector<std::pair<std::string, std::string>> branchFields_;
    PassHooks ShadowHooks();
    bool practicePending_ = false;  // --practice boss: started at the first pass
    bool practiceRun_ = false;
    bool practiceFromPanel_ = false;  // the panel's Start, not the command line
    PracticeChoice practiceChoice_;
    bool started_ = false;
    GameStart start_;  // the globals before the first pass, to restart from
    int64_t passes_ = 0;
    std::vector<int> held_;  // what the pass in flight polls
};

}  // namespace krolan
