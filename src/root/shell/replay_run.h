// Games as replays, seen from between the passes: where a game begins and
// ends, the start state a replay keeps, the recorder that makes a replay of
// every game, and the run that plays one again without a window to check it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/replay_file.h"

namespace krolan {

class GameFlow;

// The game's eight keys held now (virtual-key codes), in timeline order: what
// the pass about to run will poll.
std::vector<int> HeldGameKeys();

// The state a replay keeps, taken right after the "Game Start" pass.
ReplayStart CaptureStart();
// Puts `flow` where the game of `start` stood after its "Game Start" pass:
// a new game entering the stage, and then the state the stage start leaves
// alone as the replay kept it.
void EnterRecordedStart(GameFlow& flow, const ReplayStart& start);
// The same for a replay's game: first the assists that changed its play (its
// speed and ships) as its header marks them, which hold for the game as
// they did when it was played. False, entering nothing, when a mark is none
// of their values (`error` says which).
bool EnterRecordedGame(GameFlow& flow, const ReplayHeader& header, std::string* error);

// Follows the game pass by pass: a game begins with the pass that goes from
// the title to the stage and ends with the pass that leaves the stage. Every
// pass of a game adds to a digest of the game record and the random state.
// The recorder and the verifier both judge a game by this one class.
class GameWatch {
  public:
    enum Change { Nothing, Began, Ended };

    void BeforePass(const GameFlow& flow);
    Change AfterPass(const GameFlow& flow);
    // A game in progress from now on, as after its "Game Start" pass.
    void BeginHere();
    bool InGame() const { return inGame_; }
    int64_t Passes() const { return passes_; }
    // The game as it stands (or ended); a game still in progress counts as
    // closed.
    ReplayResult Result() const;

  private:
    int32_t sceneBefore_ = -1;
    bool inGame_ = false;
    bool gameOverShown_ = false;
    int64_t passes_ = 0;
    uint64_t trace_ = 0;
    GameEnd ended_ = GameEnd::Closed;
};

// Makes a replay of every game: the keys each pass polled, the window events
// between passes, the start state and the result.
class GameRecorder {
  public:
    // Before each pass, with the keys it is about to poll.
    void BeforePass(const GameFlow& flow, const std::vector<int>& held);
    // A window event delivered before the next pass.
    void Event(TimelineEvent event);
    // After each pass; true when a game ended in it (TakeReplay gives it).
    bool AfterPass(const GameFlow& flow);
    // A game in progress from now on, entered from `start` (a replay's game
    // played again) rather than from the title.
    void BeginAt(const ReplayStart& start);
    // The program closes: true when a game was in progress; it ends closed.
    bool CloseMidGame();
    bool InGame() const { return watch_.InGame(); }
    // The passes of the game in progress so far.
    int64_t Passes() const { return watch_.Passes(); }
    // The finished game's replay, its header's start and result filled in.
    Replay TakeReplay();

  private:
    void FlushEvents();
    GameWatch watch_;
    Replay replay_;
    std::vector<int> lastHeld_;
    std::vector<TimelineEvent> pending_;
};

// The platform's scripted keys: what the game itself uses (a KeyHolder).
void HoldScriptedKeys(const std::vector<int>& codes);

// A boss practice's replay is the approach's game and then, after the game's
// pass `practice.pass`, the weapons and ships the player picked: applied here
// when `passes` (of the game) is that pass.
void ApplyPracticeAt(const ReplayHeader& header, int64_t passes);

// Plays the game of `replay` again from its start on the platform in use,
// with the sprite banks and stage loaded from the working folder, opening no
// window and starting no sound: every pass runs late, so none draws or
// waits. Stops where the game ends, at a close, or one pass after the replay
// should have ended.
ReplayResult Resimulate(const Replay& replay, KeyHolder hold);

// The first result field that differs, as "score recorded 100, replayed 90",
// or empty.
std::string FirstDifference(const ReplayResult& recorded, const ReplayResult& replayed);

// A digest of the data files in the working folder ("fnv1a64:" and 16 hex
// digits): every file the game reads, by name, size and bytes.
std::string DataDigest();
// This program's version and the source revision it was built from.
std::string ProgramVersion();
std::string SourceRevision();

// Exit codes of --verify.
inline constexpr int kVerifyOk = 0;
inline constexpr int kVerifyMismatch = 1;
inline constexpr int kVerifyDamaged = 2;

// Reads and checks one replay file (the data in the working folder), printing
// one line to `out`: "verified: score S in N passes, ended E", "mismatch:
// ...", or "damaged: ..." / "unreadable: ...". Gives the exit code.
// `replayed`, when given, gets the result of a run that was made.
int VerifyReplayFile(const std::string& path, KeyHolder hold, std::FILE* out,
                     ReplayResult* replayed = nullptr);

// --verify FILE: enters the data folder (`dataOption` as for --data) and
// verifies, without a window or sound. Gives the exit code.
int VerifyMain(const std::string& path, const std::string& dataOption, std::FILE* out);

// Reads a replay file whole; false with the reason in `error`.
bool ReadReplayFile(const std::string& path, Replay* replay, std::string* error, bool* unreadable);

}  // namespace krolan
