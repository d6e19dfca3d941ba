// What the command line tells the player: the usage line, the help and the
// version (command_line.h).
#include <cstring>
#include <string>

#include "settings/command_line.h"

#ifndef KROLAN_VERSION
// Used when the build defines no version. A build that does must give a quoted string, as
// VersionText joins it to other text.
#define KROLAN_VERSION "unknown"
#endif

namespace krolan {

namespace {

// The usage, in the pieces it is wrapped between.
constexpr const char* kUsagePieces[] = {
    "[-h | --help]",
    "[-v | --version]",
    "[--window | --fullscreen]",
    "[--data DIR]",
    "[--soundfont FILE]",
    "[--no-music]",
    "[--no-sound]",
    "[--record FILE]",
    "[--playdemo FILE]",
    "[--verify FILE]",
    "[--practice boss [--weapons A,B,C] [--ships N]]",
};
// The widest a usage line may be, counted without its newline.
constexpr size_t kUsageColumns = 80;

}  // namespace

// Adds the pieces one by one and breaks only between them, so an option stays on the same line as
// its value. The text gathers the whole result, while line repeats just the current row to measure
// it.
std::string UsageLine() {
    const std::string start = "usage: krolan-vistre";
    std::string text = start, line = start;
    for (const char* piece : kUsagePieces) {
        // The 1 is the space before the piece. The first row starts at 20 characters and grows to
        // 34, 51 and 77; "[--data DIR]" would make it 90, so it opens the second row.
        if (line.size() + 1 + std::strlen(piece) > kUsageColumns) {
            // Later rows are indented by the length of the opening words, so their pieces line up
            // under the first one.
            text += "\n" + std::string(start.size(), ' ');
            line.assign(start.size(), ' ');
        }
        text += std::string(" ") + piece;
        line += std::string(" ") + piece;
    }
    return text + "\n";
}

// Only the usage at the top is wrapped by code; the lines below are broken by hand. The options
// are spelled out here, in kUsagePieces and in the kOptions table of command_line.cpp, so a new
// one has to be added to all three.
std::string HelpText(const std::string& settingsPath) {
    std::string text = UsageLine();
    text +=
        "\n"
        "Plays Krolan Vistre. Without options the game starts as its settings file\n"
        "says; options given here count for this run only.\n"
        "\n"
        "  -h, --help         show this help and end\n"
        "  -v, --version      show the version and end\n"
        "  --window           play in a window\n"
        "  --fullscreen       play full screen\n"
        "  --data DIR         read the game's data from DIR (otherwise the working\n"
        "                     folder, then 'data' beside the program, then the\n"
        "                     installed data)\n"
        "  --soundfont FILE   play the songs with this General MIDI soundfont\n"
        "  --no-music         play without the songs\n"
        "  --no-sound         play without any sound\n"
        "  --record FILE      write the keys played to FILE as a demo\n"
        "  --playdemo FILE    play the demo (or the replay) in FILE: Space pauses, Right\n"
        "                     runs faster, Left goes back 10 s, Home to the start, '.'\n"
        "                     steps, Enter takes over, Escape stops it\n"
        "  --practice boss    practise the boss, from a little before it comes\n"
        "  --weapons A,B,C    with --practice: the front cannon, spread gun and\n"
        "                     backward laser at these levels (0 to 3; the first and\n"
        "                     last from 1; at first 3,3,3)\n"
        "  --ships N          with --practice: N ships in reserve (0 to 99; at first\n"
        "                     the game's own)\n"
        "  --verify FILE      play the replay in FILE again without a window and say\n"
        "                     whether it gives the score it claims (exit 0), does\n"
        "                     not (1), or cannot be read (2)\n"
        "\n"
        "In the game F1 shows the controls and changes the volume, the window and\n"
        "the keys, and the best scores. Every game is kept as a replay in\n"
        "$XDG_DATA_HOME/krolan-vistre/replays (else ~/.local/share/...).\n";
    text += "Settings file: ";
    // An empty path stands for having no place for settings, and the reason is shown instead of a
    // blank.
    text += settingsPath.empty() ? std::string("none (neither XDG_CONFIG_HOME nor HOME is set)")
                                 : settingsPath;
    text += "\n";
    return text;
}

// Ends in a newline, as HelpText does, because HandleCommandLine prints both with fputs, which
// adds none.
std::string VersionText() {
    return std::string("krolan-vistre ") + KROLAN_VERSION + "\n";
}

}  // namespace krolan
