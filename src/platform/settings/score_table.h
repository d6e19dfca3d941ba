// The score table: the ten best finished games, each with the replay that
// proves it. A text file, best first:
//
//   krolan-vistre scores 1
//   12300 2026-12-25T04:30:00Z gameover plain 2026-12-25-043000.replay alice
//
// score, date, how the game ended, the kind of game ("plain": the player's
// own play at the game's own settings; "assisted": a game whose play an
// assist changed), the replay's file name in the replays folder, and the
// player's name (the rest of the line). The table keeps the ten best of each
// kind, so assisted games never push plain ones out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/replay_file.h"

namespace krolan {

inline constexpr std::string_view kScoresFirstLine = "krolan-vistre scores 1";
inline constexpr size_t kScoreTableSize = 10;
inline constexpr size_t kScoresMaxBytes = 64u << 10;

struct ScoreEntry {
    int32_t score = 0;
    std::string date;
    GameEnd ended = GameEnd::GameOver;
    std::string kind = "plain";
    std::string replay;  // a file name in the replays folder
    std::string name;

    bool operator==(const ScoreEntry&) const = default;
};

struct ScoreTable {
    std::vector<ScoreEntry> entries;  // best first, at most kScoreTableSize

    // Puts `entry` in its place (below equal scores, which came first) when
    // it is among the best of its kind; gives its index, or -1 when it is not.
    int Offer(const ScoreEntry& entry);
    // The indices of the entries shown: every game, or only the plain ones.
    std::vector<size_t> Shown(bool assistedToo) const;
    bool operator==(const ScoreTable&) const = default;
};

std::string FormatScoreTable(const ScoreTable& table);
// False with one line in `error` when the bytes are not a score table this
// program wrote; `table` then holds nothing.
bool ParseScoreTable(std::string_view bytes, ScoreTable* table, std::string* error);

inline constexpr std::string_view kScoreKindPlain = "plain";
inline constexpr std::string_view kScoreKindAssisted = "assisted";
// The kind of game a replay's header makes, or empty for one the table does
// not hold at all (a practice run or a take-over).
std::string_view ScoreKindOf(const ReplayHeader& header);

// A replay file name as the table may hold it: a plain name ending in
// ".replay", no folder.
bool IsReplayFileName(std::string_view name);

}  // namespace krolan
