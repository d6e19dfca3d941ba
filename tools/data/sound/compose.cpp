/*
 * Turns short text notations into notes on a part. Line reads melodies and joined notes, Grid
 * reads drum patterns, and Progression reads chord names that Voicing and RootIn place on actual
 * keys. Line and Grid pass their velocities through Vary, whose variation comes from a hash of
 * tick and salt rather than a random generator, so the same text gives the same music on every
 * run.
 */
#include "sound/compose.h"

#include <cctype>
#include <cstdlib>

namespace data::compose {
namespace {

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

int PitchClass(char letter) {
    // Semitones above C, indexed from 'a', so the letter must be lower case and within a to g.
    static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return kClasses[letter - 'a'];
}

// Reads a pitch at `s` ("f#4"); advances `s`. Returns -1 on a malformed name.
int ReadKey(const char*& s) {
    char letter = char(std::tolower(*s));
    if (letter < 'a' || letter > 'g') return -1;
    ++s;
    int pc = PitchClass(letter);
    if (*s == '#') {
        ++pc;
        ++s;
    } else if (*s == 'b') {
        --pc;
        ++s;
    }
    if (!std::isdigit(static_cast<unsigned char>(*s))) return -1;
    int octave = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) octave = octave * 10 + (*s++ - '0');
    // Octave 4 starts at key 60: "f#4" gives 5 * 12 + 6 = 66. A flat on c lands in the octave
    // below, so "cb4" is 59.
    return (octave + 1) * 12 + pc;
}

}  // namespace

int Vary(int base, int32_t tick, uint32_t salt) {
    // The remainder of 0 to 10 becomes a jitter of -5 to 5.
    int jitter = int(Hash(uint32_t(tick) * 2654435761u ^ salt) % 11) - 5;
    int accent = tick % kBar == 0 ? 8 : tick % midi::kTicksPerQuarter == 0 ? 3 : 0;
    int v = base + jitter + accent;
    // Held within 1 to 127 because a MIDI note-on with velocity 0 means note off.
    return v < 1 ? 1 : v > 127 ? 127 : v;
}

int32_t Line(midi::Part& part, int32_t tick, const char* text, int velocity, int32_t gap,
             uint32_t salt) {
    // The length, in steps, carries over until another is given: in "c4:2 d4 e4:8" the d4 also
    // lasts 2 steps.
    int length = 4;
    const char* s = text;
    while (*s) {
        while (*s == ' ') ++s;
        if (!*s) break;
        std::vector<int> keys;
        bool rest = false;
        if (*s == 'r') {
            rest = true;
            ++s;
        } else {
            for (;;) {
                int key = ReadKey(s);
                // A malformed name adds no key, but the token still takes up its time, so later
                // notes keep their place.
                if (key >= 0) keys.push_back(key);
                if (*s != '+') break;
                ++s;
            }
        }
        if (*s == ':') {
            ++s;
            length = int(std::strtol(s, const_cast<char**>(&s), 10));
        }
        while (*s && *s != ' ') ++s;  // skip anything unreadable
        int32_t ticks = length * kStep;
        if (!rest) {
            // The gap shortens the sounding note, not the time to the next one. If half a step or
            // less would remain, the note keeps its full length.
            int32_t held = ticks - gap > kStep / 2 ? ticks - gap : ticks;
            // Adding the key to the salt lets the notes of one chord differ in velocity.
            for (int key : keys)
                part.Add(tick, held, key, Vary(velocity, tick, salt + uint32_t(key)));
        }
        tick += ticks;
    }
    return tick;
}

std::vector<Chord> Progression(const char* text) {
    std::vector<Chord> out;
    const char* s = text;
    while (*s) {
        while (*s == ' ') ++s;
        if (!*s) break;
        Chord c;
        c.root = PitchClass(char(std::tolower(*s++)));
        if (*s == '#') {
            c.root += 1;
            ++s;
        } else if (*s == 'b') {
            // Adding 11 equals one semitone down once reduced modulo 12, without going negative:
            // "cb" becomes 11.
            c.root += 11;
            ++s;
        }
        c.root %= 12;
        if (*s == 'm') {
            c.minor = true;
            ++s;
        }
        while (*s && *s != ' ') ++s;
        out.push_back(c);
    }
    return out;
}

std::vector<int> Voicing(const Chord& c, int low) {
    int tones[3] = {0, c.minor ? 3 : 4, 7};
    std::vector<int> keys;
    // Start from the chord tone nearest above `low`, then stack the next ones.
    int best = -1, bestKey = 1000;
    for (int i = 0; i < 3; ++i) {
        int pc = (c.root + tones[i]) % 12;
        // Adding 12 before the last remainder keeps the distance within 0 to 11, so a tone equal
        // to `low` stays there.
        int key = low + ((pc - low % 12) + 12) % 12;
        if (key < bestKey) {
            bestKey = key;
            best = i;
        }
    }
    int key = bestKey;
    // Stacks upward from the lowest tone: C major with low = 55 gives 55, 60, 64, so the inversion
    // follows `low`.
    for (int n = 0; n < 3; ++n) {
        int i = (best + n) % 3;
        int pc = (c.root + tones[i]) % 12;
        while (key % 12 != pc) ++key;
        keys.push_back(key);
        ++key;
    }
    return keys;
}

int RootIn(const Chord& c, int low) {
    // The root's lowest key at or above `low`: F with low = 36 gives 41.
    return low + ((c.root - low % 12) + 12) % 12;
}

void Grid(midi::Part& drums, int32_t barTick, int key, const char* grid, int velocity) {
    // One character is one step, up to 16; a shorter grid leaves the rest silent.
    for (int i = 0; i < 16 && grid[i]; ++i) {
        if (grid[i] != 'x' && grid[i] != 'X') continue;
        int32_t t = barTick + i * kStep;
        // A capital X is an accent of 14. The key goes into the salt so drums struck on the same
        // tick can vary separately.
        int v = Vary(velocity + (grid[i] == 'X' ? 14 : 0), t, uint32_t(key) * 977u);
        drums.Add(t, kStep, key, v);
    }
}

}  // namespace data::compose
