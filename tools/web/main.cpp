// The game's entry in a browser page. Played normally it is just the game.
// With ?replay in the page's address it runs as krolan-replay does instead:
// from program start, on a virtual clock (one pass per 14 ms, every pass
// drawn), holding the keys of a timeline, and it hands the state dumps of the
// passes asked for back to the page, line by line, in the replay tool's JSON.
//
//   ?replay&keys=TEXT&dump=LIST&passes=N
//
// TEXT is the timeline file's text, LIST and N as for krolan-replay. At the
// end the page shows the last frame drawn.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "common/key_timeline.h"
#include "common/pass_list.h"
#include "replay/state_dump.h"
#include "settings/command_line.h"
#include "settings/settings.h"
#include "shell/beside_game.h"
#include "shell/entry.h"
#include "web/web.h"

extern "C" {
// library.js
void kvStorageNote(const char* text);
}

namespace {

constexpr int64_t kDefaultMaxPasses = 1000000;

// The last pass a replay completed, and the dump of its last pass once the
// game is over, for the page's state hook.
int64_t replayPass = 0;
std::string replayLast;

std::vector<replay::SoundStart> EffectsStarted() {
    std::vector<replay::SoundStart> sounds;
    for (const web::EffectStart& s : web::EffectStarts()) sounds.push_back({s.original, s.pan});
    return sounds;
}

// Follows the main loop through the idle and wait hooks, as the replay tool
// does on the headless platform: the loop peeks at the (empty) queue before
// every pass, so an idle call after a pass has started means it is complete.
class Driver {
  public:
    Driver(const tools::KeyTimeline& timeline, const tools::PassList& dump, int64_t passes)
        : timeline_(timeline), dump_(dump), passes_(passes) {}

    void Install() {
        web::SetIdleHook([this] { OnIdle(); });
        web::SetWaitHook([this] { OnWait(); });
    }

    void Finish(const char* how, int exitCode) {
        if (EndPass()) AfterPass(completed_);
        web::ReportLine(std::string("{\"end\":\"") + how +
                        "\",\"exitCode\":" + std::to_string(exitCode) +
                        ",\"passes\":" + std::to_string(completed_) + "}");
    }

    bool ReachedPasses() const { return reachedPasses_; }

  private:
    bool EndPass() {
        if (!inFlight_) return false;
        inFlight_ = false;
        ++completed_;
        return true;
    }

    void OnIdle() {
        if (reachedPasses_) return;
        if (EndPass()) {
            AfterPass(completed_);
            if (completed_ >= passes_) {
                // Ends the loop the way a quit message would.
                reachedPasses_ = true;
                web::QueueMessage(platform::kMsgQuit, 0, 0);
                return;
            }
        }
        if (!prepared_) {
            prepared_ = true;
            web::ClearEffectStarts();
            if (DeliverLinesUpTo(completed_ + 1)) return;  // events first, then the pass
        }
        prepared_ = false;
        inFlight_ = true;
    }

    void OnWait() {
        inFlight_ = false;
        prepared_ = false;
        while (cursor_ < timeline_.lines.size()) {
            const tools::TimelineLine& line = timeline_.lines[cursor_++];
            HoldKeys(line);
            if (QueueEvents(line)) return;
        }
    }

    bool DeliverLinesUpTo(int64_t pass) {
        bool queued = false;
        while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= pass) {
            const tools::TimelineLine& line = timeline_.lines[cursor_++];
            HoldKeys(line);
            queued = QueueEvents(line) || queued;
        }
        return queued;
    }

    static void HoldKeys(const tools::TimelineLine& line) {
        web::ReleaseAllKeys();
        for (int key : line.keys) web::SetKey(key, true);
    }

    static bool QueueEvents(const tools::TimelineLine& line) {
        for (tools::TimelineEvent e : line.events) {
            switch (e) {
                case tools::EventDeactivate:
                    web::QueueMessage(platform::kMsgActivateApp, 0, 0);
                    break;
                case tools::EventActivate:
                    web::QueueMessage(platform::kMsgActivateApp, 1, 0);
                    break;
                case tools::EventClose:
                    web::QueueMessage(platform::kMsgClose, 0, 0);
                    break;
            }
        }
        return !line.events.empty();
    }

    void AfterPass(int64_t pass) {
        replayPass = pass;
        if (dump_.Contains(pass) || pass >= passes_) {
            replayLast = replay::DumpState(pass, EffectsStarted());
            if (dump_.Contains(pass)) web::ReportLine(replayLast);
        }
    }

    const tools::KeyTimeline& timeline_;
    const tools::PassList& dump_;
    int64_t passes_;
    size_t cursor_ = 0;
    int64_t completed_ = 0;
    bool inFlight_ = false;
    bool prepared_ = false;
    bool reachedPasses_ = false;
};

int Refuse(const std::string& why) {
    web::ReportLine("{\"error\":\"" + why + "\"}");
    web::ReportEnd(2);
    return 2;
}

int Replay() {
    std::string keys, dumpText, passesText;
    tools::KeyTimeline timeline;
    std::string error;
    if (web::PageParameter("keys", &keys) && !timeline.Parse(keys, &error)) {
        return Refuse("keys: " + error);
    }
    tools::PassList dump;
    if (web::PageParameter("dump", &dumpText) && !dump.Parse(dumpText)) {
        return Refuse("bad dump list");
    }
    int64_t passes = kDefaultMaxPasses;
    if (web::PageParameter("passes", &passesText)) {
        char* end = nullptr;
        const long long n = std::strtoll(passesText.c_str(), &end, 10);
        if (*end != '\0' || n < 1) return Refuse("passes needs a number >= 1");
        passes = n;
    }
    web::SetScripted();
    Driver driver(timeline, dump, passes);
    driver.Install();
    const int exitCode = krolan::GameMain();
    if (driver.ReachedPasses()) {
        driver.Finish("passes", 0);
    } else {
        driver.Finish(krolan::lastEnding == krolan::Ending::QuitGame ? "quit" : "closed", exitCode);
    }
    web::ShowLastFrame();
    web::ReportEnd(0);
    return 0;
}

// The player's setup in a page: no command line, and the settings file in the
// home folder, which the page keeps in the browser's storage. A file that
// cannot be read gives one line in the page and its defaults.
krolan::PlayerSetup PageSetup() {
    krolan::PlayerSetup setup;
    setup.settingsPath =
        krolan::SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::vector<std::string> warnings;
    setup.file = krolan::ReadSettingsFile(setup.settingsPath, &warnings);
    if (!warnings.empty()) {
        std::string line = "The kept settings are damaged, the rest are as usual: " + warnings[0];
        if (warnings.size() > 1) line += " (and " + std::to_string(warnings.size() - 1) + " more)";
        kvStorageNote(line.c_str());
    }
    setup.run = krolan::MergeSettings(setup.file, krolan::CommandLine{});
    return setup;
}

}  // namespace

// The game's state after the last pass, as krolan-replay --dump prints it:
// the page's tests follow the game with it in play and in a replay. Only a
// replay records the effects a pass started; in play the list is empty.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_state() {
    static std::string line;
    if (web::Scripted() && !krolan::activeFlow && !replayLast.empty()) {
        return replayLast.c_str();
    } else if (web::Scripted()) {
        line = replay::DumpState(replayPass, EffectsStarted());
    } else {
        line = replay::DumpState(krolan::besideGame ? krolan::besideGame->Passes() : 0, {});
    }
    return line.c_str();
}

// Whether the F1 panel is open, its selected row and whether it waits for a
// key to bind, as JSON, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_panel() {
    static std::string line;
    const krolan::BesideGame* beside = krolan::besideGame;
    line = std::string("{\"open\":") + (beside && beside->PanelOpen() ? "true" : "false") +
           ",\"selected\":" + std::to_string(beside ? beside->Panel().Selected() : -1) +
           ",\"remapping\":" + (beside && beside->Panel().Remapping() ? "true" : "false") + "}";
    return line.c_str();
}

int main() {
    std::string ignored;
    if (web::PageParameter("replay", &ignored)) return Replay();
    const int exitCode = krolan::GameMain(PageSetup());
    web::ReportEnd(exitCode);
    return exitCode;
}
