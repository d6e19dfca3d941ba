/*
 * Turns the program's arguments into a CommandLine, or into a one-line reason why not.
 * ParseCommandLine looks each argument up in kOptions, gathers its value and then checks which
 * options go together, without touching the disk. CheckCommandLinePaths afterwards asks the file
 * system about the named paths. HandleCommandLine runs both, prints help, version or the error,
 * and tells the caller whether to go on.
 */
#include "settings/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "settings/read_file.h"
#include "settings/shown_value.h"

namespace krolan {

namespace {

enum class Option {
    Help,
    Version,
    Window,
    FullScreen,
    Data,
    Soundfont,
    NoMusic,
    NoSound,
    Record,
    Playdemo,
    Verify,
    Practice,
    Weapons,
    Ships
};

struct OptionInfo {
    const char* name;
    Option option;
    // Also decides the parsing: an option with a text here must have a value, and one with null
    // must not.
    const char* value;            // what the value is, for messages; null for a flag
    const char* alias = nullptr;  // the short spelling, where there is one
};

// Options without a short spelling leave alias null, which the lookup tests before comparing.
constexpr OptionInfo kOptions[] = {
    {"--help", Option::Help, nullptr, "-h"},
    {"--version", Option::Version, nullptr, "-v"},
    {"--window", Option::Window, nullptr},
    {"--fullscreen", Option::FullScreen, nullptr},
    {"--data", Option::Data, "a folder"},
    {"--soundfont", Option::Soundfont, "a soundfont file"},
    {"--no-music", Option::NoMusic, nullptr},
    {"--no-sound", Option::NoSound, nullptr},
    {"--record", Option::Record, "a file to write"},
    {"--playdemo", Option::Playdemo, "a demo file"},
    {"--verify", Option::Verify, "a replay file"},
    {"--practice", Option::Practice, "what to practise (boss)"},
    {"--weapons", Option::Weapons, "three weapon levels A,B,C"},
    {"--ships", Option::Ships, "a number of ships"},
};

// An argument as a message shows it.
std::string Shown(std::string_view text) {
    return ShownValue(text, 60);
}

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// A file is checked as it will be read (no blocking open, only a regular
// file, within `limit`); a folder must be one that can be entered.
bool CanRead(const std::string& path, bool wantFolder, std::string* reason,
             size_t limit = kDataFileLimit) {
    // The limit applies to files only. On failure reason is written without a null check, so
    // callers must pass one.
    if (!wantFolder) {
        ReadProblem problem;
        if (CheckReadable(path, limit, &problem)) return true;
        *reason = problem.reason;
        return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = "not a folder";
        return false;
    }
    // Read permission is needed to list a folder, execute permission to reach the files in it.
    if (access(path.c_str(), R_OK | X_OK) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// Takes exactly three single digits with commas between them and no spaces. "3,0,1" gives 3, 0 and
// 1; "3,3" ends too early, "3,3,3," has something left over, and "0,3,3" fails because the first
// level starts at 1.
bool ParseWeaponLevelList(std::string_view text, int levels[3]) {
    // Levels are gathered here first, so a refused text leaves the caller's array as it was.
    int read[3];
    size_t at = 0;
    for (int n = 0; n < 3; ++n) {
        // The comma is both checked and stepped over here, for the second and third level only.
        if (n > 0 && (at >= text.size() || text[at++] != ',')) return false;
        if (at >= text.size() || text[at] < '0' || text[at] > '3') return false;
        read[n] = text[at++] - '0';
    }
    if (at != text.size() || read[0] < 1 || read[2] < 1) return false;
    for (int n = 0; n < 3; ++n) levels[n] = read[n];
    return true;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    CommandLine options;
    bool weaponsGiven = false, shipsGiven = false;
    // argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        if (!argv || !argv[i]) return Fail(error, "missing argument");
        const std::string_view argument = argv[i];
        std::string_view name = argument;
        std::string_view attached;
        bool hasAttached = false;
        // Only long options are split at '='. "--data=DIR" becomes "--data" and "DIR", while
        // "-h=x" stays whole and is then unknown.
        if (name.starts_with("--")) {
            const size_t equals = name.find('=');
            if (equals != std::string_view::npos) {
                attached = name.substr(equals + 1);
                name = name.substr(0, equals);
                hasAttached = true;
            }
        }
        const OptionInfo* info = nullptr;
        for (const OptionInfo& candidate : kOptions)
            if (name == candidate.name || (candidate.alias && argument == candidate.alias))
                info = &candidate;
        if (!info) {
            // A word without a dash is most likely a stray file name, so it gets a different
            // message from a mistyped option.
            if (!argument.starts_with("-"))
                return Fail(error, "unexpected argument '" + Shown(argument) + "'");
            return Fail(error, "unknown option '" + Shown(argument) + "'");
        }
        std::string value;
        if (info->value) {
            if (hasAttached) {
                // An attached value is taken as it stands, so "--record=--x" can name a file that
                // starts with dashes.
                value = attached;
            } else {
                // A following option is taken for a forgotten value, not a
                // file name: "--record --window" is a mistake.
                if (i + 1 >= argc || !argv[i + 1] ||
                    std::string_view(argv[i + 1]).starts_with("--"))
                    return Fail(error, std::string(info->name) + " needs " + info->value);
                // Moving i on keeps the loop from reading the value as the next argument.
                value = argv[++i];
            }
            // Catches "--data=" as well as an empty argument. The checks further down read an
            // empty string as an option that was not given, so an empty value must not get
            // through.
            if (value.empty())
                return Fail(error, std::string(info->name) + " needs " + info->value);
        } else if (hasAttached) {
            return Fail(error, std::string(info->name) + " takes no value");
        }
        switch (info->option) {
            case Option::Help:
                options.help = true;
                break;
            case Option::Version:
                options.version = true;
                break;
            case Option::Window:
            case Option::FullScreen: {
                const int wanted = info->option == Option::FullScreen ? 1 : 0;
                // -1 means neither has been given yet. Repeating the same one is accepted; only
                // the opposite one is refused.
                if (options.fullScreen != -1 && options.fullScreen != wanted)
                    return Fail(error, "--window and --fullscreen cannot both be given");
                options.fullScreen = wanted;
                break;
            }
            case Option::Data:
                // A repeated option overwrites the earlier value, so the last one counts.
                options.dataDir = value;
                break;
            case Option::Soundfont:
                options.soundfont = value;
                break;
            case Option::NoMusic:
                options.noMusic = true;
                break;
            case Option::NoSound:
                options.noSound = true;
                break;
            case Option::Record:
                options.recordFile = value;
                break;
            case Option::Playdemo:
                options.playdemoFile = value;
                break;
            case Option::Verify:
                options.verifyFile = value;
                break;
            case Option::Practice:
                if (std::string_view(value) != "boss")
                    return Fail(error,
                                "--practice " + Shown(value) + ": only boss can be practised");
                options.practice = value;
                break;
            case Option::Weapons:
                // This writes straight into options, which is a local copy; on failure it is
                // dropped with everything else.
                if (!ParseWeaponLevelList(value, options.weaponLevels))
                    return Fail(error, "--weapons " + Shown(value) +
                                           ": three levels A,B,C, 0 to 3, the first and last "
                                           "from 1");
                weaponsGiven = true;
                break;
            case Option::Ships: {
                const std::string_view text = value;
                int ships = 0;
                // Two characters at most keep the number within 0 to 99; "07" is accepted as 7.
                bool ok = !text.empty() && text.size() <= 2;
                for (char c : text) {
                    ok = ok && c >= '0' && c <= '9';
                    ships = ships * 10 + (c - '0');
                }
                if (!ok) return Fail(error, "--ships " + Shown(value) + ": 0 to 99");
                options.ships = ships;
                shipsGiven = true;
                break;
            }
        }
    }
    // Checked after the loop so that the order of arguments does not matter: "--ships 5 --practice
    // boss" is as good as the reverse. When both were given, the message names --weapons.
    if (options.practice.empty() && (weaponsGiven || shipsGiven))
        return Fail(error, std::string(weaponsGiven ? "--weapons" : "--ships") +
                               " goes with --practice boss only");
    if (!options.practice.empty() && !options.playdemoFile.empty())
        return Fail(error, "--practice and --playdemo cannot both be given");
    // --record with --playdemo writes the demo again as it plays.
    if (!options.recordFile.empty() && options.recordFile == options.playdemoFile)
        return Fail(error, "--record and --playdemo name the same file");
    // Reached only when every check has passed, so on failure the caller's object is unchanged. A
    // null out makes the call a pure check.
    if (out) *out = std::move(options);
    return true;
}

// Stops at the first path that fails, so only one problem is reported at a time. The file of
// --verify is not among those looked at here.
bool CheckCommandLinePaths(const CommandLine& options, std::string* error) {
    std::string reason;
    if (!options.dataDir.empty() && !CanRead(options.dataDir, true, &reason))
        return Fail(error, "--data " + Shown(options.dataDir) + ": " + reason);
    if (!options.soundfont.empty() &&
        !CanRead(options.soundfont, false, &reason, kSoundfontFileLimit))
        return Fail(error, "--soundfont " + Shown(options.soundfont) + ": " + reason);
    if (!options.playdemoFile.empty() &&
        !CanRead(options.playdemoFile, false, &reason, kTimelineFileLimit))
        return Fail(error, "--playdemo " + Shown(options.playdemoFile) + ": " + reason);
    if (!options.recordFile.empty()) {
        // An existing one is written over only when it is a file (a FIFO
        // would block the open, a device is no place for a demo).
        struct stat st;
        // Null when nothing can be found at the path, which is the usual case for a new recording
        // and passes.
        const char* notAFile =
            stat(options.recordFile.c_str(), &st) == 0 ? NotAFileReason(st.st_mode) : nullptr;
        if (notAFile) return Fail(error, "--record " + Shown(options.recordFile) + ": " + notAFile);
    }
    return true;
}

// Gives -1 when the program should go on, 0 when help or version has been shown, and kExitUsage
// after an error. Only in the first case is options filled.
int HandleCommandLine(int argc, const char* const* argv, const std::string& settingsPath,
                      CommandLine* options, std::FILE* out, std::FILE* err) {
    std::string error;
    CommandLine parsed;
    // Help and version skip the path checks, so "--help --data /missing" still shows the help. A
    // mistake in the arguments themselves is reported even when --help is among them.
    if (!ParseCommandLine(argc, argv, &parsed, &error) ||
        (!parsed.help && !parsed.version && !CheckCommandLinePaths(parsed, &error))) {
        std::fprintf(err, "krolan-vistre: %s\n%s", error.c_str(), UsageLine().c_str());
        return kExitUsage;
    }
    // Tested before version, so help wins when both are given.
    if (parsed.help) {
        std::fputs(HelpText(settingsPath).c_str(), out);
        return 0;
    }
    if (parsed.version) {
        std::fputs(VersionText().c_str(), out);
        return 0;
    }
    if (options) *options = std::move(parsed);
    return -1;
}

}  // namespace krolan
