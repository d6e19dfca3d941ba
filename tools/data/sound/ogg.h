// The songs rendered for players whose machine runs no synthesiser (the
// browser build): each MIDI song, played through FluidSynth with the game's
// soundfont and gain, as an Ogg Vorbis file of the same name.
#pragma once
#include <string>

namespace data {

// Reads the songs from dataDir and writes NAME.ogg files into outDir. Each
// file's SONGEND comment gives the song's end (its last event), in frames at
// the file's rate; the notes that still ring follow it in the file.
bool WriteOggSongs(const std::string& dataDir, const std::string& outDir);

}  // namespace data
