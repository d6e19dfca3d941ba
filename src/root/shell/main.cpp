// The program: its command line and the player's settings file first, then
// the game. --help and --version answer before any window opens.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings/atomic_file.h"
#include "settings/command_line.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/game_records.h"
#include "shell/replay_run.h"

int main(int argc, char** argv) {
    using namespace krolan;
    PlayerSetup setup;
    setup.settingsPath = SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    CommandLine options;
    const int early = HandleCommandLine(argc, argv, setup.settingsPath, &options, stdout, stderr);
    if (early >= 0) return early;
    if (!options.verifyFile.empty()) return VerifyMain(options.verifyFile, options.dataDir, stdout);

    // What a write killed halfway left beside the settings file goes.
    if (!setup.settingsPath.empty()) RemoveStaleTemporaries(FolderOf(setup.settingsPath));
    std::vector<std::string> warnings;
    setup.file = ReadSettingsFile(setup.settingsPath, &warnings);
    PrintWarnings(warnings, stderr);
    setup.run = MergeSettings(setup.file, options);
    setup.recordsFolder = GameRecordsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    setup.playerName = PlayerName(setup.file.name);
    for (int i = 0; i < 3; ++i) setup.practice.weaponLevel[i] = options.weaponLevels[i];
    setup.practice.ships = options.ships;
    // The data folder: --data, else the working folder, "data" beside the
    // program, the installed folder.
    return GameMain(setup);
}
