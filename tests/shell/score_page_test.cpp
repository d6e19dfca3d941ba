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

}  // namespace
}  // namespace krolan
