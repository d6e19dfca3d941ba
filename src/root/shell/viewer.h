// The viewer of a recorded run (--playdemo): pause, a step at a time, fast
// forward, back 10 s and back to the start, and taking over the run. Going
// back plays the recording again from its start, unseen and unheard, up to
// the pass wanted (shell/rerun.h); the song is then started where it would be.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "settings/demo.h"
#include "shell/rerun.h"

namespace krolan {

class GameFlow;

// Where a practice run or a take-over is recorded: a new file
// "STEM-DATE-TIME.keys" in the practice folder ($XDG_DATA_HOME/krolan-vistre/
// practice, else ~/.local/share/krolan-vistre/practice), made when needed;
// empty when there is no such folder.
std::string PracticeFilePath(const std::string& stem);
// A file's name without its folder and its last extension.
std::string FileStem(const std::string& path);

class DemoViewer {
  public:
    // The speeds Right cycles through; 0 runs as fast as the machine goes.
    static constexpr int32_t kSpeeds[] = {1, 2, 4, 8, 0};
    static constexpr int64_t kSeekBackPasses = 10000 / 14;  // 10 s of passes

    explicit DemoViewer(DemoPlayer* demo) : demo_(demo) {}

    // Told of every pass run unseen too (after the viewer's own), and of
    // every restart from the run's beginning.
    void SetHooks(PassHooks hooks, std::function<void()> restarted) {
        hooks_ = std::move(hooks);
        restarted_ = std::move(restarted);
    }
    // A run that began at a game's start rather than at power-on: after the
    // restart, `enter` puts the new flow where the run began.
    void SetEntry(std::function<void(GameFlow&)> enter) { enter_ = std::move(enter); }
    // The hooks for a run of passes unseen: the song's start noted, then the
    // hooks set above.
    PassHooks UnseenHooks();

    // A key pressed while the run plays (virtual-key code); true when it was
    // one of the viewer's.
    bool KeyDown(int code);
    // Before the main loop's pass: false when none is to run now (paused).
    // `passes` is the count completed; a seek or a burst of fast passes
    // moves it.
    bool BeforePass(GameFlow& flow, int64_t* passes);
    void AfterPass(int64_t passes);

    // Asks for the run to be shown at `pass` (1 = the first); done before
    // the next pass, which is then that pass.
    void SeekTo(int64_t pass) { seekTarget_ = pass < 1 ? 1 : pass; }
    void TogglePause() { paused_ = !paused_; }
    bool Paused() const { return paused_; }
    int32_t Speed() const { return kSpeeds[speedIndex_]; }
    // Enter: the recorded keys stop and the player drives from the pass shown.
    bool TakeOverAsked() const { return takeOverAsked_; }
    void ClearTakeOverAsked() { takeOverAsked_ = false; }

    // Notes the pass a song was started in (told after every pass run).
    void NoteSong(int64_t passes);
    // The song started where it would be after `passes`, if the game plays one.
    void ResumeSong(int64_t passes) { FollowSong(passes); }

    // The status line: time, pass, speed.
    std::string Status(int64_t passes) const;
    // How long the last seek took, in microseconds of wall time, and its passes.
    int64_t LastSeekMicros() const { return lastSeekMicros_; }

  private:
    void Seek(GameFlow& flow, int64_t* passes);
    void FollowSong(int64_t passes);
    // A pass run beside the shown ones (fast forward), keeping the song's start.
    bool RunOneUnseen(GameFlow& flow, int64_t* passes);

    DemoPlayer* demo_;
    PassHooks hooks_;
    std::function<void()> restarted_;
    std::function<void(GameFlow&)> enter_;
    GameStart start_;
    bool started_ = false;
    bool paused_ = false;
    bool stepAsked_ = false;
    bool takeOverAsked_ = false;
    int32_t speedIndex_ = 0;
    int64_t seekTarget_ = 0;
    int64_t lastSeekMicros_ = 0;
    // The pass before the current song was started, and the start count then.
    int64_t songStartPass_ = 0;
    int32_t songStarts_ = 0;
    bool songHeld_ = false;
    int64_t shownPass_ = 0;  // the last pass completed
    bool toldSeek_ = false;
    bool toldStep_ = false;  // the song was left silent and must be started in place
};

}  // namespace krolan
