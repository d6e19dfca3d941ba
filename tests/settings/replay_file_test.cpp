// The replay file: what is written reads back the same, fields it does not
// know survive, and anything that is not a whole replay is refused with a
// reason, never read as a shorter game.
#include "settings/replay_file.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/key_names.h"

namespace krolan {
namespace {

// The sample has keys held at the start, a line with both keys and events, and a line with
// neither, so the round trip meets each form. Other tests search its formatted text for strings
// such as "result.score=12300" and "name=ann"; a value changed here has to be changed there as
// well.
Replay Sample() {
    Replay r;
    ReplayHeader& h = r.header;
    h.version = "0.1";
    h.revision = "abc123";
    h.data = "fnv1a64:0011223344556677";
    h.date = "2026-12-25T04:30:00Z";
    h.name = "ann";
    // The rand value is above 2147483647, so it would not survive being read as a signed 32-bit
    // number.
    h.start = {2745024967u, 170, 5047, 107, 1, {KeyCodeReturn, KeyCodeControl}};
    // The trace has its top bit set, so it needs the full unsigned 64 bits.
    h.result = {12300, 5562, GameEnd::GameOver, 0, 1562841591u, 0xdf7087786c4e0273ull};
    TimelineLine first{1, {KeyCodeControl}, {}};
    TimelineLine paused{40, {KeyCodeControl, KeyCodeUp}, {EventDeactivate, EventActivate}};
    TimelineLine released{41, {}, {}};
    // No keys and no events: this line is written as the bare pass number, "41".
    r.keys.lines = {first, paused, released};
    return r;
}

bool SameTimeline(const KeyTimeline& a, const KeyTimeline& b) {
    // Comparing the sizes first keeps the index below inside both lists.
    if (a.lines.size() != b.lines.size()) return false;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].pass != b.lines[i].pass || a.lines[i].keys != b.lines[i].keys ||
            a.lines[i].events != b.lines[i].events)
            return false;
    }
    return true;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay written = Sample();
    const std::string text = FormatReplay(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, &read, &error)) << error << "\n" << text;
    EXPECT_EQ(read.header.start, written.header.start);
    EXPECT_EQ(read.header.result, written.header.result);
    EXPECT_EQ(read.header.name, "ann");
    EXPECT_EQ(read.header.data, written.header.data);
    EXPECT_TRUE(SameTimeline(read.keys, written.keys));
    // Formatting the read copy again also covers the fields not compared one by one above, such as
    // version, revision and date.
    EXPECT_EQ(FormatReplay(read), text);
    // Reading back would also succeed if writer and reader were wrong in the same way, so these
    // two checks pin the text itself. The leading newline ties each match to the start of a line.
    EXPECT_NE(text.find("\nstart.held=enter ctrl\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n40 ctrl up deactivate activate\n41\nend\n"), std::string::npos) << text;
}

TEST(ReplayFile, FieldsItDoesNotKnowAreKeptInOrder) {
    Replay r = Sample();
    r.header.SetField("play.speed", "75");
    r.header.SetField("practice", "2026-12-25-043000-01.replay@4000");
    // Setting a field again replaces its value and keeps its place: two fields remain, and
    // play.speed still comes before practice.
    r.header.SetField("play.speed", "50");
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(FormatReplay(r), &read, &error)) << error;
    ASSERT_EQ(read.header.extra.size(), 2u);
    EXPECT_EQ(read.header.extra[0].first, "play.speed");
    EXPECT_EQ(read.header.extra[0].second, "50");
    // Field returns a pointer, so it is asserted before the next line reads through it.
    ASSERT_NE(read.header.Field("practice"), nullptr);
    EXPECT_EQ(*read.header.Field("practice"), "2026-12-25-043000-01.replay@4000");
}

TEST(ReplayFile, OnlyThePlayersOwnPlayGoesInThePlainTable) {
    const struct {
        const char* field;
        bool keptOut;
    } cases[] = {
        {nullptr, false},   {"play.speed", true},   {"play.ships", true},
        {"practice", true}, {"viewer.note", false},  // a remark about the run changes nothing
    };
    for (const auto& c : cases) {
        Replay r = Sample();
        // The value is "1" for every name, so the name of the field alone decides. The null case
        // leaves the sample without extra fields.
        if (c.field) r.header.SetField(c.field, "1");
        EXPECT_EQ(r.header.KeptOutOfPlainTable(), c.keptOut) << (c.field ? c.field : "none");
    }
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
    const std::string text = FormatReplay(Sample());
    // Up to and including the "end" line's last letter every prefix is not a
    // replay; the final newline alone may go.
    const size_t endLine = text.rfind("end\n");
    // The sizes run from 0 to endLine + 2, where the text stops at "en". One letter more completes
    // the "end" line, and that length is the one accepted after the loop.
    for (size_t size = 0; size < endLine + 3; ++size) {
        Replay read;
        std::string error;
        EXPECT_FALSE(ParseReplay(std::string_view(text).substr(0, size), &read, &error))
            << "cut at " << size;
        EXPECT_FALSE(error.empty());
    }
    Replay read;
    std::string error;
    EXPECT_TRUE(ParseReplay(std::string_view(text).substr(0, text.size() - 1), &read, &error));
}

TEST(ReplayFile, DamageIsRefusedWithItsReason) {
    const std::string good = FormatReplay(Sample());
    // Changes the first match only. A string that is not found fails the test, as the case would
    // otherwise parse an undamaged replay. The check is an EXPECT because a fatal ASSERT cannot be
    // used in a function that returns a value.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The explicit length 13 keeps the zero byte at index 6 in the string, where a plain literal
    // would end. 4294967296 is 2 to the 32nd, one more than an unsigned 32-bit rand can hold.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "the file is empty"},
        {std::string("krolan\0vistre", 13), "not text (byte 6)"},
        {"\xff\xfe", "not text (byte 0)"},
        {"krolan-vistre replay 2\nkeys\nend\n", "not a replay"},
        {"krolan-vistre replay 1\n", "cut short: no keys line"},
        {std::string(kReplayMaxBytes + 1, 'a'), "larger than any replay"},
        {replaced("result.score=12300", "result.score=12300\nresult.score=1"), "comes twice"},
        {replaced("result.score=12300", "result.score=+12300"), "result.score does not hold"},
        {replaced("result.passes=5562", "result.passes=-1"), "result.passes does not hold"},
        {replaced("result.ended=gameover", "result.ended=won"), "result.ended does not hold"},
        {replaced("start.rand=2745024967", "start.rand=4294967296"), "start.rand does not hold"},
        {replaced("start.held=enter ctrl", "start.held=enter space"), "start.held does not hold"},
        {replaced("start.player=5047,107", "start.player=5047"), "start.player does not hold"},
        {replaced("result.trace=df7087786c4e0273", "result.trace=df70"), "result.trace does not"},
        {replaced("start.rand=2745024967\n", ""), "the field start.rand is missing"},
        {replaced("name=ann", "Name=ann"), "not a field"},
        {replaced("name=ann", "just words"), "not a field"},
        {replaced("41\n", "41 jump\n"), "unknown word 'jump'"},
        {replaced("41\n", "0\n"), "expected a pass number"},
        {good + "more\n", "text after the end line"},
        {replaced("name=ann", "name=" + std::string(2000, 'a')), "too long"},
    };
    for (const auto& c : cases) {
        Replay read;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, &read, &error)) << c.reason;
        // Each reason is only a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "wanted '" << c.reason << "', got '" << error << "'";
    }
}

TEST(ReplayFile, ANameIsWrittenOnOneLineOfText) {
    Replay r = Sample();
    // Written as it is, the newline would begin a second result.score line in the header. The
    // newline and the control character each come back as one '?', and the score stays that of the
    // sample.
    r.header.name = "bad\nresult.score=99999\x01";
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(FormatReplay(r), &read, &error)) << error;
    EXPECT_EQ(read.header.name, "bad?result.score=99999?");
    EXPECT_EQ(read.header.result.score, 12300);
}

}  // namespace
}  // namespace krolan
