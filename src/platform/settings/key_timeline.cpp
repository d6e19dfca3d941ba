#include "settings/key_timeline.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "settings/key_names.h"

namespace krolan {

namespace {

const struct {
    const char* word;
    int code;
} kKeyWords[] = {{"enter", KeyCodeReturn}, {"shift", KeyCodeShift}, {"ctrl", KeyCodeControl},
                 {"esc", KeyCodeEscape},   {"left", KeyCodeLeft},   {"up", KeyCodeUp},
                 {"right", KeyCodeRight},  {"down", KeyCodeDown}};

}  // namespace

int KeyCodeOf(const std::string& word) {
    for (const auto& k : kKeyWords) {
        if (word == k.word) return k.code;
    }
    return 0;
}

const char* TimelineWordOf(int code) {
    for (const auto& k : kKeyWords) {
        if (code == k.code) return k.word;
    }
    return nullptr;
}

const char* TimelineEventWord(TimelineEvent event) {
    switch (event) {
        case EventDeactivate:
            return "deactivate";
        case EventActivate:
            return "activate";
        case EventClose:
            return "close";
    }
    return "";
}

bool KeyTimeline::Parse(const std::string& text, std::string* error) {
    lines.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::istringstream words(raw);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        char* end = nullptr;
        long long pass = std::strtoll(first.c_str(), &end, 10);
        if (*end != '\0' || pass < 1) {
            *error = "line " + std::to_string(lineNumber) + ": expected a pass number >= 1";
            return false;
        }
        TimelineLine line;
        line.pass = pass;
        std::string word;
        while (words >> word) {
            if (int code = KeyCodeOf(word)) {
                line.keys.push_back(code);
            } else if (word == "deactivate") {
                line.events.push_back(EventDeactivate);
            } else if (word == "activate") {
                line.events.push_back(EventActivate);
            } else if (word == "close") {
                line.events.push_back(EventClose);
            } else {
                *error = "line " + std::to_string(lineNumber) + ": unknown word '" + word + "'";
                return false;
            }
        }
        lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TimelineLine& a, const TimelineLine& b) { return a.pass < b.pass; });
    return true;
}

const TimelineLine* KeyTimeline::At(int64_t pass) const {
    const TimelineLine* found = nullptr;
    for (const TimelineLine& line : lines) {
        if (line.pass > pass) break;
        found = &line;
    }
    return found;
}

}  // namespace krolan
