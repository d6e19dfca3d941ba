// The score table: the ten best, a new score below the equal ones that came
// first, and a file that is not one this program wrote read as nothing.
#include "settings/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krolan {
namespace {

// Entries differ only in score and replay name, so a test can tell two equal scores apart by the
// replay. The kind keeps its default, which the tests below count as plain; a test for assisted
// games sets it before calling Offer.
ScoreEntry Entry(int32_t score, const std::string& replay) {
    ScoreEntry e;
    e.score = score;
    e.date = "2026-12-25T04:30:00Z";
    e.ended = GameEnd::GameOver;
    e.replay = replay;
    e.name = "ann";
    return e;
}

std::vector<int32_t> Scores(const ScoreTable& t) {
    std::vector<int32_t> scores;
    for (const ScoreEntry& e : t.entries) scores.push_back(e.score);
    return scores;
}

TEST(ScoreTable, KeepsTheTenBestWithTheEarlierOfEqualScoresFirst) {
    ScoreTable t;
    // The place counts from 0, and -1 means not kept. With 600 the table reaches ten; 50 then
    // takes place 9 and pushes out the 0, 10 is too low, and 1000 goes in at the top and pushes
    // out the 50.
    const struct {
        int32_t score;
        int place;
    } offers[] = {{500, 0}, {900, 0}, {500, 2}, {100, 3}, {700, 1}, {0, 5},    {300, 4},
                  {200, 5}, {800, 1}, {600, 3}, {50, 9},  {10, -1}, {1000, 0}, {0, -1}};
    int n = 0;
    for (const auto& o : offers) {
        EXPECT_EQ(t.Offer(Entry(o.score, "g" + std::to_string(++n) + ".replay")), o.place)
            << o.score;
    }
    EXPECT_EQ(Scores(t), (std::vector<int32_t>{1000, 900, 800, 700, 600, 500, 500, 300, 200, 100}));
    // The first 500 offered stays above the second.
    EXPECT_EQ(t.entries[5].replay, "g1.replay");
    // The replay name carries the number of the offer, so g1 and g3 are the first and third
    // offers, both with 500.
    EXPECT_EQ(t.entries[6].replay, "g3.replay");
}

TEST(ScoreTable, WhatIsWrittenReadsBackTheSame) {
    ScoreTable t;
    t.Offer(Entry(12300, "2026-12-25-043000-01.replay"));
    ScoreEntry clear = Entry(182500, "2026-12-25-050000-01.replay");
    clear.ended = GameEnd::Clear;
    // The name is the last item on a line, so a space inside it has to come back as part of the
    // name.
    clear.name = "Ann Lee";
    t.Offer(clear);
    ScoreTable read;
    std::string error;
    ASSERT_TRUE(ParseScoreTable(FormatScoreTable(t), &read, &error)) << error;
    EXPECT_EQ(read, t);
}

TEST(ScoreTable, AFileItDidNotWriteIsDamaged) {
    ScoreTable t;
    // Scores from 1000 down to 991 fill the table in order. The line of 100 appended to it below
    // is therefore well formed and well placed, and only the count of eleven is wrong.
    for (int i = 0; i < 10; ++i) t.Offer(Entry(1000 - i, "g" + std::to_string(i) + ".replay"));
    const std::string good = FormatScoreTable(t);
    const std::string first = "krolan-vistre scores 1\n";
    const std::string line = "100 2026-12-25T04:30:00Z gameover plain a.replay ann\n";
    const std::string cases[] = {
        "",
        "krolan-vistre scores 2\n",
        first + "100 2026-12-25T04:30:00Z gameover plain a.replay ann",  // no newline: cut
        first + "x100 2026-12-25T04:30:00Z gameover plain a.replay ann\n",
        first + "-5 2026-12-25T04:30:00Z gameover plain a.replay ann\n",
        first + "100 2026-12-25T04:30:00Z closed plain a.replay ann\n",  // not finished
        first + "100 2026-12-25T04:30:00Z gameover plain ../a.replay ann\n",
        first + "100 2026-12-25T04:30:00Z gameover plain a.keys ann\n",
        first + "100 2026-12-25T04:30:00Z gameover\n",
        first + line + "200 2026-12-25T04:30:00Z gameover plain b.replay ann\n",  // order
        good + line,                                                              // eleven
        std::string(kScoresMaxBytes + 1, '\n'),
    };
    for (const std::string& text : cases) {
        ScoreTable read;
        // The table starts with an entry in it, so the check below shows that a refused file
        // leaves the table empty and not with its old contents.
        read.Offer(Entry(1, "left.replay"));
        std::string error;
        EXPECT_FALSE(ParseScoreTable(text, &read, &error)) << text;
        EXPECT_TRUE(read.entries.empty()) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Assisted games are kept beside the plain ones: ten of each, so a run of
// assisted games never pushes a plain one out, and the table shows all of
// them or only the plain ones.
TEST(ScoreTable, AssistedGamesKeepTheirOwnTenAndCanBeLeftOut) {
    ScoreTable t;
    for (int i = 0; i < 10; ++i) t.Offer(Entry(100 + i, "p" + std::to_string(i) + ".replay"));
    // Each score beats the assisted ones before it, so every offer finds a place. From the
    // eleventh on the lowest assisted entry goes, 1000 and then 1001, leaving 1002 to 1011.
    for (int i = 0; i < 12; ++i) {
        ScoreEntry e = Entry(1000 + i, "a" + std::to_string(i) + ".replay");
        e.kind = "assisted";
        EXPECT_GE(t.Offer(e), 0) << i;
    }
    // Places are won within a kind, so 5 is measured against the assisted ten, whose lowest is
    // 1002.
    ScoreEntry low = Entry(5, "low.replay");
    low.kind = "assisted";
    EXPECT_EQ(t.Offer(low), -1) << "not among the ten best assisted";
    size_t plain = 0, assisted = 0;
    // The conditional picks one of the two counters itself, so the sum goes to that counter. Any
    // kind other than plain would be counted as assisted.
    for (const ScoreEntry& e : t.entries) (e.kind == "plain" ? plain : assisted) += 1;
    EXPECT_EQ(plain, 10u);
    EXPECT_EQ(assisted, 10u);
    EXPECT_EQ(t.entries.front().score, 1011) << "the best assisted first when all are shown";
    // Both kinds share one list sorted by score: the assisted 1011 to 1002 fill places 0 to 9, and
    // the plain ones from 109 down follow.
    EXPECT_EQ(t.entries[9].score, 1002) << "the two lowest assisted went";

    // Shown gives positions in entries, not copies, so they hold only until an offer moves the
    // entries.
    const std::vector<size_t> all = t.Shown(true), plainOnly = t.Shown(false);
    EXPECT_EQ(all.size(), 20u);
    ASSERT_EQ(plainOnly.size(), 10u);
    for (size_t i : plainOnly) EXPECT_EQ(t.entries[i].kind, "plain") << i;
    EXPECT_EQ(t.entries[plainOnly.front()].score, 109);

    // Written and read back, both kinds whole.
    ScoreTable read;
    std::string error;
    ASSERT_TRUE(ParseScoreTable(FormatScoreTable(t), &read, &error)) << error;
    EXPECT_EQ(read, t);
    // An eleventh of one kind is no table this program wrote.
    std::string text = FormatScoreTable(t);
    // A score of 1 is below every other, so the order is right and only the eleventh assisted
    // entry makes the text bad.
    text += "1 2026-12-25T04:30:00Z gameover assisted extra.replay ann\n";
    EXPECT_FALSE(ParseScoreTable(text, &read, &error));
}

TEST(ScoreTable, AReplaysHeaderSaysItsKind) {
    // An empty kind means the game belongs in neither ten. Practice decides ahead of the play
    // fields, as the last case has both, and a field such as viewer leaves the game plain.
    const struct {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string_view kind;
    } cases[] = {
        {{}, kScoreKindPlain},
        {{{"viewer", "1"}}, kScoreKindPlain},
        {{{"play.speed", "80"}}, kScoreKindAssisted},
        {{{"play.ships", "unlimited"}}, kScoreKindAssisted},
        {{{"practice", "a.replay@100"}}, ""},
        {{{"play.ships", "9"}, {"practice", "a.replay@100"}}, ""},
    };
    for (const auto& c : cases) {
        ReplayHeader h;
        for (const auto& [k, v] : c.fields) h.SetField(k, v);
        EXPECT_EQ(ScoreKindOf(h), c.kind) << (c.fields.empty() ? "none" : c.fields[0].first);
    }
}

}  // namespace
}  // namespace krolan
