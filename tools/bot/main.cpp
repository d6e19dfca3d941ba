// krolan-bot: plays the real game from power-on on the headless platform and
// writes the keys it held as a timeline for krolan-replay. It starts a game,
// plays the stage to the ending and leaves it with Escape, and tells how hard
// the stage was: ships lost, passes taken.
//
//   krolan-bot [--data DIR] [--out FILE] [--limit PASSES] [--jobs N] [--practice boss]
//   krolan-bot --time FILE [--data DIR] [--window PASSES]
//   krolan-bot --human MS [--seed N] [--data DIR] [--out FILE] [--limit PASSES]
//
// Playing: every few passes the bot forks copies of the game, each trying one
// plan of held keys for the next passes, and keeps the plan whose copy lived
// longest and did the most; the game being deterministic, the parent then
// plays exactly what the chosen copy played.
//
// --human plays as a person might: it sees the game MS milliseconds late,
// forks no copies, holds fire, and reports how far it got (human.h).
//
// --practice boss plays the boss practice (krolan-replay --practice boss) until
// the boss falls; its timeline counts from the practice's start.
//
// --time replays a timeline in the same process and times every whole pass
// (logic and drawing); it reports the heaviest stretch of the boss fight.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/human.h"
#include "bot/planner.h"
#include "common/paths.h"
#include "headless/headless.h"
#include "settings/key_timeline.h"
#include "shell/entry.h"
#include "world/stage.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "krolan-bot: %s\n", why);
    std::fprintf(
        stderr,
        "usage: krolan-bot [--data DIR] [--out FILE] [--limit PASSES] [--jobs N]"
        " [--practice boss]\n"
        "       krolan-bot --time FILE [--data DIR] [--window PASSES]\n"
        "       krolan-bot --human MS [--seed N] [--data DIR] [--out FILE] [--limit PASSES]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bot::Options options;
    std::string data, timeFile;
    bool limitGiven = false, outGiven = false;
    long long humanMs = -1, seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing value for " + arg).c_str());
        std::string value = argv[++i];
        char* end = nullptr;
        if (arg == "--data") {
            data = value;
        } else if (arg == "--out") {
            options.out = value;
            outGiven = true;
        } else if (arg == "--practice") {
            if (value != "boss") return Usage("--practice takes boss");
            options.practice = true;
        } else if (arg == "--time") {
            timeFile = value;
        } else if (arg == "--human" || arg == "--seed") {
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 100000)
                return Usage((arg + " needs a number from 0").c_str());
            if (arg == "--human") humanMs = n;
            if (arg == "--seed") seed = n;
        } else if (arg == "--limit" || arg == "--jobs" || arg == "--window") {
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || n < 1) return Usage((arg + " needs a number >= 1").c_str());
            if (arg == "--limit") {
                options.limit = n;
                limitGiven = true;
            }
            if (arg == "--jobs") options.jobs = int(n);
            if (arg == "--window") options.window = n;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    options.out = tools::AbsolutePath(options.out);

    krolan::KeyTimeline timeline;
    if (!timeFile.empty()) {
        std::string text, error;
        if (!tools::ReadTextFile(timeFile, &text, &error))
            return Usage((timeFile + ": " + error).c_str());
        if (!timeline.Parse(text, &error)) return Usage((timeFile + ": " + error).c_str());
    }
    // Timing stops a little after the timeline's last line unless told otherwise.
    if (!timeFile.empty() && !limitGiven && !timeline.lines.empty()) {
        options.limit = timeline.lines.back().pass + 100;
    }
    if (!data.empty() && chdir(data.c_str()) != 0) return Usage(("cannot enter " + data).c_str());

    headless::SetLogging(false);
    headless::SetAdvancePerRead(1);  // as in krolan-replay: 14 ms of virtual time per pass
    if (humanMs >= 0) {
        bot::HumanOptions human;
        human.delayMs = int(humanMs);
        human.seed = uint32_t(seed);
        human.limit = options.limit;
        if (outGiven) human.out = options.out;
        bot::HumanPlayer player(human);
        player.Install();
        krolan::GameMain(krolan::GameAlone());
        return player.Finish("the game ended");
    }
    if (!timeFile.empty()) {
        bot::PassTimer timer(options, timeline);
        timer.Install();
        krolan::GameMain(krolan::GameAlone());
        return timer.Report();
    }
    bot::Player player(options);
    player.Install();
    krolan::GameMain(krolan::GameAlone());
    // The game ended before the bot finished (it should not): say so.
    return player.Finish("the game ended");
}
