/*
 * Renders the four songs through a soundfont and compresses them to Ogg Vorbis. For each name,
 * RenderSong fills two float channels, Encode turns them into pages in memory, and the file is
 * written only if both succeed. A song that fails is reported and the others are still tried, but
 * the overall result is then false.
 */
#include "sound/ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "sound/song_render.h"

namespace data {
namespace {

constexpr int kRate = kSongRenderRate;
// Vorbis quality 0.1 (about 80 kbit/s for these songs): small to download,
// and the synthesiser's timbres come through clean at it.
constexpr float kQuality = 0.1f;

// The page points into memory owned by the stream, so it is copied out before the next call on
// that stream.
void AppendPage(const ogg_page& page, std::vector<uint8_t>* bytes) {
    bytes->insert(bytes->end(), page.header, page.header + page.header_len);
    bytes->insert(bytes->end(), page.body, page.body + page.body_len);
}

// Encodes the song; the stream's serial number is fixed so the file is the
// same on every run.
bool Encode(const RenderedSong& song, int serial, std::vector<uint8_t>* bytes) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "krolan-data");
    // This goes into the header packets, so the song's end has to be known before any audio is
    // encoded.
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
    // Flushing forces the three headers onto pages of their own, since Vorbis audio must begin on
    // a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

    const size_t frames = song.left.size();
    size_t at = 0;
    bool done = false;
    while (!done) {
        // Reaches 0 once all frames are handed over: 2560 frames go in as 1024, 1024 and 512, and
        // the fourth pass signals the end.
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
        // The encoder looks ahead, so one chunk may yield no block or several. This loop has to
        // drain them all before more samples go in.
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
        // The pass that signalled the end has also drained the encoder, so the loop stops here
        // even if no end-of-stream page came out; the flush below collects what is left.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

    // Torn down in reverse order of set-up: the block depends on the dsp state, and that on the
    // info.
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
    // Counts up only when a song gets as far as Encode, since a failed render short-circuits the
    // condition below.
    int serial = 1;
    for (const char* name : {"opening", "stage1", "ending", "gameover"}) {
        RenderedSong song;
        std::vector<uint8_t> bytes;
        const std::string path = outDir + "/" + name + ".ogg";
        // An endFrames of 0 means nothing was played before the song's end, which counts as a
        // failure.
        if (!RenderSong(soundfont, dataDir + "/" + name + ".mid", &song) || song.endFrames == 0 ||
            !Encode(song, serial++, &bytes) || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "krolan-data: cannot render %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace data
