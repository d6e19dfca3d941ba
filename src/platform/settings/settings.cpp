#include "settings/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/atomic_file.h"
#include "settings/key_names.h"
#include "settings/read_file.h"

namespace krolan {

namespace {

enum SettingId : int {
    SettingMode,
    SettingWindowSize,
    SettingVsync,
    SettingMusicVolume,
    SettingEffectsVolume,
    SettingSoundfont,
    SettingFirstKey,
    SettingFirstButton = SettingFirstKey + ActionCount,
    SettingCount = SettingFirstButton + PadButtonCount,
};

constexpr const char* kSections[] = {"window", "sound", "keys", "controller"};

std::string_view NameOfSetting(int id) {
    switch (id) {
        case SettingMode:
            return "mode";
        case SettingWindowSize:
            return "window_size";
        case SettingVsync:
            return "vsync";
        case SettingMusicVolume:
            return "music_volume";
        case SettingEffectsVolume:
            return "effects_volume";
        case SettingSoundfont:
            return "soundfont";
        default:
            if (id >= SettingFirstKey && id < SettingFirstButton)
                return ActionName(id - SettingFirstKey);
            return PadButtonName(id - SettingFirstButton);
    }
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int SettingOfName(std::string_view name) {
    for (int id = 0; id < SettingCount; ++id)
        if (Same(name, NameOfSetting(id))) return id;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Text from the file as a warning may show it: short, printable.
std::string Shown(std::string_view text) {
    constexpr size_t kLimit = 40;
    std::string shown;
    size_t i = 0;
    for (; i < text.size() && shown.size() < kLimit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    if (i < text.size()) shown += "...";
    return shown;
}

bool HasControlBytes(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// A decimal number in [low, high], digits only.
bool ParseNumber(std::string_view text, int32_t low, int32_t high, int32_t* out) {
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

bool ParseSwitch(std::string_view text, bool* out) {
    for (const char* yes : {"on", "yes", "true", "1"}) {
        if (Same(text, yes)) {
            *out = true;
            return true;
        }
    }
    for (const char* no : {"off", "no", "false", "0"}) {
        if (Same(text, no)) {
            *out = false;
            return true;
        }
    }
    return false;
}

bool ParseSize(std::string_view text, int32_t* width, int32_t* height) {
    if (Same(text, "auto")) {
        *width = *height = 0;
        return true;
    }
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int32_t w, h;
    if (!ParseNumber(Trim(text.substr(0, x)), kWindowMinWidth, kWindowMaxSide, &w) ||
        !ParseNumber(Trim(text.substr(x + 1)), kWindowMinHeight, kWindowMaxSide, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}

std::string SizeText(int32_t width, int32_t height) {
    if (width == 0 || height == 0) return "auto";
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string KeyText(int code) {
    const char* name = KeyName(code);
    return name ? name : "none";
}

std::string ButtonText(int action) {
    const char* name = ActionName(action);
    return name ? name : "none";
}

// What a setting holds now, as the file writes it.
std::string ValueText(const Settings& s, int id) {
    switch (id) {
        case SettingMode:
            return s.fullScreen ? "fullscreen" : "window";
        case SettingWindowSize:
            return SizeText(s.windowWidth, s.windowHeight);
        case SettingVsync:
            return s.vsync ? "on" : "off";
        case SettingMusicVolume:
            return std::to_string(s.musicVolume);
        case SettingEffectsVolume:
            return std::to_string(s.effectsVolume);
        case SettingSoundfont:
            return s.soundfont;
        default:
            if (id >= SettingFirstKey && id < SettingFirstButton)
                return KeyText(s.keys.key[id - SettingFirstKey]);
            return ButtonText(s.pad.action[id - SettingFirstButton]);
    }
}

// What values a setting takes, for the warning about a bad one.
const char* Expected(int id) {
    switch (id) {
        case SettingMode:
            return "fullscreen or window";
        case SettingWindowSize:
            return "WIDTHxHEIGHT, at least 320x200, or auto";
        case SettingVsync:
            return "on or off";
        case SettingMusicVolume:
        case SettingEffectsVolume:
            return "0 to 100";
        case SettingSoundfont:
            return "a file name";
        default:
            if (id >= SettingFirstKey && id < SettingFirstButton) return "a key name";
            return "left, right, up, down, fire, weapon, pause, choose or none";
    }
}

// Applies one value; false when it is not one the setting takes.
bool Apply(Settings& s, int id, std::string_view value, int* keyOut) {
    switch (id) {
        case SettingMode:
            if (Same(value, "fullscreen") || Same(value, "full_screen")) {
                s.fullScreen = true;
                return true;
            }
            if (Same(value, "window") || Same(value, "windowed")) {
                s.fullScreen = false;
                return true;
            }
            return false;
        case SettingWindowSize:
            return ParseSize(value, &s.windowWidth, &s.windowHeight);
        case SettingVsync:
            return ParseSwitch(value, &s.vsync);
        case SettingMusicVolume:
            return ParseNumber(value, 0, kVolumeMax, &s.musicVolume);
        case SettingEffectsVolume:
            return ParseNumber(value, 0, kVolumeMax, &s.effectsVolume);
        case SettingSoundfont:
            if (HasControlBytes(value)) return false;
            s.soundfont = value;
            return true;
        default:
            break;
    }
    if (id >= SettingFirstKey && id < SettingFirstButton) {
        const int code = KeyCodeOfName(value);
        if (code == 0) return false;
        *keyOut = code;  // checked against the other keys once all are read
        return true;
    }
    const int button = id - SettingFirstButton;
    if (Same(value, "none")) {
        s.pad.action[button] = int8_t(ActionNone);
        return true;
    }
    const int action = ActionOfName(value.data(), int(value.size()));
    if (action == ActionNone) return false;
    s.pad.action[button] = int8_t(action);
    return true;
}

class Reader {
  public:
    Reader(std::string_view fileName, std::vector<std::string>* warnings)
        : fileName_(fileName), warnings_(warnings) {}

    void Warn(int line, const std::string& text) {
        if (!warnings_) return;
        warnings_->push_back(std::string(fileName_) + ":" + std::to_string(line) + ": " + text);
    }

    Settings Read(std::string_view text) {
        Settings s;
        int wantedKey[ActionCount] = {};
        int keyLine[ActionCount] = {};
        int seenOn[SettingCount] = {};
        bool skipping = false;  // inside a section this game does not know
        int line = 0;
        // A byte-order mark from an editor is not part of the first line.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            ++line;
            size_t end = text.find('\n');
            std::string_view raw = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            const std::string_view content = Trim(raw);
            if (content.empty() || content.front() == '#' || content.front() == ';') continue;
            if (content.front() == '[') {
                skipping = !KnownSection(content);
                if (skipping) Warn(line, "unknown section " + Shown(content) + ", skipped");
                continue;
            }
            if (skipping) continue;
            const size_t equals = content.find('=');
            if (equals == std::string_view::npos) {
                Warn(line, "'" + Shown(content) + "' is not a setting (NAME = VALUE)");
                continue;
            }
            const std::string_view name = Trim(content.substr(0, equals));
            const std::string_view value = Trim(content.substr(equals + 1));
            const int id = SettingOfName(name);
            if (id < 0) {
                Warn(line, "unknown setting '" + Shown(name) + "'");
                continue;
            }
            const std::string settingName(NameOfSetting(id));
            if (seenOn[id] != 0) {
                Warn(line, settingName + " was already set on line " + std::to_string(seenOn[id]) +
                               "; this one counts");
            }
            seenOn[id] = line;
            int key = 0;
            if (!Apply(s, id, value, &key)) {
                Warn(line, "'" + Shown(value) + "' is no value for " + settingName + " (" +
                               Expected(id) + "); it stays " + Shown(Current(s, id, wantedKey)));
                continue;
            }
            if (key != 0) {
                wantedKey[id - SettingFirstKey] = key;
                keyLine[id - SettingFirstKey] = line;
            }
        }
        s.keys = ResolveKeys(wantedKey, keyLine);
        return s;
    }

  private:
    static bool KnownSection(std::string_view header) {
        if (header.back() != ']') return false;
        const std::string_view name = Trim(header.substr(1, header.size() - 2));
        for (const char* section : kSections)
            if (Same(name, section)) return true;
        return false;
    }

    static std::string Current(const Settings& s, int id, const int wantedKey[]) {
        if (id >= SettingFirstKey && id < SettingFirstButton) {
            const int action = id - SettingFirstKey;
            return KeyText(wantedKey[action] ? wantedKey[action] : GameKeyOfAction(action));
        }
        const std::string value = ValueText(s, id);
        return value.empty() ? "empty" : value;
    }

    // Every action gets one key of its own. A key the file gives to two
    // actions stays with the first; the second keeps its usual key, or when
    // that is taken the first usual key nobody holds or asks for.
    KeyBindings ResolveKeys(const int wanted[], const int lines[]) {
        const KeyBindings defaults = KeyBindings::Defaults();
        int asked[ActionCount];
        for (int a = 0; a < ActionCount; ++a) asked[a] = wanted[a] ? wanted[a] : defaults.key[a];
        KeyBindings keys;
        for (int a = 0; a < ActionCount; ++a) {
            auto takenBefore = [&](int code) {
                for (int b = 0; b < a; ++b)
                    if (keys.key[b] == code) return b;
                return int(ActionNone);
            };
            auto askedAfter = [&](int code) {
                for (int b = a + 1; b < ActionCount; ++b)
                    if (asked[b] == code) return true;
                return false;
            };
            const int holder = takenBefore(asked[a]);
            if (holder == ActionNone) {
                keys.key[a] = asked[a];
                continue;
            }
            int fallback = 0;
            auto consider = [&](int code) {
                if (fallback == 0 && takenBefore(code) == ActionNone && !askedAfter(code))
                    fallback = code;
            };
            consider(defaults.key[a]);
            for (int b = 0; b < ActionCount; ++b) consider(defaults.key[b]);
            keys.key[a] = fallback;
            Warn(lines[a] ? lines[a] : lines[holder],
                 KeyText(asked[a]) + " is already the key for " + ActionName(holder) + "; " +
                     ActionName(a) + " stays on " + KeyText(fallback));
        }
        return keys;
    }

    std::string_view fileName_;
    std::vector<std::string>* warnings_;
};

const char* CommentOf(int id) {
    switch (id) {
        case SettingMode:
            return "# fullscreen, or window (Alt+Enter switches while playing).\n";
        case SettingWindowSize:
            return "# The window's inside in pixels as WIDTHxHEIGHT, or auto: three times the\n"
                   "# picture (960x720), or less when the screen is smaller.\n";
        case SettingVsync:
            return "# on shows each picture at the screen's refresh; off shows it at once.\n";
        case SettingMusicVolume:
            return "# 0 (silent) to 100 (full).\n";
        case SettingSoundfont:
            return "# A General MIDI soundfont (.sf2) for the songs; empty takes the first one\n"
                   "# installed in /usr/share/sounds/sf2.\n";
        default:
            return nullptr;
    }
}

}  // namespace

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] != '\0') {
        base = home;
        if (base.back() != '/') base += '/';
        base += ".config";
    } else {
        return "";
    }
    if (base.back() != '/') base += '/';
    return base + "krolan-vistre/settings.ini";
}

Settings ParseSettings(std::string_view text, std::string_view fileName,
                       std::vector<std::string>* warnings) {
    return Reader(fileName, warnings).Read(text);
}

std::string FormatSettings(const Settings& settings) {
    std::string out =
        "# Krolan Vistre settings.\n"
        "#\n"
        "# The game reads this file when it starts and writes it when a setting is\n"
        "# changed in its F1 panel. It may be edited by hand: a line the game cannot\n"
        "# read is named on the terminal and that setting keeps its usual value.\n"
        "# Options on the command line count over this file for one run\n"
        "# (krolan-vistre --help lists them).\n";
    auto put = [&](int id) {
        if (const char* comment = CommentOf(id)) out += comment;
        std::string value = ValueText(settings, id);
        // A name the file could not read back is not written.
        if (id == SettingSoundfont && (HasControlBytes(value) || Trim(value) != value))
            value.clear();
        out += std::string(NameOfSetting(id)) + " = " + value + "\n";
    };
    out += "\n[window]\n";
    for (int id : {SettingMode, SettingWindowSize, SettingVsync}) put(id);
    out += "\n[sound]\n";
    for (int id : {SettingMusicVolume, SettingEffectsVolume, SettingSoundfont}) put(id);
    out +=
        "\n[keys]\n"
        "# left, right, up and down move the ship and the menus' cursor; fire fires\n"
        "# while held; weapon switches the weapon; pause opens the pause menu and\n"
        "# skips the opening; choose chooses in the menus.\n"
        "# One key for each, no two the same. Names: A to Z,\n"
        "# 0 to 9, F2 to F11, Left, Right, Up, Down, Return, Space, Shift, Control,\n"
        "# Escape, Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown,\n"
        "# Keypad0 to Keypad9, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide,\n"
        "# KeypadPeriod, Comma, Period, Slash, Semicolon, Quote, Minus, Equals,\n"
        "# LeftBracket, RightBracket, Backslash, Backquote. Shift, Control and Return\n"
        "# stand for both keys of their kind. F1, F12 and Alt are the program's own.\n";
    for (int a = 0; a < ActionCount; ++a) put(SettingFirstKey + a);
    out +=
        "\n[controller]\n"
        "# What each button of a game controller does: left, right, up, down, fire,\n"
        "# weapon, pause, choose, or none. The left stick always moves.\n";
    for (int b = 0; b < PadButtonCount; ++b) put(SettingFirstButton + b);
    return out;
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>* warnings) {
    if (path.empty()) return Settings{};
    auto cannot = [&](const ReadProblem& problem) {
        if (!problem.Missing() && warnings)
            warnings->push_back(path + ": cannot be read (" + problem.reason +
                                "); playing with the usual settings");
        return Settings{};
    };
    // A longer file is read as far as a settings file goes, so its size is
    // not refused at the open.
    InputFile file;
    ReadProblem problem;
    if (!file.Open(path, kAnyFileSize, &problem)) return cannot(problem);
    std::string text;
    char buffer[16384];
    bool tooLong = false;
    for (;;) {
        const ssize_t n = file.Read(buffer, sizeof buffer, &problem);
        if (n < 0) return cannot(problem);
        if (n == 0) break;
        if (text.size() + size_t(n) > kSettingsFileLimit) {
            text.append(buffer, kSettingsFileLimit - text.size());
            tooLong = true;
            break;
        }
        text.append(buffer, size_t(n));
    }
    file.Close();
    if (tooLong && warnings)
        warnings->push_back(path + ": longer than " + SizeText(kSettingsFileLimit) +
                            "; only its start is read");
    return ParseSettings(text, path, warnings);
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string* error) {
    if (path.empty()) {
        if (error)
            *error = "no place for the settings file (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), error))
        return false;
    return WriteFileAtomically(path, FormatSettings(settings), error);
}

void PrintWarnings(const std::vector<std::string>& warnings, std::FILE* err, size_t limit) {
    for (size_t i = 0; i < warnings.size() && i < limit; ++i)
        std::fprintf(err, "krolan-vistre: %s\n", warnings[i].c_str());
    if (warnings.size() > limit)
        std::fprintf(err, "krolan-vistre: ... and %zu more problems in the settings\n",
                     warnings.size() - limit);
}

RunSettings MergeSettings(const Settings& file, const CommandLine& options) {
    RunSettings run;
    run.settings = file;
    if (options.fullScreen != -1) run.settings.fullScreen = options.fullScreen == 1;
    if (!options.soundfont.empty()) {
        run.settings.soundfont = options.soundfont;
        run.soundfontFromCommandLine = true;
    }
    run.music = !options.noMusic && !options.noSound;
    run.sound = !options.noSound;
    run.dataDir = options.dataDir;
    run.recordFile = options.recordFile;
    run.playdemoFile = options.playdemoFile;
    run.practice = options.practice;
    return run;
}

}  // namespace krolan
