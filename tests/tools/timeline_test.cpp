/*
 * Feeds short texts to the key timeline and pass list parsers, then checks what they stored, how
 * lookups answer and which texts they refuse.
 */
#include <gtest/gtest.h>

#include "common/pass_list.h"
#include "settings/key_timeline.h"

namespace krolan {
namespace {

TEST(KeyTimelineTest, ParsesKeysEventsCommentsAndOrder) {
    KeyTimeline t;
    std::string error;
    ASSERT_TRUE(t.Parse("# start\n\n300 right ctrl\n10 enter\n20 deactivate activate\n", &error))
        << error;
    ASSERT_EQ(3u, t.lines.size());
    // Lines come out sorted by pass, 10, 20, 300, though the text starts with 300; the comment and
    // the blank line leave no entry.
    EXPECT_EQ(10, t.lines[0].pass);
    EXPECT_EQ((std::vector<int>{13}), t.lines[0].keys);
    EXPECT_TRUE(t.lines[1].keys.empty());
    EXPECT_EQ((std::vector<TimelineEvent>{EventDeactivate, EventActivate}), t.lines[1].events);
    EXPECT_EQ((std::vector<int>{39, 17}), t.lines[2].keys);
    EXPECT_EQ(nullptr, t.At(9));
    EXPECT_EQ(20, t.At(299)->pass);
    EXPECT_EQ(300, t.At(100000)->pass);
}

TEST(KeyTimelineTest, RejectsUnknownWordsAndBadPasses) {
    KeyTimeline t;
    std::string error;
    EXPECT_FALSE(t.Parse("5 jump\n", &error));
    EXPECT_NE(std::string::npos, error.find("jump"));
    EXPECT_FALSE(t.Parse("0 enter\n", &error));
    EXPECT_FALSE(t.Parse("x enter\n", &error));
}

TEST(PassListTest, NumbersRangesAndAll) {
    tools::PassList list;
    ASSERT_TRUE(list.Parse("3,10-12,40"));
    // Both ends of a range belong to it: 10-12 holds 10, 11 and 12.
    for (int64_t p : {3, 10, 11, 12, 40}) EXPECT_TRUE(list.Contains(p)) << p;
    for (int64_t p : {2, 4, 9, 13, 41}) EXPECT_FALSE(list.Contains(p)) << p;
    ASSERT_TRUE(list.Parse("all"));
    EXPECT_TRUE(list.Contains(123456));
    EXPECT_FALSE(list.Parse("5-3"));
    EXPECT_FALSE(list.Parse("a"));
    EXPECT_FALSE(list.Parse(""));
}

}  // namespace
}  // namespace krolan
