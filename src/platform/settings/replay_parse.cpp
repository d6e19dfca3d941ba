// Reading a replay file (replay_file.h): every line checked, the known
// header fields parsed, the fields this program does not know kept in order.
#include <charconv>
#include <string>

#include "settings/replay_file.h"

namespace krolan {

namespace {

constexpr size_t kMaxLineLength = 1000;

// The whole text must be one number that fits T: from_chars takes no leading space or '+', reports
// overflow, and stops at a stray character, which the `ptr == end` test catches. So "12x" fails,
// though `out` may already hold 12; use it only after true.
template <typename T>
bool ParseNumber(std::string_view text, T* out, int base = 10) {
    if (text.empty() || text.size() > 24) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out, base);
    return ec == std::errc() && ptr == end;
}

bool ParseHeld(std::string_view text, std::vector<int>* held) {
    held->clear();
    size_t at = 0;
    // After the last word `at` is one past the size, which ends the loop. An empty text never
    // enters it and gives an empty list.
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        const size_t stop = space == std::string_view::npos ? text.size() : space;
        const std::string word(text.substr(at, stop - at));
        const int code = KeyCodeOf(word);
        if (code == 0) return false;
        held->push_back(code);
        at = stop + 1;
    }
    return true;
}

// A known field read into the header; false when its value does not hold
// what the field says.
bool ReadKnownField(std::string_view key, std::string_view value, ReplayHeader* h, bool* known) {
    *known = true;
    ReplayStart& s = h->start;
    ReplayResult& r = h->result;
    if (key == "version") {
        h->version = value;
    } else if (key == "revision") {
        h->revision = value;
    } else if (key == "data") {
        h->data = value;
    } else if (key == "date") {
        h->date = value;
    } else if (key == "name") {
        h->name = value;
    } else if (key == "start.rand") {
        return ParseNumber(value, &s.rand);
    } else if (key == "start.jitter") {
        return ParseNumber(value, &s.jitter);
    } else if (key == "start.player") {
        const size_t comma = value.find(',');
        // The split is at the first comma, so "320,400" gives 320 and 400, while "1,2,3" fails
        // because "2,3" is not a number.
        return comma != std::string_view::npos && ParseNumber(value.substr(0, comma), &s.playerX) &&
               ParseNumber(value.substr(comma + 1), &s.playerY);
    } else if (key == "start.pause-choice") {
        return ParseNumber(value, &s.pauseChoice);
    } else if (key == "start.held") {
        return ParseHeld(value, &s.held);
    } else if (key == "result.score") {
        return ParseNumber(value, &r.score);
    } else if (key == "result.passes") {
        // The type is signed, so a negative count parses and has to be refused separately.
        return ParseNumber(value, &r.passes) && r.passes >= 0;
    } else if (key == "result.ended") {
        return GameEndOfWord(value, &r.ended);
    } else if (key == "result.lives") {
        return ParseNumber(value, &r.lives);
    } else if (key == "result.rand") {
        return ParseNumber(value, &r.rand);
    } else if (key == "result.trace") {
        // Exactly 16 hexadecimal digits, as FormatReplay writes them; a shortened "ff" is refused.
        return value.size() == 16 && ParseNumber(value, &r.trace, 16);
    } else {
        *known = false;
    }
    return true;
}

// Only these must be present. Other known fields that are absent keep the defaults of their
// structs, such as 0 for the lives.
constexpr const char* kRequiredFields[] = {"start.rand", "result.score", "result.passes",
                                           "result.ended"};

std::string LineError(size_t lineNumber, const std::string& what) {
    return "line " + std::to_string(lineNumber) + ": " + what;
}

}  // namespace

// Checks the size and the bytes first, then walks the lines through header, keys and end, and
// parses the collected timeline last. The result is reset at the start and filled on the way, so
// after false it may be partly filled and must not be used.
bool ParseReplay(std::string_view bytes, Replay* replay, std::string* error) {
    *replay = Replay{};
    if (bytes.empty()) {
        *error = "the file is empty";
        return false;
    }
    if (bytes.size() > kReplayMaxBytes) {
        *error = "larger than any replay (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Runs over the whole input before any line is looked at, so the steps below meet only
        // printable ASCII, tabs and line ends. The position in the message counts from 0.
        if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c >= 0x7F) {
            *error = "not text (byte " + std::to_string(i) + ")";
            return false;
        }
    }

    ReplayHeader& h = replay->header;
    // The part only moves forward, at the "keys" line and then at the "end" line. Where it stands
    // after the loop tells what is missing.
    enum { Header, Keys, Done } part = Header;
    std::vector<std::string> seen;
    std::string timeline;
    size_t lineNumber = 0, at = 0;
    while (at < bytes.size()) {
        size_t stop = bytes.find('\n', at);
        // A last line without a newline counts as a full line, so a file that stops right after
        // "end" is accepted.
        if (stop == std::string_view::npos) stop = bytes.size();
        std::string_view line = bytes.substr(at, stop - at);
        at = stop + 1;
        ++lineNumber;
        // Removing the '\r' lets files with CRLF line ends pass the exact comparisons with the
        // first line, "keys" and "end". The length limit is applied to what remains.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) {
            *error = LineError(lineNumber, "too long");
            return false;
        }
        // The input is not empty, so this test runs for every file that gets here.
        if (lineNumber == 1) {
            if (line != kReplayFirstLine) {
                *error =
                    "not a replay: the first line is not \"" + std::string(kReplayFirstLine) + "\"";
                return false;
            }
            continue;
        }
        // Blank lines after the end are tolerated; anything else suggests a damaged or joined
        // file.
        if (part == Done) {
            if (line.find_first_not_of(" \t") != std::string_view::npos) {
                *error = LineError(lineNumber, "text after the end line");
                return false;
            }
            continue;
        }
        if (part == Keys) {
            if (line == "end") {
                part = Done;
            } else {
                // Lines are only gathered here, because KeyTimeline::Parse takes the timeline as
                // one text.
                timeline.append(line);
                timeline += '\n';
            }
            continue;
        }
        if (line == "keys") {
            part = Keys;
            continue;
        }
        const size_t equals = line.find('=');
        // Without an '=' this is the whole line, and the test below refuses it before `equals + 1`
        // is used. Only the first '=' splits, so "a=b=c" is the field "a" with the value "b=c".
        const std::string key(line.substr(0, equals));
        if (equals == std::string_view::npos || !IsReplayFieldName(key)) {
            *error = LineError(lineNumber, "not a field (name=value)");
            return false;
        }
        // A repeated name is refused rather than letting the later value win. The search is
        // linear, which the limit of 500 fields below keeps cheap.
        for (const std::string& k : seen) {
            if (k == key) {
                *error = LineError(lineNumber, "the field " + key + " comes twice");
                return false;
            }
        }
        if (seen.size() >= 500) {
            *error = LineError(lineNumber, "too many fields");
            return false;
        }
        seen.push_back(key);
        const std::string_view value = line.substr(equals + 1);
        bool known = false;
        if (!ReadKnownField(key, value, &h, &known)) {
            *error = LineError(lineNumber, "the field " + key + " does not hold a value it can");
            return false;
        }
        // Kept in file order, so that FormatReplay writes these fields back in the same order.
        if (!known) h.extra.emplace_back(key, std::string(value));
    }
    if (part == Header) {
        *error = "cut short: no keys line";
        return false;
    }
    if (part == Keys) {
        *error = "cut short: no end line";
        return false;
    }
    // Presence is looked up in `seen`, since the value cannot show it: a score of 0 may have been
    // read or be the default.
    for (const char* required : kRequiredFields) {
        bool found = false;
        for (const std::string& k : seen) found = found || k == required;
        if (!found) {
            *error = std::string("the field ") + required + " is missing";
            return false;
        }
    }
    // The timeline's own message goes through a separate string so that "keys: " can be put before
    // it.
    std::string timelineError;
    if (!replay->keys.Parse(timeline, &timelineError)) {
        *error = "keys: " + timelineError;
        return false;
    }
    return true;
}

}  // namespace krolan
