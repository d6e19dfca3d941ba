// Runs the real game on the headless platform with a demo in the viewer
// (--playdemo), and lets a test act between passes: the main loop looks at the
// empty message queue before each pass, so the idle hook sees every pass
// completed.
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "headless/headless.h"
#include "input/keyboard.h"
#include "replay/state_dump.h"
#include "shell/beside_game.h"
#include "shell/entry.h"
#include "shell/game_records.h"
#include "shell/replay_run.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan::testing {

inline std::string SourcePath(const std::string& relative) {
    return std::string(KROLAN_SOURCE_DIR) + "/" + relative;
}

// The state after the pass just completed, as krolan-replay --dump prints it.
inline std::string DumpNow(int64_t pass) {
    std::vector<replay::SoundStart> sounds;
    for (const headless::EffectStart& s : headless::EffectStarts())
        sounds.push_back({s.original, s.pan});
    return replay::DumpState(pass, sounds);
}

// `afterPass` is called once for every pass completed (with what runs beside
// the game, its viewer and the count), and must end the run (return false) in
// time; a deadline in passes ends a run that forgets to.
inline int RunBeside(PlayerSetup setup, const std::function<bool(BesideGame&, int64_t)>& afterPass,
                     int64_t deadlinePasses = 200000) {
    headless::Reset();
    headless::SetLogging(false);
    headless::SetAdvancePerRead(1);  // every pass's wait sees 14 ms go by
    // As at program start, when an earlier test ran a game in this process.
    gameState = GameState();
    SetRandSeed(1);
    actorList.Clear();
    keyboard = Keyboard();
    stage.FreeScript();
    stage.cameraX = stage.cameraY = 0;
    musicPlayer.state = MusicStateStopped;
    musicPlayer.current = 0;
    musicPlayer.repeat = false;
    setup.run.dataDir = KROLAN_DATA_DIR;
    int64_t seen = 0, calls = 0, idle = 0;
    bool ending = false;
    BesideGame* beside = nullptr;
    setup.watchBeside = [&beside](BesideGame* now) { beside = now; };
    headless::SetIdleHook([&] {
        if (ending || !beside) return;
        const int64_t passes = beside->Passes();
        // A run that stops running passes (paused for good) ends too.
        if (passes == seen && ++idle > 100000) {
            ADD_FAILURE() << "no pass ran after pass " << passes;
            ending = true;
            headless::QueueMessage(platform::kMsgClose, 0, 0);
        }
        if (passes != seen) {
            idle = 0;
            seen = passes;
            bool more = afterPass(*beside, passes);
            headless::ClearEffectStarts();
            if (!more || ++calls > deadlinePasses) {
                ending = true;
                headless::QueueMessage(platform::kMsgClose, 0, 0);
            }
        }
    });
    const int exitCode = GameMain(setup);
    headless::SetIdleHook(nullptr);
    return exitCode;
}

inline int RunViewer(const std::string& demo,
                     const std::function<bool(BesideGame&, int64_t)>& afterPass,
                     int64_t deadlinePasses = 200000, const std::string& recordsFolder = "") {
    PlayerSetup setup;
    setup.run.playdemoFile = demo;
    setup.recordsFolder = recordsFolder;
    return RunBeside(setup, afterPass, deadlinePasses);
}

// Runs krolan-replay with these arguments; its output, and whether it ended well.
inline bool RunReplayTool(const std::string& arguments, std::string* output) {
    const std::string command = std::string("'") + KROLAN_BINARY_DIR +
                                "/krolan-replay' --data '" KROLAN_DATA_DIR "' " + arguments;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    output->clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) output->append(buffer, n);
    return pclose(out) == 0;
}

// The path of the one replay kept in `recordsFolder`, or empty.
inline std::string KeptReplayPath(const std::string& recordsFolder) {
    GameRecords records(recordsFolder);
    DIR* dir = opendir(records.ReplaysFolder().c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') found = records.ReplayPath(e->d_name);
    closedir(dir);
    return found;
}

// The one replay the game kept in `recordsFolder` (in `kept`), verified by
// the program's own --verify in a process of its own: the verifier's line.
inline std::string VerifyKeptReplay(const std::string& recordsFolder, krolan::Replay* kept) {
    GameRecords records(recordsFolder);
    DIR* dir = opendir(records.ReplaysFolder().c_str());
    if (!dir) return "no replays folder";
    std::vector<std::string> names;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    if (names.size() != 1) return std::to_string(names.size()) + " replays kept";
    const std::string path = records.ReplayPath(names[0]);
    std::string error;
    bool unreadable = false;
    if (!ReadReplayFile(path, kept, &error, &unreadable)) return "unreadable: " + error;
    const std::string command = std::string("'") + KROLAN_BINARY_DIR +
                                "/krolan-vistre' --data '" KROLAN_DATA_DIR "' --verify '" + path +
                                "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return "cannot run krolan-vistre";
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    const int status = pclose(out);
    return status == 0 ? text : "exit " + std::to_string(status) + ": " + text;
}

// Verifies the replay at `path` in this process, after whatever ran here
// before: the exit code of --verify, and the result in `replayed`.
inline int VerifyHere(const std::string& path, ReplayResult* replayed) {
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(KROLAN_DATA_DIR) != 0) return -1;
    std::FILE* said = std::tmpfile();
    const int code = VerifyReplayFile(path, HoldScriptedKeys, said, replayed);
    if (said) std::fclose(said);
    if (chdir(here) != 0) return -1;
    return code;
}

// The line of `output` that starts with `prefix`, or empty.
inline std::string LineStarting(const std::string& output, const std::string& prefix) {
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        if (output.compare(at, prefix.size(), prefix) == 0) return output.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

}  // namespace krolan::testing
