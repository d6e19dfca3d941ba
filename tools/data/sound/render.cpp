// Renders the songs to WAV offline through FluidSynth, so they can be heard and
// measured without a sound card. No audio driver is created: the player runs on
// the synthesizer's own sample clock.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "formats/wave_file.h"
#include "modules.h"
#include "portable/soundfonts.h"

namespace data {
namespace {

constexpr int kRenderRate = 44100;
constexpr int kBlock = 512;
// After the last event, keep rendering while notes ring out, up to this long.
constexpr double kMaxTailSeconds = 1.5;

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The soundfont the game uses: $KROLAN_SOUNDFONT, else the first of the
// game's candidates that is installed. Empty when there is none.
std::string FindSoundfont() {
    const char* env = std::getenv("KROLAN_SOUNDFONT");
    if (env && *env) return env;
    for (const char* path : platform::portable::kSoundfontCandidates) {
        if (FileExists(path)) return path;
    }
    return "";
}

std::vector<uint8_t> EncodeWav16Stereo(const std::vector<int16_t>& frames) {
    uint32_t bytes = uint32_t(frames.size() * 2);
    ByteWriter w;
    // A song rendered for listening: 16-bit stereo in the game's chunk layout.
    w.Text(formats::kWaveRiff);
    w.U32(4 + 8 + 16 + 8 + bytes);
    w.Text(formats::kWaveForm);
    w.Text(formats::kWaveFormatChunk);
    w.U32(uint32_t(formats::kWaveFormatWritten));
    w.U16(formats::kWaveFormatPcm);
    w.U16(2);
    w.U32(kRenderRate);
    w.U32(kRenderRate * 4);
    w.U16(4);
    w.U16(16);
    w.Text(formats::kWaveDataChunk);
    w.U32(bytes);
    for (int16_t v : frames) w.S16(v);
    return w.Data();
}

bool RenderOne(const std::string& soundfont, const std::string& midiPath,
               const std::string& wavPath) {
    if (!FileExists(midiPath)) return false;
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kRenderRate);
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
        std::vector<float> left(kBlock), right(kBlock);
        std::vector<int16_t> frames;
        auto renderBlock = [&]() {
            fluid_synth_write_float(synth, kBlock, left.data(), 0, 1, right.data(), 0, 1);
            float peak = 0;
            for (int i = 0; i < kBlock; ++i) {
                for (float v : {left[i], right[i]}) {
                    peak = std::max(peak, std::fabs(v));
                    frames.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
                }
            }
            return peak;
        };
        // A runaway file cannot keep us here: ten minutes is far beyond any song.
        const size_t limit = size_t(kRenderRate) * 600 * 2;
        // The player itself lingers until every voice is silent and then some;
        // the song ends at its last tick, and only the ring-out is added here.
        // (The file is only loaded on the first block, so its length is 0 before that.)
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && frames.size() < limit) {
            int total = fluid_player_get_total_ticks(player);
            if (total > 0 && fluid_player_get_current_tick(player) >= total) break;
            renderBlock();
        }
        int tailBlocks = int(kMaxTailSeconds * kRenderRate / kBlock);
        for (int i = 0; i < tailBlocks; ++i) {
            if (renderBlock() < 1.0f / 1000) break;  // rung out (about -60 dB)
        }
        ok = frames.size() < limit && WriteFile(wavPath, EncodeWav16Stereo(frames));
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

}  // namespace

bool RenderSongs(const std::string& dataDir, const std::string& outDir) {
    std::string soundfont = FindSoundfont();
    if (soundfont.empty()) return false;
    bool ok = true;
    for (const char* song : {"opening", "stage1", "ending", "gameover"}) {
        ok =
            RenderOne(soundfont, dataDir + "/" + song + ".mid", outDir + "/" + song + ".wav") && ok;
    }
    return ok;
}

}  // namespace data
