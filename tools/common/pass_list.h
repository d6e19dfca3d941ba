// A list of pass numbers: "all", or numbers and ranges "A-B" separated by commas.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// A pass number written in decimal, from `least` to the last pass a timeline
// may name; false for anything else (a number out of that range too).
bool ReadPassNumber(const std::string& text, int64_t least, int64_t* out);

class PassList {
  public:
    bool Parse(const std::string& text);
    bool Contains(int64_t pass) const;

  private:
    bool all_ = false;
    std::vector<std::pair<int64_t, int64_t>> ranges_;
};

}  // namespace tools
