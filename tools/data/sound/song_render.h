// A song as the game hears it, rendered offline through FluidSynth with the
// sound engine's settings (rate, gain) and the game's soundfont. No audio
// driver is created: the player runs on the synthesiser's own sample clock.
// The WAV renders for listening and the Ogg files of the browser build both
// come from here, so they are the same sound.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace data {

constexpr int kSongRenderRate = 44100;

// The soundfont the game uses: $KROLAN_SOUNDFONT, else the first of the
// game's candidates that is installed. Empty when there is none.
std::string FindSoundfont();

struct RenderedSong {
    std::vector<float> left, right;  // clamped to -1..1
    size_t endFrames = 0;            // where the song's last event falls
};

// Renders the song until its last tick, then while its notes ring out (up to
// 1.5 s). False when the file is missing or cannot be played, or runs away
// past ten minutes.
bool RenderSong(const std::string& soundfont, const std::string& midiPath, RenderedSong* out);

}  // namespace data
