#include "shell/viewer.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "audio/music_player.h"
#include "flow/game_flow.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "seam/sequencer.h"
#include "settings/key_names.h"
#include "timing/frame_clock.h"

namespace krolan {

namespace {

constexpr int32_t kStepMs = 14;
// At the top speed, unseen passes run for this long between pictures.
constexpr uint32_t kBurstMs = 14;

platform::SongId CurrentSongDevice() {
    const int32_t song = musicPlayer.current;
    if (song < 0 || song >= SongCount || !musicPlayer.songs[song].isOpen) return 0;
    return musicPlayer.songs[song].deviceId;
}

// Silences the song without telling the game's player: its state is the
// game's, and the game's pause menu reads it.
void HoldSong() {
    if (musicPlayer.state != MusicStatePlaying) return;
    if (platform::SongId device = CurrentSongDevice()) platform::SequencerPause(device);
}

// What the viewer does is told on stdout too, for whoever runs it from a
// terminal (and the tests of the real window).
void Tell(const std::string& what) {
    std::printf("krolan-vistre: viewer: %s\n", what.c_str());
    std::fflush(stdout);
}

bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

}  // namespace

std::string FileStem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string PracticeFilePath(const std::string& stem) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = std::string(data) + "/krolan-vistre/practice";
    } else if (home && home[0] == '/') {
        folder = std::string(home) + "/.local/share/krolan-vistre/practice";
    } else {
        return "";
    }
    if (!MakeFolders(folder)) return "";
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 100; ++n) {
        std::string path = folder + "/" + stem + "-" + stamp;
        if (n > 0) path += "-" + std::to_string(n);
        path += ".keys";
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return path;
    }
    return "";
}

bool DemoViewer::KeyDown(int code) {
    switch (code) {
        case KeyCodeSpace:
            paused_ = !paused_;
            if (paused_) {
                HoldSong();
            } else {
                songHeld_ = true;
            }
            Tell((paused_ ? "paused after pass " : "playing on after pass ") +
                 std::to_string(shownPass_));
            return true;
        case KeyCodeRight:
            speedIndex_ = (speedIndex_ + 1) % int32_t(std::size(kSpeeds));
            if (Speed() != 1) {
                HoldSong();
            } else {
                songHeld_ = true;
            }
            Tell(Speed() == 0 ? std::string("speed max")
                              : "speed " + std::to_string(Speed()) + "x");
            return true;
        case KeyCodeLeft:
            seekTarget_ = -kSeekBackPasses;  // from the pass shown, resolved at the seek
            return true;
        case KeyCodeHome:
            seekTarget_ = 1;
            return true;
        case KeyCodePeriod:
            if (paused_) stepAsked_ = true;
            return true;
        case KeyCodeReturn:
            takeOverAsked_ = true;
            return true;
        default:
            return false;
    }
}

std::string DemoViewer::Status(int64_t passes) const {
    const int64_t ms = passes * kStepMs;
    char speed[8];
    if (Speed() == 0) {
        std::snprintf(speed, sizeof speed, "MAX");
    } else {
        std::snprintf(speed, sizeof speed, "%dX", int(Speed()));
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s %02lld:%02lld.%02lld  PASS %lld  %s",
                  paused_ ? "PAUSED" : "PLAY", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100),
                  static_cast<long long>(passes), speed);
    return text;
}

void DemoViewer::AfterPass(int64_t passes) {
    shownPass_ = passes;
    if (toldSeek_) {
        toldSeek_ = false;
        Tell("at pass " + std::to_string(passes) + " after a seek of " +
             std::to_string(lastSeekMicros_ / 1000) + " ms");
    }
    if (toldStep_) {
        toldStep_ = false;
        Tell("stepped to pass " + std::to_string(passes));
    }
    NoteSong(passes);
}

void DemoViewer::NoteSong(int64_t passes) {
    if (musicPlayer.starts != songStarts_) {
        songStarts_ = musicPlayer.starts;
        songStartPass_ = passes - 1;
    }
}

void DemoViewer::FollowSong(int64_t passes) {
    songHeld_ = false;
    if (musicPlayer.state != MusicStatePlaying) return;
    platform::SongId device = CurrentSongDevice();
    if (device == 0) return;
    const int64_t ms = (passes - songStartPass_) * kStepMs;
    platform::SequencerPlayFrom(device, uint32_t(ms < 0 ? 0 : ms), musicPlayer.repeat);
}

void DemoViewer::Seek(GameFlow& flow, int64_t* passes) {
    int64_t target = seekTarget_ < 0 ? *passes + seekTarget_ : seekTarget_;
    seekTarget_ = 0;
    if (target < 1) target = 1;
    const auto began = std::chrono::steady_clock::now();
    HoldSong();
    {
        UnseenPasses unseen;
        // At the start no key is held: the timeline's first line comes later.
        platform::SetScriptedKeys(true, nullptr, 0);
        RestartGame(start_, flow);
    }
    if (enter_) {
        // What entering the game sounds is heard with its first pass, as in
        // the run played through; sought past it, it goes unheard.
        std::optional<UnseenPasses> unheard;
        if (target > 1) unheard.emplace();
        enter_(flow);
    }
    {
        UnseenPasses unseen;
        demo_->Rewind();
        songStarts_ = musicPlayer.starts;
        songStartPass_ = 0;
        // Every pass before the target unseen; the target itself is the main
        // loop's next pass, drawn and heard.
        if (restarted_) restarted_();
        *passes = RunPassesTo(flow, *demo_, 0, target - 1, UnseenHooks());
    }
    lastSeekMicros_ = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    songHeld_ = true;
    toldSeek_ = true;
}

PassHooks DemoViewer::UnseenHooks() {
    PassHooks hooks = hooks_;
    hooks.after = [this](int64_t pass) {
        NoteSong(pass);
        return !hooks_.after || hooks_.after(pass);
    };
    return hooks;
}

bool DemoViewer::RunOneUnseen(GameFlow& flow, int64_t* passes) {
    UnseenPasses unseen;
    const int64_t before = *passes;
    *passes = RunPassesTo(flow, *demo_, *passes, *passes + 1, UnseenHooks());
    return *passes != before;
}

bool DemoViewer::BeforePass(GameFlow& flow, int64_t* passes) {
    if (!started_) {
        started_ = true;
        start_ = TakeGameStart();
    }
    frameClock.pace = PaceSteps;
    // Away from the normal speed the song waits, to be started in place.
    musicPlayer.quiet = paused_ || Speed() != 1;
    if (seekTarget_ != 0) {
        Seek(flow, passes);
        // Paused, the pass sought is still shown: it is the one step taken.
        return true;
    }
    if (paused_) {
        if (!stepAsked_) {
            frameClock.Wait();
            return false;
        }
        stepAsked_ = false;
        toldStep_ = true;
        return true;
    }
    const int32_t speed = Speed();
    if (speed == 1) {
        if (songHeld_) FollowSong(*passes);
        return true;
    }
    if (speed > 1) {
        // speed - 1 passes unseen, then one drawn: one picture per step.
        for (int32_t i = 0; i < speed - 1 && flow.running != 0; ++i) {
            if (!RunOneUnseen(flow, passes)) break;
        }
        return flow.running != 0;
    }
    // As fast as it goes: unseen passes for a step's time, then one drawn
    // without waiting.
    const uint32_t began = platform::Milliseconds();
    while (flow.running != 0 && platform::Milliseconds() - began < kBurstMs) {
        if (!RunOneUnseen(flow, passes)) break;
    }
    frameClock.pace = PaceHurry;
    return flow.running != 0;
}

}  // namespace krolan
