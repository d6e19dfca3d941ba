// The four songs krolan-data composes: valid Standard MIDI Files of the right
// length and make-up, rendered by FluidSynth to their ends, and all of it the
// same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "sound_files.h"
#include "world/stage.h"

namespace {

using sound_test::Midi;
using sound_test::MidiEvent;
using sound_test::MidiTrack;

// Each entry drives every DataSoundSong test once, and the render tests walk the same table. The
// name gains ".mid" for the composed file and ".wav" for its render. The two limits bound the MIDI
// length as they stand, while a render may run 2 s past the upper one for its ring-out.
struct SongCase {
    const char* name;  // file stem
    double minSeconds, maxSeconds;
    bool loops;
};

// The opening must be over before its scene leaves (2660 steps of 14 ms); the
// game-over song inside its 630-step countdown; the ending outlasts the credits.
const SongCase kSongs[] = {
    {"opening", 33.0, 37.2, false},
    {"stage1", 60.0, 120.0, true},
    {"ending", 75.0, 150.0, false},
    {"gameover", 6.0, 8.8, false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SongCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const SongCase& c, std::ostream* os) {
    *os << c.name;
}

std::string DataPath(const std::string& file) {
    return std::string(KROLAN_DATA_DIR) + "/" + file;
}

// Parses the file afresh on each call. A bad file shows only in the result's ok flag and error
// text, so callers assert ok before they look at tracks.
Midi LoadSong(const SongCase& c) {
    return sound_test::ParseMidi(sound_test::ReadBytes(DataPath(std::string(c.name) + ".mid")));
}

// Status bytes 0x80 to 0xEF are channel messages; 0xF0 and up are system and meta events. Kind and
// Channel mean something only after this test: a meta event, 0xFF, would otherwise pass for
// channel 15.
bool IsChannel(const MidiEvent& e) {
    return e.status >= 0x80 && e.status < 0xF0;
}
// The high four bits: 0x93 gives 9, a note-on, and Channel gives 3 for the same byte.
int Kind(const MidiEvent& e) {
    return e.status >> 4;
}
int Channel(const MidiEvent& e) {
    return e.status & 0x0F;
}
// MIDI treats a note-on with velocity 0 as a release, so the velocity decides. It is read only
// once the kind is known to be 9.
bool IsNoteOn(const MidiEvent& e) {
    return Kind(e) == 0x9 && e.data[1] > 0;
}
// Accepts both ways of releasing a key, so no event is both a strike and a release.
bool IsNoteOff(const MidiEvent& e) {
    return Kind(e) == 0x8 || (Kind(e) == 0x9 && e.data[1] == 0);
}

// The latest end tick of all tracks, or 0 when there are none.
int32_t SongEnd(const Midi& m) {
    int32_t end = 0;
    for (const MidiTrack& t : m.tracks) end = std::max(end, t.endTick);
    return end;
}

class DataSoundSong : public testing::TestWithParam<SongCase> {};

TEST_P(DataSoundSong, IsAFormatOneFileWithItsTempoMapInTrackZero) {
    Midi m = LoadSong(GetParam());
    ASSERT_TRUE(m.ok) << m.error;
    EXPECT_EQ(m.format, 1);
    EXPECT_EQ(m.division, 480);
    ASSERT_GE(m.tracks.size(), 5u);  // tempo map, melody, harmony, bass, drums at least
    bool tempoAtStart = false, meterAtStart = false;
    for (const MidiEvent& e : m.tracks[0].events) {
        EXPECT_FALSE(IsChannel(e)) << "track 0 carries only the tempo map";
        // Assigns instead of accumulating, so with several tempo events at tick 0 the last one
        // decides. A tempo is three bytes, the microseconds per quarter note.
        if (e.status == 0xFF && e.metaType == 0x51 && e.tick == 0)
            tempoAtStart = e.data.size() == 3;
        if (e.status == 0xFF && e.metaType == 0x58 && e.tick == 0)
            meterAtStart = e.data.size() == 4;
    }
    EXPECT_TRUE(tempoAtStart);
    EXPECT_TRUE(meterAtStart);
    // Every track ends together, so the sequencer's end is the song's end.
    for (const MidiTrack& t : m.tracks) EXPECT_EQ(t.endTick, SongEnd(m));
}

TEST_P(DataSoundSong, LastsAsLongAsItsSceneNeeds) {
    Midi m = LoadSong(GetParam());
    ASSERT_TRUE(m.ok) << m.error;
    // Ticks alone give no time, so the whole parsed song goes along with its end tick.
    double seconds = sound_test::MidiSeconds(m, SongEnd(m));
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(DataSoundSong, ReleasesEveryNoteItStrikesByTheEnd) {
    Midi m = LoadSong(GetParam());
    ASSERT_TRUE(m.ok) << m.error;
    int32_t end = SongEnd(m);
    for (size_t t = 0; t < m.tracks.size(); ++t) {
        // Starts empty for each track, so a note has to be released in the track that struck it.
        std::map<int, int> sounding;  // channel * 128 + key -> open notes
        for (const MidiEvent& e : m.tracks[t].events) {
            if (!IsChannel(e)) continue;
            // Keys run from 0 to 127, so the ids of two channels never meet: key 36 on channel 9
            // is 1188, and 1188 % 128 gives back 36 for the message below.
            int id = Channel(e) * 128 + e.data[0];
            if (IsNoteOn(e)) {
                // A key seen for the first time gets a count of 0 from the map and passes. When a
                // key is released and struck again on one tick, the release has to come first in
                // the track.
                EXPECT_EQ(sounding[id], 0)
                    << "track " << t << " restrikes key " << int(e.data[0]) << " at " << e.tick;
                EXPECT_LT(e.tick, end);
                ++sounding[id];
            } else if (IsNoteOff(e)) {
                EXPECT_GT(sounding[id], 0)
                    << "track " << t << " releases a silent key at " << e.tick;
                --sounding[id];
            }
        }
        for (const auto& [id, n] : sounding)
            EXPECT_EQ(n, 0) << "track " << t << " key " << id % 128 << " hangs";
    }
}

// Melody, harmony, bass and drums: a drum part on channel 10, a high line, a low
// line, chords of three or more notes, and the instruments chosen before they play.
TEST_P(DataSoundSong, HasMelodyHarmonyBassAndDrums) {
    Midi m = LoadSong(GetParam());
    ASSERT_TRUE(m.ok) << m.error;
    std::map<int, std::vector<int>> keysByChannel;
    // Filled in file order, track by track, so a channel's program change must stand earlier in
    // the same track or in an earlier track than its first note.
    std::set<int> programmed;
    std::vector<std::pair<int32_t, int>> changes;  // (tick, +1 / -1) of pitched notes, offs first
    std::set<int> velocities;
    for (const MidiTrack& t : m.tracks) {
        for (const MidiEvent& e : t.events) {
            if (!IsChannel(e)) continue;
            if (Kind(e) == 0xC) programmed.insert(Channel(e));
            if (IsNoteOn(e)) {
                keysByChannel[Channel(e)].push_back(e.data[0]);
                velocities.insert(e.data[1]);
                // Channels count from 0 here, so 9 is MIDI channel 10. Its keys pick drums, not
                // pitches, which is why it is left out of the program check, the pitch means and
                // the harmony count.
                if (Channel(e) != 9) {
                    EXPECT_TRUE(programmed.count(Channel(e)))
                        << "channel " << Channel(e) << " plays before its program";
                    changes.push_back({e.tick, +1});
                }
            } else if (IsNoteOff(e) && Channel(e) != 9) {
                changes.push_back({e.tick, -1});
            }
        }
    }
    EXPECT_GE(keysByChannel[9].size(), 4u) << "drums";
    // Both start at the wrong extreme, so a song without pitched notes fails both limits below
    // instead of passing by default.
    double highest = 0, lowest = 128;
    for (const auto& [channel, keys] : keysByChannel) {
        if (channel == 9) continue;
        double mean = 0;
        for (int k : keys) mean += k;
        mean /= keys.size();
        highest = std::max(highest, mean);
        lowest = std::min(lowest, mean);
    }
    EXPECT_GE(highest, 66) << "a melody above middle C";
    EXPECT_LE(lowest, 50) << "a bass line";
    // Pairs sort by tick, then by change, so -1 comes before +1 on the same tick. A three-note
    // chord that gives way to another at tick 480 then peaks at 3 notes, not 6.
    std::sort(changes.begin(), changes.end());
    int now = 0, most = 0;
    // The running count is updated inside the call, and its highest value is kept.
    for (const auto& [tick, d] : changes) most = std::max(most, now += d);
    EXPECT_GE(most, 4) << "harmony under the tune";
    EXPECT_GE(velocities.size(), 12u) << "velocities vary";
}

INSTANTIATE_TEST_SUITE_P(AllSongs, DataSoundSong, testing::ValuesIn(kSongs),
                         [](const testing::TestParamInfo<SongCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique, so a new song's file stem has to
                             // fit that.
                             return std::string(info.param.name);
                         });

// The stage song repeats on its end notice: it must stop on a bar line with
// nothing held, play up to the end and start on the beat.
TEST(DataSoundStageSong, JoinsItsRepeatOnABarLine) {
    // Picks the stage song by its position, so the order of kSongs matters here.
    Midi m = LoadSong(kSongs[1]);
    ASSERT_TRUE(m.ok) << m.error;
    // The MIDI default of 4/4, used when the file names no meter; otherwise the last meter event
    // wins.
    int beats = 4, unit = 4;
    for (const MidiEvent& e : m.tracks[0].events) {
        if (e.status == 0xFF && e.metaType == 0x58) {
            beats = e.data[0];
            // The file stores the note value as a power of two: 2 means quarters, 3 means eighths.
            unit = 1 << e.data[1];
        }
    }
    // The division counts ticks per quarter note. At 480, a 4/4 bar is 4 * 480 * 4 / 4 = 1920
    // ticks and a 6/8 bar is 1440.
    int32_t bar = beats * m.division * 4 / unit;
    int32_t end = SongEnd(m);
    EXPECT_EQ(end % bar, 0) << "ends " << end % bar << " ticks into a bar";
    int32_t firstOn = end, lastOff = 0;
    for (const MidiTrack& t : m.tracks) {
        for (const MidiEvent& e : t.events) {
            if (!IsChannel(e)) continue;
            if (IsNoteOn(e)) firstOn = std::min(firstOn, e.tick);
            if (IsNoteOff(e)) lastOff = std::max(lastOff, e.tick);
        }
    }
    EXPECT_EQ(firstOn, 0);
    EXPECT_LE(lastOff, end);
    // Allows at most an eighth note of rest, 240 ticks at a division of 480.
    EXPECT_GE(lastOff, end - m.division / 2) << "silence before the repeat";
}

// Every song rendered by krolan-data (FluidSynth, offline, no sound card) lasts
// to its last tick plus a short ring-out, is heard in every second, never clips.
TEST(DataSoundRender, PlayToTheirEndsAndAreHeardThroughout) {
    std::string dir = sound_test::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(sound_test::Run(std::string("cd '") + KROLAN_DATA_DIR + "' && '" +
                                KROLAN_BINARY_DIR + "/krolan-data' --render '" + dir + "'"));
    for (const SongCase& c : kSongs) {
        SCOPED_TRACE(c.name);
        sound_test::Wav w =
            sound_test::ParseWav(sound_test::ReadBytes(dir + "/" + c.name + ".wav"));
        ASSERT_TRUE(w.ok);
        ASSERT_EQ(w.formatTag, 1);
        ASSERT_EQ(w.bitsPerSample, 16);
        ASSERT_EQ(w.channels, 2);
        ASSERT_GT(w.sampleRate, 0u);
        // Two channels of two bytes make 4 bytes a frame, which holds only because of the asserts
        // above.
        size_t frames = w.data.size() / 4;
        double seconds = double(frames) / w.sampleRate;
        Midi m = LoadSong(c);
        ASSERT_TRUE(m.ok);
        double songSeconds = sound_test::MidiSeconds(m, SongEnd(m));
        EXPECT_GE(seconds, songSeconds - 0.05);
        EXPECT_LE(seconds, songSeconds + 2.0);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds + 2.0);
        // Only the game-over song, with its limit of 8.8 s, comes in here. Its ring-out has to fit
        // within 9 s, where the general limit would allow 10.8 s.
        if (c.maxSeconds < 9) {
            EXPECT_LE(seconds, 9.0);
        }

        // The index counts left and right samples in turn. The low byte comes first, and the cast
        // restores the sign: bytes 0x00 0x80 give 0x8000, which becomes -32768 and then -1.0.
        auto sample = [&](size_t i) {
            return double(int16_t(w.data[2 * i] | w.data[2 * i + 1] << 8)) / 32768.0;
        };
        size_t perSecond = size_t(w.sampleRate) * 2;
        // Stops at the song's end so that the fading ring-out is not taken for a silent second.
        // The minimum keeps reads inside a render that falls slightly short.
        size_t songSamples = std::min(size_t(songSeconds * w.sampleRate) * 2, frames * 2);
        double total = 0;
        long clipped = 0;
        for (size_t start = 0; start + perSecond <= songSamples; start += perSecond) {
            double sum = 0;
            for (size_t i = start; i < start + perSecond; ++i) {
                double v = sample(i);
                sum += v * v;
                // Counts both rails, since 32767 and -32768 each reach the limit.
                clipped += std::fabs(v) >= 32767.0 / 32768.0;
            }
            total += sum;
            EXPECT_GT(std::sqrt(sum / perSecond), 0.003)
                << "silent second at " << start / perSecond;
        }
        EXPECT_EQ(clipped, 0);
        EXPECT_GT(std::sqrt(total / songSamples), 0.03);
    }
    sound_test::Run("rm -rf '" + dir + "'");
}

// A second run of the tool writes the same bytes, songs, effects and renders alike.
TEST(DataSoundRuns, IsTheSameOnEveryRun) {
    std::string dir = sound_test::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // Writes a complete second set into a fresh directory, to be compared with the files in the
    // data directory.
    ASSERT_TRUE(sound_test::Run(std::string("'") + KROLAN_BINARY_DIR + "/krolan-data' --out '" +
                                dir + "/data' > /dev/null"));
    const char* files[] = {"bexplo1.wav",  "bexplo2.wav",  "bossin.wav",   "damage1.wav",
                           "damage2.wav",  "explode0.wav", "explode1.wav", "explode2.wav",
                           "explode3.wav", "freak12.wav",  "freak16.wav",  "menu.wav",
                           "pdeath.wav",   "start.wav",    "wselect.wav",  "opening.mid",
                           "stage1.mid",   "ending.mid",   "gameover.mid"};
    for (const char* f : files) {
        std::vector<uint8_t> first = sound_test::ReadBytes(DataPath(f));
        // Two empty results would compare equal, so the first must hold something.
        EXPECT_FALSE(first.empty()) << f;
        EXPECT_TRUE(first == sound_test::ReadBytes(dir + "/data/" + f)) << f;
    }
    // Both renders start in the same directory and differ only in where they write; "../a" from
    // there is the "/a" read below.
    ASSERT_TRUE(sound_test::Run("cd '" + dir + "/data' && '" + KROLAN_BINARY_DIR +
                                "/krolan-data' --render ../a && '" + KROLAN_BINARY_DIR +
                                "/krolan-data' --render ../b"));
    for (const SongCase& c : kSongs) {
        std::string wav = std::string(c.name) + ".wav";
        std::vector<uint8_t> a = sound_test::ReadBytes(dir + "/a/" + wav);
        EXPECT_FALSE(a.empty()) << wav;
        EXPECT_TRUE(a == sound_test::ReadBytes(dir + "/b/" + wav)) << wav;
    }
    sound_test::Run("rm -rf '" + dir + "'");
}

}  // namespace
