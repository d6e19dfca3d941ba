#include "sound/song_render.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "portable/soundfonts.h"

namespace data {
namespace {

constexpr int kBlock = 512;
// After the last event, keep rendering while notes ring out, up to this long.
constexpr double kMaxTailSeconds = 1.5;

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FindSoundfont() {
    const char* env = std::getenv("KROLAN_SOUNDFONT");
    if (env && *env) return env;
    for (const char* path : platform::portable::kSoundfontCandidates) {
        if (FileExists(path)) return path;
    }
    return "";
}

bool RenderSong(const std::string& soundfont, const std::string& midiPath, RenderedSong* out) {
    if (!FileExists(midiPath)) return false;
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kSongRenderRate);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setnum(settings, "synth.gain", platform::portable::kSynthGain);
    bool ok = false;
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    if (synth && fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED) {
        player = new_fluid_player(synth);
    }
    if (player && fluid_player_add(player, midiPath.c_str()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        float left[kBlock], right[kBlock];
        auto renderBlock = [&]() {
            fluid_synth_write_float(synth, kBlock, left, 0, 1, right, 0, 1);
            float peak = 0;
            for (int i = 0; i < kBlock; ++i) {
                peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
                out->left.push_back(std::clamp(left[i], -1.0f, 1.0f));
                out->right.push_back(std::clamp(right[i], -1.0f, 1.0f));
            }
            return peak;
        };
        // A runaway file cannot keep us here: ten minutes is far beyond any song.
        const size_t limit = size_t(kSongRenderRate) * 600;
        // The player itself lingers until every voice is silent and then some;
        // the song ends at its last tick, and only the ring-out is added here.
        // (The file is only loaded on the first block, so its length is 0 before that.)
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
               out->left.size() < limit) {
            int total = fluid_player_get_total_ticks(player);
            if (total > 0 && fluid_player_get_current_tick(player) >= total) break;
            renderBlock();
        }
        out->endFrames = out->left.size();
        const int tailBlocks = int(kMaxTailSeconds * kSongRenderRate / kBlock);
        for (int i = 0; i < tailBlocks; ++i) {
            if (renderBlock() < 1.0f / 1000) break;  // rung out (about -60 dB)
        }
        ok = out->left.size() < limit;
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

}  // namespace data
