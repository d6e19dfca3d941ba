// Replays a recorded key timeline from tests/replays through krolan-replay,
// dumping every pass, and keeps the figures the playthrough tests look at.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "flow/replay_run.h"

namespace krolan::testing {

// Runs krolan-replay as a child process and turns its line-by-line dump into figures that tests
// can search. ReplayWith builds the command, cuts the output into lines and passes each dumped
// pass to ReadFigures, which picks the fields out of the text. It then checks the exit status and
// the numbering of the passes and records the verdict in ran. Tests should check ran before
// indexing passes, because a failed run may hold fewer passes than asked for, or none.
struct PassFigures {
    long pass = 0;
    // The defaults are -1 because 0 is a real value for several figures: scene 0 is the logo and
    // music state 0 a playing song.
    long scene = -1;
    long fade = -1;
    long score = -1;
    long lives = -1;
    long playState = -1;
    long nextPlayState = -1;
    long countdown = -1;
    long paused = -1;
    long pauseChoice = -1;
    long bossDefeated = -1;
    long musicState = -1;
    long musicCurrent = -1;
    long bossHp = -1;  // -1 while no boss is on the list
    long cameraX = 0, cameraY = 0;
    std::map<long, int> kinds;  // actors on the list by kind
    struct Placed {
        long kind, x, y;  // world position
    };
    std::vector<Placed> actors;  // in list order

    // Uses find rather than the map's [], which would insert missing kinds and cannot be called on
    // a const map.
    int Count(long kind) const {
        auto it = kinds.find(kind);
        return it == kinds.end() ? 0 : it->second;
    }
};

struct Playthrough {
    std::vector<PassFigures> passes;  // passes[i] is pass i + 1
    std::string end;
    // True only if the child exited with 0 and exactly the passes asked for arrived, numbered from
    // 1 without gaps.
    bool ran = false;

    // The first pass at or after `from` that satisfies `test`, or null.
    template <typename Test>
    const PassFigures* First(long from, Test test) const {
        // First(5, ...) starts at passes[4]; zero or a negative start means the first pass, and a
        // start past the end finds nothing. The pointer returned refers into passes, so it is good
        // only while this object lives and the vector is unchanged.
        for (size_t i = from > 0 ? size_t(from - 1) : 0; i < passes.size(); ++i) {
            if (test(passes[i])) return &passes[i];
        }
        return nullptr;
    }
};

inline PassFigures ReadFigures(const std::string& line) {
    PassFigures f;
    f.pass = Field(line, "pass");
    f.scene = Field(line, "scene");
    f.fade = Field(line, "fade");
    // Nested figures are looked up within their own section of the line, not in the whole line.
    const std::string game = Bracketed(line, "game");
    f.score = Field(game, "score");
    f.lives = Field(game, "lives");
    f.playState = Field(game, "playState");
    f.nextPlayState = Field(game, "nextPlayState");
    f.countdown = Field(game, "countdown");
    f.paused = Field(game, "paused");
    f.pauseChoice = Field(game, "pauseChoice");
    f.bossDefeated = Field(game, "bossDefeated");
    const std::string music = Bracketed(line, "music");
    f.musicState = Field(music, "state");
    f.musicCurrent = Field(music, "current");
    const std::string camera = Bracketed(line, "camera");
    // For [120,8] the first strtol skips the bracket, reads 120 and leaves rest at the comma,
    // after which 8 is read. Without a section both coordinates stay 0.
    if (camera.size() > 1) {
        char* rest = nullptr;
        f.cameraX = std::strtol(camera.c_str() + 1, &rest, 10);
        if (rest && *rest == ',') f.cameraY = std::strtol(rest + 1, nullptr, 10);
    }
    const std::string actors = Bracketed(line, "actors");
    for (size_t at = actors.find("{\"kind\":"); at != std::string::npos;
         at = actors.find("{\"kind\":", at + 1)) {
        // The first closing brace ends the actor, so this relies on actor objects holding no
        // nested braces.
        size_t close = actors.find('}', at);
        const std::string actor = actors.substr(at, close - at + 1);
        long kind = Field(actor, "kind");
        ++f.kinds[kind];
        f.actors.push_back({kind, Field(actor, "x"), Field(actor, "y")});
        // The boss's kind as a plain number, since kKindBoss is declared further down.
        if (kind == 36) f.bossHp = Field(actor, "hp");
    }
    return f;
}

// Every pass up to `passes` of the timeline tests/replays/<name>; `extra` is
// more of krolan-replay's options (--assist ships=9, say).
inline Playthrough ReplayWith(const std::string& name, long passes, const std::string& extra) {
    Playthrough run;
    // The paths are quoted for the shell, but extra is not, so that it splits into separate
    // options. For 2800 passes the command holds --dump 1-2800 --passes 2800.
    std::string command = std::string("'") + KROLAN_BINARY_DIR "/krolan-replay' --data '" +
                          KROLAN_DATA_DIR "' --keys '" KROLAN_SOURCE_DIR "/tests/replays/" + name +
                          "' --dump 1-" + std::to_string(passes) + " --passes " +
                          std::to_string(passes) + " " + extra;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return run;
    std::string pending;
    char buffer[65536];
    size_t n;
    // Sorts lines by how they begin; a line that is neither a pass nor the summary is ignored.
    auto take = [&](const std::string& line) {
        if (line.rfind("{\"pass\":", 0) == 0) {
            run.passes.push_back(ReadFigures(line));
        } else if (line.rfind("{\"end\":", 0) == 0) {
            run.end = line;
        }
    };
    // A read can end in the middle of a line, so the unfinished tail stays in pending until the
    // next read completes it.
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
        pending.append(buffer, n);
        size_t start = 0, stop;
        while ((stop = pending.find('\n', start)) != std::string::npos) {
            take(pending.substr(start, stop - start));
            start = stop + 1;
        }
        pending.erase(0, start);
    }
    // A last line without a newline is still in pending here.
    if (!pending.empty()) take(pending);
    // pclose waits for the child and returns its status, so a crash or a nonzero exit makes the
    // run unusable.
    run.ran = pclose(out) == 0;
    // Every pass asked for must have been dumped, in order.
    for (size_t i = 0; i < run.passes.size(); ++i) {
        // Tests index with passes[pass - 1], which holds only if entry i is pass i + 1.
        if (run.passes[i].pass != long(i) + 1) run.ran = false;
    }
    // Catches a dump that stops early: passes 1 to 50 out of 100 are in order and get past the
    // loop above.
    if (run.passes.size() != size_t(passes)) run.ran = false;
    return run;
}

inline Playthrough Replay(const std::string& name, long passes) {
    return ReplayWith(name, passes, "");
}

// Scene, play-state and song numbers as the dump writes them.
constexpr long kSceneLogo = 0;
constexpr long kSceneTitle = 2;
constexpr long kSceneStage = 3;
constexpr long kSceneEnding = 5;
constexpr long kPlayQuit = 10;
constexpr long kPlayRunning = 11;
constexpr long kPlayCleared = 12;
// Playing and stopped are values of musicState, the songs below values of musicCurrent.
// kSongStopped and kSongStage are both 1, so a comparison with the wrong field still compiles.
constexpr long kSongPlaying = 0;
constexpr long kSongStopped = 1;
constexpr long kSongStage = 1;
constexpr long kSongEnding = 2;
constexpr long kSongGameOver = 3;
constexpr long kKindShip = 1;
constexpr long kKindBoss = 36;
constexpr long kKindGameOverText = 7704;
constexpr long kKindEndingActor = 7702;

}  // namespace krolan::testing
