// The replay reader and the score table reader: any bytes are either refused
// with a reason or read into a replay (a table) that is written back to text
// reading the same again, so nothing read can be stored other than it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/replay_file.h"
#include "settings/score_table.h"

namespace {

bool SameLines(const krolan::KeyTimeline& a, const krolan::KeyTimeline& b) {
    if (a.lines.size() != b.lines.size()) return false;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].pass != b.lines[i].pass || a.lines[i].keys != b.lines[i].keys ||
            a.lines[i].events != b.lines[i].events)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    krolan::Replay replay;
    std::string error;
    if (krolan::ParseReplay(text, &replay, &error)) {
        const std::string written = krolan::FormatReplay(replay);
        krolan::Replay again;
        if (!krolan::ParseReplay(written, &again, &error)) std::abort();
        if (!(again.header.start == replay.header.start)) std::abort();
        if (!(again.header.result == replay.header.result)) std::abort();
        if (again.header.KeptOutOfPlainTable() != replay.header.KeptOutOfPlainTable()) std::abort();
        if (!SameLines(again.keys, replay.keys)) std::abort();
        if (krolan::FormatReplay(again) != written) std::abort();
    } else if (error.empty() || error.size() > 400) {
        std::abort();
    }

    krolan::ScoreTable table;
    if (krolan::ParseScoreTable(text, &table, &error)) {
        if (table.entries.size() > krolan::kScoreTableSize) std::abort();
        krolan::ScoreTable again;
        if (!krolan::ParseScoreTable(krolan::FormatScoreTable(table), &again, &error)) std::abort();
        if (!(again == table)) std::abort();
    } else if (!table.entries.empty()) {
        std::abort();
    }
    return 0;
}
