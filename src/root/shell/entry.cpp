#include "shell/entry.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/game_flow.h"
#include "formats/data_file_report.h"
#include "formats/wave_file.h"
#include "seam/files.h"
#include "seam/window.h"
#include "shell/beside_game.h"
#include "shell/data_folder.h"
#include "shell/window_procedure.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"

namespace krolan {

GameFlow* activeFlow = nullptr;
Ending lastEnding = Ending::CannotStart;

namespace {

const char* const kTitle = "Krolan Vistre";
const char* const kFailureCaption = "DirectX Error";

// A start-up failure is told twice: in the box, which a player who started the
// game from a menu sees, and on stderr, which a terminal or a log keeps.
void TellOnStderr(const std::string& text) {
    std::string line = "krolan-vistre: " + text;
    const char* detail = platform::LastError();
    if (detail && *detail) line += std::string(" (") + detail + ")";
    std::fputs((line + "\n").c_str(), stderr);
}

int FailStartUp(const char* text) {
    TellOnStderr(text);
    platform::ShowMessageBox(text, kFailureCaption);
    platform::DestroyMainWindow();
    lastEnding = Ending::CannotStart;
    return kExitCannotStart;
}

// What runs beside the game, when there is one, is asked at each step; the
// loop is otherwise the game's own.
int RunMainLoop(GameFlow& flow, BesideGame* beside) {
    while (flow.running != 0) {
        if (platform::PeekMessage()) {
            platform::Message message;
            if (!platform::GetMessage(&message)) {
                lastEnding = Ending::WindowClosed;
                return int(message.wParam);
            }
            if (beside && beside->TakesMessage(message)) continue;
            platform::DispatchMessage(message);
        } else if (beside && beside->PanelOpen()) {
            if (applicationActive != 0) {
                beside->PanelPass();
            } else {
                platform::WaitMessage();
            }
        } else if (applicationActive != 0) {
            if (beside && !beside->BeforePass()) continue;
            flow.Pass();
            if (beside) beside->AfterPass();
        } else if (!beside || !beside->Wake()) {
            platform::WaitMessage();
        }
    }
    FreeAllSpriteBanks();
    lastEnding = Ending::QuitGame;
    return kExitPlayed;
}

void LoadData() {
    // A file that cannot be read leaves its bank, song or effect empty; the
    // game runs on without it, and says so on stderr.
    LoadAllSpriteBanks();
    if (!font.Load("font1.spr")) ReportDataFile("font1.spr", "not a font the game can read");
    for (int32_t song = 0; song < SongCount; ++song) {
        if (!musicPlayer.Open(song, kSongFiles[song])) {
            std::vector<uint8_t> head;
            // Without a soundfont no song opens; only a bad file is worth a line.
            // A song the player refused already says why; the file is not
            // opened again.
            if (platform::ReadProblemOf(kSongFiles[song]) ||
                !platform::ReadWholeFile(kSongFiles[song], &head) || head.size() < 14 ||
                std::memcmp(head.data(), "MThd", 4) != 0) {
                ReportDataFile(kSongFiles[song], "not a MIDI file");
            }
        }
    }
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        if (!soundBank.Load(slot, kSoundSlotFiles[slot], formats::kWaveBitsPerSample,
                            formats::kWaveSamplesPerSecond, formats::kWaveChannels)) {
            ReportDataFile(kSoundSlotFiles[slot], "not a sound effect the game can play");
        }
    }
    if (!display.LoadPalette(kPaletteFile)) {
        ReportDataFile(kPaletteFile, "not a 768-byte palette");
    }
    display.ApplyPalette();
}

int RunGame(BesideGame* beside) {
    lastEnding = Ending::CannotStart;
    if (const char* why = platform::NoDisplay()) {
        std::fprintf(stderr, "krolan-vistre: %s\n", why);
        return kExitCannotStart;
    }
    if (!platform::CreateMainWindow(kTitle, WindowProcedure)) {
        TellOnStderr("the window could not be made");
        return kExitCannotStart;
    }
    if (!soundBank.Init()) return FailStartUp("DirectSound Initialize Failed");
    if (!display.Init()) return FailStartUp("DirectDraw Initialize Failed");
    LoadData();

    GameFlow flow;
    activeFlow = &flow;
    if (beside) beside->Attach(&flow);
    int exitCode = RunMainLoop(flow, beside);
    if (beside) beside->Attach(nullptr);
    activeFlow = nullptr;
    return exitCode;
}

// The program's way out, whichever way the game ended: every device is
// released in the reverse order of its start (what the static objects'
// destructors would do at exit, which then find nothing left to do), and the
// platform is shut down last, so nothing calls into it afterwards.
void TearDown() {
    FreeAllSpriteBanks();
    display.Release();
    musicPlayer.Release();
    soundBank.Release();
    platform::Shutdown();
}

// Enters the first folder that holds the game's data; false (with the
// message shown) when there is none.
bool EnterDataFolder(const std::string& given) {
    const std::vector<std::string> tried = DataFoldersToSearch(given);
    const std::string found = FindDataFolder(tried);
    if (!found.empty() && chdir(found.c_str()) == 0) return true;
    const std::string message = NoDataMessageHere(tried);
    std::fputs(("krolan-vistre: " + message + "\n").c_str(), stderr);
    platform::ShowMessageBox(message.c_str(), kTitle);
    return false;
}

}  // namespace

int GameMain(const PlayerSetup& setup) {
    if (setup.gameAlone) return RunGame(nullptr);
    BesideGame beside(setup);
    if (!beside.Start()) return kExitUsage;
    if (setup.watchBeside) setup.watchBeside(&beside);
    int exitCode = kExitCannotStart;
    if (EnterDataFolder(setup.run.dataDir)) {
        exitCode = RunGame(&beside);
    } else {
        lastEnding = Ending::CannotStart;
    }
    TearDown();
    // A demo that could not be written whole fails the run.
    constexpr int kExitDemoNotWritten = 1;
    if (!beside.Finish() && exitCode == kExitPlayed) exitCode = kExitDemoNotWritten;
    if (setup.watchBeside) setup.watchBeside(nullptr);
    return exitCode;
}

}  // namespace krolan
