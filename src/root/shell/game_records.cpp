/*
 * Stores each game's replay, keeps the score table in step with the replays, and limits how many
 * replays stay on disk. Load comes first and fills the table, going through Rebuild when the table
 * file exists but cannot be used. Keep then writes the replay, offers it to the table and prunes,
 * in that order, so an entry names a replay already on disk and pruning sees the updated table. An
 * empty folder name turns both calls off.
 */
#include "shell/game_records.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "seam/files.h"
#include "settings/atomic_file.h"
#include "settings/read_file.h"
#include "settings/shown_value.h"
#include "shell/data_folder.h"
#include "shell/replay_run.h"

namespace krolan {

std::string GameRecordsFolder(const char* xdgDataHome, const char* home) {
    // The XDG rules ignore a relative folder in the variable.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/krolan-vistre";
    // An empty HOME counts as unset; otherwise the path would start at the root, as
    // "/.local/share/krolan-vistre".
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/krolan-vistre";
    return "";
}

std::string PlayerName(const std::string& configured) {
    if (!configured.empty()) return ReplayFieldValue(configured);
    // The account's login name goes ahead of the environment variables, which may be absent or
    // changed for one session.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name && user->pw_name[0])
        return ReplayFieldValue(user->pw_name);
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) return ReplayFieldValue(value);
    }
    return "player";
}

std::string DateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the file names made from these dates in order across time zones and
    // daylight-saving shifts.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ReplayFileName(const std::string& date, int attempt) {
    std::string stem;
    for (char c : date) {
        if (c >= '0' && c <= '9') stem += c;
        // Colons and the final Z are dropped, so "T04:30:00Z" becomes "-043000".
        if (c == '-' || c == 'T') stem += '-';
    }
    if (stem.empty()) stem = "replay";
    char suffix[8];
    // The clamp keeps the number at two digits, so -02 sorts before -10 as text and the suffix
    // fits its buffer.
    std::snprintf(suffix, sizeof suffix, "-%02d", std::clamp(attempt, 1, 99));
    return stem + suffix + ".replay";
}

// Works in two steps, by count and then by size, on a list that must be sorted oldest first. Names
// in `kept` survive both steps but still count towards the total, so the result can stay above the
// size limit when they alone exceed it.
std::vector<std::string> GameRecords::ToRemove(const std::vector<FileSize>& byAge,
                                               const std::vector<std::string>& kept) {
    auto isKept = [&kept](const std::string& name) {
        return std::find(kept.begin(), kept.end(), name) != kept.end();
    };
    std::vector<bool> removed(byAge.size(), false);
    // Index of the first file protected by its age: with 103 files it is 3, so files 0 to 2 go
    // unless kept; with 100 or fewer it is 0 and none goes by count.
    const size_t newest = byAge.size() > kReplaysKept ? byAge.size() - kReplaysKept : 0;
    uint64_t total = 0;
    for (size_t i = 0; i < byAge.size(); ++i) {
        removed[i] = i < newest && !isKept(byAge[i].name);
        if (!removed[i]) total += byAge[i].bytes;
    }
    // Still too much: the oldest go first, but never the one just written.
    for (size_t i = 0; i + 1 < byAge.size() && total > kReplaysMaxBytes; ++i) {
        if (removed[i] || isKept(byAge[i].name)) continue;
        removed[i] = true;
        total -= byAge[i].bytes;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < byAge.size(); ++i)
        if (removed[i]) names.push_back(byAge[i].name);
    return names;
}

// Lists the regular files with a replay's name; a folder that cannot be opened gives an empty
// list, as before the first game is kept. ToRemove depends on the order set here.
std::vector<GameRecords::FileSize> GameRecords::ReplayFiles() const {
    std::vector<FileSize> files;
    const std::string folder = ReplaysFolder();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsReplayFileName(name)) continue;
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        files.push_back({name, uint64_t(info.st_size)});
    }
    closedir(dir);
    // Names begin with the date, so their order is the order they were made.
    std::sort(files.begin(), files.end(),
              [](const FileSize& a, const FileSize& b) { return a.name < b.name; });
    return files;
}

void GameRecords::Load(const std::string& dataOption, std::vector<std::string>* warnings) {
    table_ = ScoreTable{};
    if (!Enabled()) return;
    // What a write killed halfway left beside the table and the replays goes.
    RemoveStaleTemporaries(folder_);
    RemoveStaleTemporaries(ReplaysFolder());
    const std::string path = ScoresPath();
    std::string text, error;
    ReadProblem problem;
    if (!ReadFile(path, kScoresMaxBytes, &text, &problem)) {
        // A table that is not there is no damage: it stays empty, without a warning or a rebuild.
        // Other read failures go on to the rebuild, as a failed parse does.
        if (problem.Missing()) return;  // no game kept yet
        error = problem.reason;
    } else if (ParseScoreTable(text, &table_, &error)) {
        return;
    }
    warnings->push_back("the score table " + ShownValue(path) + " is damaged (" +
                        ShownValue(error) + "); it is made again from the replays that verify");
    Rebuild(dataOption);
    // Saved even when no replay verified, so that the next start finds a table it can read.
    std::string saveError;
    if (!SaveTable(&saveError)) warnings->push_back("the score table was not saved: " + saveError);
}

// The replays are played again in a child process, which enters the data
// folder and runs the game's rules on its own copy of every global, so this
// process starts its game exactly as it would have.
void GameRecords::Rebuild(const std::string& dataOption) {
    // Drops whatever a failed parse may have left, so the entries come from verified replays
    // alone; the early returns below leave the table empty.
    table_ = ScoreTable{};
    const std::vector<FileSize> files = ReplayFiles();
    if (files.empty()) return;
    int channel[2];
    if (pipe(channel) != 0) return;
    // Pending output is written before the fork, or the child would inherit a copy of it and could
    // print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return;
    }
    if (child == 0) {
        close(channel[0]);
        const std::string found = FindDataFolder(DataFoldersToSearch(dataOption));
        // _exit skips the exit handlers and static destructors, which belong to the parent's run
        // of the program.
        if (found.empty() || chdir(found.c_str()) != 0) _exit(1);
        std::FILE* quiet = std::fopen("/dev/null", "w");
        for (const FileSize& file : files) {
            Replay replay;
            std::string error;
            bool unreadable = false;
            if (!ReadReplayFile(ReplayPath(file.name), &replay, &error, &unreadable)) continue;
            // The header is enough to rule out games that cannot enter the table, which saves
            // playing them through.
            if (!GameFinished(replay.header.result.ended) || ScoreKindOf(replay.header).empty())
                continue;
            ReplayResult replayed;
            if (VerifyReplayFile(ReplayPath(file.name), HoldScriptedKeys, quiet ? quiet : stderr,
                                 &replayed) != kVerifyOk) {
                continue;
            }
            // Only names go through the pipe, one per line; the parent reads score, date and
            // player from the replay itself.
            const std::string line = file.name + "\n";
            if (write(channel[1], line.data(), line.size()) < 0) break;
        }
        _exit(0);
    }
    // The parent must give up its own writing end, or read would never report the end of the data
    // and the loop below would hang.
    close(channel[1]);
    std::string names;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got > 0) {
            names.append(buffer, size_t(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(channel[0]);
    int status = 0;
    // Collects the child so that no zombie is left, trying again when a signal interrupts the
    // wait. The exit status is not used: names that arrived count even if the child stopped early.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    size_t at = 0;
    while (at < names.size()) {
        const size_t stop = names.find('\n', at);
        // A last piece without its newline is a name cut short, and is dropped.
        if (stop == std::string::npos) break;
        const std::string name = names.substr(at, stop - at);
        at = stop + 1;
        Replay replay;
        std::string error;
        bool unreadable = false;
        if (!IsReplayFileName(name) ||
            !ReadReplayFile(ReplayPath(name), &replay, &error, &unreadable)) {
            continue;
        }
        const ReplayHeader& h = replay.header;
        table_.Offer(
            {h.result.score, h.date, h.result.ended, std::string(ScoreKindOf(h)), name, h.name});
    }
}

bool GameRecords::SaveTable(std::string* error) {
    if (!MakeFolders(folder_, error)) return false;
    return WriteFileAtomically(ScoresPath(), FormatScoreTable(table_), error);
}

bool GameRecords::Keep(const Replay& replay, std::string* error) {
    // Cleared first, so that a game which fails to be kept or misses the table does not show the
    // previous game's entry.
    newEntry_ = -1;
    if (!Enabled()) {
        *error = "neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    const std::string folder = ReplaysFolder();
    if (!MakeFolders(folder, error)) return false;
    std::string name;
    for (int attempt = 1; attempt <= 99; ++attempt) {
        name = ReplayFileName(replay.header.date, attempt);
        struct stat info {};
        // Takes the first name not in use, so a second game ending in the same second gets -02
        // instead of replacing the first.
        if (stat(ReplayPath(name).c_str(), &info) != 0) break;
    }
    if (!WriteFileAtomically(ReplayPath(name), FormatReplay(replay), error)) return false;
    lastReplay_ = name;
    const ReplayHeader& h = replay.header;
    const std::string_view kind = ScoreKindOf(h);
    if (GameFinished(h.result.ended) && !kind.empty()) {
        newEntry_ =
            table_.Offer({h.result.score, h.date, h.result.ended, std::string(kind), name, h.name});
        std::string tableError;
        // A negative index means the game made no entry, so there is nothing new to save. A failed
        // save is only reported, since the replay itself is written and Keep still succeeds.
        if (newEntry_ >= 0 && !SaveTable(&tableError)) {
            std::fprintf(stderr, "krolan-vistre: the score table was not saved: %s\n",
                         tableError.c_str());
        }
    }
    Prune();
    return true;
}

// Protects the replays named by the table in memory, so a replay whose entry has left the table is
// then judged by age and size like the others.
void GameRecords::Prune() {
    std::vector<std::string> kept;
    for (const ScoreEntry& e : table_.entries) kept.push_back(e.replay);
    for (const std::string& name : ToRemove(ReplayFiles(), kept)) unlink(ReplayPath(name).c_str());
}

}  // namespace krolan
