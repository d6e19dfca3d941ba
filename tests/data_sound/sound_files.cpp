/*
 * Turns WAV and MIDI bytes into plain structs, reporting malformed input through their ok flag.
 * Both parsers read through one cursor type and stop at the first failed read. The MIDI side
 * copies out each track chunk and decodes it on its own; the conversion from ticks to seconds then
 * works on the decoded events. Two small helpers run a shell command and make a scratch directory.
 */
#include "sound_files.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace sound_test {
namespace {

// Borrows the bytes, so they must outlive it. at_ never exceeds n_, which keeps the subtraction in
// Left() from wrapping. A failed multi-byte number may already have consumed its first bytes, so
// callers give up instead of retrying.
class Cursor {
  public:
    Cursor(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    size_t Left() const { return n_ - at_; }
    size_t At() const { return at_; }
    bool Skip(size_t k) {
        if (Left() < k) return false;
        at_ += k;
        return true;
    }
    bool U8(uint8_t* v) {
        if (Left() < 1) return false;
        *v = p_[at_++];
        return true;
    }
    bool Le16(uint16_t* v) {
        uint8_t a, b;
        if (!U8(&a) || !U8(&b)) return false;
        *v = uint16_t(a | b << 8);
        return true;
    }
    bool Le32(uint32_t* v) {
        uint16_t a, b;
        if (!Le16(&a) || !Le16(&b)) return false;
        *v = uint32_t(a) | uint32_t(b) << 16;
        return true;
    }
    bool Be16(uint16_t* v) {
        uint8_t a, b;
        if (!U8(&a) || !U8(&b)) return false;
        *v = uint16_t(a << 8 | b);
        return true;
    }
    bool Be32(uint32_t* v) {
        uint16_t a, b;
        if (!Be16(&a) || !Be16(&b)) return false;
        *v = uint32_t(a) << 16 | b;
        return true;
    }
    bool Tag(char out[5]) {
        if (Left() < 4) return false;
        std::memcpy(out, p_ + at_, 4);
        out[4] = 0;
        at_ += 4;
        return true;
    }
    // Seven bits per byte, high group first; a set top bit says another byte follows. 0x81 0x48
    // gives (1 << 7) | 0x48 = 200.
    bool VarLen(uint32_t* v) {
        *v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!U8(&b)) return false;
            *v = (*v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;  // longer than the format allows
    }
    bool Take(size_t k, std::vector<uint8_t>* out) {
        if (Left() < k) return false;
        out->assign(p_ + at_, p_ + at_ + k);
        at_ += k;
        return true;
    }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

// Sums the delta times into absolute ticks. On failure the events read so far stay in track and
// error names the cause.
bool ParseTrack(const std::vector<uint8_t>& body, MidiTrack* track, std::string* error) {
    Cursor c(body.data(), body.size());
    int32_t tick = 0;
    uint8_t running = 0;
    while (c.Left() > 0) {
        uint32_t delta;
        if (!c.VarLen(&delta)) return *error = "bad delta", false;
        tick += int32_t(delta);
        uint8_t first;
        if (!c.U8(&first)) return *error = "missing status", false;
        MidiEvent e;
        e.tick = tick;
        if (first == 0xFF) {
            uint32_t len;
            e.status = 0xFF;
            if (!c.U8(&e.metaType) || !c.VarLen(&len) || !c.Take(len, &e.data))
                return *error = "bad meta", false;
            track->events.push_back(e);
            if (e.metaType == 0x2F) {
                // Nothing may follow in the chunk, so the loop ends after this event and endTick
                // is final.
                if (c.Left() != 0) return *error = "events after end of track", false;
                track->endsWithEndOfTrack = true;
                track->endTick = tick;
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            uint32_t len;
            e.status = first;
            if (!c.VarLen(&len) || !c.Take(len, &e.data)) return *error = "bad sysex", false;
            track->events.push_back(e);
            continue;
        }
        uint8_t status = first;
        bool usedRunning = false;
        // A first byte below 0x80 is already data, and the previous channel status applies again.
        // After 90 3C 40, a delta and then 3E 40 give status 0x90 with data 3E 40.
        if (first < 0x80) {
            if (!running) return *error = "running status without a status", false;
            status = running;
            usedRunning = true;
        }
        running = status;
        e.status = status;
        int kind = status >> 4;
        // Program change (0xC) and channel pressure (0xD) carry one data byte, not two.
        int length = (kind == 0xC || kind == 0xD) ? 1 : 2;
        if (usedRunning) e.data.push_back(first);
        while (int(e.data.size()) < length) {
            uint8_t b;
            if (!c.U8(&b)) return *error = "truncated event", false;
            e.data.push_back(b);
        }
        for (uint8_t b : e.data) {
            if (b & 0x80) return *error = "data byte with the top bit set", false;
        }
        track->events.push_back(e);
    }
    if (!track->endsWithEndOfTrack) return *error = "no end of track", false;
    return true;
}

}  // namespace

Wav ParseWav(const std::vector<uint8_t>& bytes) {
    Wav w;
    Cursor c(bytes.data(), bytes.size());
    char tag[5];
    uint32_t riffSize;
    if (!c.Tag(tag) || std::strcmp(tag, "RIFF") != 0 || !c.Le32(&riffSize)) return w;
    // The RIFF size leaves out the tag and the size field itself: a 144-byte file must say 136.
    if (riffSize + 8 != bytes.size()) return w;
    if (!c.Tag(tag) || std::strcmp(tag, "WAVE") != 0) return w;
    bool haveFmt = false, haveData = false, first = true;
    while (c.Left() >= 8) {
        uint32_t size = 0;
        if (!c.Tag(tag) || !c.Le32(&size) || size > c.Left()) return w;
        size_t start = c.At();
        if (std::strcmp(tag, "fmt ") == 0) {
            w.fmtFirst = first;
            w.fmtSize = size;
            if (size < 16 || !c.Le16(&w.formatTag) || !c.Le16(&w.channels) ||
                !c.Le32(&w.sampleRate) || !c.Le32(&w.byteRate) || !c.Le16(&w.blockAlign) ||
                !c.Le16(&w.bitsPerSample)) {
                return w;
            }
            haveFmt = true;
        } else if (std::strcmp(tag, "data") == 0) {
            if (!c.Take(size, &w.data)) return w;
            haveData = true;
        }
        first = false;
        // Chunks are padded to an even length that size does not count, so a 5-byte payload
        // advances by 6. Counting from start also passes over unknown chunks and any fmt bytes
        // beyond the 16 read.
        size_t next = start + size + (size & 1);
        if (next > bytes.size()) return w;
        // The cursor has no absolute seek, so a new one skips there from the beginning; the check
        // above guarantees that the skip succeeds.
        c = Cursor(bytes.data(), bytes.size());
        c.Skip(next);
    }
    // One to seven stray bytes after the last chunk end the loop but fail here.
    w.ok = haveFmt && haveData && c.Left() == 0;
    return w;
}

Midi ParseMidi(const std::vector<uint8_t>& bytes) {
    Midi m;
    Cursor c(bytes.data(), bytes.size());
    char tag[5];
    uint32_t size;
    if (!c.Tag(tag) || std::strcmp(tag, "MThd") != 0 || !c.Be32(&size) || size != 6) {
        m.error = "bad header chunk";
        return m;
    }
    if (!c.Be16(&m.format) || !c.Be16(&m.declaredTracks) || !c.Be16(&m.division)) {
        m.error = "short header";
        return m;
    }
    while (c.Left() > 0) {
        std::vector<uint8_t> body;
        if (!c.Tag(tag) || !c.Be32(&size) || !c.Take(size, &body)) {
            m.error = "bad chunk";
            return m;
        }
        if (std::strcmp(tag, "MTrk") != 0) continue;  // unknown chunks are allowed and skipped
        MidiTrack t;
        // The track's error text goes straight into m.error, and ok is still false.
        if (!ParseTrack(body, &t, &m.error)) return m;
        m.tracks.push_back(std::move(t));
    }
    m.ok = m.tracks.size() == m.declaredTracks;
    if (!m.ok) m.error = "track count differs from the header";
    return m;
}

double MidiSeconds(const Midi& midi, int32_t tick) {
    std::map<int32_t, uint32_t> tempos;  // tick -> microseconds per quarter
    for (const MidiTrack& t : midi.tracks) {
        for (const MidiEvent& e : t.events) {
            if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3) {
                // A later event on the same tick, in this track or a following one, replaces the
                // earlier.
                tempos[e.tick] = uint32_t(e.data[0]) << 16 | uint32_t(e.data[1]) << 8 | e.data[2];
            }
        }
    }
    double seconds = 0;
    int32_t at = 0;
    uint32_t us = 500000;
    // The map runs in tick order, so each stretch is timed at the tempo before its change. With
    // division 480 and 250000 set at tick 480, tick 960 gives 0.5 + 0.25 = 0.75 s.
    for (const auto& [t, value] : tempos) {
        if (t >= tick) break;
        seconds += double(t - at) * us / 1e6 / midi.division;
        at = t;
        us = value;
    }
    return seconds + double(tick - at) * us / 1e6 / midi.division;
}

bool Run(const std::string& command) {
    int status = std::system(command.c_str());
    // The result is a wait status, not an exit code; a command killed by a signal counts as
    // failed.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MakeTempDir() {
    // mkdtemp writes the final name over the X's, so this must be a writable array. Failure yields
    // an empty string.
    char pattern[] = "/tmp/krolan-sound-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

}  // namespace sound_test
