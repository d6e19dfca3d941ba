#include "sound/ogg.h"

#include <fluidsynth.h>
#include <sys/stat.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "portable/soundfonts.h"

namespace data {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;
constexpr double kMaxTailSeconds = 1.5;
// Vorbis quality 0.1 (about 80 kbit/s for these songs): small to download,
// and the synthesiser's timbres come through clean at it.
constexpr float kQuality = 0.1f;

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindSoundfont() {
    const char* env = std::getenv("KROLAN_SOUNDFONT");
    if (env && *env) return env;
    for (const char* path : platform::portable::kSoundfontCandidates) {
        if (FileExists(path)) return path;
    }
    return "";
}

struct Rendered {
    std::vector<float> left, right;
    size_t endFrames = 0;  // where the song's last event falls
};

// The song as the game hears it: the same synthesiser settings as the sound
// engine, rendered until its last tick, then while its notes ring out.
bool Render(const std::string& soundfont, const std::string& midiPath, Rendered* out) {
    if (!FileExists(midiPath)) return false;
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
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
        const size_t limit = size_t(kRate) * 600;  // far beyond any song
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
               out->left.size() < limit) {
            int total = fluid_player_get_total_ticks(player);
            if (total > 0 && fluid_player_get_current_tick(player) >= total) break;
            renderBlock();
        }
        out->endFrames = out->left.size();
        const int tailBlocks = int(kMaxTailSeconds * kRate / kBlock);
        for (int i = 0; i < tailBlocks; ++i) {
            if (renderBlock() < 1.0f / 1000) break;  // rung out (about -60 dB)
        }
        ok = out->left.size() < limit && out->endFrames > 0;
    }
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

void AppendPage(const ogg_page& page, std::vector<uint8_t>* bytes) {
    bytes->insert(bytes->end(), page.header, page.header + page.header_len);
    bytes->insert(bytes->end(), page.body, page.body + page.body_len);
}

// Encodes the song; the stream's serial number is fixed so the file is the
// same on every run.
bool Encode(const Rendered& song, int serial, std::vector<uint8_t>* bytes) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "krolan-data");
    vorbis_comment_add_tag(&comment, "SONGEND", std::to_string(song.endFrames).c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

    const size_t frames = song.left.size();
    size_t at = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min<size_t>(1024, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy(song.left.begin() + long(at), song.left.begin() + long(at + n), buffer[0]);
            std::copy(song.right.begin() + long(at), song.right.begin() + long(at + n), buffer[1]);
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, bytes);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace

bool WriteOggSongs(const std::string& dataDir, const std::string& outDir) {
    const std::string soundfont = FindSoundfont();
    if (soundfont.empty()) {
        std::fprintf(stderr, "krolan-data: no soundfont to render the songs with\n");
        return false;
    }
    bool ok = true;
    int serial = 1;
    for (const char* name : {"opening", "stage1", "ending", "gameover"}) {
        Rendered song;
        std::vector<uint8_t> bytes;
        const std::string path = outDir + "/" + name + ".ogg";
        if (!Render(soundfont, dataDir + "/" + name + ".mid", &song) ||
            !Encode(song, serial++, &bytes) || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "krolan-data: cannot render %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace data
