// krolan-bot --human 250: a player that sees the game a quarter of a second
// late and never looks ahead. On this stage it reaches the boss, is not hit in
// the quiet first 15 seconds, never waits 8 seconds for something to shoot,
// and after the first 8 seconds never flies 6 seconds with nothing hostile on
// screen (carriers do not count).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "playthrough_run.h"

namespace krolan::testing {
namespace {

struct HumanRun {
    bool ran = false;
    std::string json;
};

HumanRun PlayAsHuman(int delayMs, int seed) {
    HumanRun run;
    std::string command = std::string("'") +
                          KROLAN_BINARY_DIR "/krolan-bot' --data '" KROLAN_DATA_DIR "' --human " +
                          std::to_string(delayMs) + " --seed " + std::to_string(seed);
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) run.json.append(buffer, n);
    // Exit code 0 says the boss was reached; 1 that it was not.
    int status = pclose(out);
    run.ran = run.json.rfind("{\"end\":", 0) == 0 && status != -1;
    return run;
}

// A number field of the summary; a value no field takes when it is absent.
double Number(const std::string& json, const std::string& name) {
    size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos) return -999999;
    return std::strtod(json.c_str() + at + name.size() + 3, nullptr);
}

class HumanPlay : public ::testing::TestWithParam<int> {};

TEST_P(HumanPlay, AQuarterSecondLateStillReachesTheBoss) {
    HumanRun run = PlayAsHuman(250, GetParam());
    ASSERT_TRUE(run.ran) << run.json;
    EXPECT_GT(Number(run.json, "bossSeenSeconds"), 0) << run.json;
    const double firstLoss = Number(run.json, "firstLossSeconds");
    EXPECT_TRUE(firstLoss == -1 || firstLoss > 15)
        << "a ship lost in the quiet start: " << run.json;
    EXPECT_GE(Number(run.json, "longestEmptySeconds"), 0) << run.json;
    EXPECT_LT(Number(run.json, "longestEmptySeconds"), 8) << run.json;
    EXPECT_GE(Number(run.json, "longestNoHostileAfter8Seconds"), 0) << run.json;
    EXPECT_LE(Number(run.json, "longestNoHostileAfter8Seconds"), 6) << run.json;
}

INSTANTIATE_TEST_SUITE_P(Seeds, HumanPlay, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace krolan::testing
