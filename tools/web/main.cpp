// The game's entry in a browser page. Played normally it is just the game.
//
//   ?replay=PACKED   ?replay=NAME.replay
//
// plays a replay file in the viewer, as --playdemo does on the desktop
// (pause, a step at a time, fast forward, back 10 s and to the start, taking
// over), packed into the address (raw deflate, then base64url) or as a file
// beside the page. When the replay's game ends the page says whether it came
// out as recorded.
//
//   ?replay=PACKED&fast&dump=LIST
//
// gives that verdict at once instead: the replay runs as krolan-replay
// --replay runs it, from its recorded start on a virtual clock, every pass
// drawn into memory, and the state dumps of the passes in LIST are handed
// back to the page, line by line, in the replay tool's JSON.
//
//   ?replay&keys=TEXT&dump=LIST&passes=N
//
// runs a key timeline from program start in the same way (TEXT is the
// timeline file's text, LIST and N as for krolan-replay). At the end of
// either the page shows the last frame drawn.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "common/pass_list.h"
#include "replay/state_dump.h"
#include "seam/extras.h"
#include "seam/window.h"
#include "settings/command_line.h"
#include "settings/key_timeline.h"
#include "settings/settings.h"
#include "shell/beside_game.h"
#include "shell/entry.h"
#include "shell/game_records.h"
#include "shell/replay_run.h"
#include "web/web.h"

extern "C" {
// library_storage.js
void kvStorageNote(const char* text);
void kvPageLine(const char* text);
}

namespace {

constexpr int64_t kDefaultMaxPasses = 1000000;
// Where the page puts the replay a link holds (library_storage.js).
constexpr const char* kLinkedReplay = "/tmp/linked.replay";

// The last pass a replay completed, and the dump of its last pass once the
// game is over, for the page's state hook.
int64_t replayPass = 0;
std::string replayLast;
// What runs beside the game while the player plays, for the page's hooks;
// null otherwise.
krolan::BesideGame* beside = nullptr;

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
    Driver(const krolan::KeyTimeline& timeline, const tools::PassList& dump, int64_t passes,
           const krolan::Replay* replay = nullptr)
        : timeline_(timeline), dump_(dump), passes_(passes), replay_(replay) {}

    // The game as played, judged as a replay's game is.
    krolan::ReplayResult Result() const { return watch_.Result(); }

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
        // A replay's game starts where it was recorded: at the stage, in the
        // state its "Game Start" pass left, and its pass 1 is the stage's first.
        if (replay_ && !replayEntered_ && krolan::activeFlow) {
            replayEntered_ = true;
            // With its own speed and ships, as the game played it.
            if (!krolan::EnterRecordedGame(*krolan::activeFlow, replay_->header, nullptr))
                krolan::EnterRecordedStart(*krolan::activeFlow, replay_->header.start);
            watch_.BeginHere();
        }
        if (!prepared_) {
            prepared_ = true;
            web::ClearEffectStarts();
            if (DeliverLinesUpTo(completed_ + 1)) return;  // events first, then the pass
        }
        prepared_ = false;
        if (replay_ && krolan::activeFlow) watch_.BeforePass(*krolan::activeFlow);
        inFlight_ = true;
    }

    void OnWait() {
        inFlight_ = false;
        prepared_ = false;
        while (cursor_ < timeline_.lines.size()) {
            const krolan::TimelineLine& line = timeline_.lines[cursor_++];
            HoldKeys(line);
            if (QueueEvents(line)) return;
        }
    }

    bool DeliverLinesUpTo(int64_t pass) {
        bool queued = false;
        while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= pass) {
            const krolan::TimelineLine& line = timeline_.lines[cursor_++];
            HoldKeys(line);
            queued = QueueEvents(line) || queued;
        }
        return queued;
    }

    static void HoldKeys(const krolan::TimelineLine& line) {
        web::ReleaseAllKeys();
        for (int key : line.keys) web::SetKey(key, true);
    }

    static bool QueueEvents(const krolan::TimelineLine& line) {
        for (krolan::TimelineEvent e : line.events) {
            switch (e) {
                case krolan::EventDeactivate:
                    web::QueueMessage(platform::kMsgActivateApp, 0, 0);
                    break;
                case krolan::EventActivate:
                    web::QueueMessage(platform::kMsgActivateApp, 1, 0);
                    break;
                case krolan::EventClose:
                    web::QueueMessage(platform::kMsgClose, 0, 0);
                    break;
            }
        }
        return !line.events.empty();
    }

    void AfterPass(int64_t pass) {
        replayPass = pass;
        if (replay_ && krolan::activeFlow) watch_.AfterPass(*krolan::activeFlow);
        if (dump_.Contains(pass) || pass >= passes_) {
            replayLast = replay::DumpState(pass, EffectsStarted());
            if (dump_.Contains(pass)) web::ReportLine(replayLast);
        }
    }

    const krolan::KeyTimeline& timeline_;
    const tools::PassList& dump_;
    int64_t passes_;
    size_t cursor_ = 0;
    int64_t completed_ = 0;
    bool inFlight_ = false;
    bool prepared_ = false;
    bool reachedPasses_ = false;
    const krolan::Replay* replay_;
    bool replayEntered_ = false;
    krolan::GameWatch watch_;
};

// `text` as the inside of a JSON string.
std::string JsonText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

int Refuse(const std::string& why) {
    web::ReportLine("{\"error\":\"" + why + "\"}");
    web::ReportEnd(2);
    return 2;
}

// The dump list and the number of passes from the page's address; false with
// the page told why.
bool ReplayParameters(tools::PassList* dump, int64_t* passes) {
    std::string dumpText, passesText;
    if (web::PageParameter("dump", &dumpText) && !dump->Parse(dumpText)) {
        Refuse("bad dump list");
        return false;
    }
    if (web::PageParameter("passes", &passesText)) {
        char* end = nullptr;
        const long long n = std::strtoll(passesText.c_str(), &end, 10);
        if (*end != '\0' || n < 1) {
            Refuse("passes needs a number >= 1");
            return false;
        }
        *passes = n;
    }
    return true;
}

// What the page says of a replay's game played to its end: as recorded, or
// where it came out otherwise. Told to the page's tests as a line too.
void TellVerdict(const krolan::ReplayResult& recorded, const krolan::ReplayResult& played) {
    const std::string difference = krolan::FirstDifference(recorded, played);
    const std::string verdict = difference.empty()
                                    ? "verified: score " + std::to_string(recorded.score) + " in " +
                                          std::to_string(recorded.passes) + " passes, ended " +
                                          krolan::GameEndWord(recorded.ended)
                                    : "mismatch: " + difference;
    web::ReportLine("{\"verify\":\"" + JsonText(verdict) + "\"}");
    kvPageLine(("The replay from the link: " + verdict).c_str());
}

int RunScripted(const krolan::KeyTimeline& timeline, const tools::PassList& dump, int64_t passes,
                const krolan::Replay* replay) {
    web::SetScripted();
    Driver driver(timeline, dump, passes, replay);
    driver.Install();
    const int exitCode = krolan::GameMain(krolan::GameAlone());
    if (driver.ReachedPasses()) {
        driver.Finish("passes", 0);
    } else {
        driver.Finish(krolan::lastEnding == krolan::Ending::QuitGame ? "quit" : "closed", exitCode);
    }
    // Played to its end, the game must come out as the replay says.
    if (replay) TellVerdict(replay->header.result, driver.Result());
    web::ShowLastFrame();
    web::ReportEnd(0);
    return 0;
}

// ?replay with keys=TEXT: a key timeline from program start.
int Replay() {
    std::string keys;
    krolan::KeyTimeline timeline;
    std::string error;
    if (web::PageParameter("keys", &keys) && !timeline.Parse(keys, &error)) {
        return Refuse("keys: " + error);
    }
    tools::PassList dump;
    int64_t passes = kDefaultMaxPasses;
    if (!ReplayParameters(&dump, &passes)) return 2;
    return RunScripted(timeline, dump, passes, nullptr);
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
    // Replays and the score table in the home folder too, kept by the page.
    setup.recordsFolder =
        krolan::GameRecordsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    setup.playerName = krolan::PlayerName("");
    setup.watchBeside = [](krolan::BesideGame* now) { beside = now; };
    return setup;
}

// ?replay=PACKED or ?replay=FILE: a replay file, which the page has unpacked
// or fetched into kLinkedReplay before the game started. Watched in the
// viewer, which says at the end of its game whether it came out as recorded;
// with &fast (or a dump list) played at once from its recorded start to its
// last pass for that verdict.
int PlayLinkedReplay() {
    krolan::Replay replay;
    std::string error;
    bool unreadable = false;
    if (!krolan::ReadReplayFile(kLinkedReplay, &replay, &error, &unreadable)) {
        kvPageLine(("The link holds no replay that can be played: " + error).c_str());
        return Refuse("the linked replay: " + JsonText(error));
    }
    std::string unused;
    if (web::PageParameter("fast", &unused) || web::PageParameter("dump", &unused)) {
        tools::PassList dump;
        int64_t passes = std::max<int64_t>(replay.header.result.passes, 1);
        if (!ReplayParameters(&dump, &passes)) return 2;
        return RunScripted(replay.keys, dump, passes, &replay);
    }
    krolan::PlayerSetup setup = PageSetup();
    setup.run.playdemoFile = kLinkedReplay;
    setup.viewedGameEnded = [recorded = replay.header.result](const krolan::ReplayResult& played) {
        TellVerdict(recorded, played);
    };
    const krolan::ReplayResult& r = replay.header.result;
    kvPageLine(("Watching the replay of " + replay.header.name + ", score " +
                std::to_string(r.score) + " (" + krolan::GameEndWord(r.ended) + ")")
                   .c_str());
    const int exitCode = krolan::GameMain(setup);
    web::ReportEnd(exitCode);
    return exitCode;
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
        line = replay::DumpState(beside ? beside->Passes() : 0, {});
    }
    return line.c_str();
}

// Whether the F1 panel is open, its selected row, whether it waits for a key
// to bind and whether it shows the best scores, as JSON, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_panel() {
    static std::string line;
    line = std::string("{\"open\":") + (beside && beside->PanelOpen() ? "true" : "false") +
           ",\"selected\":" + std::to_string(beside ? beside->Panel().Selected() : -1) +
           ",\"remapping\":" + (beside && beside->Panel().Remapping() ? "true" : "false") +
           ",\"scores\":" + (beside && beside->ScoresShown() ? "true" : "false") +
           ",\"page\":" + std::to_string(beside ? int(beside->Panel().ShownPage()) : -1) + "}";
    return line.c_str();
}

// The games kept: the replays folder and the score table, best first, as
// JSON for the page (its download button) and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_records() {
    static std::string line;
    if (!beside || !beside->Records().Enabled()) {
        line = "null";
        return line.c_str();
    }
    const krolan::GameRecords& records = beside->Records();
    line = "{\"replays\":\"" + JsonText(records.ReplaysFolder()) + "\",\"last\":\"" +
           JsonText(records.LastReplay()) + "\",\"scores\":[";
    bool first = true;
    for (const krolan::ScoreEntry& e : records.Table().entries) {
        if (!first) line += ",";
        first = false;
        line += "{\"score\":" + std::to_string(e.score) + ",\"ended\":\"" +
                krolan::GameEndWord(e.ended) + "\",\"kind\":\"" + JsonText(e.kind) +
                "\",\"replay\":\"" + JsonText(e.replay) + "\",\"name\":\"" + JsonText(e.name) +
                "\"}";
    }
    line += "]}";
    return line.c_str();
}

// A key of the viewer from the page's buttons under the picture (a
// virtual-key code), as if pressed: the touch screen has no keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_viewer_key(int virtualKey) {
    platform::PostMessage(platform::kMsgKeyDown, uintptr_t(virtualKey), 0);
}

int main() {
    std::string linked;
    if (web::PageParameter("replay", &linked))
        return linked.empty() ? Replay() : PlayLinkedReplay();
    const int exitCode = krolan::GameMain(PageSetup());
    web::ReportEnd(exitCode);
    return exitCode;
}
