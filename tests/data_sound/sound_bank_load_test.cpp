// Every effect krolan-data writes loads through the game's own SoundBank, with
// the arguments the shell passes, into its slot's six voices.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "sound_files.h"

namespace krolan {
namespace {

// Pairs a bank slot with the effect file loaded into it.
struct SlotFile {
    int32_t slot;
    const char* file;
};

const SlotFile kSlots[] = {
    {SoundBossSection, "bexplo1.wav"},  {SoundBossDeath, "bexplo2.wav"},
    {SoundBossArrives, "bossin.wav"},   {SoundHit, "damage1.wav"},
    {SoundDeflect, "damage2.wav"},      {SoundExplode0, "explode0.wav"},
    {SoundExplode1, "explode1.wav"},    {SoundExplode2, "explode2.wav"},
    {SoundExplode3, "explode3.wav"},    {SoundFreak12, "freak12.wav"},
    {SoundFreak16, "freak16.wav"},      {SoundMenu, "menu.wav"},
    {SoundPlayerDeath, "pdeath.wav"},   {SoundStart, "start.wav"},
    {SoundWeaponSelect, "wselect.wav"},
};

// Loads all the slots into one bank and checks each right after its load; playing starts only when
// every slot is filled.
TEST(DataSoundBank, LoadThroughTheSoundBankIntoEverySlot) {
    headless::Reset();
    SoundBank bank;
    ASSERT_TRUE(bank.Init());
    for (const SlotFile& s : kSlots) {
        std::string path = std::string(KROLAN_DATA_DIR) + "/" + s.file;
        // The numbers are bits, sample rate and channels, the same format effects_test.cpp demands
        // of each file.
        ASSERT_TRUE(bank.Load(s.slot, path.c_str(), 8, 11025, 1)) << s.file;
        const SoundSlot& slot = bank.slots[s.slot];
        sound_test::Wav wav = sound_test::ParseWav(sound_test::ReadBytes(path));
        ASSERT_TRUE(wav.ok) << s.file;
        // The bank holds exactly the file's samples, and every voice exists.
        ASSERT_EQ(slot.sampleSize, wav.data.size()) << s.file;
        // Has to be fatal, because the next check reads through this pointer.
        ASSERT_NE(slot.sampleBytes, nullptr);
        // Built from pointer ranges, so a zero byte among the samples does not cut the comparison
        // short.
        EXPECT_EQ(std::string(slot.sampleBytes, slot.sampleBytes + slot.sampleSize),
                  std::string(wav.data.begin(), wav.data.end()))
            << s.file;
        for (int v = 0; v < SoundSlot::kVoices; ++v)
            EXPECT_NE(slot.voices[v], 0) << s.file << " voice " << v;
        EXPECT_EQ(headless::VoiceSampleSize(slot.voices[0]), wav.data.size()) << s.file;
    }
    // Each plays when asked.
    for (const SlotFile& s : kSlots) EXPECT_TRUE(bank.Play(s.slot, false)) << s.file;
    // One start per slot: a sound that started twice would fail here just as a missing one would.
    EXPECT_EQ(headless::EffectStarts().size(), std::size(kSlots));
}

}  // namespace
}  // namespace krolan
