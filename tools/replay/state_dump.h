// One JSON object describing the running game after a pass.
#pragma once
#include <cstdint>
#include <string>

namespace replay {

std::string DumpState(int64_t pass);

}  // namespace replay
