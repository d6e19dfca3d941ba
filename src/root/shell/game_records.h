// The games kept beside the game: a replay file of every game in
// <data home>/krolan-vistre/replays, and the score table of the best finished
// games in <data home>/krolan-vistre/scores, every entry of which names the
// replay that proves it. Both are written whole or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/replay_file.h"
#include "settings/score_table.h"

namespace krolan {

// $XDG_DATA_HOME/krolan-vistre, else $HOME/.local/share/krolan-vistre; empty
// when neither is set (nothing is kept then).
std::string GameRecordsFolder(const char* xdgDataHome, const char* home);

// The newest replays kept beside those the score table names, and the most
// all the replays may take together.
inline constexpr size_t kReplaysKept = 100;
inline constexpr uint64_t kReplaysMaxBytes = 8u << 20;

class GameRecords {
  public:
    explicit GameRecords(std::string folder) : folder_(std::move(folder)) {}

    bool Enabled() const { return !folder_.empty(); }
    std::string ReplaysFolder() const { return folder_ + "/replays"; }
    std::string ScoresPath() const { return folder_ + "/scores"; }
    std::string ReplayPath(const std::string& name) const { return ReplaysFolder() + "/" + name; }

    // Reads the score table. A damaged one gives one line in `warnings` and
    // is made again from the replays that verify, which needs the game's data
    // folder (`dataOption` as for --data); call it before any window exists.
    void Load(const std::string& dataOption, std::vector<std::string>* warnings);

    // Writes a finished or closed game's replay under a new name, puts a
    // finished plain or assisted game in the table when it is among the best of
    // its kind, and
    // removes the replays no longer kept. False with the reason in `error`
    // when the replay could not be written.
    bool Keep(const Replay& replay, std::string* error);

    const ScoreTable& Table() const { return table_; }
    // The entry the last kept game made in the table, or -1.
    int NewEntry() const { return newEntry_; }
    // The name of the last replay written, or empty.
    const std::string& LastReplay() const { return lastReplay_; }

    // The replays folder's files by age (oldest first), and which to remove:
    // all but the newest kReplaysKept and those in `kept`, then more of the
    // oldest until the rest fit in kReplaysMaxBytes.
    struct FileSize {
        std::string name;
        uint64_t bytes;
    };
    static std::vector<std::string> ToRemove(const std::vector<FileSize>& byAge,
                                             const std::vector<std::string>& kept);

  private:
    bool SaveTable(std::string* error);
    void Prune();
    std::vector<FileSize> ReplayFiles() const;
    void Rebuild(const std::string& dataOption);

    std::string folder_;
    ScoreTable table_;
    int newEntry_ = -1;
    std::string lastReplay_;
};

// The file name a replay ending at `date` ("2026-12-25T04:30:00Z") gets:
// "2026-12-25-043000-01.replay", then "-02"... when taken, so the names sort
// in the order the games ended.
std::string ReplayFileName(const std::string& date, int attempt);
// The player's name for replays and the score table: `configured` when set,
// else the login name, else "player".
std::string PlayerName(const std::string& configured);
// Now, UTC, as a replay's date.
std::string DateNow();

}  // namespace krolan
