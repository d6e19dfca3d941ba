/*
 * Reads and writes the text form of key timelines, line by line. ParseTimelineLine turns one line
 * into a pass, its keys and its events, and both ways of holding a timeline rest on it:
 * KeyTimeline parses a whole text and sorts it, while TimelineFile checks a file from start to end
 * once, then rewinds and gives out its lines singly. The end line is written as a comment, so the
 * line parser skips it, and a separate parser reads it back.
 */
#include "settings/key_timeline.h"

#include <algorithm>
#include <utility>

#include "settings/key_names.h"
#include "settings/shown_value.h"

namespace krolan {

namespace {

// Used in both directions, so words and codes must each be unique. A word must also differ from
// the event words, because ParseTimelineLine tries the keys first.
const struct {
    const char* word;
    int code;
} kKeyWords[] = {{"enter", KeyCodeReturn}, {"shift", KeyCodeShift}, {"ctrl", KeyCodeControl},
                 {"esc", KeyCodeEscape},   {"left", KeyCodeLeft},   {"up", KeyCodeUp},
                 {"right", KeyCodeRight},  {"down", KeyCodeDown}};

}  // namespace

// The match is exact, so "Left" is not a key here. No code in the table is 0, which lets the
// caller test the result as a condition.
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

// These words must stay the same as those ParseTimelineLine compares with, or a recorded event
// could not be read back.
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

bool ReadTimelineNumber(std::string_view text, int64_t* out) {
    // Ten digits at most keep the sum far from overflowing 64 bits; the real limit is checked
    // after the loop. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxTimelinePass) return false;
    *out = value;
    return true;
}

namespace {

// '\r' counts as a space, so lines ending in CRLF read the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of `text` from `*at`, or an empty view at the end.
std::string_view NextWord(std::string_view text, size_t* at) {
    size_t i = *at;
    while (i < text.size() && IsSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    *at = i;
    // The word is a view into `text` and lasts only as long as that does.
    return text.substr(start, i - start);
}

}  // namespace

bool ParseTimelineLine(std::string_view text, TimelineLine* line, bool* isLine,
                       std::string* error) {
    size_t at = 0;
    const std::string_view first = NextWord(text, &at);
    *isLine = !first.empty() && first[0] != '#';
    // Blank lines and comments succeed without touching `line`. Only a '#' at the start of the
    // first word makes a comment: "5 left # x" fails on the word '#'.
    if (!*isLine) return true;
    int64_t pass = 0;
    if (!ReadTimelineNumber(first, &pass) || pass < 1) {
        *error = "expected a pass number from 1 to " + std::to_string(kMaxTimelinePass) +
                 ", not '" + ShownValue(first, 40) + "'";
        return false;
    }
    line->pass = pass;
    line->keys.clear();
    line->events.clear();
    // Keys and events may be mixed, as each kind goes to its own list in the order written: "5
    // close left" reads the same as "5 left close".
    for (std::string_view word = NextWord(text, &at); !word.empty(); word = NextWord(text, &at)) {
        if (int code = KeyCodeOf(std::string(word))) {
            line->keys.push_back(code);
        } else if (word == "deactivate") {
            line->events.push_back(EventDeactivate);
        } else if (word == "activate") {
            line->events.push_back(EventActivate);
        } else if (word == "close") {
            line->events.push_back(EventClose);
        } else {
            *error = "unknown word '" + ShownValue(word, 40) + "'";
            return false;
        }
    }
    return true;
}

// ParseTimelineEnd expects exactly these words and commas, so the two must change together.
std::string FormatTimelineEnd(const TimelineEnd& end) {
    return "# end after pass " + std::to_string(end.pass) + ", score " + std::to_string(end.score) +
           ", rand " + std::to_string(end.rand);
}

bool ParseTimelineEnd(std::string_view text, TimelineEnd* end) {
    // Read back as written: a number cut short or run on does not match.
    constexpr std::string_view kParts[] = {"# end after pass ", ", score ", ", rand "};
    int64_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!text.starts_with(kParts[i])) return false;
        text.remove_prefix(kParts[i].size());
        size_t digits = 0;
        // Only the score may be negative. The bool then serves as an offset of 0 or 1 to the first
        // digit: for "-50" digits becomes 2, the value -50, and three characters are removed.
        const bool negative = i == 1 && !text.empty() && text[0] == '-';
        while (negative + digits < text.size() && text[negative + digits] >= '0' &&
               text[negative + digits] <= '9')
            ++digits;
        // Eighteen digits always fit in 64 signed bits.
        if (digits == 0 || digits > 18) return false;
        int64_t v = 0;
        for (size_t d = 0; d < digits; ++d) v = v * 10 + (text[negative + d] - '0');
        values[i] = negative ? -v : v;
        text.remove_prefix(negative + digits);
    }
    if (!text.empty() && !(text.size() == 1 && text[0] == '\r')) return false;
    *end = {values[0], values[1], uint64_t(values[2])};
    return true;
}

bool KeyTimeline::Parse(const std::string& text, std::string* error) {
    lines.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        // A last line without a newline is taken as a full line here, whereas TimelineFile treats
        // an incomplete one as cut.
        if (newline == std::string::npos) newline = text.size();
        ++lineNumber;
        TimelineLine line;
        bool isLine = false;
        std::string why;
        if (!ParseTimelineLine(std::string_view(text).substr(start, newline - start), &line,
                               &isLine, &why)) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        if (isLine) lines.push_back(std::move(line));
        start = newline + 1;
    }
    // Lines for the same pass keep their written order, so their events are not swapped. At relies
    // on the sorting to stop early.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TimelineLine& a, const TimelineLine& b) { return a.pass < b.pass; });
    return true;
}

bool TimelineFile::Open(const std::string& path, std::string* error) {
    cutLine_ = 0;
    hasEnd_ = false;
    end_ = TimelineEnd{};
    lastPass_ = 0;
    reader_.Reset();
    ReadProblem problem;
    if (!file_.Open(path, kTimelineFileLimit, &problem)) {
        *error = problem.reason;
        return false;
    }
    // Scan leaves the file read through, so it must be rewound before Next can give the first
    // line.
    return Scan(error) && Restart(error);
}

// Every line once: each must read, in pass order; the end line and a cut
// last line are noted.
bool TimelineFile::Scan(std::string* error) {
    std::string text;
    bool complete = true;
    int64_t lastPass = 0;
    int number = 0;
    ReadProblem problem;
    TimelineLine line;
    while (reader_.Next(&text, &complete, &problem)) {
        ++number;
        // A cut line is not parsed, because it may still look right: "120 left" broken off after
        // two characters would read as pass 12.
        if (!complete) {
            cutLine_ = number;
            break;
        }
        // Tried first, as ParseTimelineLine would pass over the end line as a comment.
        if (ParseTimelineEnd(text, &end_)) {
            hasEnd_ = true;
            continue;
        }
        bool isLine = false;
        std::string why;
        if (!ParseTimelineLine(text, &line, &isLine, &why)) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (!isLine) continue;
        // The lines are played as they are read and cannot be sorted, so a pass may repeat but not
        // go back.
        if (line.pass < lastPass) {
            *error = "line " + std::to_string(number) + ": pass " + std::to_string(line.pass) +
                     " comes before pass " + std::to_string(lastPass) + " of an earlier line";
            return false;
        }
        lastPass = line.pass;
    }
    lastPass_ = lastPass;
    if (reader_.Failed()) {
        *error = "line " + std::to_string(number + 1) + ": " + problem.reason;
        return false;
    }
    return true;
}

bool TimelineFile::Restart(std::string* error) {
    ReadProblem problem;
    if (!file_.Rewind(&problem)) {
        *error = problem.reason;
        return false;
    }
    reader_.Reset();
    lineNumber_ = 0;
    return true;
}

// False means the end or a failure, and only a failure writes to `error`; the caller passes it in
// empty to tell them apart.
bool TimelineFile::Next(TimelineLine* line, std::string* error) {
    std::string text;
    bool complete = true;
    ReadProblem problem;
    while (reader_.Next(&text, &complete, &problem)) {
        ++lineNumber_;
        // Stops at the line Scan found cut, even if the file has grown since and the line is now
        // complete.
        if (!complete || (cutLine_ != 0 && lineNumber_ >= cutLine_)) return false;
        bool isLine = false;
        std::string why;
        if (!ParseTimelineLine(text, line, &isLine, &why)) {
            *error = "line " + std::to_string(lineNumber_) + ": " + why;
            return false;
        }
        if (isLine) return true;
    }
    if (reader_.Failed())
        *error = "line " + std::to_string(lineNumber_ + 1) + ": " + problem.reason;
    return false;
}

// With lines at 1, 10, 10 and 20, pass 15 gives the second ten and pass 0 gives null. The pointer
// is into `lines` and holds until they change.
const TimelineLine* KeyTimeline::At(int64_t pass) const {
    const TimelineLine* found = nullptr;
    for (const TimelineLine& line : lines) {
        if (line.pass > pass) break;
        found = &line;
    }
    return found;
}

}  // namespace krolan
