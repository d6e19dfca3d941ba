// The score page's keys: it opens on the entry the last game made, the arrows
// go round the entries, Enter asks for the chosen entry's replay and Escape
// goes back; and how a line names an ending and a date.
#include "shell/score_page.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/key_names.h"

namespace krolan {
namespace {

ScoreTable Table(int entries) {
    ScoreTable t;
    for (int i = 0; i < entries; ++i) {
        ScoreEntry e;
        e.score = 1000 - i;
        e.date = "2026-12-25T04:30:00Z";
        e.replay = "g" + std::to_string(i) + ".replay";
        t.Offer(e);
    }
    return t;
}

TEST(ScorePage, ArrowsChooseAnEntryAndEnterAsksForItsReplay) {
    const KeyBindings keys = KeyBindings::Defaults();
    ScorePage page;
    page.Open(Table(3), 2);
    EXPECT_EQ(page.Selected(), 2);  // the new entry
    const struct {
        int code;
        int selected;
        const char* request;
    } steps[] = {
        {KeyCodeDown, 0, ""},  // round to the top
        {KeyCodeReturn, 0, "g0.replay"},
        {KeyCodeUp, 2, ""},
        {KeyCodeUp, 1, ""},
        {keys.key[ActionChoose], 1, "g1.replay"},
        {KeyCodeLeft, 1, ""},
    };
    for (const auto& s : steps) {
        page.KeyDown(s.code, false, keys);
        EXPECT_EQ(page.Selected(), s.selected) << s.code;
        EXPECT_EQ(page.TakeRequest(), s.request) << s.code;
    }
    page.KeyDown(KeyCodeEscape, false, keys);
    EXPECT_FALSE(page.IsOpen());
}

TEST(ScorePage, AnEmptyTableAsksForNothing) {
    const KeyBindings keys = KeyBindings::Defaults();
    ScorePage page;
    page.Open(ScoreTable{}, -1);
    for (int code : {KeyCodeDown, KeyCodeUp, KeyCodeReturn}) page.KeyDown(code, false, keys);
    EXPECT_EQ(page.TakeRequest(), "");
    EXPECT_TRUE(page.IsOpen());
}

TEST(ScorePage, ALineNamesTheEndingAndTheDateShortly) {
    EXPECT_STREQ(EndingLabel(GameEnd::GameOver), "Game over");
    EXPECT_STREQ(EndingLabel(GameEnd::EndGame), "End Game");
    EXPECT_STREQ(EndingLabel(GameEnd::Clear), "Clear");
    EXPECT_EQ(ShortDate("2026-12-25T04:33:49Z"), "12-25 04:33");
    EXPECT_EQ(ShortDate("yesterday"), "yesterday");
    EXPECT_EQ(ShortDate(""), "");
}

// With assisted games kept too the page lists ten at most: all games, or
// with left or right only the unassisted ones; what is chosen is what is
// listed.
TEST(ScorePage, LeftAndRightShowAllGamesOrOnlyTheUnassisted) {
    const KeyBindings keys = KeyBindings::Defaults();
    ScoreTable t;
    for (int i = 0; i < 10; ++i) {
        ScoreEntry e;
        e.score = 500 - i;
        e.date = "2026-12-25T04:30:00Z";
        e.replay = "p" + std::to_string(i) + ".replay";
        t.Offer(e);
        e.score = 900 - i;
        e.kind = "assisted";
        e.replay = "a" + std::to_string(i) + ".replay";
        t.Offer(e);
    }
    ASSERT_EQ(t.entries.size(), 20u);
    ScorePage page;
    page.Open(t, 12);  // a plain game's entry: p2
    EXPECT_FALSE(page.UnassistedOnly());
    ASSERT_EQ(page.Listed().size(), 10u);
    for (size_t i : page.Listed()) EXPECT_EQ(t.entries[i].kind, "assisted");
    EXPECT_EQ(page.Selected(), 0) << "the new entry is not among the ten listed";
    page.KeyDown(KeyCodeReturn, false, keys);
    EXPECT_EQ(page.TakeRequest(), "a0.replay");

    page.KeyDown(KeyCodeRight, false, keys);
    EXPECT_TRUE(page.UnassistedOnly());
    ASSERT_EQ(page.Listed().size(), 10u);
    for (size_t i : page.Listed()) EXPECT_EQ(t.entries[i].kind, "plain");
    page.KeyDown(KeyCodeDown, false, keys);
    page.KeyDown(KeyCodeReturn, false, keys);
    EXPECT_EQ(page.TakeRequest(), "p1.replay");
    page.KeyDown(KeyCodeLeft, false, keys);
    EXPECT_FALSE(page.UnassistedOnly());
}

}  // namespace
}  // namespace krolan
