// A replay: one game, from the pass after "Game Start" to the pass that left
// the stage, as a text file. A header of "name=value" fields (what the game's
// state was at its start that the stage start does not set, who made it with
// what, and how it ended), then the key timeline the game polled, numbered
// from 1 at the first pass of the stage, then "end":
//
//   krolan-vistre replay 1
//   version=0.1
//   ...
//   start.rand=2745024967
//   result.score=12300
//   keys
//   1 enter
//   40 right ctrl
//   end
//
// Fields this program does not know are kept in order and written back, so a
// later version (or another tool) can add its own; only the first line, the
// "keys" and "end" lines and the fields below have a fixed meaning.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/key_timeline.h"

namespace krolan {

inline constexpr std::string_view kReplayFirstLine = "krolan-vistre replay 1";
// Far above any game a person plays (a replay grows by a line per change of
// keys), small enough to read whole.
inline constexpr size_t kReplayMaxBytes = 4u << 20;

// How a game ended. "End Game" from the pause menu ends it as a game over
// does, but is told apart.
enum class GameEnd { GameOver, EndGame, Clear, Closed };
const char* GameEndWord(GameEnd end);  // "gameover", "endgame", "clear", "closed"
bool GameEndOfWord(std::string_view word, GameEnd* end);
// Finished games are the ones a score table holds: all but a closed program.
inline bool GameFinished(GameEnd end) {
    return end != GameEnd::Closed;
}

// What the game's state was after the "Game Start" pass that the start of the
// stage leaves as the previous scenes (or the previous game) left it.
struct ReplayStart {
    uint32_t rand = 1;    // the random generator's state
    int32_t jitter = 0;   // the game record's spread counter
    int32_t playerX = 0;  // the ship's last published centre
    int32_t playerY = 0;
    int32_t pauseChoice = 0;  // the pause menu's last choice
    std::vector<int> held;    // game keys held when the stage cleared the keyboard

    bool operator==(const ReplayStart&) const = default;
};

// How the game ended, and a digest of every pass, so a replay that plays to
// the same score by another road is still told apart.
struct ReplayResult {
    int32_t score = 0;
    int64_t passes = 0;
    GameEnd ended = GameEnd::Closed;
    int32_t lives = 0;
    uint32_t rand = 0;   // the random generator's state after the last pass
    uint64_t trace = 0;  // see GameWatch in the shell

    bool operator==(const ReplayResult&) const = default;
};

struct ReplayHeader {
    std::string version;   // the program's version
    std::string revision;  // the source revision it was built from
    std::string data;      // a digest of the data files it played with
    std::string date;      // when the game ended, UTC, "2026-12-25T04:30:00Z"
    std::string name;      // the player's
    ReplayStart start;
    ReplayResult result;
    // Every other field, in file order. Fields named "play.<setting>" are the
    // settings that changed play; "practice" names the replay and pass a
    // practice run or a take-over branched from.
    std::vector<std::pair<std::string, std::string>> extra;

    // The value of an extra field, or null.
    const std::string* Field(std::string_view key) const;
    // Sets (or adds, at the end) an extra field.
    void SetField(const std::string& key, const std::string& value);
    // Anything but the player's own play at the game's own settings made this
    // run: the plain score table leaves it out.
    bool KeptOutOfPlainTable() const;
};

struct Replay {
    ReplayHeader header;
    KeyTimeline keys;  // pass 1 is the first pass of the stage
};

std::string FormatReplay(const Replay& replay);
// False with one line in `error` for bytes that are not a whole replay.
bool ParseReplay(std::string_view bytes, Replay* replay, std::string* error);

// One timeline line as the replay (and a demo) writes it: "P word ...".
std::string FormatTimelineLine(const TimelineLine& line);

// Field names and values as the header keeps them: a name is lower case
// letters, digits, '.', '-' and '_'; a value is printable and on one line.
bool IsReplayFieldName(std::string_view name);
// `text` with anything a value cannot hold replaced by '?', and cut short.
std::string ReplayFieldValue(std::string_view text);

}  // namespace krolan
