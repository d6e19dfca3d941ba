/*
 * Records games as key timelines and plays them again to compare the outcome. GameWatch decides
 * where a game begins and ends and hashes its state after each pass; both GameRecorder and
 * Resimulate rely on it, so their results are comparable. The recorder expects BeforePass, the
 * game's pass, then AfterPass, with window events reported in between. Verification reads a file,
 * replays it against the data in the working folder and reports the first result field that
 * differs. Game state, assists, keyboard and random seed are globals, so a replay takes over the
 * process's one game.
 */
#include "shell/replay_run.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "flow/game_flow.h"
#include "input/keyboard.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "seam/files.h"
#include "seam/window.h"
#include "settings/read_file.h"
#include "settings/shown_value.h"
#include "shell/data_folder.h"
#include "shell/practice.h"
#include "shell/window_procedure.h"
#include "timing/frame_clock.h"
#include "video/sprite_bank.h"
#include "world/actor.h"
#include "world/assists.h"
#include "world/game_state.h"
#include "world/random.h"

#ifndef KROLAN_VERSION
#define KROLAN_VERSION "unknown"
#endif
#ifndef KROLAN_REVISION
#define KROLAN_REVISION "unknown"
#endif

namespace krolan {

namespace {

// The game's eight keys, in the order a timeline's lines name them.
constexpr int kGameKeys[] = {platform::KeyEnter,  platform::KeyShift, platform::KeyControl,
                             platform::KeyEscape, platform::KeyLeft,  platform::KeyUp,
                             platform::KeyRight,  platform::KeyDown};

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a: XOR the byte in, then multiply. The hash carries over from call to call, so the order of
// the calls matters as much as the bytes.
void Mix(uint64_t* hash, const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) *hash = (*hash ^ p[i]) * kFnvPrime;
}

// Spreads the value over eight bytes, lowest first, so the hash does not depend on the machine's
// byte order or on the width of the field it came from.
void MixWord(uint64_t* hash, int64_t value) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    Mix(hash, bytes, sizeof bytes);
}

std::string Hex16(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Every pass runs late: the clock says the step is long over, so the pass
// neither draws nor waits. The game's rules never look at the clock.
void MakePassLate() {
    frameClock.elapsed = 1 << 20;
}

// The banks hold the frames the collision test measures. A game run in this
// process frees them as it ends, so they are loaded again whenever one is
// found empty, not once for good.
bool BanksComplete() {
    for (const SpriteBank& bank : spriteBanks)
        if (bank.frames == nullptr) return false;
    return true;
}

bool EnsureBanksLoaded() {
    if (!BanksComplete()) {
        FreeAllSpriteBanks();
        LoadAllSpriteBanks();
    }
    return BanksComplete();
}

}  // namespace

// Tests the high bit, which means the key is down now. The fixed order of kGameKeys matters: the
// recorder compares these lists as vectors, and the same keys in another order would count as a
// change.
std::vector<int> HeldGameKeys() {
    std::vector<int> held;
    for (int key : kGameKeys)
        if (platform::AsyncKeyState(key) & 0x8000) held.push_back(key);
    return held;
}

ReplayStart CaptureStart() {
    ReplayStart s;
    s.rand = RandSeed();
    s.jitter = gameState.jitterCount;
    s.playerX = gameState.playerCenterX;
    s.playerY = gameState.playerCenterY;
    s.pauseChoice = gameState.pauseChoice;
    for (int key : kGameKeys)
        if (keyboard.heldAtClear[key] != 0) s.held.push_back(key);
    return s;
}

// StartGame comes first and the recorded values are written over what it leaves. The whole
// heldAtClear table is zeroed before the recorded keys are set, so a key held in this process does
// not leak into the replay. The mask keeps each index within 0 to 255.
void EnterRecordedStart(GameFlow& flow, const ReplayStart& start) {
    actorList.Clear();
    flow.StartGame();
    SetRandSeed(start.rand);
    gameState.jitterCount = start.jitter;
    gameState.playerCenterX = start.playerX;
    gameState.playerCenterY = start.playerY;
    gameState.pauseChoice = start.pauseChoice;
    for (uint8_t& held : keyboard.heldAtClear) held = 0;
    for (int key : start.held) keyboard.heldAtClear[key & 0xFF] = 1;
}

bool EnterRecordedGame(GameFlow& flow, const ReplayHeader& header, std::string* error) {
    if (!PlayAssistsOf(header, &assists, error)) return false;
    EnterRecordedStart(flow, header.start);
    return true;
}

void GameWatch::BeforePass(const GameFlow& flow) {
    sceneBefore_ = flow.scene;
}

void GameWatch::BeginHere() {
    inGame_ = true;
    gameOverShown_ = false;
    passes_ = 0;
    trace_ = kFnvOffset;
    ended_ = GameEnd::Closed;
}

// Needs BeforePass in the same pass, since a start is seen only as a change from title to stage.
// That starting pass is not counted: passes_ is 0 after it, and the next pass is number 1. The
// pass that leaves the stage is counted and hashed before Ended is returned.
GameWatch::Change GameWatch::AfterPass(const GameFlow& flow) {
    if (!inGame_) {
        if (sceneBefore_ == SceneTitle && flow.scene == SceneStage) {
            BeginHere();
            return Began;
        }
        return Nothing;
    }
    ++passes_;
    const GameState& g = gameState;
    // Only the game-over countdown runs this long; End Game's is short.
    if (g.nextPlayState == PlayStateQuit && g.countdown > 600) gameOverShown_ = true;
    // The choice and order of these values define the trace. Adding, dropping or moving one makes
    // replays recorded earlier fail on their trace even when they play the same.
    const int64_t digest[] = {
        g.score,         g.lives,          int64_t(RandSeed()), g.playerCenterX,  g.playerCenterY,
        g.currentWeapon, g.weaponLevel[0], g.weaponLevel[1],    g.weaponLevel[2], g.paused,
        g.playState,     g.countdown,      g.frameCounter};
    for (int64_t v : digest) MixWord(&trace_, v);
    if (flow.scene == SceneStage) return Nothing;
    inGame_ = false;
    ended_ = flow.scene == SceneEnding ? GameEnd::Clear
             : gameOverShown_          ? GameEnd::GameOver
                                       : GameEnd::EndGame;
    return Ended;
}

ReplayResult GameWatch::Result() const {
    ReplayResult r;
    r.score = gameState.score;
    r.passes = passes_;
    r.ended = inGame_ ? GameEnd::Closed : ended_;
    r.lives = gameState.lives;
    r.rand = RandSeed();
    r.trace = trace_;
    return r;
}

// Writes a line only when something changed. With Left held for passes 1 to 10 and released at
// pass 11, the timeline has two lines, at 1 and 11. Pass 1 gets a line even with no keys held,
// because lastHeld_ starts out empty and would otherwise compare equal.
void GameRecorder::BeforePass(const GameFlow& flow, const std::vector<int>& held) {
    watch_.BeforePass(flow);
    if (!watch_.InGame()) return;
    const int64_t pass = watch_.Passes() + 1;
    if (pass == 1 || held != lastHeld_ || !pending_.empty()) {
        TimelineLine line;
        line.pass = pass;
        line.keys = held;
        line.events = pending_;
        replay_.keys.lines.push_back(line);
        pending_.clear();
        lastHeld_ = held;
    }
}

void GameRecorder::Event(TimelineEvent event) {
    if (!watch_.InGame()) return;
    // A close is the last thing a game hears, however many the window sends.
    if (!pending_.empty() && pending_.back() == EventClose) return;
    pending_.push_back(event);
}

// Writes events that no later pass will pick up, under the number of the pass that would have come
// next and with the keys last recorded.
void GameRecorder::FlushEvents() {
    if (pending_.empty()) return;
    TimelineLine line;
    line.pass = watch_.Passes() + 1;
    line.keys = lastHeld_;
    line.events = pending_;
    replay_.keys.lines.push_back(line);
    pending_.clear();
}

bool GameRecorder::AfterPass(const GameFlow& flow) {
    switch (watch_.AfterPass(flow)) {
        case GameWatch::Began:
            replay_ = Replay{};
            replay_.header.start = CaptureStart();
            MarkPlayAssists(gameState.played, &replay_.header);
            lastHeld_.clear();
            pending_.clear();
            return false;
        case GameWatch::Ended:
            replay_.header.result = watch_.Result();
            return true;
        case GameWatch::Nothing:
            return false;
    }
    return false;
}

void GameRecorder::BeginAt(const ReplayStart& start) {
    watch_.BeginHere();
    replay_ = Replay{};
    replay_.header.start = start;
    MarkPlayAssists(gameState.played, &replay_.header);
    lastHeld_.clear();
    pending_.clear();
}

// The order matters: Event ignores anything outside a game, and Result reports Closed only while
// the game is in progress, so the watch is reset last.
bool GameRecorder::CloseMidGame() {
    if (!watch_.InGame()) return false;
    // However it was cut short, the replay ends with the close its game
    // would have heard.
    Event(EventClose);
    FlushEvents();
    replay_.header.result = watch_.Result();
    watch_ = GameWatch{};
    return true;
}

Replay GameRecorder::TakeReplay() {
    Replay taken = std::move(replay_);
    replay_ = Replay{};
    return taken;
}

void HoldScriptedKeys(const std::vector<int>& codes) {
    platform::SetScriptedKeys(true, codes.data(), int(codes.size()));
}

// The pass is compared as text, so the field must be written exactly as to_string prints it.
// Without a weapons or ships field the defaults of PracticeChoice apply: levels 3, 3, 3 and the
// game's starting ships.
void ApplyPracticeAt(const ReplayHeader& header, int64_t passes) {
    const std::string* at = header.Field("practice.pass");
    if (!at || std::to_string(passes) != *at) return;
    PracticeChoice choice;
    const std::string* weapons = header.Field("practice.weapons");
    if (weapons) ParseWeaponLevels(*weapons, &choice);
    if (const std::string* ships = header.Field("practice.ships"))
        choice.ships = int32_t(std::strtol(ships->c_str(), nullptr, 10));
    ApplyPracticeChoice(choice);
}

ReplayResult Resimulate(const Replay& replay, KeyHolder hold) {
    const std::vector<TimelineLine>& lines = replay.keys.lines;
    int64_t lastLine = 0;
    for (const TimelineLine& line : lines) lastLine = std::max(lastLine, line.pass);
    const int64_t limit = std::max(replay.header.result.passes, lastLine) + 1;

    hold({});
    GameFlow flow;
    // The game is played again with the speed and ships it was played with;
    // the player's own choices come back after.
    const Assists chosen = assists;
    if (!EnterRecordedGame(flow, replay.header, nullptr)) return ReplayResult{};
    applicationActive = 1;
    GameWatch watch;
    watch.BeginHere();
    size_t cursor = 0;
    bool closed = false;
    while (!closed && watch.InGame() && watch.Passes() < limit) {
        const int64_t next = watch.Passes() + 1;
        // The lines that have come, then (while the program is inactive and
        // no pass could run) the next ones up to one that wakes it.
        while (!closed && cursor < lines.size() &&
               (lines[cursor].pass <= next || applicationActive == 0)) {
            // Keys are set before the line's events are delivered, and both before the pass runs,
            // matching the order in which the recorder took them.
            const TimelineLine& line = lines[cursor++];
            hold(line.keys);
            for (TimelineEvent event : line.events) {
                if (event == EventClose) closed = true;
                DeliverFocusEvent(event);
            }
        }
        // Still inactive here means the lines have run out with nothing to wake the game, so it
        // stops and counts as closed.
        if (closed || applicationActive == 0) break;
        watch.BeforePass(flow);
        MakePassLate();
        flow.Pass();
        watch.AfterPass(flow);
        // Comes after the pass has been counted and hashed, so the picked weapons and ships first
        // show in the trace of the following pass.
        ApplyPracticeAt(replay.header, watch.Passes());
    }
    hold({});
    applicationActive = 0;
    assists = chosen;
    return watch.Result();
}

// Compares the plain outcomes first and the trace last. A difference in the trace alone means the
// games diverged on the way but ended with the same final numbers.
std::string FirstDifference(const ReplayResult& recorded, const ReplayResult& replayed) {
    auto differ = [](const char* field, const std::string& a, const std::string& b) {
        return std::string(field) + " recorded " + a + ", replayed " + b;
    };
    if (recorded.score != replayed.score)
        return differ("score", std::to_string(recorded.score), std::to_string(replayed.score));
    if (recorded.passes != replayed.passes)
        return differ("passes", std::to_string(recorded.passes), std::to_string(replayed.passes));
    if (recorded.ended != replayed.ended)
        return differ("ended", GameEndWord(recorded.ended), GameEndWord(replayed.ended));
    if (recorded.lives != replayed.lives)
        return differ("lives", std::to_string(recorded.lives), std::to_string(replayed.lives));
    if (recorded.rand != replayed.rand)
        return differ("rand", std::to_string(recorded.rand), std::to_string(replayed.rand));
    if (recorded.trace != replayed.trace)
        return differ("trace", Hex16(recorded.trace), Hex16(replayed.trace));
    return "";
}

std::string DataDigest() {
    static const char* const kDataExtensions[] = {".pal", ".spr", ".img", ".tle",
                                                  ".map", ".stg", ".wav", ".mid"};
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            for (const char* ext : kDataExtensions) {
                if (name.size() > std::strlen(ext) && name.ends_with(ext)) names.push_back(name);
            }
        }
        closedir(dir);
    }
    // Directory order varies between systems, so the names are sorted before hashing.
    std::sort(names.begin(), names.end());
    uint64_t hash = kFnvOffset;
    for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        if (!platform::ReadWholeFile(name.c_str(), &bytes)) continue;
        // The extra byte is the string's terminating zero. Together with the size hashed next, it
        // keeps name and contents apart, so bytes cannot shift between them unnoticed.
        Mix(&hash, name.data(), name.size() + 1);
        MixWord(&hash, int64_t(bytes.size()));
        Mix(&hash, bytes.data(), bytes.size());
    }
    return "fnv1a64:" + Hex16(hash);
}

std::string ProgramVersion() {
    return KROLAN_VERSION;
}

std::string SourceRevision() {
    return KROLAN_REVISION;
}

bool ReadReplayFile(const std::string& path, Replay* replay, std::string* error, bool* unreadable) {
    *unreadable = false;
    std::string text;
    ReadProblem problem;
    if (!ReadFile(path, kReplayMaxBytes, &text, &problem)) {
        // A file refused for its size is damaged; anything else (no such
        // file, a folder, no permission) could not be read at all.
        struct stat info {};
        *unreadable = stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || problem.code != 0;
        *error = problem.reason;
        return false;
    }
    return ParseReplay(text, replay, error);
}

int VerifyReplayFile(const std::string& path, KeyHolder hold, std::FILE* out,
                     ReplayResult* replayed) {
    Replay replay;
    std::string error;
    bool unreadable = false;
    if (!ReadReplayFile(path, &replay, &error, &unreadable)) {
        std::fprintf(out, "%s: %s: %s\n", unreadable ? "unreadable" : "damaged",
                     ShownValue(path).c_str(), ShownValue(error).c_str());
        return kVerifyDamaged;
    }
    // Another version or other data may well play the game alike; it is
    // tried, and the line says so.
    std::string notes;
    const ReplayHeader& h = replay.header;
    // The revision is compared only when the versions agree. These notes are added to the printed
    // line and do not change the exit code.
    if (h.version != ProgramVersion())
        notes += "; made by version " + h.version + ", this is " + ProgramVersion();
    else if (h.revision != SourceRevision())
        notes += "; made from revision " + h.revision + ", this is " + SourceRevision();
    if (h.data != DataDigest()) notes += "; made with other data";
    for (const auto& [key, value] : h.extra) {
        if (key.starts_with("play.") && !IsPlayAssistField(key))
            notes += "; " + key + "=" + value + " is not known here";
    }
    Assists marked;
    if (!PlayAssistsOf(h, &marked, &error)) {
        std::fprintf(out, "damaged: %s: %s\n", ShownValue(path).c_str(), ShownValue(error).c_str());
        return kVerifyDamaged;
    }
    if (marked.ChangePlay()) notes += "; played with " + AssistsText(marked);

    EnsureBanksLoaded();
    const ReplayResult result = Resimulate(replay, hold);
    // Handed out before the comparison, so the caller gets the replayed result on a mismatch too.
    if (replayed) *replayed = result;
    const std::string difference = FirstDifference(h.result, result);
    if (!difference.empty()) {
        std::fprintf(out, "mismatch: %s%s\n", difference.c_str(), notes.c_str());
        return kVerifyMismatch;
    }
    std::fprintf(out, "verified: score %ld in %lld passes, ended %s%s\n", long(result.score),
                 static_cast<long long>(result.passes), GameEndWord(result.ended), notes.c_str());
    return kVerifyOk;
}

int VerifyMain(const std::string& path, const std::string& dataOption, std::FILE* out) {
    std::string file = path;
    char here[4096];
    // A relative path must be made absolute before chdir, or it would be looked up in the data
    // folder. Started in /work, games/a becomes /work/games/a.
    if (!file.starts_with("/") && getcwd(here, sizeof here)) file = std::string(here) + "/" + path;
    const std::string found = FindDataFolder(DataFoldersToSearch(dataOption));
    if (found.empty() || chdir(found.c_str()) != 0) {
        std::fprintf(out, "unreadable: %s: the game's data, which verifying needs, is not found\n",
                     ShownValue(path).c_str());
        return kVerifyDamaged;
    }
    return VerifyReplayFile(file, HoldScriptedKeys, out);
}

}  // namespace krolan
