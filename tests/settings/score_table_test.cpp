// The score table: the ten best, a new score below the equal ones that came
// first, and a file that is not one this program wrote read as nothing.
#include "settings/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krolan {
namespace {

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
    EXPECT_EQ(t.entries[6].replay, "g3.replay");
}

TEST(ScoreTable, WhatIsWrittenReadsBackTheSame) {
    ScoreTable t;
    t.Offer(Entry(12300, "2026-12-25-043000-01.replay"));
    ScoreEntry clear = Entry(182500, "2026-12-25-050000-01.replay");
    clear.ended = GameEnd::Clear;
    clear.name = "Ann Lee";
    t.Offer(clear);
    ScoreTable read;
    std::string error;
    ASSERT_TRUE(ParseScoreTable(FormatScoreTable(t), &read, &error)) << error;
    EXPECT_EQ(read, t);
}

TEST(ScoreTable, AFileItDidNotWriteIsDamaged) {
    ScoreTable t;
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
        read.Offer(Entry(1, "left.replay"));
        std::string error;
        EXPECT_FALSE(ParseScoreTable(text, &read, &error)) << text;
        EXPECT_TRUE(read.entries.empty()) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace krolan
