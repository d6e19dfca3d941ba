// Boss practice: the stage a little before the boss, reached by playing the
// recorded approach, with the weapons and ships the player picked; recorded
// as a practice run that plays again to the same end.
#include "shell/practice.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "flow/game_flow.h"
#include "flow/replay_run.h"
#include "settings/key_names.h"
#include "viewer_run.h"

namespace krolan::testing {
namespace {

constexpr long kTenSeconds = 10000 / 14;

struct ChoiceCase {
    const char* name;
    const char* arguments;  // for krolan-replay
    long levels[3];
    long ships;
};

const ChoiceCase kChoices[] = {
    {"defaults", "", {3, 3, 3}, 5},
    {"weakest", "--weapons 1,0,1 --ships 0", {1, 0, 1}, 0},
    {"mixed", "--weapons 2,3,1 --ships 2", {2, 3, 1}, 2},
};

class PracticeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PracticeChoiceTest, BossComesWithinTenSecondsAtTheLevelsChosen) {
    const ChoiceCase& c = GetParam();
    std::string out;
    ASSERT_TRUE(RunReplayTool(std::string("--practice boss ") + c.arguments + " --passes " +
                                  std::to_string(kTenSeconds) + " --dump 1-" +
                                  std::to_string(kTenSeconds),
                              &out))
        << out.substr(0, 300);
    const std::string first = LineStarting(out, "{\"pass\":1,");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SceneStage, Field(first, "scene"));
    EXPECT_EQ("[" + std::to_string(c.levels[0]) + "," + std::to_string(c.levels[1]) + "," +
                  std::to_string(c.levels[2]) + "]",
              Bracketed(first, "weaponLevel"));
    EXPECT_EQ(c.ships, Field(first, "lives"));
    EXPECT_EQ(11, Field(first, "playState"));  // running
    EXPECT_NE(std::string::npos, Bracketed(first, "actors").find("{\"kind\":1,")) << "no ship";
    // Not yet in the first pass, then within ten seconds.
    EXPECT_EQ(std::string::npos, Bracketed(first, "actors").find("{\"kind\":36,"));
    bool boss = false;
    for (long pass = 1; pass <= kTenSeconds && !boss; ++pass) {
        const std::string line = LineStarting(out, "{\"pass\":" + std::to_string(pass) + ",");
        boss = Bracketed(line, "actors").find("{\"kind\":36,") != std::string::npos;
    }
    EXPECT_TRUE(boss) << "no boss within ten seconds";
}

INSTANTIATE_TEST_SUITE_P(Choices, PracticeChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The practice starts from the recorded run's own state: with the approach's
// keys going on, the practice is the recorded run, pass for pass (the
// default choice is what that run had there).
TEST(Practice, StartsFromTheRecordedRunsOwnState) {
    std::string out;
    ASSERT_TRUE(RunReplayTool("--practice boss --passes 1 --dump 1", &out));
    const std::string started = LineStarting(out, "{\"practice\":\"boss\"");
    const long from = Field(started, "approachPasses");
    ASSERT_GT(from, 1000) << started;
    // The approach's keys after `from`, counted from the practice's start.
    std::ifstream in(SourcePath("tests/replays/clear.keys"));
    std::stringstream rest;
    std::string line, held = "";
    long lastBefore = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const long pass = std::strtol(line.c_str(), nullptr, 10);
        const std::string words = line.substr(
            line.find_first_of(" ") == std::string::npos ? line.size() : line.find_first_of(" "));
        if (pass <= from) {
            held = words;
            lastBefore = pass;
            continue;
        }
        rest << (pass - from) << words << "\n";
    }
    ASSERT_GT(lastBefore, 0);
    char path[] = "/tmp/krolan-practice-keys-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "1" + held + "\n" + rest.str();
    ASSERT_EQ(ssize_t(text.size()), write(fd, text.data(), text.size()));
    close(fd);
    const std::vector<long> at = {1, 2, 100, 431, 432, 2000, 5000};
    std::string list;
    for (long pass : at) list += (list.empty() ? "" : ",") + std::to_string(pass);
    std::string practice, recorded;
    ASSERT_TRUE(RunReplayTool(
        std::string("--practice boss --keys ") + path + " --passes 5000 " + "--dump " + list,
        &practice));
    std::string absolute;
    for (long pass : at) absolute += (absolute.empty() ? "" : ",") + std::to_string(pass + from);
    ASSERT_TRUE(RunReplayTool("--keys '" + SourcePath("tests/replays/clear.keys") + "' --passes " +
                                  std::to_string(5000 + from) + " --dump " + absolute,
                              &recorded));
    unlink(path);
    for (long pass : at) {
        SCOPED_TRACE("practice pass " + std::to_string(pass));
        std::string a = LineStarting(practice, "{\"pass\":" + std::to_string(pass) + ",");
        std::string b = LineStarting(recorded, "{\"pass\":" + std::to_string(pass + from) + ",");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        // Everything after the pass number is the same.
        EXPECT_EQ(b.substr(b.find(',')), a.substr(a.find(',')));
    }
}

// The look-ahead bot's recorded practice: the boss falls, and the stage is
// then cleared.
TEST(Practice, RecordedPracticeDefeatsTheBoss) {
    std::string out;
    ASSERT_TRUE(RunReplayTool("--practice boss --keys '" +
                                  SourcePath("tests/replays/practice_boss.keys") +
                                  "' --passes 9000 --dump 431-9000",
                              &out));
    long defeatedAt = 0, clearing = 0;
    size_t at = 0;
    while ((at = out.find("{\"pass\":", at)) != std::string::npos) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end;
        if (defeatedAt == 0 && Field(line, "bossDefeated") == 1) defeatedAt = Field(line, "pass");
        if (clearing == 0 && Field(line, "nextPlayState") == 12) clearing = Field(line, "pass");
    }
    EXPECT_GT(defeatedAt, 431);
    EXPECT_EQ(defeatedAt + 1, clearing) << "the stage does not clear after the boss";
}

// In the game: --practice boss plays the approach unseen at the first pass,
// the player drives from there, and the recording plays again to the same end.
TEST(Practice, GamesPracticeIsRecordedAndReplays) {
    char folder[] = "/tmp/krolan-practice-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    setenv("XDG_DATA_HOME", folder, 1);
    PlayerSetup setup;
    setup.run.practice = "boss";
    setup.recordsFolder = std::string(folder) + "/records";
    // Not what the approach had there, so a replay that forgot the choice
    // would end elsewhere.
    setup.practice.weaponLevel[0] = 1;
    setup.practice.weaponLevel[1] = 0;
    setup.practice.weaponLevel[2] = 2;
    setup.practice.ships = 2;
    std::string file, liveEnd;
    int64_t start = 0;
    RunBeside(setup, [&](BesideGame& beside, int64_t pass) {
        if (start == 0) {
            start = pass - 1;
            file = beside.TakeOverFile();
            EXPECT_GT(start, 1000);
            EXPECT_EQ(nullptr, beside.Viewer());
            headless::SetKey(KeyCodeControl, true);
            headless::SetKey(KeyCodeUp, true);
        }
        if (pass - start == 60) headless::SetKey(KeyCodeUp, false);
        if (pass - start == 120) headless::SetKey(KeyCodeDown, true);
        if (pass - start < 700) return true;
        liveEnd = DumpNow(pass - start);
        return false;
    });
    headless::ReleaseAllKeys();
    unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(file.empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("boss practice, weapons 1 0 2 ships 2"))
        << text.str();
    EXPECT_NE(std::string::npos, text.str().find("# end after pass 700,")) << text.str();
    std::string out;
    ASSERT_TRUE(RunReplayTool(
        "--practice boss --weapons 1,0,2 --ships 2 --keys '" + file + "' --passes 700 --dump 700",
        &out));
    EXPECT_EQ(liveEnd, LineStarting(out, "{\"pass\":700,"));
    // The game is kept as a practice's replay, which verifies: the choice is
    // made again at the pass it names.
    krolan::Replay kept;
    const std::string verified = VerifyKeptReplay(setup.recordsFolder, &kept);
    EXPECT_EQ(0u, verified.rfind("verified:", 0)) << verified;
    ASSERT_NE(nullptr, kept.header.Field("practice"));
    EXPECT_EQ("boss", *kept.header.Field("practice"));
    ASSERT_NE(nullptr, kept.header.Field("practice.weapons"));
    EXPECT_EQ("1,0,2", *kept.header.Field("practice.weapons"));
    EXPECT_TRUE(kept.header.KeptOutOfPlainTable());
    // krolan-replay --replay plays it to the same score and random state.
    std::string replayed;
    ASSERT_TRUE(RunReplayTool("--replay '" + KeptReplayPath(setup.recordsFolder) + "' --dump all",
                              &replayed));
    const std::string last = LineStarting(replayed, "{\"end\":");
    const long lastPass = Field(last, "passes");
    const std::string final = LineStarting(replayed, "{\"pass\":" + std::to_string(lastPass) + ",");
    EXPECT_EQ(kept.header.result.score, Field(final, "score")) << final.substr(0, 300);
    EXPECT_EQ(long(kept.header.result.rand), Field(final, "rand"));
    EXPECT_EQ(kept.header.result.lives, Field(final, "lives"));
    // And in this process, right after the practice: nothing the practice
    // left behind may change the replay's game.
    ReplayResult inProcess;
    const int code = VerifyHere(KeptReplayPath(setup.recordsFolder), &inProcess);
    EXPECT_EQ(kVerifyOk, code) << FirstDifference(kept.header.result, inProcess);
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

}  // namespace
}  // namespace krolan::testing
