// Shared by the fuzz targets: every loader has a parse-from-bytes entry beside
// its load-from-file one, so the inputs are handed over as they come.
#pragma once
#include "headless/headless.h"

namespace fuzz {

// The headless platform keeps a call log by default; a fuzzer would grow it forever.
inline void QuietPlatform() {
    headless::SetLogging(false);
}

}  // namespace fuzz
