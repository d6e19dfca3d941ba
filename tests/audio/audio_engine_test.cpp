// The sound engine of the real game, run offline: effect voices mixed into the
// stream, and songs on the FluidSynth synthesiser with the General MIDI
// soundfont installed on this machine (skipped when there is none).
#include "portable/audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "midi_fixture.h"
#include "portable/audio_mixer.h"
#include "portable/soundfonts.h"
#include "wave_fixture.h"

namespace platform::portable {
namespace {

using audio_test::MidiTrack;
using audio_test::TempDir;

constexpr int32_t kRate = 44100;
constexpr int32_t kBlock = 256;  // what the game's device asks for

struct Level {
    int32_t left = 0;
    int32_t right = 0;
    int32_t Max() const { return std::max(left, right); }
};

// Renders `seconds` of output in device-sized blocks and returns its peak per
// channel. Stops early, after the block that posted it, when `untilNotice`
// is set and a song end arrives; `frames` gets how much was rendered.
Level RenderFor(AudioEngine& engine, double seconds, const std::vector<SongId>* notices = nullptr,
                int64_t* frames = nullptr) {
    Level level;
    std::vector<int16_t> buffer(2 * kBlock);
    int64_t total = int64_t(seconds * kRate);
    size_t noticesBefore = notices ? notices->size() : 0;
    int64_t done = 0;
    while (done < total) {
        engine.Render(buffer.data(), kBlock);
        done += kBlock;
        for (int f = 0; f < kBlock; ++f) {
            level.left = std::max(level.left, std::abs(int32_t(buffer[2 * f])));
            level.right = std::max(level.right, std::abs(int32_t(buffer[2 * f + 1])));
        }
        if (notices && notices->size() > noticesBefore) break;
    }
    if (frames) *frames = done;
    return level;
}

// Voices --------------------------------------------------------------------

class EngineVoiceTest : public ::testing::Test {
  protected:
    // A full-scale square wave, 1103 samples: 100 ms at 11025 Hz.
    // The engine renders the voices of `mix`, as the desktop's renders the seam's.
    EngineVoiceTest() : square(1103) {
        for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 10) % 2 ? 255 : 1;
        engine.MixEffectsFrom(mix);
    }
    VoiceId MakeSquare() {
        return mix.CreateVoice({1, 11025, 8}, square.data(), uint32_t(square.size()));
    }
    std::vector<uint8_t> square;
    VoiceMixer mix{kRate};
    AudioEngine engine{kRate};
};

TEST_F(EngineVoiceTest, AVoiceSoundsForItsLengthThenIdles) {
    VoiceId v = MakeSquare();
    ASSERT_NE(0, v);
    uint32_t status = 99;
    ASSERT_TRUE(mix.VoiceStatus(v, &status));
    EXPECT_EQ(0u, status);
    EXPECT_EQ(0, RenderFor(engine, 0.05).Max()) << "nothing sounds before a play";

    ASSERT_TRUE(mix.PlayVoice(v, false));
    Level first = RenderFor(engine, 0.09);
    EXPECT_GT(first.left, 11000);
    EXPECT_GT(first.right, 11000);
    ASSERT_TRUE(mix.VoiceStatus(v, &status));
    EXPECT_EQ(uint32_t(kVoicePlaying), status);

    RenderFor(engine, 0.02);  // 4410 frames at 44.1 kHz: the sample's end is in here
    ASSERT_TRUE(mix.VoiceStatus(v, &status));
    EXPECT_EQ(0u, status);
    EXPECT_EQ(0, RenderFor(engine, 0.05).Max());

    // Played again, it starts from the beginning.
    ASSERT_TRUE(mix.PlayVoice(v, false));
    EXPECT_GT(RenderFor(engine, 0.01).Max(), 11000);
}

TEST_F(EngineVoiceTest, PanSilencesTheOtherSideAtItsEnds) {
    VoiceId v = MakeSquare();
    struct Case {
        int32_t pan;
        bool leftHeard;
        bool rightHeard;
    };
    for (Case c : {Case{-10000, true, false}, Case{10000, false, true}, Case{0, true, true}}) {
        ASSERT_TRUE(mix.SetPan(v, c.pan));
        ASSERT_TRUE(mix.PlayVoice(v, false));
        Level level = RenderFor(engine, 0.12);
        EXPECT_EQ(c.leftHeard, level.left > 11000) << c.pan;
        EXPECT_EQ(c.rightHeard, level.right > 11000) << c.pan;
        EXPECT_EQ(c.leftHeard, level.left != 0) << c.pan;
        EXPECT_EQ(c.rightHeard, level.right != 0) << c.pan;
    }
    EXPECT_FALSE(mix.SetPan(v, 10001));
    EXPECT_FALSE(mix.SetPan(v, -10001));
}

TEST_F(EngineVoiceTest, DuplicatesPlayOnTheirOwnAndTheMixBendsBelowFullScale) {
    VoiceId original = MakeSquare();
    std::vector<VoiceId> voices = {original};
    for (int i = 0; i < 5; ++i) voices.push_back(mix.DuplicateVoice(original));
    for (VoiceId v : voices) ASSERT_NE(0, v);

    // The same square alone, for comparison.
    AudioEngine single(kRate);
    VoiceMixer singleMix(kRate);
    single.MixEffectsFrom(singleMix);
    VoiceId alone = singleMix.CreateVoice({1, 11025, 8}, square.data(), uint32_t(square.size()));
    ASSERT_TRUE(singleMix.PlayVoice(alone, false));
    std::vector<int16_t> one(2 * kBlock);
    single.Render(one.data(), kBlock);

    // Five at once add up; past the limit's knee the sum bends towards full
    // scale and never reaches it, let alone wraps.
    for (size_t i = 0; i + 1 < voices.size(); ++i) ASSERT_TRUE(mix.PlayVoice(voices[i], false));
    std::vector<int16_t> five(2 * kBlock);
    engine.Render(five.data(), kBlock);
    int bent = 0;
    for (size_t i = 0; i < five.size(); ++i) {
        const float sum = 5.0f * float(one[i]) / 32768.0f;
        ASSERT_NEAR(platform::portable::mixer::SoftLimit(sum) * 32768.0f, five[i], 5) << i;
        ASSERT_LT(std::abs(int32_t(five[i])), 32767) << i;
        bent += std::fabs(sum) > platform::portable::mixer::kLimitKnee;
    }
    EXPECT_GT(bent, kBlock) << "the five voices went over the knee";

    // One voice started late still plays its whole sample after the others end.
    RenderFor(engine, 0.05);
    ASSERT_TRUE(mix.PlayVoice(voices.back(), false));
    RenderFor(engine, 0.06);
    uint32_t status = 0;
    ASSERT_TRUE(mix.VoiceStatus(voices[0], &status));
    EXPECT_EQ(0u, status);
    ASSERT_TRUE(mix.VoiceStatus(voices.back(), &status));
    EXPECT_EQ(uint32_t(kVoicePlaying), status);

    // Releasing the original leaves the duplicate's samples in place.
    EXPECT_NE(nullptr, mix.ReleaseVoice(original));
    EXPECT_FALSE(mix.VoiceStatus(original, &status));
    EXPECT_GT(RenderFor(engine, 0.02).Max(), 11000);
    EXPECT_EQ(0, mix.DuplicateVoice(original)) << "a released voice is gone";
}

// The player's effects volume scales the mix: the setting squared, so half
// the setting is a quarter of the level; 0 is silence; the next block hears it.
TEST_F(EngineVoiceTest, TheEffectsVolumeScalesEveryVoice) {
    auto peak = [&](int32_t volume) {
        AudioEngine e{kRate};
        VoiceMixer eMix{kRate};
        e.MixEffectsFrom(eMix);
        e.SetVolumes(100, volume);
        VoiceId voice = eMix.CreateVoice({1, 11025, 8}, square.data(), uint32_t(square.size()));
        eMix.PlayVoice(voice, true);
        return RenderFor(e, 0.05).Max();
    };
    const int32_t full = peak(100);
    ASSERT_GT(full, 1000);
    EXPECT_NEAR(peak(50), full / 4, full / 100 + 1);
    EXPECT_NEAR(peak(20), full / 25, full / 100 + 1);
    EXPECT_EQ(peak(0), 0);
    // A voice already sounding follows a change at once.
    VoiceId voice = MakeSquare();
    mix.PlayVoice(voice, true);
    EXPECT_EQ(RenderFor(engine, 0.02).Max(), full);
    engine.SetVolumes(100, 0);
    EXPECT_EQ(RenderFor(engine, 0.02).Max(), 0);
    engine.SetVolumes(100, 100);
    EXPECT_EQ(RenderFor(engine, 0.02).Max(), full);
    EXPECT_FLOAT_EQ(AudioEngine::VolumeFactor(-5), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::VolumeFactor(250), 1.0f);
}

TEST_F(EngineVoiceTest, UnplayableFormatsMakeNoVoice) {
    const uint8_t bytes[4] = {128, 128, 128, 128};
    EXPECT_EQ(0, mix.CreateVoice({1, 11025, 8}, bytes, 0));
    EXPECT_EQ(0, mix.CreateVoice({3, 11025, 8}, bytes, 4));
    EXPECT_EQ(0, mix.CreateVoice({1, 0, 8}, bytes, 4));
    EXPECT_EQ(0, mix.CreateVoice({1, 11025, 8}, nullptr, 4));
    EXPECT_NE(0, mix.CreateVoice({2, 22050, 16}, bytes, 4));
}

// Songs ---------------------------------------------------------------------

const char* TestSoundfont() {
    // The small soundfont loads fastest; any General MIDI one will do.
    const char* small = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (FILE* f = std::fopen(small, "rb")) {
        std::fclose(f);
        return small;
    }
    return FindSoundfont();
}

void Collect(SongId song, void* context) {
    static_cast<std::vector<SongId>*>(context)->push_back(song);
}

class SequencerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* soundfont = TestSoundfont();
        if (!soundfont) GTEST_SKIP() << "no General MIDI soundfont installed";
        ASSERT_TRUE(engine.LoadSoundfont(soundfont));
        ASSERT_TRUE(engine.WaitForSoundfont());
        engine.SetSongEndHandler(Collect, &notices);
    }

    SongId Open(const std::string& name, const MidiTrack& track, uint32_t endTick) {
        std::string file = dir.Write(name, track.File(endTick));
        return engine.OpenSong(file.c_str());
    }

    // Three held square-lead notes, 0.75 s in all.
    SongId OpenMelody(const std::string& name = "melody.mid") {
        MidiTrack t;
        t.Program(0, 80).NoteOn(0, 60).NoteOff(240, 60).NoteOn(240, 64).NoteOff(480, 64);
        t.NoteOn(480, 67).NoteOff(720, 67);
        return Open(name, t, 720);
    }
    // One note held for four seconds.
    SongId OpenLong() {
        MidiTrack t;
        t.Program(0, 80).NoteOn(0, 48).NoteOff(3840, 48);
        return Open("long.mid", t, 3840);
    }

    TempDir dir;
    AudioEngine engine{kRate};
    std::vector<SongId> notices;
};

constexpr int32_t kAudible = 1000;  // of 32767
constexpr int32_t kSilent = 40;

TEST_F(SequencerTest, ASongPlayedToItsEndPostsExactlyOneNotice) {
    SongId song = OpenMelody();
    ASSERT_NE(0, song);
    EXPECT_EQ(0, engine.SongTick(song));
    ASSERT_TRUE(engine.PlaySong(song));
    EXPECT_GT(RenderFor(engine, 0.2).Max(), kAudible);
    int64_t frames = 0;
    RenderFor(engine, 5.0, &notices, &frames);
    ASSERT_EQ(std::vector<SongId>{song}, notices);
    // The notice comes as the last note ends (0.75 s in), not seconds later.
    double at = 0.2 + double(frames) / kRate;
    EXPECT_GE(at, 0.74);
    EXPECT_LT(at, 0.85);
    RenderFor(engine, 5.0);
    EXPECT_EQ(1u, notices.size()) << "one end, one notice";
}

TEST_F(SequencerTest, StoppingOrReplacingASongPostsNothingAndSilencesIt) {
    SongId longSong = OpenLong();
    SongId melody = OpenMelody();
    ASSERT_TRUE(engine.PlaySong(longSong));
    EXPECT_GT(RenderFor(engine, 0.5).Max(), kAudible);
    ASSERT_TRUE(engine.StopSong(longSong));
    RenderFor(engine, 0.5);  // what the reverb still carries
    EXPECT_LT(RenderFor(engine, 0.5).Max(), kSilent) << "every note stopped";
    RenderFor(engine, 4.0);
    EXPECT_TRUE(notices.empty());

    // Replaced the way the game does it: stop and rewind, then the new song.
    ASSERT_TRUE(engine.PlaySong(longSong));
    RenderFor(engine, 0.5);
    ASSERT_TRUE(engine.StopSong(longSong));
    ASSERT_TRUE(engine.SeekSongToStart(longSong));
    ASSERT_TRUE(engine.PlaySong(melody));
    RenderFor(engine, 6.0);
    EXPECT_EQ(std::vector<SongId>{melody}, notices);
}

TEST_F(SequencerTest, PauseAndContinueGoOnFromTheSamePlace) {
    SongId song = OpenMelody();
    ASSERT_TRUE(engine.PlaySong(song));
    RenderFor(engine, 0.3);
    int32_t tick = engine.SongTick(song);
    EXPECT_GT(tick, 250);
    EXPECT_LT(tick, 330);
    ASSERT_TRUE(engine.PauseSong(song));
    RenderFor(engine, 0.5);
    EXPECT_LT(RenderFor(engine, 1.0).Max(), kSilent) << "no note hangs while paused";
    EXPECT_EQ(tick, engine.SongTick(song));
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(engine.PlaySong(song));
    EXPECT_GT(RenderFor(engine, 0.1).Max(), kAudible) << "the following notes still play";
    EXPECT_GT(engine.SongTick(song), tick);
    int64_t frames = 0;
    RenderFor(engine, 5.0, &notices, &frames);
    ASSERT_EQ(std::vector<SongId>{song}, notices);
    double rest = 0.1 + double(frames) / kRate;  // 0.75 s song, paused at 0.3 s
    EXPECT_GE(rest, 0.43);
    EXPECT_LT(rest, 0.55);
}

TEST_F(SequencerTest, ARepeatedSongStartsAgainFromItsFirstNote) {
    // The only note is at tick 0: a rewind that skipped it would be silent.
    MidiTrack t;
    t.Program(0, 80).NoteOn(0, 72).NoteOff(480, 72);
    SongId song = Open("once.mid", t, 480);
    ASSERT_TRUE(engine.PlaySong(song));
    RenderFor(engine, 5.0, &notices);
    ASSERT_EQ(1u, notices.size());

    for (int lap = 0; lap < 3; ++lap) {
        // What the game does on the notice of a repeated song, all before the next block.
        ASSERT_TRUE(engine.StopSong(song));
        ASSERT_TRUE(engine.SeekSongToStart(song));
        EXPECT_EQ(0, engine.SongTick(song));
        ASSERT_TRUE(engine.PlaySong(song));
        EXPECT_GT(RenderFor(engine, 0.1).Max(), kAudible) << "lap " << lap;
        int64_t frames = 0;
        RenderFor(engine, 5.0, &notices, &frames);
        EXPECT_EQ(size_t(lap + 2), notices.size());
        double at = 0.1 + double(frames) / kRate;
        EXPECT_GE(at, 0.49) << "a full lap, from the beginning";
        EXPECT_LT(at, 0.6);
    }
}

TEST_F(SequencerTest, AHeldPedalDoesNotCarryIntoTheNextSong) {
    // An organ holds its level for as long as the key (or the pedal) does.
    MidiTrack pedal;
    pedal.Program(0, 16).Control(0, 64, 127).NoteOn(0, 55).NoteOff(10, 55);
    SongId first = Open("pedal.mid", pedal, 3840);
    MidiTrack shortNote;
    shortNote.Program(0, 16).NoteOn(0, 60).NoteOff(100, 60);
    SongId second = Open("short.mid", shortNote, 1920);

    ASSERT_TRUE(engine.PlaySong(first));
    RenderFor(engine, 0.3);
    EXPECT_GT(RenderFor(engine, 0.2).Max(), kAudible) << "the pedal holds the note";
    ASSERT_TRUE(engine.StopSong(first));
    ASSERT_TRUE(engine.SeekSongToStart(first));
    ASSERT_TRUE(engine.PlaySong(second));
    EXPECT_GT(RenderFor(engine, 0.1).Max(), kAudible);
    RenderFor(engine, 0.4);
    EXPECT_LT(RenderFor(engine, 0.5).Max(), kSilent) << "the second song's note was released";
    EXPECT_TRUE(notices.empty());
}

TEST_F(SequencerTest, OnlyMidiFilesOpenAndClosedSongsTakeNoCommands) {
    EXPECT_EQ(0, engine.OpenSong(dir.Path("absent.mid").c_str()));
    std::string wave = dir.Write("not.mid", audio_test::Wave({}));
    EXPECT_EQ(0, engine.OpenSong(wave.c_str()));
    SongId song = OpenMelody();
    ASSERT_NE(0, song);
    ASSERT_TRUE(engine.PlaySong(song));
    RenderFor(engine, 0.1);
    ASSERT_TRUE(engine.CloseSong(song));
    EXPECT_FALSE(engine.PlaySong(song));
    EXPECT_FALSE(engine.StopSong(song));
    EXPECT_FALSE(engine.CloseSong(song));
    RenderFor(engine, 2.0);
    EXPECT_TRUE(notices.empty()) << "closing is not an end";
}

TEST_F(SequencerTest, ASongFileThatCannotBeReadIsSilentAndNeverEnds) {
    std::vector<uint8_t> broken = MidiTrack().File(960);
    broken.resize(20);  // the header and the start of a track that is not there
    std::string file = dir.Write("broken.mid", broken);
    SongId song = engine.OpenSong(file.c_str());
    ASSERT_NE(0, song) << "only the header is checked when it opens";
    ASSERT_TRUE(engine.PlaySong(song));
    EXPECT_EQ(0, RenderFor(engine, 2.0).Max());
    EXPECT_TRUE(notices.empty());
}

// The music volume is the synthesiser's gain, set even while the soundfont
// still loads, and the songs are that much quieter.
TEST_F(SequencerTest, TheMusicVolumeIsTheSynthGain) {
    EXPECT_NEAR(engine.SynthGain(), kSynthGain, 1e-6);
    SongId song = OpenLong();
    ASSERT_TRUE(engine.PlaySong(song));
    RenderFor(engine, 0.3);
    const int32_t full = RenderFor(engine, 0.5).Max();
    ASSERT_GT(full, kAudible);
    engine.SetVolumes(50, 100);
    EXPECT_NEAR(engine.SynthGain(), kSynthGain * 0.25, 1e-6);
    RenderFor(engine, 0.05);
    const int32_t quarter = RenderFor(engine, 0.5).Max();
    EXPECT_LT(quarter, full * 0.4);
    EXPECT_GT(quarter, full * 0.1);
    engine.SetVolumes(0, 100);
    RenderFor(engine, 0.2);
    EXPECT_LT(RenderFor(engine, 0.3).Max(), kSilent);

    AudioEngine early{kRate};
    early.SetVolumes(30, 100);  // before the soundfont is there
    ASSERT_TRUE(early.LoadSoundfont(TestSoundfont()));
    ASSERT_TRUE(early.WaitForSoundfont());
    EXPECT_NEAR(early.SynthGain(), kSynthGain * 0.09, 1e-6);
}

TEST(SequencerWithoutSoundfontTest, SongsStayClosed) {
    TempDir dir;
    MidiTrack t;
    t.NoteOn(0, 60).NoteOff(480, 60);
    std::string file = dir.Write("song.mid", t.File(480));

    AudioEngine none(kRate);
    EXPECT_EQ(0, none.OpenSong(file.c_str()));
    EXPECT_FALSE(none.WaitForSoundfont());

    AudioEngine wrong(kRate);
    EXPECT_FALSE(wrong.LoadSoundfont(file.c_str())) << "a MIDI file is no soundfont";
    EXPECT_FALSE(wrong.LoadSoundfont(nullptr));
    EXPECT_EQ(0, wrong.OpenSong(file.c_str()));
}

// A candidate that is not a soundfont gets a line on stderr and the next one
// is loaded; a missing candidate is passed over quietly unless it was chosen.
TEST(SoundfontCandidatesTest, AFileThatCannotBeLoadedIsReportedAndTheNextIsTried) {
    const char* soundfont = TestSoundfont();
    if (!soundfont) GTEST_SKIP() << "no General MIDI soundfont installed";
    TempDir dir;
    std::string notSoundfont = dir.Write("not.sf2", std::vector<uint8_t>(64, 7));
    std::string missing = dir.Path("missing.sf2");

    ::testing::internal::CaptureStderr();
    AudioEngine engine(kRate);
    ASSERT_TRUE(engine.LoadFirstSoundfont({missing, notSoundfont, soundfont}, true));
    EXPECT_TRUE(engine.WaitForSoundfont());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("soundfont " + missing + ": No such file or directory"), std::string::npos)
        << said;
    EXPECT_NE(
        said.find("soundfont " + notSoundfont + ": not a SoundFont 2 file; trying the next one"),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find(soundfont), std::string::npos) << "the one that loaded is quiet";

    ::testing::internal::CaptureStderr();
    AudioEngine quiet(kRate);
    ASSERT_TRUE(quiet.LoadFirstSoundfont({missing, soundfont}, false));
    EXPECT_TRUE(quiet.WaitForSoundfont());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a usual place that is empty";

    ::testing::internal::CaptureStderr();
    AudioEngine none(kRate);
    ASSERT_TRUE(none.LoadFirstSoundfont({notSoundfont}, false));
    EXPECT_FALSE(none.WaitForSoundfont());
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no General MIDI soundfont could be loaded"), std::string::npos) << said;
}

}  // namespace
}  // namespace platform::portable
