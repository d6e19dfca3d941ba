// WAV files: load the input into an effect slot with the format the game asks
// for, play it centred and panned, then release the slot.
#include <cstdint>

#include "fuzz_input.h"
#include "audio/sound_bank.h"
#include "world/stage.h"

namespace {

const std::string& Path() {
    static const std::string path = fuzz::ScratchPath("wav");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    krolan::soundBank.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(Path(), data, size);
    constexpr int32_t kSlot = krolan::SoundExplode0;
    krolan::SoundBank& bank = krolan::soundBank;
    if (!bank.Load(kSlot, Path().c_str(), 8, 11025, 1)) return 0;
    const krolan::SoundSlot& slot = bank.slots[kSlot];
    if (slot.sampleSize > size || (slot.sampleSize > 0 && slot.sampleBytes == nullptr)) {
        __builtin_trap();  // the samples come out of the file
    }
    bank.Play(kSlot, false);
    bank.PlayPanned(kSlot, false, stage.PanAt(-400));
    bank.PlayPanned(kSlot, true, stage.PanAt(900));
    bank.ReleaseSlot(kSlot);
    return 0;
}
