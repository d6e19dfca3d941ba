/*
 * Turns a text selection of passes into inclusive ranges, which Contains scans in order until one
 * matches. Parse clears the earlier selection first, so an object can be reused.
 */
#include "common/pass_list.h"

#include <sstream>

#include "settings/key_timeline.h"

namespace tools {

bool ReadPassNumber(const std::string& text, int64_t least, int64_t* out) {
    int64_t v = 0;
    if (!krolan::ReadTimelineNumber(text, &v) || v < least) return false;
    *out = v;
    return true;
}

namespace {
bool ReadNumber(const std::string& s, int64_t* out) {
    return ReadPassNumber(s, 0, out);
}
}  // namespace

bool PassList::Parse(const std::string& text) {
    all_ = false;
    ranges_.clear();
    if (text == "all") {
        all_ = true;
        return true;
    }
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t dash = item.find('-');
        int64_t a = 0, b = 0;
        // A lone number becomes a range of one: 7 is kept as 7 to 7. 12-20 is split at its first
        // dash, and 20-12 is refused.
        if (dash == std::string::npos) {
            if (!ReadNumber(item, &a)) return false;
            b = a;
        } else if (!ReadNumber(item.substr(0, dash), &a) ||
                   !ReadNumber(item.substr(dash + 1), &b) || b < a) {
            return false;
        }
        ranges_.push_back({a, b});
    }
    // Empty text yields no items, so it fails here.
    return !ranges_.empty();
}

bool PassList::Contains(int64_t pass) const {
    if (all_) return true;
    for (const auto& [a, b] : ranges_) {
        if (pass >= a && pass <= b) return true;
    }
    return false;
}

}  // namespace tools
