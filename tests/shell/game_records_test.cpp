// Where games are kept and which replays stay: the newest hundred and every
// one the score table names, within a few megabytes.
#include "shell/game_records.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/read_file.h"

namespace krolan {
namespace {

// Names run upward from g1000 with four digits, so string order and age order agree: g1000 is the
// oldest file and the last one made is the newest. The cases below count on this, and it holds
// while there are at most 9000 files.
std::vector<GameRecords::FileSize> Files(int count, uint64_t bytes) {
    std::vector<GameRecords::FileSize> files;
    for (int i = 0; i < count; ++i) files.push_back({"g" + std::to_string(1000 + i), bytes});
    return files;
}

// An absolute data home wins. A relative one is passed over, as the XDG rules ask, and the folder
// then falls back to .local/share under the home folder, just as it does when no data home is
// given.
TEST(GameRecords, TheFolderFollowsTheXdgRules) {
    EXPECT_EQ(GameRecordsFolder("/x/data", "/home/a"), "/x/data/krolan-vistre");
    EXPECT_EQ(GameRecordsFolder("relative", "/home/a"), "/home/a/.local/share/krolan-vistre");
    EXPECT_EQ(GameRecordsFolder(nullptr, "/home/a"), "/home/a/.local/share/krolan-vistre");
    EXPECT_EQ(GameRecordsFolder("", ""), "");
    EXPECT_EQ(GameRecordsFolder(nullptr, nullptr), "");
}

// The number is padded to two digits because the names are compared as plain text: unpadded, the
// tenth game of a second would sort before the second one.
TEST(GameRecords, NamesSortInTheOrderTheGamesEnded) {
    EXPECT_EQ(ReplayFileName("2026-12-25T04:30:07Z", 1), "2026-12-25-043007-01.replay");
    std::vector<std::string> names = {
        ReplayFileName("2026-12-25T04:30:07Z", 10), ReplayFileName("2026-12-25T04:30:08Z", 1),
        ReplayFileName("2026-12-25T04:30:07Z", 2), ReplayFileName("2026-12-25T04:30:07Z", 1)};
    // The names go in out of order, so the sort has to bring them into line by date, then time,
    // then number.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "2026-12-25-043007-01.replay", "2026-12-25-043007-02.replay",
                         "2026-12-25-043007-10.replay", "2026-12-25-043008-01.replay"}));
}

// Each case gives a folder of equal files, the names the score table holds on to, and the names
// that must go, oldest first. With 102 files g1000 and g1001 go; when the table names g1000, g1001
// alone goes and 101 files stay, so no newer file pays for the one kept. In the last case 19 of
// 100 files go, which leaves 81 of 102400 bytes, 8294400 in all.
TEST(GameRecords, KeepsTheNewestAndTheTablesReplaysWithinTheirRoom) {
    const struct {
        const char* what;
        int files;
        uint64_t bytes;
        std::vector<std::string> kept;
        std::vector<std::string> removed;
    } cases[] = {
        {"few", 3, 1000, {}, {}},
        {"exactly the hundred", 100, 1000, {}, {}},
        {"two too many", 102, 1000, {}, {"g1000", "g1001"}},
        {"the table's oldest stays", 102, 1000, {"g1000"}, {"g1001"}},
        // 100 files of 100 KiB are more than the room: the oldest go.
        {"too large",
         100,
         100u << 10,
         {"g1000"},
         {"g1001", "g1002", "g1003", "g1004", "g1005", "g1006", "g1007", "g1008", "g1009", "g1010",
          "g1011", "g1012", "g1013", "g1014", "g1015", "g1016", "g1017", "g1018", "g1019"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameRecords::ToRemove(Files(c.files, c.bytes), c.kept), c.removed) << c.what;
    }
    // However large, the newest is never removed.
    EXPECT_EQ(GameRecords::ToRemove({{"old", 1}, {"new", kReplaysMaxBytes + 1}}, {}),
              (std::vector<std::string>{"old"}));
}

class ScratchHome : public ::testing::Test {
  protected:
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array, and
    // it is copied to folder_ after the call has succeeded.
    void SetUp() override {
        char pattern[] = "/tmp/krolan-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    std::string folder_;
};

// Builds a replay with a header but no recorded play; name and passes are the same for all games,
// so the tests differ by score, ending and date.
Replay Game(int32_t score, GameEnd ended, const std::string& date) {
    Replay r;
    r.header.date = date;
    r.header.name = "ann";
    r.header.result.score = score;
    r.header.result.passes = 100;
    r.header.result.ended = ended;
    return r;
}

TEST_F(ScratchHome, AFinishedPlainGameGoesInTheTableAndEveryGameLeavesItsReplay) {
    // This folder does not exist yet, so the first Keep also has to create what it writes into.
    GameRecords records(folder_ + "/krolan-vistre");
    std::string error;
    ASSERT_TRUE(records.Keep(Game(500, GameEnd::GameOver, "2026-12-25T04:30:00Z"), &error))
        << error;
    EXPECT_EQ(records.NewEntry(), 0);
    // The score of 900 would lead the table if it were let in, and the date repeats the first
    // game's to force a second name for the same second.
    ASSERT_TRUE(records.Keep(Game(900, GameEnd::Closed, "2026-12-25T04:30:00Z"), &error)) << error;
    EXPECT_EQ(records.NewEntry(), -1);  // a game the program's closing cut short
    Replay practice = Game(990, GameEnd::Clear, "2026-12-25T04:31:00Z");
    // This field alone marks the game as practice: its ending is Clear and its 990 is the highest
    // score here, yet it gets no entry.
    practice.header.SetField("practice", "x.replay@10");
    ASSERT_TRUE(records.Keep(practice, &error)) << error;
    EXPECT_EQ(records.NewEntry(), -1);
    ASSERT_TRUE(records.Keep(Game(700, GameEnd::EndGame, "2026-12-25T04:32:00Z"), &error)) << error;
    // 700 beats the 500 already there, so the new entry comes in at index 0 and the first game
    // moves down to index 1.
    EXPECT_EQ(records.NewEntry(), 0);
    EXPECT_EQ(records.LastReplay(), "2026-12-25-043200-01.replay");

    ASSERT_EQ(records.Table().entries.size(), 2u);
    EXPECT_EQ(records.Table().entries[0].score, 700);
    EXPECT_EQ(records.Table().entries[1].replay, "2026-12-25-043000-01.replay");
    // The second game of the same second got the next name, not the first's.
    struct stat info {};
    EXPECT_EQ(stat(records.ReplayPath("2026-12-25-043000-02.replay").c_str(), &info), 0);
    EXPECT_EQ(stat(records.ReplayPath("2026-12-25-043100-01.replay").c_str(), &info), 0);

    // A new run reads the same table back.
    GameRecords again(folder_ + "/krolan-vistre");
    std::vector<std::string> warnings;
    again.Load("", &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(again.Table(), records.Table());
    // Nothing but the replays and the table was left behind.
    int files = 0;
    // Names that start with a dot are left out, which drops the folder's own "." and ".." entries.
    // If the folder cannot be opened the count stays 0 and the check below fails.
    if (DIR* dir = opendir(records.ReplaysFolder().c_str())) {
        while (const dirent* e = readdir(dir)) files += e->d_name[0] != '.';
        closedir(dir);
    }
    // Four games were kept, two of them without a table entry, and each left one replay.
    EXPECT_EQ(files, 4);
}

}  // namespace
}  // namespace krolan
