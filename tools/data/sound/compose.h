// Helpers for writing the songs as text: melodic lines, chord names, drum grids
// and deterministic velocity variation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound/midi.h"

namespace data::compose {

constexpr int32_t kBar = 4 * midi::kTicksPerQuarter;  // every song is in 4/4
constexpr int32_t kStep = midi::kSixteenth;

// Drum keys of the General MIDI percussion map.
enum DrumKey : uint8_t {
    DrumKick = 36,
    DrumSideStick = 37,
    DrumSnare = 38,
    DrumLowFloorTom = 41,
    DrumClosedHat = 42,
    DrumLowTom = 45,
    DrumOpenHat = 46,
    DrumMidTom = 47,
    DrumHighMidTom = 48,
    DrumCrash = 49,
    DrumHighTom = 50,
    DrumRide = 51,
};

// A velocity that breathes: accents on the bar and the beat, and a small
// jitter from a hash of the position, so every run gives the same numbers.
int Vary(int base, int32_t tick, uint32_t salt);

// Lays out a line such as "e5:4 g5:2 r:2 c5+e5+g5:8" from `tick`: notes are a
// letter, an optional # or b and an octave (c4 = 60), joined with + for chords;
// ":n" gives the length in sixteenths and carries over to later tokens; "r" is
// a rest. Each note is shortened by `gap` ticks so repeats re-strike. Returns
// the tick after the line.
int32_t Line(midi::Part& part, int32_t tick, const char* text, int velocity, int32_t gap,
             uint32_t salt);

struct Chord {
    int root = 0;  // pitch class, c = 0
    bool minor = false;
};

// Chord names separated by spaces ("Em C D B"), one per bar.
std::vector<Chord> Progression(const char* text);

// The triad's notes in close position, the lowest at or above `low`.
std::vector<int> Voicing(const Chord& c, int low);

// The chord's root in the octave starting at `low`.
int RootIn(const Chord& c, int low);

// One bar of a drum grid: 16 characters, 'x' a hit, 'X' an accent, '.' nothing.
void Grid(midi::Part& drums, int32_t barTick, int key, const char* grid, int velocity);

}  // namespace data::compose
