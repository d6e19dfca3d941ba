// The game's own sound effects and songs, as krolan-data writes them, through
// the bank and the real sound engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "portable/audio_engine.h"
#include "support/data_files.h"

namespace krolan {
namespace {

using testing_support::DataPath;

// A file counts as present only if it can be opened for reading, so an unreadable one makes the
// tests skip as well.
bool Exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The index is the slot number, so the names must stay in slot order. A name too many fails to
// compile, but one too few leaves a null pointer that would break the std::string built from it.
const char* const kEffects[SoundSlotCount] = {
    "bexplo1.wav",  "bexplo2.wav",  "bossin.wav",   "damage1.wav",  "damage2.wav",
    "explode0.wav", "explode1.wav", "explode2.wav", "explode3.wav", "freak12.wav",
    "freak16.wav",  "menu.wav",     "pdeath.wav",   "start.wav",    "wselect.wav"};

// menu.wav stands for the whole set: without it the test skips, but once it is there any other
// missing effect is a failure.
TEST(GameSoundDataTest, EveryEffectLoadsWithSixVoicesAndSoundsInTheEngine) {
    if (!Exists(DataPath("menu.wav"))) GTEST_SKIP() << "no game data yet";
    headless::Reset();
    SoundBank bank;
    ASSERT_TRUE(bank.Init());
    platform::portable::AudioEngine engine(44100);
    platform::portable::VoiceMixer mix(44100);
    // Connects mix to the engine, so that a voice started on mix is heard in what engine.Render
    // writes.
    engine.MixEffectsFrom(mix);
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        std::string file = DataPath(kEffects[slot]);
        ASSERT_TRUE(bank.Load(slot, file.c_str(), 8, 11025, 1)) << kEffects[slot];
        const SoundSlot& s = bank.slots[slot];
        for (platform::VoiceId v : s.voices) EXPECT_NE(0, v) << kEffects[slot];
        EXPECT_GT(s.sampleSize, 100u) << kEffects[slot];

        // The same samples through the real mixer: audible, and over when they end.
        platform::VoiceId voice = mix.CreateVoice({1, 11025, 8}, s.sampleBytes, s.sampleSize);
        ASSERT_NE(0, voice);
        ASSERT_TRUE(mix.PlayVoice(voice, false));
        std::vector<int16_t> block(2 * 256);
        int32_t peak = 0;
        // At 8 bits mono one byte is one source frame, and each becomes four output frames. For
        // 1000 bytes that is 4000 frames, which the loop covers with 16 blocks, or 4096 frames, so
        // the end of the sample is always reached.
        int64_t frames = int64_t(s.sampleSize) * 4;  // 11025 to 44100
        for (int64_t done = 0; done < frames; done += 256) {
            engine.Render(block.data(), 256);
            for (int16_t x : block) peak = std::max(peak, std::abs(int32_t(x)));
        }
        EXPECT_GT(peak, 3000) << kEffects[slot];
        // Starts at 1 so that a call which left it untouched could not pass for an idle voice.
        // Voices stay in mix from slot to slot, and one still sounding would add to the next
        // effect's peak.
        uint32_t status = 1;
        ASSERT_TRUE(mix.VoiceStatus(voice, &status));
        EXPECT_EQ(0u, status) << kEffects[slot] << " idles after its length";
    }
}

TEST(GameSongDataTest, EverySongPlaysAndTheStageSongEndsWithOneNotice) {
    if (!Exists(DataPath("stage1.mid"))) GTEST_SKIP() << "no game data yet";
    // This one path is tried first; otherwise the engine's own search decides, and a null result
    // skips the test.
    const char* soundfont = Exists("/usr/share/sounds/sf2/TimGM6mb.sf2")
                                ? "/usr/share/sounds/sf2/TimGM6mb.sf2"
                                : platform::portable::FindSoundfont();
    if (!soundfont) GTEST_SKIP() << "no General MIDI soundfont installed";
    platform::portable::AudioEngine engine(44100);
    ASSERT_TRUE(engine.LoadSoundfont(soundfont));
    ASSERT_TRUE(engine.WaitForSoundfont());
    std::vector<platform::SongId> notices;
    // The handler captures nothing, so the list reaches it through the context pointer.
    engine.SetSongEndHandler(
        [](platform::SongId song, void* context) {
            static_cast<std::vector<platform::SongId>*>(context)->push_back(song);
        },
        &notices);

    std::vector<int16_t> block(2 * 256);
    // notices is not cleared between songs. An end notice from opening.mid within its three
    // seconds would keep the long loop for stage1.mid from running at all.
    for (const char* name : {"opening.mid", "stage1.mid", "ending.mid", "gameover.mid"}) {
        std::string file = DataPath(name);
        platform::SongId song = engine.OpenSong(file.c_str());
        ASSERT_NE(0, song) << name;
        ASSERT_TRUE(engine.PlaySong(song)) << name;
        int32_t peak = 0;
        // Whole blocks only: 132300 / 256 gives 516 blocks, just under three seconds.
        for (int b = 0; b < 3 * 44100 / 256; ++b) {
            engine.Render(block.data(), 256);
            for (int16_t x : block) peak = std::max(peak, std::abs(int32_t(x)));
        }
        EXPECT_GT(peak, 1000) << name << " is heard in its first seconds";

        if (std::string(name) == "stage1.mid") {
            // Ten minutes of audio at most; the song is far shorter.
            for (int b = 0; notices.empty() && b < 600 * 44100 / 256; ++b) {
                engine.Render(block.data(), 256);
            }
            // Comparing whole lists checks the count and the id together. Rendering stops with the
            // block that brought the notice, and a song that never ends leaves the list empty and
            // fails here.
            EXPECT_EQ(std::vector<platform::SongId>{song}, notices);
        }
        engine.StopSong(song);
        engine.SeekSongToStart(song);
        engine.CloseSong(song);
    }
}

}  // namespace
}  // namespace krolan
