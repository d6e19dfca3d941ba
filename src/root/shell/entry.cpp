#include "shell/entry.h"

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "formats/wave_file.h"
#include "flow/game_flow.h"
#include "input/frame_clock.h"
#include "seam/window.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"
#include "world/game_state.h"

namespace krolan {

int32_t applicationActive = 0;
GameFlow* activeFlow = nullptr;

namespace {

const char* const kTitle = "Krolan Vistre";

int FailStartUp(const char* text) {
    platform::ShowMessageBox(text, "DirectX Error");
    platform::DestroyMainWindow();
    return 0;
}

int RunMainLoop(GameFlow& flow) {
    while (flow.running != 0) {
        if (platform::PeekMessage()) {
            platform::Message message;
            if (!platform::GetMessage(&message)) return int(message.wParam);
            platform::DispatchMessage(message);
        } else if (applicationActive != 0) {
            flow.Pass();
        } else {
            platform::WaitMessage();
        }
    }
    FreeAllSpriteBanks();
    return 1;
}

}  // namespace

intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case platform::kMsgDestroy:
            FreeAllSpriteBanks();
            platform::PostQuitMessage(0);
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
            return 1;
        case platform::kMsgSongNotify:
            if (wParam == platform::kNotifySuccessful) musicPlayer.OnNotify();
            break;
        default:
            break;
    }
    return platform::DefaultWindowProc(message, wParam, lParam);
}

int GameMain() {
    if (!platform::CreateMainWindow(kTitle, WindowProcedure)) return 0;
    if (!soundBank.Init()) return FailStartUp("DirectSound Initialize Failed");
    if (!display.Init()) return FailStartUp("DirectDraw Initialize Failed");

    // A file that cannot be read leaves its bank, song or effect empty; the
    // game runs on without it.
    LoadAllSpriteBanks();
    font.Load("font1.spr");
    for (int32_t song = 0; song < SongCount; ++song) musicPlayer.Open(song, kSongFiles[song]);
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        soundBank.Load(slot, kSoundSlotFiles[slot], formats::kWaveBitsPerSample,
                       formats::kWaveSamplesPerSecond, formats::kWaveChannels);
    }
    display.LoadPalette("krolan.pal");
    display.ApplyPalette();

    GameFlow flow;
    activeFlow = &flow;
    int exitCode = RunMainLoop(flow);
    activeFlow = nullptr;
    return exitCode;
}

}  // namespace krolan
