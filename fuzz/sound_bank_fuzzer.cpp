// WAV files: parse the input into an effect slot with the format the game asks
// for, play it centred and panned, then release the slot.
#include <cstdint>

#include "audio/sound_bank.h"
#include "formats/wave_file.h"
#include "fuzz_input.h"
#include "world/stage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    krolan::soundBank.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kSlot = krolan::SoundExplode0;
    krolan::SoundBank& bank = krolan::soundBank;
    if (!bank.Parse(kSlot, data, size, formats::kWaveBitsPerSample, formats::kWaveSamplesPerSecond,
                    formats::kWaveChannels))
        return 0;
    const krolan::SoundSlot& slot = bank.slots[kSlot];
    if (slot.sampleSize > size || (slot.sampleSize > 0 && slot.sampleBytes == nullptr)) {
        __builtin_trap();  // the samples come out of the file
    }
    bank.Play(kSlot, false);
    bank.PlayPanned(kSlot, false, krolan::stage.PanAt(-400));
    bank.PlayPanned(kSlot, true, krolan::stage.PanAt(900));
    bank.ReleaseSlot(kSlot);
    return 0;
}
