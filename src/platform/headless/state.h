// The headless backend's one state record, shared by its files (one per seam
// header). Only this backend includes it.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "portable/message_queue.h"

namespace headless {

using platform::VoiceId;

struct State {
    bool fails[OpCount] = {};
    std::vector<std::string> log;
    bool logging = true;
    bool verbose = false;

    uint32_t now = 0;
    uint32_t advancePerRead = 0;
    std::function<void()> clockHook;
    std::function<void(uint32_t)> sleepHook;
    std::function<void(uint64_t)> sleepUntilHook;

    bool keys[256] = {};

    bool activateOnShow = true;
    std::function<void()> idleHook;
    std::function<void()> waitHook;
    std::vector<MessageBoxShown> boxes;

    bool surfaceLost = false;
    std::array<platform::PaletteEntry, 256> palette{};  // as last set
    std::array<platform::PaletteEntry, 256> shownPalette{};
    std::vector<uint8_t> presented;
    uint64_t flips = 0;
    uint64_t paletteSets = 0;
    std::function<void()> flipHook;

    int32_t outputRate = 0;  // SetSoundOutput
    bool startsHeard = true;

    std::map<platform::SongId, SongState> songs;
    platform::SongId nextSong = 1;
    std::vector<std::string> sequencerCommands;
    bool songOpenFails = false;
};

// Never destroyed: the game's static destructors still call the platform.
State& S();
void Log(const std::string& line);
void LogVerbose(const std::string& line);
inline bool Fails(Operation op) {
    return S().fails[op];
}

}  // namespace headless

// The backend's files implement the seam in namespace platform with these.
namespace platform {
using headless::Fails;
using headless::Log;
using headless::LogVerbose;
using headless::S;
}  // namespace platform
