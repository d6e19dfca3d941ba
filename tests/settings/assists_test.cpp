// The assists as the settings file and krolan-replay's --assist name them:
// every value of every assist read and written back, wrong ones refused with
// the assist left as it was, and the defaults being the game as made.
#include "settings/assists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"

namespace krolan {
namespace {

// Follows assist values along the ways they enter and leave the program: an option string, the
// settings file's text, steps in the F1 panel and the fields of a replay header. Expected values
// are whole Assists objects, mostly built by With, so a comparison also catches a change to a
// field the case is not about. The cases sit in local tables, and the object being changed is made
// anew for each case, so a failure in one does not spoil the next. ChangePlay is the dividing
// line: speed and ships turn it on and are marked in a replay, flashing and bullets are not.
Assists With(int32_t speed, AssistShipsChoice ships, AssistFlashingChoice flashing,
             AssistBulletsChoice bullets) {
    Assists a;
    a.speed = speed;
    a.ships = ships;
    a.flashing = flashing;
    a.bullets = bullets;
    return a;
}

TEST(Assists, DefaultsAreAllOffAndChangeNoPlay) {
    const Assists a;
    EXPECT_EQ(a.speed, 100);
    EXPECT_EQ(a.ships, ShipsFive);
    // The ships field holds a choice, not a count; StartShips turns it into the number of ships to
    // begin with.
    EXPECT_EQ(a.StartShips(), 5);
    EXPECT_EQ(a.flashing, FlashingFull);
    EXPECT_EQ(a.bullets, BulletsNormal);
    EXPECT_FALSE(a.ChangePlay());
    // The text lists departures from the defaults, so an untouched object gives an empty string.
    EXPECT_EQ(AssistsText(a), "");
    EXPECT_EQ(Settings{}.assists, a);
}

TEST(Assists, OnlySpeedAndShipsChangePlay) {
    // Texts name the values that differ from the defaults, in the order speed, ships, flashing,
    // bullets, with one space between. At speed 100 with five ships, limited flashing and high
    // contrast, the first two drop out and "flashing=limited bullets=high-contrast" remains.
    const struct {
        Assists assists;
        bool changesPlay;
        const char* text;
    } cases[] = {
        {With(90, ShipsFive, FlashingFull, BulletsNormal), true, "speed=90"},
        {With(100, ShipsNine, FlashingFull, BulletsNormal), true, "ships=9"},
        {With(100, ShipsUnlimited, FlashingFull, BulletsNormal), true, "ships=unlimited"},
        {With(100, ShipsFive, FlashingNone, BulletsNormal), false, "flashing=none"},
        {With(100, ShipsFive, FlashingLimited, BulletsHighContrast), false,
         "flashing=limited bullets=high-contrast"},
        {With(50, ShipsUnlimited, FlashingNone, BulletsHighContrast), true,
         "speed=50 ships=unlimited flashing=none bullets=high-contrast"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.assists.ChangePlay(), c.changesPlay) << c.text;
        EXPECT_EQ(AssistsText(c.assists), c.text);
    }
    EXPECT_EQ(With(100, ShipsNine, FlashingFull, BulletsNormal).StartShips(), 9);
    // Unlimited ships still begin with 5, the same number as ShipsFive, so code that must tell the
    // two apart has to look at the ships field and not at StartShips.
    EXPECT_EQ(With(100, ShipsUnlimited, FlashingFull, BulletsNormal).StartShips(), 5);
}

// Every value of every assist, as --assist takes it and the file writes it.
TEST(Assists, EveryValueIsReadAndWrittenBack) {
    // Options that name a default, such as "speed=100", must give a plain Assists{}. "SHIPS =
    // Unlimited" shows that letter case and spaces around the equals sign do not matter.
    const struct {
        const char* option;
        Assists expected;
    } cases[] = {
        {"speed=100", Assists{}},
        {"speed=90", With(90, ShipsFive, FlashingFull, BulletsNormal)},
        {"speed=80", With(80, ShipsFive, FlashingFull, BulletsNormal)},
        {"speed=70", With(70, ShipsFive, FlashingFull, BulletsNormal)},
        {"speed=60", With(60, ShipsFive, FlashingFull, BulletsNormal)},
        {"speed=50", With(50, ShipsFive, FlashingFull, BulletsNormal)},
        {"ships=5", Assists{}},
        {"ships=9", With(100, ShipsNine, FlashingFull, BulletsNormal)},
        {"ships=unlimited", With(100, ShipsUnlimited, FlashingFull, BulletsNormal)},
        {"SHIPS = Unlimited", With(100, ShipsUnlimited, FlashingFull, BulletsNormal)},
        {"flashing=full", Assists{}},
        {"flashing=limited", With(100, ShipsFive, FlashingLimited, BulletsNormal)},
        {"flashing=none", With(100, ShipsFive, FlashingNone, BulletsNormal)},
        {"bullets=normal", Assists{}},
        {"bullets=high-contrast", With(100, ShipsFive, FlashingFull, BulletsHighContrast)},
    };
    for (const auto& c : cases) {
        Assists a;
        std::string error;
        ASSERT_TRUE(ParseAssistOption(&a, c.option, &error)) << c.option << ": " << error;
        EXPECT_EQ(a, c.expected) << c.option;

        // The same through the settings file, and written back unchanged.
        Settings s;
        s.assists = a;
        const std::string file = FormatSettings(s);
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(file, "settings.ini", &warnings).assists, a) << c.option;
        // For a default value the comparison above would hold even if the reader had refused the
        // line and kept the default, so the empty warnings are what show it was understood. The
        // message calls front() on the list, which is sound because it is evaluated just when the
        // list is not empty.
        EXPECT_TRUE(warnings.empty()) << c.option << ": " << warnings.front();
    }
}

TEST(Assists, WrongOptionsAreRefusedAndChangeNothing) {
    // The error need only contain errorPart. A missing equals sign counts as an empty value, so
    // "speed" and "speed=" both end in "not ''", while "=9" has a value but an empty name and is
    // refused for the name.
    const struct {
        const char* option;
        const char* errorPart;
    } cases[] = {
        {"speed=75", "speed takes 100, 90, 80, 70, 60 or 50, not '75'"},
        {"speed=", "not ''"},
        {"speed", "not ''"},
        {"speed=0", "not '0'"},
        {"ships=0", "ships takes 5, 9 or unlimited"},
        {"ships=10", "not '10'"},
        {"flashing=off", "flashing takes full, limited or none"},
        {"bullets=high contrast", "bullets takes normal or high-contrast"},
        {"lives=9", "no assist 'lives'"},
        {"=9", "no assist ''"},
        {"", "no assist"},
    };
    for (const auto& c : cases) {
        // All four fields start away from their defaults, so a refusal that reset a field would
        // show: "ships=0" must leave nine ships, not fall back to five.
        Assists a = With(60, ShipsNine, FlashingLimited, BulletsHighContrast);
        const Assists before = a;
        std::string error;
        EXPECT_FALSE(ParseAssistOption(&a, c.option, &error)) << c.option;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.option << ": " << error;
        EXPECT_EQ(a, before) << c.option;
    }
}

TEST(Assists, TheSettingsFileWarnsOfAWrongValueAndKeepsTheDefault) {
    std::vector<std::string> warnings;
    const Settings s = ParseSettings(
        "[assists]\nspeed = 85\nships = 9\nflashing = sometimes\nbullets = high-contrast\n",
        "settings.ini", &warnings);
    // A bad line costs its own value and nothing more: speed and flashing stay at 100 and full,
    // while the good lines after each of them still take effect.
    EXPECT_EQ(s.assists, With(100, ShipsNine, FlashingFull, BulletsHighContrast));
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "settings.ini:2: '85' is no value for speed (100, 90, 80, 70, 60 or 50); it stays "
              "100");
    EXPECT_EQ(warnings[1],
              "settings.ini:4: 'sometimes' is no value for flashing (full, limited or none); it "
              "stays full");
    // A file written by the game names every assist in its own section.
    const std::string file = FormatSettings(Settings{});
    // The newlines on both sides make this match a whole line. The searches below start from it,
    // so an equal line in an earlier section cannot satisfy them.
    const size_t section = file.find("\n[assists]\n");
    ASSERT_NE(section, std::string::npos);
    for (const char* line :
         {"speed = 100\n", "ships = 5\n", "flashing = full\n", "bullets = normal\n"})
        EXPECT_NE(file.find(line, section), std::string::npos) << line;
}

// Left and right in the F1 panel go round each assist's values.
TEST(Assists, SteppingGoesRoundEveryValue) {
    // Each round lists the value after every forward step from the defaults, so it starts with the
    // second value and ends with the default: speed goes 100, 90, 80, 70, 60, 50 and back to 100.
    const struct {
        int id;
        std::vector<std::string> round;
    } cases[] = {
        {AssistSpeed, {"90", "80", "70", "60", "50", "100"}},
        {AssistShips, {"9", "unlimited", "5"}},
        {AssistFlashing, {"limited", "none", "full"}},
        {AssistBullets, {"high-contrast", "normal"}},
    };
    for (const auto& c : cases) {
        Assists a;
        for (const std::string& value : c.round) {
            StepAssist(&a, c.id, 1);
            EXPECT_EQ(AssistValueText(a, c.id), value) << AssistName(c.id);
        }
        // Comparing the whole object shows that a full round also leaves the other assists as they
        // were.
        EXPECT_EQ(a, Assists{}) << AssistName(c.id);
        StepAssist(&a, c.id, -1);
        // One step back from the default gives the entry before the last. For speed that is index
        // 6 - 2 = 4, "50"; with the two values of bullets, forward and back both reach
        // "high-contrast".
        EXPECT_EQ(AssistValueText(a, c.id), c.round[c.round.size() - 2]) << AssistName(c.id);
        EXPECT_NE(std::string(AssistExplanation(c.id)), "");
    }
}

// A replay's header marks only the assists that change play, and reads
// back as the same speed and ships; display assists are never marked, and a
// mark that holds no value is refused.
TEST(Assists, AReplayMarksTheAssistsThatChangedItsPlay) {
    // The fields are compared in order, speed before ships. Flashing or bullets alone leave the
    // list empty, and next to a play assist they add nothing to it.
    const struct {
        Assists played;
        std::vector<std::string> fields;
    } cases[] = {
        {Assists{}, {}},
        {With(100, ShipsFive, FlashingNone, BulletsHighContrast), {}},
        {With(80, ShipsFive, FlashingFull, BulletsNormal), {"play.speed=80"}},
        {With(100, ShipsNine, FlashingLimited, BulletsNormal), {"play.ships=9"}},
        {With(50, ShipsUnlimited, FlashingFull, BulletsNormal),
         {"play.speed=50", "play.ships=unlimited"}},
    };
    for (const auto& c : cases) {
        const std::string what = AssistsText(c.played);
        ReplayHeader h;
        MarkPlayAssists(c.played, &h);
        std::vector<std::string> fields;
        for (const auto& [k, v] : h.extra) fields.push_back(k + "=" + v);
        EXPECT_EQ(fields, c.fields) << what;
        EXPECT_EQ(h.KeptOutOfPlainTable(), c.played.ChangePlay()) << what;

        // Read back over someone's own choices: speed and ships from the
        // header, flashing and bullets left as they were.
        Assists mine = With(60, ShipsNine, FlashingNone, BulletsHighContrast);
        std::string error;
        ASSERT_TRUE(PlayAssistsOf(h, &mine, &error)) << what << ": " << error;
        EXPECT_EQ(mine.speed, c.played.speed) << what;
        EXPECT_EQ(mine.ships, c.played.ships) << what;
        EXPECT_EQ(mine.flashing, FlashingNone) << what;
        EXPECT_EQ(mine.bullets, BulletsHighContrast) << what;
    }
    // A mark that is present but empty is an error, unlike one that is absent. "75" is a number
    // but not one of the speeds, so it is refused as "fast" is.
    for (const char* bad : {"75", "", "fast"}) {
        ReplayHeader h;
        h.SetField("play.speed", bad);
        Assists mine = With(60, ShipsNine, FlashingNone, BulletsNormal);
        const Assists before = mine;
        std::string error;
        EXPECT_FALSE(PlayAssistsOf(h, &mine, &error)) << bad;
        EXPECT_NE(error.find("play.speed"), std::string::npos) << error;
        EXPECT_EQ(mine, before) << bad;
    }
    EXPECT_TRUE(IsPlayAssistField("play.speed"));
    EXPECT_TRUE(IsPlayAssistField("play.ships"));
    EXPECT_FALSE(IsPlayAssistField("play.flashing"));
    EXPECT_FALSE(IsPlayAssistField("practice"));
}

}  // namespace
}  // namespace krolan
