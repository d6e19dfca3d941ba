// Tiny Standard MIDI Files for the sequencer tests: one track, 480 ticks per
// quarter at 120 beats a minute, so 960 ticks are one second.
#pragma once
#include <cstdint>
#include <vector>

namespace audio_test {

// Builds the track by chained calls. Events must be added in tick order, because each is stored as
// its distance from the one before.
class MidiTrack {
  public:
    MidiTrack() { Tempo(0, 500000); }

    // Takes absolute ticks. An equal tick gives a delta of 0, but an earlier one wraps around to a
    // huge delta.
    MidiTrack& At(uint32_t tick, std::vector<uint8_t> event) {
        uint32_t delta = tick - now_;
        now_ = tick;
        PutVarLen(delta);
        events_.insert(events_.end(), event.begin(), event.end());
        return *this;
    }
    MidiTrack& Program(uint32_t tick, uint8_t program) { return At(tick, {0xC0, program}); }
    MidiTrack& NoteOn(uint32_t tick, uint8_t key, uint8_t velocity = 110) {
        return At(tick, {0x90, key, velocity});
    }
    MidiTrack& NoteOff(uint32_t tick, uint8_t key) { return At(tick, {0x80, key, 0}); }
    MidiTrack& Control(uint32_t tick, uint8_t controller, uint8_t value) {
        return At(tick, {0xB0, controller, value});
    }
    MidiTrack& Tempo(uint32_t tick, uint32_t microsecondsPerQuarter) {
        // The tempo goes out high byte first in 24 bits: 500000 is 07 A1 20.
        return At(tick, {0xFF, 0x51, 0x03, uint8_t(microsecondsPerQuarter >> 16),
                         uint8_t(microsecondsPerQuarter >> 8), uint8_t(microsecondsPerQuarter)});
    }

    // The whole file, the track closed at `endTick`.
    std::vector<uint8_t> File(uint32_t endTick) const {
        // The end event goes into a copy, so the builder can take more events and be written
        // again.
        MidiTrack copy = *this;
        copy.At(endTick, {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
        for (uint8_t c : {'M', 'T', 'r', 'k'}) f.push_back(c);
        // Taken after the end event is added, since the length must include it.
        uint32_t size = uint32_t(copy.events_.size());
        for (int shift = 24; shift >= 0; shift -= 8) f.push_back(uint8_t(size >> shift));
        f.insert(f.end(), copy.events_.begin(), copy.events_.end());
        return f;
    }

  private:
    // Seven bits a byte, collected lowest first and written out in reverse; all but the last
    // written byte carry the high bit. 480 becomes 83 60, zero is a single 00, and five bytes hold
    // any 32-bit value.
    void PutVarLen(uint32_t v) {
        uint8_t bytes[5];
        int n = 0;
        bytes[n++] = uint8_t(v & 0x7F);
        while (v >>= 7) bytes[n++] = uint8_t(0x80 | (v & 0x7F));
        while (n > 0) events_.push_back(bytes[--n]);
    }

    std::vector<uint8_t> events_;
    uint32_t now_ = 0;
};

}  // namespace audio_test
