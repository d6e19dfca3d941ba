// Renders the songs to WAV offline, so they can be heard and measured without a
// sound card.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "formats/wave_file.h"
#include "modules.h"
#include "sound/song_render.h"

namespace data {
namespace {

constexpr int kRenderRate = kSongRenderRate;

// `frames` holds interleaved samples, left then right, so its size is twice the number of stereo
// frames.
std::vector<uint8_t> EncodeWav16Stereo(const std::vector<int16_t>& frames) {
    uint32_t bytes = uint32_t(frames.size() * 2);
    ByteWriter w;
    // A song rendered for listening: 16-bit stereo in the game's chunk layout.
    w.Text(formats::kWaveRiff);
    // Counts everything after this field: the form type, the format chunk with its 8-byte header,
    // the data chunk's header and the samples. For 100 stereo frames that is 36 + 400 = 436.
    w.U32(4 + 8 + 16 + 8 + bytes);
    w.Text(formats::kWaveForm);
    w.Text(formats::kWaveFormatChunk);
    w.U32(uint32_t(formats::kWaveFormatWritten));
    w.U16(formats::kWaveFormatPcm);
    w.U16(2);
    w.U32(kRenderRate);
    // Bytes per second: two channels of two bytes each, the same 4 that follows as the frame size.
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
    RenderedSong song;
    if (!RenderSong(soundfont, midiPath, &song)) return false;
    std::vector<int16_t> frames;
    frames.reserve(song.left.size() * 2);
    // RenderSong clamps its samples to -1..1, so the scaled values stay within -32767..32767 and
    // fit 16 bits.
    for (size_t i = 0; i < song.left.size(); ++i) {
        for (float v : {song.left[i], song.right[i]})
            frames.push_back(int16_t(std::lround(v * 32767.0f)));
    }
    return WriteFile(wavPath, EncodeWav16Stereo(frames));
}

}  // namespace

bool RenderSongs(const std::string& dataDir, const std::string& outDir) {
    std::string soundfont = FindSoundfont();
    if (soundfont.empty()) return false;
    bool ok = true;
    for (const char* song : {"opening", "stage1", "ending", "gameover"}) {
        // `ok` comes last so that a failed song doesn't keep the later ones from being rendered.
        ok =
            RenderOne(soundfont, dataDir + "/" + song + ".mid", outDir + "/" + song + ".wav") && ok;
    }
    return ok;
}

}  // namespace data
