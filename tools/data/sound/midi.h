// A small Standard MIDI File writer (format 1) and the note lists the songs are
// composed into. Times are in ticks of kTicksPerQuarter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace data::midi {

constexpr int kTicksPerQuarter = 480;
constexpr int kSixteenth = kTicksPerQuarter / 4;
constexpr int kDrumChannel = 9;  // channel 10 as musicians count

struct Note {
    int32_t tick;
    int32_t length;
    uint8_t key;
    uint8_t velocity;
};

struct Part {
    std::string name;
    uint8_t channel = 0;
    uint8_t program = 0;  // General MIDI program, 0-based as sent on the wire
    uint8_t volume = 100;
    uint8_t pan = 64;
    uint8_t reverb = 40;
    std::vector<Note> notes;
    // Program changes inside the song: (tick, program).
    std::vector<std::pair<int32_t, uint8_t>> programChanges;

    void Add(int32_t tick, int32_t length, int key, int velocity);
};

struct Song {
    std::string name;
    // Tempo map: (tick, beats per minute); the first entry must be at tick 0.
    std::vector<std::pair<int32_t, double>> tempos;
    int beatsPerBar = 4;
    std::vector<Part> parts;
    // Every track ends here: the loop point of a repeated song.
    int32_t endTick = 0;
};

// Bytes of a format-1 file: track 0 holds the name, time signature and tempo
// map; one track per part follows. False when a note runs past the end.
bool EncodeSong(const Song& song, std::vector<uint8_t>& out);

// Seconds from the start to `tick` through the tempo map.
double SecondsAt(const Song& song, int32_t tick);

}  // namespace data::midi
