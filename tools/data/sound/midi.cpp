/*
 * Turns a Song into the bytes of a MIDI file and converts ticks to seconds. EncodeSong collects
 * each track's events with absolute ticks, in whatever order is handy, and PutTrack sorts them,
 * rewrites the ticks as gaps between events and wraps the result in a chunk. The first track
 * carries the tempo map for the whole song, and each part then gets a track of its own. The
 * caller's buffer is assigned only once everything has been encoded.
 */
#include "sound/midi.h"

#include <algorithm>
#include <cmath>

#include "common/files.h"

namespace data::midi {
namespace {

// The bytes are a complete message with its status byte; PutTrack adds the time in front.
struct Event {
    int32_t tick;
    int order;  // at one tick: set-up first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// The groups come out lowest first, so they are buffered and emitted backwards: 480 becomes 0x83
// 0x60. Five bytes hold any 32-bit value.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) out.push_back(buf[--n]);
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> b = {0xFF, type};
    PutVarLen(b, uint32_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<uint8_t> TextBytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The sort is stable, so set-up events at the same tick keep the order they were added in.
void PutTrack(ByteWriter& w, std::vector<Event> events, int32_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    // Appended after the sort so that it stays last. endTick must not lie before the last event,
    // because the gap is written as an unsigned number.
    events.push_back({endTick, 3, {0xFF, 0x2F, 0x00}});
    std::vector<uint8_t> body;
    int32_t now = 0;
    for (const Event& e : events) {
        PutVarLen(body, uint32_t(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    w.Text("MTrk");
    // Chunk sizes are big-endian in this format, unlike the rest of our files.
    uint32_t n = uint32_t(body.size());
    w.U8(uint8_t(n >> 24));
    w.U8(uint8_t(n >> 16));
    w.U8(uint8_t(n >> 8));
    w.U8(uint8_t(n));
    w.Bytes(body);
}

void PutBigEndian16(ByteWriter& w, uint16_t v) {
    w.U8(uint8_t(v >> 8));
    w.U8(uint8_t(v));
}

}  // namespace

// The velocity floor is 1 because a note-on with velocity 0 means note-off in MIDI.
void Part::Add(int32_t tick, int32_t length, int key, int velocity) {
    notes.push_back(
        {tick, length, uint8_t(std::clamp(key, 0, 127)), uint8_t(std::clamp(velocity, 1, 127))});
}

bool EncodeSong(const Song& song, std::vector<uint8_t>& out) {
    if (song.tempos.empty() || song.tempos.front().first != 0) return false;
    ByteWriter w;
    w.Text("MThd");
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(6);
    PutBigEndian16(w, 1);
    PutBigEndian16(w, uint16_t(1 + song.parts.size()));
    PutBigEndian16(w, kTicksPerQuarter);

    std::vector<Event> conductor;
    conductor.push_back({0, 0, Meta(0x03, TextBytes(song.name))});
    // Denominator as a power of two (quarter = 2), 24 clocks per click, 8 32nds per quarter.
    conductor.push_back({0, 0, Meta(0x58, {uint8_t(song.beatsPerBar), 2, 24, 8})});
    for (const auto& [tick, bpm] : song.tempos) {
        // The tempo is stored as microseconds per quarter in three bytes: 120 bpm gives 500000, or
        // 07 A1 20.
        uint32_t usPerQuarter = uint32_t(std::lround(60000000.0 / bpm));
        conductor.push_back({tick, 0,
                             Meta(0x51, {uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                                         uint8_t(usPerQuarter)})});
    }
    PutTrack(w, conductor, song.endTick);

    for (const Part& p : song.parts) {
        std::vector<Event> ev;
        uint8_t ch = p.channel & 0x0F;
        ev.push_back({0, 0, Meta(0x03, TextBytes(p.name))});
        ev.push_back({0, 0, {uint8_t(0xB0 | ch), 7, p.volume}});
        ev.push_back({0, 0, {uint8_t(0xB0 | ch), 10, p.pan}});
        ev.push_back({0, 0, {uint8_t(0xB0 | ch), 91, p.reverb}});
        if (ch != kDrumChannel) ev.push_back({0, 0, {uint8_t(0xC0 | ch), p.program}});
        for (const auto& [tick, program] : p.programChanges)
            ev.push_back({tick, 0, {uint8_t(0xC0 | ch), program}});
        for (const Note& n : p.notes) {
            // A note may end exactly on endTick, but not after it.
            if (n.length <= 0 || n.tick < 0 || n.tick + n.length > song.endTick) return false;
            ev.push_back({n.tick, 2, {uint8_t(0x90 | ch), n.key, n.velocity}});
            // Order 1 puts this before a note-on at the same tick, so a repeated key is released
            // and then struck again rather than cut off at once.
            ev.push_back({n.tick + n.length, 1, {uint8_t(0x80 | ch), n.key, 0x40}});
        }
        PutTrack(w, std::move(ev), song.endTick);
    }
    out = w.Data();
    return true;
}

// Adds up the time spent in each tempo section before `tick`, so the map must be in ascending
// order. With 120 bpm from 0 and 60 bpm from 960, tick 1440 is 1 s + 1 s = 2 s.
double SecondsAt(const Song& song, int32_t tick) {
    double seconds = 0;
    for (size_t i = 0; i < song.tempos.size(); ++i) {
        int32_t from = song.tempos[i].first;
        if (from >= tick) break;
        int32_t to = i + 1 < song.tempos.size() ? std::min(tick, song.tempos[i + 1].first) : tick;
        seconds += double(to - from) / kTicksPerQuarter * 60.0 / song.tempos[i].second;
    }
    return seconds;
}

}  // namespace data::midi
