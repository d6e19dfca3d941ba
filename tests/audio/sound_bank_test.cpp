/*
 * Runs SoundBank against the headless platform layer, which records each effect start, voice and
 * call and can be told to fail a chosen operation. WAV files are built byte by byte in a temporary
 * folder, loaded into slots and started; the tests then compare the bank's return values and slot
 * fields with what the headless side recorded. The headless state is global, so it is reset before
 * a bank is initialised, and the voices a test leaves sounding affect its later starts.
 */
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "headless/headless.h"
#include "wave_fixture.h"
#include "world/stage.h"

namespace krolan {
namespace {

using namespace audio_test;

// `dir` is declared before `bank`, so the bank is destroyed first and its files outlive it.
// `stage` is shared by all tests, which is why its camera is put back both before and after each
// one.
class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        stage.cameraX = 0;
        ASSERT_TRUE(bank.Init());
    }
    void TearDown() override { stage.cameraX = 0; }

    // Loads a plain 8-bit mono effect of `samples` bytes into `slot`.
    bool LoadPlain(int32_t slot, size_t samples = 1103) {
        // The slot number in the name gives each slot its own file; loading the same slot again
        // overwrites that file.
        std::string file =
            dir.Write("plain" + std::to_string(slot) + ".wav",
                      Wave({Chunk("fmt ", Pcm8Mono()), Chunk("data", Samples(samples))}));
        // The last three arguments are bits per sample, samples per second and channels.
        return bank.Load(slot, file.c_str(), 8, 11025, 1);
    }

    TempDir dir;
    SoundBank bank;
};

TEST_F(SoundBankTest, PanFollowsTheScreenPositionTruncatedAndClamped) {
    ASSERT_TRUE(LoadPlain(SoundHit));
    struct Case {
        int32_t screenX;
        int32_t pan;
    };
    // The centre is x = 160 and each pixel is worth 10000 / 160 = 62.5. At x = 1 that gives -159 *
    // 62.5 = -9937.5, expected as -9937, and x = 159 gives -62: the fraction is dropped towards
    // zero on both sides, not rounded down. From 320 up, and below 0, the value stays at the
    // limit.
    const Case cases[] = {{160, 0},       {0, -10000},          {80, -5000},   {240, 5000},
                          {1, -9937},     {159, -62},           {161, 62},     {319, 9937},
                          {320, 10000},   {321, 10000},         {5000, 10000}, {-1, -10000},
                          {-400, -10000}, {-2000000000, -10000}};
    // The pan comes from the screen x, so the camera's offset must be taken off.
    stage.cameraX = 1234;
    for (const Case& c : cases) {
        // A slot has six voices and there are fourteen cases, so without the stop the later starts
        // would be dropped. Clearing the list lets each case look at entry 0.
        headless::StopAllVoices();
        headless::ClearEffectStarts();
        int32_t worldX = c.screenX + stage.cameraX;
        // This x goes in without the camera offset and ends up further left still. Its distance
        // times 10000 does not fit in 32 bits, so the case fails if the scaling wraps before the
        // clamp.
        if (c.screenX == -2000000000) worldX = c.screenX;  // far left whatever the camera
        EXPECT_TRUE(bank.PlayPanned(SoundHit, false, stage.PanAt(worldX))) << c.screenX;
        ASSERT_EQ(1u, headless::EffectStarts().size()) << c.screenX;
        EXPECT_EQ(c.pan, headless::EffectStarts()[0].pan) << "screen x " << c.screenX;
    }
}

// World x 0 with the camera at 0 pans fully left, so the voice is left at -10000. Play has to set
// the pan back to 0 itself.
TEST_F(SoundBankTest, PlayIsCentredEvenAfterAPannedStartOfTheSameVoice) {
    ASSERT_TRUE(LoadPlain(SoundMenu));
    ASSERT_TRUE(bank.PlayPanned(SoundMenu, false, stage.PanAt(0)));
    // Stopping makes the first voice idle, so the second start takes it again; otherwise the next
    // voice would be used and the old pan would not matter.
    headless::StopAllVoices();
    ASSERT_TRUE(bank.Play(SoundMenu, false));
    ASSERT_EQ(2u, headless::EffectStarts().size());
    EXPECT_EQ(headless::EffectStarts()[0].voice, headless::EffectStarts()[1].voice);
    EXPECT_EQ(0, headless::EffectStarts()[1].pan);
}

// A true result from Play does not prove that a sound started: a start that finds all six voices
// busy is dropped and still returns true. The recorded starts are what tell the two apart.
TEST_F(SoundBankTest, SixVoicesSoundAtOnceAndASeventhStartIsDroppedButReportsSuccess) {
    ASSERT_TRUE(LoadPlain(SoundExplode1));
    ASSERT_TRUE(LoadPlain(SoundExplode2));
    const SoundSlot& slot = bank.slots[SoundExplode1];
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(bank.Play(SoundExplode1, false)) << i;

    // This is a reference to the live list, so the size checks below see later starts without
    // fetching it again.
    const auto& starts = headless::EffectStarts();
    ASSERT_EQ(6u, starts.size()) << "the seventh start finds every voice busy";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slot.voices[i], starts[i].voice) << "voices are taken in order";
        EXPECT_EQ(slot.voices[0], starts[i].original) << "every voice shares voice 0's samples";
    }
    EXPECT_TRUE(bank.Play(SoundExplode2, false));
    ASSERT_EQ(7u, starts.size()) << "another slot is not affected";
    EXPECT_EQ(bank.slots[SoundExplode2].voices[0], starts[6].voice);

    // 1103 samples at 11025 Hz sound for 100 ms; then the first voice is idle again.
    headless::AdvanceTime(100);
    EXPECT_TRUE(bank.Play(SoundExplode1, false));
    ASSERT_EQ(8u, starts.size());
    EXPECT_EQ(slot.voices[0], starts[7].voice);
}

// The header says 16-bit stereo at 44100 Hz while Load is told 8-bit mono at 11025 Hz, so a voice
// built from the header would fail all three format checks.
TEST_F(SoundBankTest, VoiceFormatComesFromTheLoadArgumentsNotTheFile) {
    Bytes samples = Samples(4000);
    std::string file =
        dir.Write("stereo16.wav",
                  Wave({Chunk("fmt ", Format(1, 2, 44100, 16, true)), Chunk("data", samples)}));
    ASSERT_TRUE(bank.Load(SoundBossDeath, file.c_str(), 8, 11025, 1));
    const SoundSlot& slot = bank.slots[SoundBossDeath];
    const platform::VoiceFormat* format = headless::VoiceFormatOf(slot.voices[0]);
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(1, format->channels);
    EXPECT_EQ(11025, format->samplesPerSecond);
    EXPECT_EQ(8, format->bitsPerSample);
    EXPECT_EQ(samples.size(), headless::VoiceSampleSize(slot.voices[0]));
    ASSERT_EQ(samples.size(), slot.sampleSize);
    // The 4000 bytes must arrive unchanged, with no conversion between the two formats.
    EXPECT_EQ(0, std::memcmp(samples.data(), slot.sampleBytes, samples.size()));
    for (int v = 1; v < SoundSlot::kVoices; ++v) {
        EXPECT_NE(0, slot.voices[v]);
        EXPECT_EQ(slot.voices[0], headless::VoiceOriginal(slot.voices[v]));
    }
    EXPECT_TRUE(bank.Play(SoundBossDeath, false));
}

// Files that must load (and play) and files that must be refused, leaving
// their slot silent.
TEST_F(SoundBankTest, WaveFilesAreReadByTheChunkRules) {
    Bytes data = Chunk("data", Samples(500));
    Bytes fmt = Chunk("fmt ", Pcm8Mono());
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    };
    // The payload is 4 + 4 + 4 + 3 = 15 bytes, so Chunk adds a pad byte. A reader that skips 15
    // instead of 16 misses the "data" header that follows.
    Bytes list =
        Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 'c'});
    Bytes truncatedData = Wave({fmt, Chunk("data", Samples(100), 5000)});
    // `loads` is the expected result of every check in the loop below. A refused file must make
    // Load return false, leave voice 0 at zero and make Play fail.
    const Case cases[] = {
        {"plain 16-byte format chunk", Wave({fmt, data}), true},
        {"18-byte format chunk", Wave({Chunk("fmt ", Format(1, 1, 11025, 8, true)), data}), true},
        {"fact and odd-sized LIST chunks before data", Wave({fmt, Chunk("fact", Bytes{1, 2, 3, 4}), list, data}), true},
        {"format taken from the first chunk whatever its name",
         Wave({Chunk("junk", Pcm8Mono()), data}), true},
        {"a chunk before the RIFF form is skipped", [&] {
             // Header and payload take 8 + 6 = 14 bytes, so the RIFF chunk starts at offset 14
             // rather than 0.
             Bytes b = Chunk("JUNK", Bytes(6, 0));
             Bytes w = Wave({fmt, data});
             b.insert(b.end(), w.begin(), w.end());
             return b;
         }(), true},
        {"RIFF size larger than the file", Wave({fmt, data}, 1 << 30), true},
        {"format tag 2", Wave({Chunk("fmt ", Format(2, 1, 11025, 4, true)), data}), false},
        {"format tag 0xFFFE", Wave({Chunk("fmt ", Format(0xFFFE, 1, 11025, 8, true)), data}), false},
        {"file ends inside the 18 format bytes", Wave({fmt}), false},
        {"format chunk of 8 bytes at the end", Wave({Chunk("fmt ", Bytes{1, 0, 1, 0, 0x11, 0x2B, 0, 0})}), false},
        {"no data chunk", Wave({fmt, Chunk("fact", Bytes{1, 2, 3, 4})}), false},
        {"data outside the RIFF form", [&] {
             // The claimed size covers "WAVE" (4 bytes) and the format chunk (8 + 16), 28 in all,
             // so the data chunk appended next lies past the end of the form.
             Bytes b = Wave({fmt}, 4 + fmt.size());
             b.insert(b.end(), data.begin(), data.end());
             return b;
         }(), false},
        {"data chunk claims more than the file holds", truncatedData, false},
        {"format chunk size runs past the file", Wave({Chunk("fmt ", Pcm8Mono(), 0x7FFFFFF0), data}), false},
        {"form type is not WAVE", [&] {
             Bytes b = Wave({fmt, data});
             // Offset 8 is the form type, after the "RIFF" tag and its 4-byte size.
             std::memcpy(b.data() + 8, "AVI ", 4);
             return b;
         }(), false},
        {"not a RIFF file", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}, false},
        {"empty file", Bytes{}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a reset device and a bank of its own, so the start count and slot state
        // cannot carry over from the case before.
        headless::Reset();
        SoundBank fresh;
        ASSERT_TRUE(fresh.Init());
        std::string file = dir.Write("case" + std::to_string(n++) + ".wav", c.file);
        EXPECT_EQ(c.loads, fresh.Load(SoundHit, file.c_str(), 8, 11025, 1)) << c.what;
        EXPECT_EQ(c.loads, fresh.slots[SoundHit].voices[0] != 0) << c.what;
        EXPECT_EQ(c.loads, fresh.Play(SoundHit, false)) << c.what;
        EXPECT_EQ(c.loads ? 1u : 0u, headless::EffectStarts().size()) << c.what;
        if (c.loads) {
            // All the loading cases share the same 500-byte data chunk, so extra chunks or a wrong
            // RIFF size must not change the size read.
            EXPECT_EQ(500u, fresh.slots[SoundHit].sampleSize) << c.what;
        }
    }
}

// The slots are loaded in order with the missing file among them, so the others must neither fail
// nor shift because of it.
TEST_F(SoundBankTest, MissingFileLeavesOnlyItsSlotSilent) {
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        if (slot == SoundDeflect) {
            EXPECT_FALSE(bank.Load(slot, dir.Path("absent.wav").c_str(), 8, 11025, 1));
        } else {
            ASSERT_TRUE(LoadPlain(slot));
        }
    }
    EXPECT_FALSE(bank.Play(SoundDeflect, false));
    EXPECT_FALSE(bank.PlayPanned(SoundDeflect, false, stage.PanAt(100)));
    EXPECT_TRUE(headless::EffectStarts().empty());
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        if (slot != SoundDeflect) {
            EXPECT_TRUE(bank.Play(slot, false)) << slot;
        }
    }
    // No voices are stopped between these starts. Each slot has voices of its own, so every loaded
    // slot adds exactly one start.
    EXPECT_EQ(size_t(SoundSlotCount - 1), headless::EffectStarts().size());
}

// An empty call log shows that the bank turns these requests down before it reaches the device. -1
// and SoundSlotCount lie just outside the valid range, while SoundMenu is valid but not loaded.
TEST_F(SoundBankTest, UnloadedOrOutOfRangeSlotsDoNothing) {
    headless::SetVerbose(true);
    // Drops the calls that SetUp's Init may have logged.
    headless::ClearCallLog();
    EXPECT_FALSE(bank.Play(SoundMenu, false)) << "the pause on a failed start-up asks for this";
    EXPECT_FALSE(bank.Play(-1, false));
    EXPECT_FALSE(bank.PlayPanned(SoundSlotCount, false, stage.PanAt(0)));
    EXPECT_FALSE(bank.ReleaseSlot(SoundSlotCount));
    EXPECT_TRUE(headless::CallLog().empty());
}

TEST_F(SoundBankTest, DeviceFailuresWhileMakingVoices) {
    // No voice 0: the load still reports success but the slot is silent.
    headless::SetFailure(headless::OpSoundCreateVoice, true);
    EXPECT_TRUE(LoadPlain(SoundStart));
    EXPECT_EQ(0, bank.slots[SoundStart].voices[0]);
    EXPECT_FALSE(bank.Play(SoundStart, false));
    // Creation must work again here, or the next part would have no voice 0 to test.
    headless::SetFailure(headless::OpSoundCreateVoice, false);

    // No duplicates: only voice 0 exists, so a second start is dropped.
    headless::SetFailure(headless::OpSoundDuplicateVoice, true);
    EXPECT_TRUE(LoadPlain(SoundWeaponSelect));
    EXPECT_NE(0, bank.slots[SoundWeaponSelect].voices[0]);
    EXPECT_EQ(0, bank.slots[SoundWeaponSelect].voices[1]);
    EXPECT_TRUE(bank.Play(SoundWeaponSelect, false));
    // Voice 0 is still sounding and there is no other, so this start is dropped yet returns true,
    // as with a full set of six.
    EXPECT_TRUE(bank.Play(SoundWeaponSelect, false));
    EXPECT_EQ(1u, headless::EffectStarts().size());
}

// A device error makes the start return false, unlike a start dropped for want of an idle voice.
// Only one operation fails at a time, so each has to be checked by the bank on its own.
TEST_F(SoundBankTest, FailingStatusPanOrPlayFailsTheStart) {
    ASSERT_TRUE(LoadPlain(SoundHit));
    for (headless::Operation op :
         {headless::OpSoundVoiceStatus, headless::OpSoundSetPan, headless::OpSoundPlayVoice}) {
        headless::SetFailure(op, true);
        EXPECT_FALSE(bank.PlayPanned(SoundHit, false, stage.PanAt(200))) << op;
        headless::SetFailure(op, false);
    }
    EXPECT_TRUE(headless::EffectStarts().empty());
}

// Duplicates share the samples of voice 0, so the original is released after them, and the device
// goes last.
TEST_F(SoundBankTest, TearDownReleasesDuplicatesThenOriginalPerSlotThenTheDevice) {
    headless::SetVerbose(true);
    {
        SoundBank local;
        ASSERT_TRUE(local.Init());
        std::string file =
            dir.Write("t.wav", Wave({Chunk("fmt ", Pcm8Mono()), Chunk("data", Samples(64))}));
        ASSERT_TRUE(local.Load(SoundBossSection, file.c_str(), 8, 11025, 1));
        // The failed load takes no voice ids, so the next slot's voices still begin at 7.
        ASSERT_FALSE(local.Load(SoundBossDeath, dir.Path("none.wav").c_str(), 8, 11025, 1));
        ASSERT_TRUE(local.Load(SoundBossArrives, file.c_str(), 8, 11025, 1));
        // Clearing here leaves only the destructor's calls in the log.
        headless::ClearCallLog();
        // `local` goes out of scope here.
    }
    std::vector<std::string> releases;
    for (const std::string& line : headless::CallLog()) {
        // rfind with position 0 tests for a prefix, which matches both the voice releases and the
        // final device release.
        if (line.rfind("SoundRelease", 0) == 0) releases.push_back(line);
    }
    // The fixture's own bank made no voices, so the ids here are 1..6 and 7..12.
    const std::vector<std::string> expected = {
        "SoundReleaseVoice 2",  "SoundReleaseVoice 3",  "SoundReleaseVoice 4",
        "SoundReleaseVoice 5",  "SoundReleaseVoice 6",  "SoundReleaseVoice 1",
        "SoundReleaseVoice 8",  "SoundReleaseVoice 9",  "SoundReleaseVoice 10",
        "SoundReleaseVoice 11", "SoundReleaseVoice 12", "SoundReleaseVoice 7",
        "SoundRelease"};
    EXPECT_EQ(expected, releases);
    EXPECT_EQ(0u, headless::LiveVoices());
}

TEST_F(SoundBankTest, ReleaseSlotEmptiesItSoItPlaysNothing) {
    ASSERT_TRUE(LoadPlain(SoundFreak12));
    EXPECT_TRUE(bank.ReleaseSlot(SoundFreak12));
    const SoundSlot& slot = bank.slots[SoundFreak12];
    EXPECT_EQ(nullptr, slot.sampleBytes);
    EXPECT_TRUE(std::all_of(std::begin(slot.voices), std::end(slot.voices),
                            [](platform::VoiceId v) { return v == 0; }));
    EXPECT_FALSE(bank.Play(SoundFreak12, false));
    // No other slot was loaded, so zero means that all six voices are gone, not just the first.
    EXPECT_EQ(0u, headless::LiveVoices());
}

// The two lengths tell old samples from new. If the second load did not release the first set,
// twelve voices would be alive instead of six.
TEST_F(SoundBankTest, LoadingASlotAgainReplacesItsVoices) {
    ASSERT_TRUE(LoadPlain(SoundStart, 200));
    ASSERT_TRUE(LoadPlain(SoundStart, 300));
    EXPECT_EQ(size_t(SoundSlot::kVoices), headless::LiveVoices());
    EXPECT_EQ(300u, bank.slots[SoundStart].sampleSize);
    EXPECT_EQ(300u, headless::VoiceSampleSize(bank.slots[SoundStart].voices[0]));
}

// A plain TEST, because the fixture's SetUp requires Init to succeed. The bank is destroyed at the
// end of each pass, so its destructor also runs after a failed Init.
TEST(SoundBankInitTest, FailsWhenEitherDeviceStepFails) {
    for (headless::Operation op : {headless::OpSoundCreate, headless::OpSoundSetCooperative}) {
        headless::Reset();
        headless::SetFailure(op, true);
        SoundBank bank;
        EXPECT_FALSE(bank.Init()) << op;
    }
}

}  // namespace
}  // namespace krolan
