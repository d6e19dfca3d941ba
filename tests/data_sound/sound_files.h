// Independent readers for what krolan-data writes: RIFF WAVE files and Standard
// MIDI Files, each through a bounds-checked cursor, plus helpers to run the tool.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/data_files.h"

namespace sound_test {

using testing_support::ReadBytes;

struct Wav {
    bool ok = false;
    bool fmtFirst = false;  // "fmt " is the first chunk of the form
    uint32_t fmtSize = 0;
    uint16_t formatTag = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    uint32_t sampleRate = 0, byteRate = 0;
    std::vector<uint8_t> data;  // the "data" payload
};
Wav ParseWav(const std::vector<uint8_t>& bytes);

struct MidiEvent {
    int32_t tick = 0;
    uint8_t status = 0;  // 0xFF for meta events, 0xF0/0xF7 for system exclusive
    uint8_t metaType = 0;
    std::vector<uint8_t> data;
};

struct MidiTrack {
    std::vector<MidiEvent> events;
    bool endsWithEndOfTrack = false;
    int32_t endTick = 0;
};

struct Midi {
    bool ok = false;
    std::string error;
    uint16_t format = 0, division = 0, declaredTracks = 0;
    std::vector<MidiTrack> tracks;
};
Midi ParseMidi(const std::vector<uint8_t>& bytes);

// Seconds to `tick` through every tempo event of all tracks (120 BPM before the first).
double MidiSeconds(const Midi& midi, int32_t tick);

// Runs a shell command; true when it exits with 0.
bool Run(const std::string& command);
// A fresh empty directory under the system's temporary folder.
std::string MakeTempDir();

}  // namespace sound_test
