/*
 * Turns window messages, live or replayed from a recorded timeline, into changes of the game's
 * shared state. Losing activation pauses both game and song; regaining it restarts the frame clock
 * and resumes the song, but calls nothing on the game state.
 */
#include "shell/window_procedure.h"

#include "audio/music_player.h"
#include "seam/window.h"
#include "shell/exit_codes.h"
#include "timing/frame_clock.h"
#include "video/sprite_bank.h"
#include "world/game_state.h"

namespace krolan {

int32_t applicationActive = 0;

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case platform::kMsgDestroy:
            FreeAllSpriteBanks();
            platform::PostQuitMessage(kExitPlayed);
            break;
        case platform::kMsgActivateApp:
            applicationActive = int32_t(wParam);
            if (wParam != 0) {
                frameClock.Restart();
                musicPlayer.Resume();
            } else {
                gameState.Pause();
                musicPlayer.Pause();
            }
            break;
        case platform::kMsgSetCursor:
            platform::HideCursor();
            // Returning here skips the default handling, which could put a cursor back.
            return 1;
        case platform::kMsgSongNotify:
            // A notice with another result is dropped, so it neither repeats nor stops the song.
            if (wParam == platform::kNotifySuccessful) musicPlayer.OnNotify();
            break;
        default:
            break;
    }
    return platform::DefaultWindowProc(message, wParam, lParam);
}

bool DeliverFocusEvent(TimelineEvent event) {
    switch (event) {
        case EventDeactivate:
            WindowProcedure(platform::kMsgActivateApp, 0, 0);
            return false;
        case EventActivate:
            WindowProcedure(platform::kMsgActivateApp, 1, 0);
            return true;
        case EventClose:
            return false;
    }
    return true;
}

}  // namespace krolan
