// One JSON object describing the running game after a pass.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "seam/sound.h"

namespace replay {

// An effect started during the pass: the voice it was duplicated from (or
// itself) and its pan.
struct SoundStart {
    platform::VoiceId original;
    int32_t pan;
};

// The platform that ran the pass supplies the effects it started.
std::string DumpState(int64_t pass, const std::vector<SoundStart>& sounds);

}  // namespace replay
