#include "shell/rerun.h"

#include <algorithm>
#include <utility>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/fade_actor.h"
#include "flow/game_flow.h"
#include "input/keyboard.h"
#include "settings/demo.h"
#include "shell/window_procedure.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan {

KeyTimeline BranchTimeline(const KeyTimeline& base, int64_t pass, const KeyTimeline& then) {
    KeyTimeline branched;
    for (const TimelineLine& line : base.lines)
        if (line.pass <= pass) branched.lines.push_back(line);
    TimelineLine release;
    release.pass = pass + 1;
    branched.lines.push_back(release);
    for (TimelineLine line : then.lines) {
        line.pass = std::max<int64_t>(line.pass, 1) + pass;
        branched.lines.push_back(std::move(line));
    }
    return branched;
}

GameStart TakeGameStart() {
    GameStart start;
    start.record = gameState;
    start.rand = RandSeed();
    start.song = musicPlayer.current;
    start.repeat = musicPlayer.repeat;
    return start;
}

void RestartGame(const GameStart& start, GameFlow& flow) {
    actorList.Clear();
    musicPlayer.Stop();
    musicPlayer.current = start.song;
    musicPlayer.repeat = start.repeat;
    gameState = start.record;
    SetRandSeed(start.rand);
    keyboard = Keyboard();
    // The stage is loaded afresh at every stage start; before the first one
    // the camera stands at the origin with no script.
    stage.FreeScript();
    stage.cameraX = 0;
    stage.cameraY = 0;
    applicationActive = 1;
    flow = GameFlow();
}

UnseenPasses::UnseenPasses()
    : pace_(frameClock.pace),
      presentsHeld_(display.presentsHeld),
      muted_(soundBank.muted),
      musicQuiet_(musicPlayer.quiet) {
    frameClock.pace = PaceQuiet;
    display.presentsHeld = true;
    soundBank.muted = true;
    musicPlayer.quiet = true;
}

UnseenPasses::~UnseenPasses() {
    frameClock.pace = pace_;
    display.presentsHeld = presentsHeld_;
    soundBank.muted = muted_;
    musicPlayer.quiet = musicQuiet_;
    frameClock.Restart();
}

namespace {
// The fade is the one thing a drawn frame changes: each fade actor sets the
// palette's level as it draws, the last one drawn winning. An unseen pass
// sets it as its drawing would have.
void FadeAsDrawn() {
    const FadeActor* last = nullptr;
    for (const Actor* a = actorList.head; a != nullptr; a = a->next)
        if (a->kind == KindFadeActor) last = static_cast<const FadeActor*>(a);
    if (last) display.Fade(last->level);
}
}  // namespace

int64_t RunPassesTo(GameFlow& flow, DemoPlayer& demo, int64_t passes, int64_t last,
                    const PassHooks& hooks) {
    bool closed = false;
    // The window procedure's own handling of the focus, as the live run had
    // it; a close ends the run, so nothing after it is played.
    const DemoPlayer::Deliver deliver = [&closed, &hooks](TimelineEvent event) {
        if (hooks.event && event != EventClose) hooks.event(event);
        if (event == EventClose) closed = true;
        return DeliverFocusEvent(event);
    };
    while (passes < last && flow.running != 0 && !closed) {
        if (!demo.Before(passes + 1, deliver)) continue;
        if (applicationActive == 0) {
            if (!demo.Wake(deliver)) break;
            continue;
        }
        if (hooks.before) hooks.before();
        flow.Pass();
        ++passes;
        if (frameClock.pace == PaceQuiet) FadeAsDrawn();
        if (hooks.after && !hooks.after(passes)) break;
    }
    return passes;
}

}  // namespace krolan
