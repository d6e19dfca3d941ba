// krolan-replay: runs the real game from program start on the headless
// platform, one pass per 14 ms of virtual time, from a key timeline; prints the
// game's state as JSON lines and writes presented frames as PNG.
//
//   krolan-replay [--data DIR] [--keys FILE] [--passes N] [--dump LIST]
//                 [--frames LIST --out DIR]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/key_timeline.h"
#include "common/pass_counter.h"
#include "common/pass_list.h"
#include "common/paths.h"
#include "common/png_writer.h"
#include "headless/headless.h"
#include "replay/state_dump.h"
#include "shell/entry.h"

namespace {

constexpr int64_t kDefaultMaxPasses = 1000000;

struct Options {
    std::string data;
    std::string keys;
    int64_t passes = kDefaultMaxPasses;
    tools::PassList dump;
    tools::PassList frames;
    std::string out;
};

int Usage(const char* why) {
    std::fprintf(stderr, "krolan-replay: %s\n", why);
    std::fprintf(stderr,
                 "usage: krolan-replay [--data DIR] [--keys FILE] [--passes N] [--dump LIST]"
                 " [--frames LIST --out DIR]\n");
    return 2;
}

// Follows the main loop through the headless platform's idle and wait hooks:
// the loop peeks at the (empty) queue before every pass, so an idle call after
// a pass has started means that pass is complete.
class Driver {
  public:
    Driver(const Options& options, const tools::KeyTimeline& timeline)
        : options_(options), timeline_(timeline) {}

    void Install() {
        headless::SetIdleHook([this] { OnIdle(); });
        headless::SetWaitHook([this] { OnWait(); });
    }

    // A pass that ended the program (Quit Game) never returns to the idle
    // hook, so it is completed here.
    void Finish(const char* how, int exitCode) {
        if (passes_.EndPass()) AfterPass(passes_.Completed());
        std::printf("{\"end\":\"%s\",\"exitCode\":%d,\"passes\":%lld}\n", how, exitCode,
                    static_cast<long long>(passes_.Completed()));
        std::fflush(stdout);
    }

  private:
    void OnIdle() {
        if (passes_.EndPass()) {
            AfterPass(passes_.Completed());
            if (passes_.Completed() >= options_.passes) {
                Finish("passes", 0);
                std::exit(0);  // the game's objects are torn down by the exit list
            }
        }
        if (!prepared_) {
            prepared_ = true;
            headless::ClearEffectStarts();
            if (DeliverLinesUpTo(passes_.Next())) return;  // events first, then the pass
        }
        prepared_ = false;
        passes_.BeginPass();
    }

    // The program is inactive and blocks: no pass runs until an event arrives,
    // so the next line of the timeline that carries events is delivered now.
    void OnWait() {
        passes_.NoPass();
        prepared_ = false;
        while (cursor_ < timeline_.lines.size()) {
            const tools::TimelineLine& line = timeline_.lines[cursor_++];
            tools::HoldKeys(line);
            if (QueueEvents(line)) return;
        }
    }

    // Applies every timeline line whose pass has come; true when events were queued.
    bool DeliverLinesUpTo(int64_t pass) {
        bool queued = false;
        while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= pass) {
            const tools::TimelineLine& line = timeline_.lines[cursor_++];
            tools::HoldKeys(line);
            queued = QueueEvents(line) || queued;
        }
        return queued;
    }

    static bool QueueEvents(const tools::TimelineLine& line) {
        for (tools::TimelineEvent e : line.events) {
            switch (e) {
                case tools::EventDeactivate:
                    headless::QueueMessage(platform::kMsgActivateApp, 0, 0);
                    break;
                case tools::EventActivate:
                    headless::QueueMessage(platform::kMsgActivateApp, 1, 0);
                    break;
                case tools::EventClose:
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
        if (!tools::WritePngRgb(options_.out + name, w, h, rgb)) {
            std::fprintf(stderr, "krolan-replay: cannot write %s%s\n", options_.out.c_str(), name);
        }
    }

    const Options& options_;
    const tools::KeyTimeline& timeline_;
    size_t cursor_ = 0;
    tools::PassCounter passes_;
    bool prepared_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing value for " + arg).c_str());
        std::string value = argv[++i];
        if (arg == "--data") {
            options.data = value;
        } else if (arg == "--keys") {
            options.keys = value;
        } else if (arg == "--passes") {
            char* end = nullptr;
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || n < 1) return Usage("--passes needs a number >= 1");
            options.passes = n;
        } else if (arg == "--dump") {
            if (!options.dump.Parse(value)) return Usage("bad --dump list");
        } else if (arg == "--frames") {
            if (!options.frames.Parse(value)) return Usage("bad --frames list");
            haveFrames = true;
        } else if (arg == "--out") {
            options.out = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (haveFrames && options.out.empty()) return Usage("--frames needs --out");

    tools::KeyTimeline timeline;
    if (!options.keys.empty()) {
        std::string text, error;
        if (!tools::ReadTextFile(options.keys, &text, &error))
            return Usage((options.keys + ": " + error).c_str());
        if (!timeline.Parse(text, &error)) return Usage((options.keys + ": " + error).c_str());
    }
    options.out = tools::AbsolutePath(options.out);
    if (!options.data.empty() && chdir(options.data.c_str()) != 0) {
        return Usage(("cannot enter " + options.data).c_str());
    }

    headless::SetLogging(false);
    headless::SetAdvancePerRead(1);  // every pass then takes 14 ms of virtual time and draws
    Driver driver(options, timeline);
    driver.Install();
    int exitCode = krolan::GameMain();
    driver.Finish(krolan::lastEnding == krolan::Ending::QuitGame ? "quit" : "closed", exitCode);
    return 0;
}
