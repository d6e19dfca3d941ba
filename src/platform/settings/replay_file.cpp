// Writing a replay file (replay_file.h) and the header's fields; reading one
// is in replay_parse.cpp.
#include "settings/replay_file.h"

#include <cinttypes>
#include <cstdio>

namespace krolan {

namespace {

// A written field line stays far below the line limit of ParseReplay: 64 for the name, 1 for '='
// and 200 for the value make 265 of 1000.
constexpr size_t kMaxValueLength = 200;

// One table serves both directions, so a word that is written can be read back. Changing a word
// makes replays that hold the old one unreadable.
const struct {
    GameEnd end;
    const char* word;
} kEndWords[] = {{GameEnd::GameOver, "gameover"},
                 {GameEnd::EndGame, "endgame"},
                 {GameEnd::Clear, "clear"},
                 {GameEnd::Closed, "closed"}};

// Codes without a word are skipped and leave no double space. An empty list gives an empty value,
// which ParseHeld reads back as no keys.
std::string HeldWords(const std::vector<int>& held) {
    std::string words;
    for (int code : held) {
        const char* word = TimelineWordOf(code);
        if (!word) continue;
        if (!words.empty()) words += ' ';
        words += word;
    }
    return words;
}

}  // namespace

const char* GameEndWord(GameEnd end) {
    for (const auto& e : kEndWords)
        if (e.end == end) return e.word;
    return "closed";
}

bool GameEndOfWord(std::string_view word, GameEnd* end) {
    for (const auto& e : kEndWords) {
        if (word == e.word) {
            *end = e.end;
            return true;
        }
    }
    return false;
}

// The pointer leads into `extra`, so it holds only until a field is added or the header goes away.
const std::string* ReplayHeader::Field(std::string_view key) const {
    for (const auto& [k, v] : extra)
        if (k == key) return &v;
    return nullptr;
}

// An existing field keeps its place in the order. The key must not be one of the header's fixed
// fields: FormatReplay would write it twice, and ParseReplay refuses a repeated name.
void ReplayHeader::SetField(const std::string& key, const std::string& value) {
    for (auto& [k, v] : extra) {
        if (k == key) {
            v = value;
            return;
        }
    }
    extra.emplace_back(key, value);
}

bool ReplayHeader::KeptOutOfPlainTable() const {
    for (const auto& [k, v] : extra) {
        // "practice" must match whole, while "play." is a prefix: "play.speed" counts, "player"
        // does not.
        if (k == "practice" || k.starts_with("play.")) return true;
    }
    return false;
}

// Leaving '=' out of names lets the reader split a line at its first '='.
bool IsReplayFieldName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string ReplayFieldValue(std::string_view text) {
    std::string value;
    for (char c : text.substr(0, kMaxValueLength)) value += (c >= 0x20 && c < 0x7F) ? c : '?';
    return value;
}

// With no keys and no events only the pass remains: "40" says that from pass 40 on nothing is
// held.
std::string FormatTimelineLine(const TimelineLine& line) {
    std::string text = std::to_string(line.pass);
    for (int code : line.keys) {
        if (const char* word = TimelineWordOf(code)) {
            text += ' ';
            text += word;
        }
    }
    for (TimelineEvent event : line.events) {
        text += ' ';
        text += TimelineEventWord(event);
    }
    return text;
}

std::string FormatReplay(const Replay& replay) {
    const ReplayHeader& h = replay.header;
    const ReplayStart& s = h.start;
    const ReplayResult& r = h.result;
    std::string text(kReplayFirstLine);
    text += '\n';
    // Every header value passes through ReplayFieldValue here, so what goes into the file is
    // printable and on one line.
    auto field = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += ReplayFieldValue(value);
        text += '\n';
    };
    field("version", h.version);
    field("revision", h.revision);
    field("data", h.data);
    field("date", h.date);
    field("name", h.name);
    field("start.rand", std::to_string(s.rand));
    field("start.jitter", std::to_string(s.jitter));
    field("start.player", std::to_string(s.playerX) + "," + std::to_string(s.playerY));
    field("start.pause-choice", std::to_string(s.pauseChoice));
    field("start.held", HeldWords(s.held));
    for (const auto& [key, value] : h.extra) {
        // Names are not cleaned like values; a field whose name the reader would refuse is left
        // out, since it would make the whole replay unreadable.
        if (IsReplayFieldName(key)) field(key.c_str(), value);
    }
    field("result.score", std::to_string(r.score));
    field("result.passes", std::to_string(r.passes));
    field("result.ended", GameEndWord(r.ended));
    field("result.lives", std::to_string(r.lives));
    field("result.rand", std::to_string(r.rand));
    char trace[20];
    // Padding to 16 digits is required, as the reader takes no other length: 255 is written as
    // "00000000000000ff". With the closing null that needs 17 of the 20 bytes.
    std::snprintf(trace, sizeof trace, "%016" PRIx64, r.trace);
    field("result.trace", trace);
    text += "keys\n";
    for (const TimelineLine& line : replay.keys.lines) text += FormatTimelineLine(line) + "\n";
    // This line is how the reader tells a whole replay from one cut short.
    text += "end\n";
    return text;
}

}  // namespace krolan
