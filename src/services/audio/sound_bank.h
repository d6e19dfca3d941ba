// The fifteen sound effects: six voices per slot sharing one sample block,
// started centred or panned by where on the screen the event happens.
#pragma once
#include <cstddef>
#include <cstdint>

#include "seam/sound.h"

namespace krolan {

enum SoundSlotId : int32_t {
    SoundBossSection = 0,    // "bexplo1.wav"
    SoundBossDeath = 1,      // "bexplo2.wav"
    SoundBossArrives = 2,    // "bossin.wav"
    SoundHit = 3,            // "damage1.wav"
    SoundDeflect = 4,        // "damage2.wav"
    SoundExplode0 = 5,       // "explode0.wav"
    SoundExplode1 = 6,       // "explode1.wav"
    SoundExplode2 = 7,       // "explode2.wav"
    SoundExplode3 = 8,       // "explode3.wav"
    SoundFreak12 = 9,        // "freak12.wav"
    SoundFreak16 = 10,       // "freak16.wav"
    SoundMenu = 11,          // "menu.wav"
    SoundPlayerDeath = 12,   // "pdeath.wav"
    SoundStart = 13,         // "start.wav"
    SoundWeaponSelect = 14,  // "wselect.wav"
    SoundSlotCount = 15
};

// The effect files, by slot; the shell loads them in this order.
extern const char* const kSoundSlotFiles[SoundSlotCount];

struct SoundSlot {
    static constexpr int kVoices = 6;
    uint8_t* sampleBytes = nullptr;
    uint32_t sampleSize = 0;
    platform::VoiceId voices[kVoices] = {};
};

class SoundBank {
  public:
    static constexpr int32_t kPanLeft = -10000;  // hundredths of a dB off the right
    static constexpr int32_t kPanRight = 10000;

    SoundBank() = default;
    ~SoundBank();
    // Frees every slot and the sound device (the destructor does it too).
    void Release();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    bool Init();
    bool Load(int32_t slot, const char* fileName, int32_t bitsPerSample, int32_t samplesPerSecond,
              int32_t channels);
    // The same from the file's bytes (the layout is in formats/wave_file.h).
    bool Parse(int32_t slot, const uint8_t* bytes, size_t size, int32_t bitsPerSample,
               int32_t samplesPerSecond, int32_t channels);
    bool Play(int32_t slot, bool loop);
    // Panned by the game, which knows where on the screen the sound is made
    // (Stage::PanAt).
    bool PlayPanned(int32_t slot, bool loop, int32_t pan);
    bool ReleaseSlot(int32_t slot);

    bool device = false;  // the sound device was created
    bool muted = false;   // while set, starts are dropped (a run replayed unheard)
    SoundSlot slots[SoundSlotCount];

  private:
    // Plays the slot on its first idle voice with the given pan.
    bool Start(int32_t slot, bool loop, int32_t pan);
};

// The global object, defined with the others in the composition root.
extern SoundBank soundBank;

}  // namespace krolan
