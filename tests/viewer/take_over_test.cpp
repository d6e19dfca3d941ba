// Taking a demo over: the recorded keys stop at the pass shown, the player's
// keys drive from the next one, and the run is recorded so that the replay
// tool, playing the demo to that pass and then the recording, reaches the very
// state the live run ended in.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "flow/replay_run.h"
#include "seam/extras.h"
#include "seam/window.h"
#include "settings/key_names.h"
#include "viewer_run.h"

namespace krolan::testing {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player's keys after the take-over, by passes since it.
struct Drive {
    int64_t from;
    std::vector<int> keys;
};

struct TakeOverCase {
    const char* name;
    const char* demo;
    int64_t seekFrom;  // 0: no seek before the take-over
    int64_t at;        // the pass shown when Enter is pressed
    std::vector<Drive> drive;
    int64_t playFor;  // passes the player plays
};

const TakeOverCase kCases[] = {
    // In the stage: fly up firing, then down, switch weapons, pause and go on.
    {"stage",
     "tests/replays/clear.keys",
     0,
     3000,
     {{1, {KeyCodeControl}},
      {40, {KeyCodeControl, KeyCodeUp}},
      {90, {KeyCodeControl, KeyCodeDown}},
      {150, {KeyCodeShift}},
      {152, {}},
      {200, {KeyCodeEscape}},
      {203, {}},
      {260, {KeyCodeEscape}},
      {263, {KeyCodeControl, KeyCodeRight}}},
     900},
    // After a seek back: the take-over starts from the pass sought.
    {"after a seek",
     "tests/replays/clear.keys",
     9000,
     6000,
     {{1, {KeyCodeControl, KeyCodeLeft}}, {120, {KeyCodeControl}}},
     600},
    // In the title: the player starts the game.
    {"title", "tests/replays/gameover.keys", 0, 295, {{20, {KeyCodeReturn}}, {30, {}}}, 800},
};

class TakeOverTest : public ::testing::TestWithParam<TakeOverCase> {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/krolan-takeover-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        folder_ = folder;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        if (getenv("KEEP")) return;
        std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }
    std::string folder_;
};

TEST_P(TakeOverTest, ReplayOfTheTakeOverEndsWhereTheLiveRunEnded) {
    const TakeOverCase& c = GetParam();
    int64_t takenAt = 0, lastPass = 0;
    bool sought = c.seekFrom == 0;
    std::string liveEnd, file;
    size_t nextDrive = 0;
    const std::string records = folder_ + "/records";
    RunViewer(
        SourcePath(c.demo),
        [&](BesideGame& beside, int64_t pass) {
            if (!sought) {
                if (pass == c.seekFrom) {
                    beside.Viewer()->SeekTo(c.at);
                    sought = true;
                }
                return true;
            }
            if (takenAt == 0) {
                if (pass != c.at) return true;
                EXPECT_NE(nullptr, beside.Viewer());
                // Enter as the viewer gets it: a key-down message.
                headless::QueueMessage(platform::kMsgKeyDown, KeyCodeReturn, 0);
                takenAt = pass;
            }
            const int64_t since = pass - takenAt;
            if (since > 0) {
                if (beside.Viewer() != nullptr) {
                    ADD_FAILURE() << "Enter did not take the demo over";
                    return false;
                }
                EXPECT_EQ(takenAt, beside.TakeOverPass());
                file = beside.TakeOverFile();
            } else {
                headless::ReleaseAllKeys();  // the player's hands are off the keys
            }
            // Keys for the pass after this one.
            while (nextDrive < c.drive.size() && c.drive[nextDrive].from <= since + 1) {
                headless::ReleaseAllKeys();
                for (int key : c.drive[nextDrive].keys) headless::SetKey(key, true);
                ++nextDrive;
            }
            lastPass = pass;
            if (since < c.playFor) return true;
            liveEnd = DumpNow(pass);
            return false;
        },
        200000, records);
    headless::ReleaseAllKeys();
    ASSERT_FALSE(file.empty()) << "the take-over was not recorded";
    ASSERT_EQ(0u, file.rfind(folder_, 0)) << file << " is not in the practice folder";
    const std::string recorded = ReadAll(file);
    EXPECT_NE(std::string::npos, recorded.find("take-over of")) << recorded;
    EXPECT_NE(std::string::npos, recorded.find("# end after pass " + std::to_string(lastPass)))
        << recorded;
    // The replay tool: the demo to the pass taken over, then the recording.
    const std::string command = std::string("'") + KROLAN_BINARY_DIR +
                                "/krolan-replay' --data '" KROLAN_DATA_DIR "' --keys '" +
                                SourcePath(c.demo) + "' --takeover " + std::to_string(takenAt) +
                                " --then '" + file + "' --passes " + std::to_string(lastPass) +
                                " --dump " + std::to_string(lastPass);
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, out);
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    EXPECT_EQ(0, pclose(out));
    const std::string replayed = text.substr(0, text.find('\n'));
    // The live dump lists the sounds of its last pass; the tool's does too.
    EXPECT_EQ(liveEnd, replayed);
    // The game the take-over branched from (or, taken over on the title, the
    // game the player then starts) is kept as a replay that says so,
    // verifies, and stays out of the score table.
    krolan::Replay kept;
    const std::string verified = VerifyKeptReplay(records, &kept);
    EXPECT_EQ(0u, verified.rfind("verified:", 0)) << verified;
    // And in this process, right after the take-over ran here.
    ReplayResult inProcess;
    EXPECT_EQ(kVerifyOk, VerifyHere(KeptReplayPath(records), &inProcess))
        << FirstDifference(kept.header.result, inProcess);
    const std::string* mark = kept.header.Field("practice");
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ("take-over of " + FileStem(c.demo) + " at pass " + std::to_string(takenAt), *mark);
    EXPECT_TRUE(kept.header.KeptOutOfPlainTable());
    GameRecords table(records);
    std::vector<std::string> warnings;
    table.Load(KROLAN_DATA_DIR, &warnings);
    EXPECT_TRUE(table.Table().entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Moments, TakeOverTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

}  // namespace
}  // namespace krolan::testing
