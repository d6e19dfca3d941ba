// The game's command line. Every option is optional: without any, the game
// starts as it always has (full screen unless the settings file says
// otherwise, data in the working folder).
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace krolan {

struct CommandLine {
    bool help = false;
    bool version = false;
    // --window (-1 is neither, 0 is --window, 1 is --fullscreen)
    int fullScreen = -1;
    std::string dataDir;    // --data DIR; empty: the usual search
    std::string soundfont;  // --soundfont FILE
    bool noMusic = false;
    bool noSound = false;  // no effects and no music
    std::string recordFile;
    std::string playdemoFile;
    std::string verifyFile;  // --verify FILE: check a replay and end
    std::string practice;    // --practice: "boss", or empty
    // --weapons A,B,C and --ships N, with --practice boss only: the weapon
    // levels and the ships in reserve it starts with (-1: the game's starting ships).
    int weaponLevels[3] = {3, 3, 3};
    int ships = -1;

    bool operator==(const CommandLine&) const = default;
};

// Reads argv[1..argc-1]. Options take their value as the next argument or
// after '=' (--data=DIR). On a mistake returns false with `error` saying what
// is wrong in one line (without the program's name); `out` is then unspecified.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);

// Reads "A,B,C": three weapon levels 0 to 3, the first and last at least 1.
bool ParseWeaponLevelList(std::string_view text, int levels[3]);

// Checks what the options name before anything starts: the data folder is a
// folder, the soundfont and the demo to play can be read. One line in `error`.
bool CheckCommandLinePaths(const CommandLine& options, std::string* error);

// The usage, wrapped at 80 columns and ending in a newline, as printed after
// a mistake.
std::string UsageLine();
// The --help text; it names the settings file (`settingsPath`, when known).
std::string HelpText(const std::string& settingsPath);
// "krolan-vistre 0.1" and a newline.
std::string VersionText();

inline constexpr int kExitUsage = 2;

// What the program does with its command line before anything else: a mistake
// prints "krolan-vistre: <error>" and the usage line to `err` and gives 2;
// --help and --version print to `out` and give 0. Gives -1 when the game
// should start, with the options in `options`.
int HandleCommandLine(int argc, const char* const* argv, const std::string& settingsPath,
                      CommandLine* options, std::FILE* out, std::FILE* err);

}  // namespace krolan
