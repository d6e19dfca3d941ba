// krolan-replay: runs the real game from program start on the headless
// platform, one pass per 14 ms of virtual time, from a key timeline; prints the
// game's state as JSON lines and writes presented frames as PNG.
//
//   krolan-replay [--data DIR] [--keys FILE | --replay FILE] [--passes N]
//                 [--dump LIST] [--frames LIST --out DIR] [--save-replays DIR]
//                 [--hit-boxes on|off] [--takeover PASS --then FILE]
//                 [--practice boss [--weapons A,B,C] [--ships N]]
//                 [--assist NAME=VALUE]...
//
// --replay plays a replay file: the game is put where the replay's game
// began (the pass after "Game Start") and pass 1 is the stage's first; it
// stops after the replay's last pass unless --passes says otherwise.
// --save-replays writes a replay of every game played into DIR, as the game
// keeps them (game-1.replay, game-2.replay, ...).
// --hit-boxes on draws the collision boxes into the frames (display only).
// --takeover PASS --then FILE plays the timeline up to pass PASS, then FILE's
// keys, FILE's passes counted from PASS (a take-over the viewer recorded).
// --practice boss starts from the boss practice (the recorded approach played
// unseen, then the weapon levels and ships chosen, by default 3,3,3 and the
// starting ships); the timeline's passes and the dumps count from there. A
// line {"practice":"boss","approachPasses":N} before the first dump says how
// many passes of the approach ran before.
// --assist plays with an assist, as the settings file names them (speed=80,
// ships=unlimited, flashing=none, bullets=high-contrast); speed stretches
// only each pass's virtual time, so the state is that of any other speed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/pass_counter.h"
#include "common/pass_list.h"
#include "common/paths.h"
#include "common/png_writer.h"
#include "flow/game_flow.h"
#include "headless/headless.h"
#include "replay/state_dump.h"
#include "settings/assists.h"
#include "settings/atomic_file.h"
#include "settings/demo.h"
#include "settings/key_timeline.h"
#include "settings/shown_value.h"
#include "shell/entry.h"
#include "shell/game_records.h"
#include "shell/hit_box_view.h"
#include "shell/practice.h"
#include "shell/replay_run.h"
#include "shell/rerun.h"
#include "world/assists.h"

namespace {

constexpr int64_t kDefaultMaxPasses = 1000000;

struct Options {
    std::string data;
    std::string keys;
    int64_t passes = kDefaultMaxPasses;
    tools::PassList dump;
    tools::PassList frames;
    std::string out;
    std::string replay;
    std::string saveReplays;
    bool passesGiven = false;
    krolan::Assists assists;  // --assist, each repeatable; the last of a name counts
    bool hitBoxes = false;
    int64_t takeOver = 0;  // with `then`: the timeline's pass the run branched at
    std::string then;
    bool practice = false;  // --practice boss: from the boss practice's start
    krolan::PracticeChoice choice;
};

constexpr const char* kUsage =
    "usage: krolan-replay [--data DIR] [--keys FILE | --replay FILE] [--passes N]"
    " [--dump LIST] [--frames LIST --out DIR] [--save-replays DIR]\n"
    "                     [--hit-boxes on|off] [--takeover PASS --then FILE]"
    " [--practice boss [--weapons A,B,C] [--ships N]]\n"
    "                     [--assist NAME=VALUE]...\n"
    "  assists: speed=100|90|80|70|60|50 ships=5|9|unlimited flashing=full|limited|none\n"
    "           bullets=normal|high-contrast\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "krolan-replay: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Follows the main loop through the headless platform's idle and wait hooks:
// the loop peeks at the (empty) queue before every pass, so an idle call after
// a pass has started means that pass is complete.
class Driver {
  public:
    Driver(const Options& options, const krolan::KeyTimeline& timeline,
           const krolan::Replay* replay)
        : options_(options), timeline_(timeline), replay_(replay) {}

    void Install() {
        headless::SetIdleHook([this] { OnIdle(); });
        headless::SetWaitHook([this] { OnWait(); });
    }

    // A pass that ended the program (Quit Game) never returns to the idle
    // hook, so it is completed here.
    void Finish(const char* how, int exitCode) {
        if (passes_.EndPass()) AfterPass(passes_.Completed());
        if (!options_.saveReplays.empty() && games_.CloseMidGame()) SaveReplay();
        std::printf("{\"end\":\"%s\",\"exitCode\":%d,\"passes\":%lld}\n", how, exitCode,
                    static_cast<long long>(passes_.Completed()));
        std::fflush(stdout);
    }

  private:
    // The approach runs unseen before pass 1; the passes of the timeline and
    // of the dumps are counted from the practice's start.
    void StartPractice() {
        krolan::DemoPlayer approach{krolan::HoldScriptedKeys};
        std::string error;
        const int64_t passes =
            krolan::LoadBossApproach(&approach, &error) && krolan::activeFlow
                ? krolan::StartBossPractice(*krolan::activeFlow, approach, options_.choice, &error)
                : -1;
        if (passes < 0) {
            std::fprintf(stderr, "krolan-replay: --practice boss: %s\n", error.c_str());
            std::exit(1);
        }
        std::printf("{\"practice\":\"boss\",\"approachPasses\":%lld}\n",
                    static_cast<long long>(passes));
    }

    void OnIdle() {
        if (options_.practice && !practiced_) {
            practiced_ = true;
            StartPractice();
        }
        if (passes_.EndPass()) {
            // A practice's replay: its choice after the pass it names.
            if (replay_) krolan::ApplyPracticeAt(replay_->header, passes_.Completed());
            AfterPass(passes_.Completed());
            if (passes_.Completed() >= options_.passes) {
                Finish("passes", 0);
                std::exit(0);  // the game's objects are torn down by the exit list
            }
        }
        if (replay_ && !replayEntered_ && krolan::activeFlow) {
            replayEntered_ = true;
            // Its own speed and ships (checked when it was read) over --assist.
            krolan::EnterRecordedGame(*krolan::activeFlow, replay_->header, nullptr);
        }
        if (!prepared_) {
            prepared_ = true;
            headless::ClearEffectStarts();
            if (DeliverLinesUpTo(passes_.Next())) return;  // events first, then the pass
        }
        prepared_ = false;
        if (!options_.saveReplays.empty() && krolan::activeFlow)
            games_.BeforePass(*krolan::activeFlow, krolan::HeldGameKeys());
        passes_.BeginPass();
    }

    // The program is inactive and blocks: no pass runs until an event arrives,
    // so the next line of the timeline that carries events is delivered now.
    void OnWait() {
        passes_.NoPass();
        prepared_ = false;
        while (cursor_ < timeline_.lines.size()) {
            const krolan::TimelineLine& line = timeline_.lines[cursor_++];
            tools::HoldKeys(line);
            if (QueueEvents(line)) return;
        }
    }

    // Applies every timeline line whose pass has come; true when events were queued.
    bool DeliverLinesUpTo(int64_t pass) {
        bool queued = false;
        while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= pass) {
            const krolan::TimelineLine& line = timeline_.lines[cursor_++];
            tools::HoldKeys(line);
            queued = QueueEvents(line) || queued;
        }
        return queued;
    }

    bool QueueEvents(const krolan::TimelineLine& line) {
        for (krolan::TimelineEvent e : line.events) {
            if (!options_.saveReplays.empty()) games_.Event(e);
            switch (e) {
                case krolan::EventDeactivate:
                    headless::QueueMessage(platform::kMsgActivateApp, 0, 0);
                    break;
                case krolan::EventActivate:
                    headless::QueueMessage(platform::kMsgActivateApp, 1, 0);
                    break;
                case krolan::EventClose:
                    headless::QueueMessage(platform::kMsgClose, 0, 0);
                    break;
            }
        }
        return !line.events.empty();
    }

    void AfterPass(int64_t pass) {
        if (options_.dump.Contains(pass)) {
            std::vector<replay::SoundStart> sounds;
            for (const headless::EffectStart& s : headless::EffectStarts())
                sounds.push_back({s.original, s.pan});
            std::string line = replay::DumpState(pass, sounds);
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
        if (options_.frames.Contains(pass)) WriteFrame(pass);
        if (!options_.saveReplays.empty() && krolan::activeFlow &&
            games_.AfterPass(*krolan::activeFlow)) {
            SaveReplay();
        }
    }

    // The header as the game fills it; the name says which tool played.
    void SaveReplay() {
        krolan::Replay replay = games_.TakeReplay();
        krolan::ReplayHeader& h = replay.header;
        h.version = krolan::ProgramVersion();
        h.revision = krolan::SourceRevision();
        h.data = krolan::DataDigest();
        h.date = krolan::DateNow();
        h.name = "krolan-replay";
        const std::string path =
            options_.saveReplays + "/game-" + std::to_string(++savedGames_) + ".replay";
        std::string error;
        if (!krolan::WriteFileAtomically(path, krolan::FormatReplay(replay), &error))
            std::fprintf(stderr, "krolan-replay: cannot write %s: %s\n", path.c_str(),
                         error.c_str());
    }

    void WriteFrame(int64_t pass) {
        const std::vector<uint8_t>& frame = headless::PresentedFrame();
        const auto& palette = headless::CurrentPalette();
        const int w = headless::kScreenWidth, h = headless::kScreenHeight;
        std::vector<uint8_t> rgb(size_t(w) * h * 3, 0);
        if (frame.size() >= size_t(w) * h) {
            for (size_t i = 0; i < size_t(w) * h; ++i) {
                const platform::PaletteEntry& c = palette[frame[i]];
                rgb[i * 3] = c.red;
                rgb[i * 3 + 1] = c.green;
                rgb[i * 3 + 2] = c.blue;
            }
        }
        char name[32];
        std::snprintf(name, sizeof name, "/pass-%06lld.png", static_cast<long long>(pass));
        // A frame asked for and not written ends the run: every later one
        // would fail the same way (a full disk, a folder gone).
        std::string error;
        if (!tools::WritePngRgb(options_.out + name, w, h, rgb, &error)) {
            std::fprintf(stderr, "krolan-replay: cannot write %s%s: %s\n",
                         krolan::ShownValue(options_.out).c_str(), name, error.c_str());
            std::fflush(stdout);
            std::exit(1);
        }
    }

    const Options& options_;
    const krolan::KeyTimeline& timeline_;
    const krolan::Replay* replay_;
    bool replayEntered_ = false;
    krolan::GameRecorder games_;
    int savedGames_ = 0;
    size_t cursor_ = 0;
    tools::PassCounter passes_;
    bool prepared_ = false;
    bool practiced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool haveFrames = false, takeOverGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        static const char* const kOptions[] = {
            "--data",     "--keys",    "--replay",       "--passes",    "--dump",
            "--frames",   "--out",     "--save-replays", "--takeover",  "--then",
            "--practice", "--weapons", "--ships",        "--hit-boxes", "--assist"};
        bool known = false;
        for (const char* option : kOptions) known = known || arg == option;
        if (!known) return Usage("unknown option " + krolan::ShownValue(arg));
        if (i + 1 >= argc) return Usage("missing value for " + arg);
        const std::string value = argv[++i];
        if (arg == "--data") {
            options.data = value;
        } else if (arg == "--keys") {
            options.keys = value;
        } else if (arg == "--passes") {
            if (!tools::ReadPassNumber(value, 1, &options.passes))
                return Usage("--passes needs a number from 1 to " +
                             std::to_string(krolan::kMaxTimelinePass));
            options.passesGiven = true;
        } else if (arg == "--replay") {
            options.replay = value;
        } else if (arg == "--save-replays") {
            options.saveReplays = value;
        } else if (arg == "--dump") {
            if (!options.dump.Parse(value)) return Usage("bad --dump list");
        } else if (arg == "--frames") {
            if (!options.frames.Parse(value)) return Usage("bad --frames list");
            haveFrames = true;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--assist") {
            std::string error;
            if (!krolan::ParseAssistOption(&options.assists, value, &error))
                return Usage("--assist " + error);
        } else if (arg == "--takeover") {
            if (!tools::ReadPassNumber(value, 0, &options.takeOver))
                return Usage("--takeover needs a pass number from 0 to " +
                             std::to_string(krolan::kMaxTimelinePass));
            takeOverGiven = true;
        } else if (arg == "--then") {
            options.then = value;
        } else if (arg == "--practice") {
            if (value != "boss") return Usage("--practice takes boss");
            options.practice = true;
        } else if (arg == "--weapons") {
            if (!krolan::ParseWeaponLevels(value, &options.choice))
                return Usage(
                    "--weapons takes three levels A,B,C (0 to 3, the first and last from 1)");
        } else if (arg == "--ships") {
            int64_t n = 0;
            if (!krolan::ReadTimelineNumber(value, &n) || n > 99)
                return Usage("--ships takes 0 to 99");
            options.choice.ships = int32_t(n);
        } else if (arg == "--hit-boxes") {
            if (value != "on" && value != "off") return Usage("--hit-boxes takes on or off");
            options.hitBoxes = value == "on";
        }
    }
    if (haveFrames && options.out.empty()) return Usage("--frames needs --out");
    if (!options.replay.empty() && !options.keys.empty())
        return Usage("--keys and --replay both give the keys");
    if (takeOverGiven != !options.then.empty()) return Usage("--takeover and --then go together");
    if (options.practice && takeOverGiven)
        return Usage("--practice and --takeover do not go together");
    if (options.practice && !options.replay.empty())
        return Usage("--practice and --replay do not go together");

    krolan::KeyTimeline timeline;
    if (!options.keys.empty()) {
        std::string text, error;
        const std::string shown = krolan::ShownValue(options.keys);
        if (!tools::ReadTextFile(options.keys, &text, &error)) return Usage(shown + ": " + error);
        if (!timeline.Parse(text, &error)) return Usage(shown + ": " + error);
    }
    krolan::Replay replay;
    if (!options.replay.empty()) {
        std::string error;
        bool unreadable = false;
        if (!krolan::ReadReplayFile(options.replay, &replay, &error, &unreadable))
            return Usage(krolan::ShownValue(options.replay) + ": " + error);
        krolan::Assists marked;
        if (!krolan::PlayAssistsOf(replay.header, &marked, &error))
            return Usage(krolan::ShownValue(options.replay) + ": " + error);
        timeline = replay.keys;
        if (!options.passesGiven)
            options.passes = std::max<int64_t>(replay.header.result.passes, 1);
    }
    if (takeOverGiven) {
        std::string text, error;
        krolan::KeyTimeline then;
        const std::string shown = krolan::ShownValue(options.then);
        if (!tools::ReadTextFile(options.then, &text, &error)) return Usage(shown + ": " + error);
        if (!then.Parse(text, &error)) return Usage(shown + ": " + error);
        timeline = krolan::BranchTimeline(timeline, options.takeOver, then);
    }
    options.out = tools::AbsolutePath(options.out);
    if (!options.saveReplays.empty())
        options.saveReplays = tools::AbsolutePath(options.saveReplays);
    if (!options.data.empty() && chdir(options.data.c_str()) != 0) {
        return Usage("cannot enter " + krolan::ShownValue(options.data));
    }

    headless::SetLogging(false);
    headless::SetAdvancePerRead(1);  // every pass then takes 14 ms of virtual time and draws
    krolan::assists = options.assists;
    Driver driver(options, timeline, options.replay.empty() ? nullptr : &replay);
    driver.Install();
    krolan::ShowHitBoxes(options.hitBoxes);
    int exitCode = krolan::GameMain(krolan::GameAlone());
    driver.Finish(krolan::lastEnding == krolan::Ending::QuitGame ? "quit" : "closed", exitCode);
    return 0;
}
