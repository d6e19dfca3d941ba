// Placeholder until the scenes exist: clears the screen every pass.
#include "flow/game_flow.h"

#include "shell/services.h"

namespace krolan {

GameFlow::GameFlow() { keyboard.Clear(); }

void GameFlow::Pass() {
    keyboard.Poll();
    actorList.UpdateAll();
    if (frameClock.HasTime()) {
        display.Clear(15);
        actorList.DrawAll();
        display.Present();
    }
    frameClock.Wait();
}

}  // namespace krolan
