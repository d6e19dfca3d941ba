// Playing a recorded run again from its beginning. The game's globals are put
// back as they were before the first pass, then passes run unseen and unheard
// up to the one wanted: the world is never copied, only stepped again, so the
// pass reached is the one the uninterrupted run had.
#pragma once
#include <cstdint>
#include <functional>

#include "settings/key_timeline.h"
#include "timing/frame_clock.h"
#include "world/game_state.h"

namespace krolan {

class GameFlow;
class DemoPlayer;

// What the game's globals hold before the first pass that a new flow does not
// set itself.
struct GameStart {
    GameState record;
    uint32_t rand = 1;
    int32_t song = 0;  // the music player's current song and its repeat
    bool repeat = false;
};

// A run that left a timeline at a pass: `base` up to and including pass
// `pass`, then nothing held, then `then` with its passes counted from `pass`
// (its line 1 is pass `pass` + 1). A take-over and a practice are played so.
KeyTimeline BranchTimeline(const KeyTimeline& base, int64_t pass, const KeyTimeline& then);

// Taken before the first pass of the run.
GameStart TakeGameStart();
// Empties the world and puts every global back to `start`; `flow` becomes a
// new flow at its first scene, as at program start.
void RestartGame(const GameStart& start, GameFlow& flow);

// While alive, passes neither draw, wait, present nor sound; the song keeps
// its state without playing. What was set before is restored at the end.
class UnseenPasses {
  public:
    UnseenPasses();
    ~UnseenPasses();
    UnseenPasses(const UnseenPasses&) = delete;
    UnseenPasses& operator=(const UnseenPasses&) = delete;

  private:
    Pace pace_;
    bool presentsHeld_, muted_, musicQuiet_;
};

// What is told of the passes run unseen: each may be empty.
struct PassHooks {
    std::function<void()> before;              // the pass's keys are set; it runs next
    std::function<bool(int64_t)> after;        // it ran (the count so far); false: stop
    std::function<void(TimelineEvent)> event;  // a window event was delivered
};

// Runs the passes of a timeline after `passes` (completed so far) up to and
// including `last`, with the demo's lines and window events applied as the
// live run applied them. Stops early at a close (the run ended there) or when
// the timeline leaves the program inactive for good, or when `hooks.after`
// says no more. Returns the passes completed.
int64_t RunPassesTo(GameFlow& flow, DemoPlayer& demo, int64_t passes, int64_t last,
                    const PassHooks& hooks = {});

}  // namespace krolan
