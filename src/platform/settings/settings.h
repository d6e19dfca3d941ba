// The player's settings: read at start from the settings file, changed in the
// F1 panel, written back only when something was changed there. The defaults
// are the game as it always was: full screen, full volume, the keys the game
// was made with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/command_line.h"
#include "settings/setting_values.h"

namespace krolan {

// The file's place: $XDG_CONFIG_HOME/krolan-vistre/settings.ini, else
// $HOME/.config/krolan-vistre/settings.ini (a relative XDG_CONFIG_HOME counts
// as unset). Empty when neither is known: then nothing is read or written.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);

// Reads settings from the bytes of a file. Always gives settings: whatever
// cannot be read keeps its default, and each problem adds one line to
// `warnings`, "<fileName>:<line>: <what is wrong>".
Settings ParseSettings(std::string_view text, std::string_view fileName,
                       std::vector<std::string>* warnings);

// The file for `settings`, with a comment on every setting.
std::string FormatSettings(const Settings& settings);

// Reads the file at `path`. A missing file gives the defaults without a word;
// an unreadable one gives the defaults and a warning.
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>* warnings);

// Writes the file atomically, making its folder first when needed. On failure
// the old file is left as it was and `error` says why in one line.
bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string* error);

// Prints warnings to `err` as "krolan-vistre: <warning>", one line each; past
// `limit` lines a last line says how many more there were, so a file of
// random bytes cannot flood the terminal.
void PrintWarnings(const std::vector<std::string>& warnings, std::FILE* err, size_t limit = 20);

// The settings one run plays with: the file's, with the command line's options
// over them. The file's own settings stay as they were, so a run started
// with --window does not write "window" into the file.
struct RunSettings {
    Settings settings;
    bool soundfontFromCommandLine = false;
    bool music = true;
    bool sound = true;
    std::string dataDir;
    std::string recordFile;
    std::string playdemoFile;
    std::string practice;  // "boss": a boss practice
};
RunSettings MergeSettings(const Settings& file, const CommandLine& options);

}  // namespace krolan
