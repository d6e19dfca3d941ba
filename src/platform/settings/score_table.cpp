/*
 * Ranks finished games by score and turns the ranking into lines of text and back. Entries of all
 * kinds share one vector in falling score order, while the limit of kScoreTableSize is counted for
 * each kind separately. Offer relies on that order to find a place and keeps it by inserting
 * there. ParseScoreTable refuses text that breaks the order or the limit, so a loaded table is
 * ready for Offer.
 */
#include "settings/score_table.h"

#include <charconv>

namespace krolan {

namespace {

bool IsPlainWord(std::string_view word) {
    if (word.empty() || word.size() > 64) return false;
    // Bytes from 0x80 up are refused too: where char is signed they are negative and fail the
    // first test, where it is unsigned the second.
    for (char c : word)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

// The next space-separated word of `line` from `*at`.
std::string_view NextWord(std::string_view line, size_t* at) {
    const size_t start = *at;
    size_t stop = line.find(' ', start);
    if (stop == std::string_view::npos) stop = line.size();
    *at = stop < line.size() ? stop + 1 : stop;
    return line.substr(start, stop - start);
}

bool ParseEntry(std::string_view line, ScoreEntry* e) {
    size_t at = 0;
    const std::string_view score = NextWord(line, &at);
    const char* end = score.data() + score.size();
    auto [ptr, ec] = std::from_chars(score.data(), end, e->score);
    // The whole word must be the number: 12a leaves ptr short of end, and a value too large for
    // int32_t sets ec.
    if (score.empty() || ec != std::errc() || ptr != end || e->score < 0) return false;
    const std::string_view date = NextWord(line, &at);
    const std::string_view ended = NextWord(line, &at);
    const std::string_view kind = NextWord(line, &at);
    const std::string_view replay = NextWord(line, &at);
    if (!IsPlainWord(date) || !GameEndOfWord(ended, &e->ended) || !GameFinished(e->ended) ||
        !IsPlainWord(kind) || !IsReplayFileName(replay)) {
        return false;
    }
    e->date = date;
    e->kind = kind;
    e->replay = replay;
    e->name = ReplayFieldValue(line.substr(at));
    return true;
}

}  // namespace

bool IsReplayFileName(std::string_view name) {
    // Seven characters are just ".replay", so a name needs at least one more. No slash passes the
    // loop below, which keeps folders out.
    if (name.size() <= 7 || name.size() > 100 || !name.ends_with(".replay") || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

int ScoreTable::Offer(const ScoreEntry& entry) {
    size_t place = 0, ahead = 0;
    // Equal scores are passed over, so the newcomer lands below them. With 500 plain, 400 assisted
    // and 300 plain, a plain 400 stops at place 2 with ahead 1, since only the 500 is of its kind.
    for (; place < entries.size() && entries[place].score >= entry.score; ++place)
        ahead += entries[place].kind == entry.kind;
    if (ahead >= kScoreTableSize) return -1;
    entries.insert(entries.begin() + long(place), entry);
    // The one of its kind pushed out, if any: the last of them.
    size_t ofKind = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only the offered kind is counted. As ahead was below the limit, the newcomer is at most
        // the tenth of its kind, so the entry erased stands after it and place stays right.
        if (entries[i].kind != entry.kind || ++ofKind <= kScoreTableSize) continue;
        entries.erase(entries.begin() + long(i));
        break;
    }
    return int(place);
}

std::vector<size_t> ScoreTable::Shown(bool assistedToo) const {
    std::vector<size_t> shown;
    for (size_t i = 0; i < entries.size(); ++i)
        if (assistedToo || entries[i].kind == kScoreKindPlain) shown.push_back(i);
    return shown;
}

std::string_view ScoreKindOf(const ReplayHeader& header) {
    if (header.Field("practice")) return {};
    for (const auto& [key, value] : header.extra)
        if (key.starts_with("play.")) return kScoreKindAssisted;
    return kScoreKindPlain;
}

std::string FormatScoreTable(const ScoreTable& table) {
    std::string text(kScoresFirstLine);
    text += '\n';
    for (const ScoreEntry& e : table.entries) {
        // The last entry ends in a newline too; ParseScoreTable takes a line without one as cut
        // short.
        text += std::to_string(e.score) + " " + e.date + " " + GameEndWord(e.ended) + " " + e.kind +
                " " + e.replay + " " + ReplayFieldValue(e.name) + "\n";
    }
    return text;
}

bool ParseScoreTable(std::string_view bytes, ScoreTable* table, std::string* error) {
    table->entries.clear();
    if (bytes.size() > kScoresMaxBytes) {
        *error = "larger than any score table";
        return false;
    }
    size_t at = 0, lineNumber = 0;
    while (at < bytes.size()) {
        size_t stop = bytes.find('\n', at);
        if (stop == std::string_view::npos) {
            *error = "cut short";
            table->entries.clear();
            return false;
        }
        const std::string_view line = bytes.substr(at, stop - at);
        at = stop + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kScoresFirstLine) {
                *error = "not a score table";
                return false;
            }
            continue;
        }
        ScoreEntry entry;
        const bool parsed = ParseEntry(line, &entry);
        size_t ofKind = 0;
        for (const ScoreEntry& e : table->entries) ofKind += e.kind == entry.kind;
        // Equal neighbours pass but a rising score does not, because Offer's search stops at the
        // first lower score.
        if (!parsed || ofKind >= kScoreTableSize ||
            (!table->entries.empty() && entry.score > table->entries.back().score)) {
            *error = "line " + std::to_string(lineNumber) + " is not an entry";
            table->entries.clear();
            return false;
        }
        table->entries.push_back(entry);
    }
    if (lineNumber == 0) {
        *error = "empty";
        return false;
    }
    return true;
}

}  // namespace krolan
