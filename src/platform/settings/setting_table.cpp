/*
 * Builds the list of settings and the small text parsers behind it. MakeRows pairs a parse
 * function with a text function for each setting, and both work directly on a field of the
 * Settings passed in, so a row holds no value of its own. SettingRows builds the list once, at the
 * first call, and FindSetting searches that same list. Whatever a text function writes for a valid
 * value, and each default text, has to be something the row's parse function accepts, since
 * settings go out and come back through the pair.
 */
#include "settings/setting_table.h"

#include "settings/key_names.h"

namespace krolan {

namespace {

// Only A to Z change, whatever the locale; bytes of other letters pass through as they are, so
// SameWord ignores case for ASCII alone.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A decimal number in [low, high], digits only.
bool ParseNumber(std::string_view text, int32_t low, int32_t high, int32_t* out) {
    // Nine digits at most make 999999999, which fits int32_t, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The range is tested before *out is written, so a refused number leaves the setting as it
    // was.
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

// Gives false for any other word and leaves *out alone, as a row's parse function must.
bool ParseSwitch(std::string_view text, bool* out) {
    for (const char* yes : {"on", "yes", "true", "1"}) {
        if (SameWord(text, yes)) {
            *out = true;
            return true;
        }
    }
    for (const char* no : {"off", "no", "false", "0"}) {
        if (SameWord(text, no)) {
            *out = false;
            return true;
        }
    }
    return false;
}

bool ParseSize(std::string_view text, int32_t* width, int32_t* height) {
    // Auto is stored as 0 x 0, a size that typed numbers cannot give because both minimums are
    // above zero.
    if (SameWord(text, "auto")) {
        *width = *height = 0;
        return true;
    }
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int32_t w, h;
    // Each side is trimmed by itself, so "640 x 480" is read as 640 and 480. Both go into locals
    // first: in "640x100" the height is below 200, and the width already read must not reach the
    // settings.
    if (!ParseNumber(TrimBlanks(text.substr(0, x)), kWindowMinWidth, kWindowMaxSide, &w) ||
        !ParseNumber(TrimBlanks(text.substr(x + 1)), kWindowMinHeight, kWindowMaxSide, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}

std::string SizeText(int32_t width, int32_t height) {
    // One zero side is enough to write auto, as ParseSize would refuse a size with a zero in it.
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

// Rows of the common kinds.
SettingRow Number(const char* section, const char* name, int32_t Settings::*field, int32_t low,
                  int32_t high, const char* defaultText, const char* expected,
                  const char* comment) {
    // The functions outlive this call, so they capture the limits and the member pointer by value.
    // The member pointer lets one pair of functions serve any int32_t field of Settings.
    return {section,
            name,
            defaultText,
            expected,
            comment,
            [=](Settings& s, std::string_view v) { return ParseNumber(v, low, high, &(s.*field)); },
            [field](const Settings& s) { return std::to_string(s.*field); }};
}

// Must not create a Settings: its constructor calls SettingRows, which would enter the
// initialisation of the list again while this function is still running for it.
std::vector<SettingRow> MakeRows() {
    std::vector<SettingRow> rows = {
        {"window", "mode", "fullscreen", "fullscreen or window",
         "# fullscreen, or window (Alt+Enter switches while playing).\n",
         [](Settings& s, std::string_view v) {
             if (SameWord(v, "fullscreen") || SameWord(v, "full_screen")) {
                 s.fullScreen = true;
                 return true;
             }
             if (SameWord(v, "window") || SameWord(v, "windowed")) {
                 s.fullScreen = false;
                 return true;
             }
             return false;
         },
         [](const Settings& s) { return std::string(s.fullScreen ? "fullscreen" : "window"); }},
        {"window", "window_size", "auto", "WIDTHxHEIGHT, at least 320x200, or auto",
         "# The window's inside in pixels as WIDTHxHEIGHT, or auto: three times the\n"
         "# picture (960x720), or less when the screen is smaller.\n",
         [](Settings& s, std::string_view v) {
             return ParseSize(v, &s.windowWidth, &s.windowHeight);
         },
         [](const Settings& s) { return SizeText(s.windowWidth, s.windowHeight); }},
        {"window", "present", "vsync", "vsync or immediate",
         "# vsync shows the newest picture at each refresh of the screen, never\n"
         "# tearing; immediate shows each picture at once, as it is drawn.\n",
         [](Settings& s, std::string_view v) {
             if (SameWord(v, "vsync") || SameWord(v, "immediate")) {
                 // One of the two words has matched by now, so a failed comparison with vsync
                 // means immediate.
                 s.vsync = SameWord(v, "vsync");
                 return true;
             }
             // FindSetting also leads the name vsync to this row, so "vsync = off" arrives here as
             // off and sets the field to false, the same as "present = immediate".
             return ParseSwitch(v, &s.vsync);  // as the older vsync = on | off
         },
         [](const Settings& s) { return std::string(s.vsync ? "vsync" : "immediate"); }},
        {"window", "hit_boxes", "off", "on or off",
         "# on draws the collision boxes over the picture (F9 switches them while\n"
         "# playing); it changes nothing in the game.\n",
         [](Settings& s, std::string_view v) { return ParseSwitch(v, &s.hitBoxes); },
         [](const Settings& s) { return std::string(s.hitBoxes ? "on" : "off"); }},
        Number("sound", "music_volume", &Settings::musicVolume, 0, kVolumeMax, "100", "0 to 100",
               "# 0 (silent) to 100 (full).\n"),
        Number("sound", "effects_volume", &Settings::effectsVolume, 0, kVolumeMax, "100",
               "0 to 100", nullptr),
        {"sound", "soundfont", "", "a file name",
         "# A General MIDI soundfont (.sf2) for the songs; empty takes the first one\n"
         "# installed in /usr/share/sounds/sf2.\n",
         [](Settings& s, std::string_view v) {
             // A control byte would not survive the file, where FormatSettings writes such a value
             // as empty.
             if (HasControlBytes(v)) return false;
             s.soundfont = v;
             return true;
         },
         [](const Settings& s) { return s.soundfont; }},
        {"player", "name", "", "a name of at most 40 letters",
         "# Your name in the replays and the score table; empty takes the login name.\n",
         [](Settings& s, std::string_view v) {
             // The limit counts bytes, not letters: a letter that takes two bytes in UTF-8 uses up
             // two of the 40. The text function below gives an empty name for a longer one, so the
             // file does not receive a name this test would refuse.
             if (HasControlBytes(v) || v.size() > kPlayerNameMax) return false;
             s.name = v;
             return true;
         },
         [](const Settings& s) { return s.name.size() > kPlayerNameMax ? std::string() : s.name; }},
    };
    // A key for each of the game's actions; which key holds which action is
    // checked over all of them once the file is read.
    for (int action = 0; action < ActionCount; ++action) {
        // The default is written as a key name and not as a code, because the Settings constructor
        // sends it through the parse function below like any text from the file.
        SettingRow row{"keys",
                       ActionName(action),
                       KeyText(GameKeyOfAction(action)),
                       "a key name",
                       nullptr,
                       [action](Settings& s, std::string_view v) {
                           const int code = KeyCodeOfName(v);
                           // Code 0 stands for a name that is no key, so a key setting cannot be
                           // emptied: "none" is a value for controller buttons only.
                           if (code == 0) return false;
                           s.keys.key[action] = code;
                           return true;
                       },
                       [action](const Settings& s) { return KeyText(s.keys.key[action]); }};
        // The index into s.keys.key, which also tells the reader that this row takes part in the
        // check for keys given twice. Other rows keep -1.
        row.keyAction = action;
        rows.push_back(std::move(row));
    }
    const PadBindings pad = PadBindings::Defaults();
    for (int button = 0; button < PadButtonCount; ++button) {
        rows.push_back({"controller", PadButtonName(button), ButtonText(pad.action[button]),
                        "left, right, up, down, fire, weapon, pause, choose or none", nullptr,
                        [button](Settings& s, std::string_view v) {
                            // Handled before the lookup, because ActionNone coming back from
                            // ActionOfName is taken below as a word that names no action.
                            if (SameWord(v, "none")) {
                                s.pad.action[button] = int8_t(ActionNone);
                                return true;
                            }
                            // The length goes along because v is a piece of a longer text and has
                            // no ending zero of its own.
                            const int action = ActionOfName(v.data(), int(v.size()));
                            if (action == ActionNone) return false;
                            s.pad.action[button] = int8_t(action);
                            return true;
                        },
                        [button](const Settings& s) { return ButtonText(s.pad.action[button]); }});
    }
    for (int id = 0; id < AssistCount; ++id) {
        // A fresh Assists supplies the default text, so an assist's default is kept in that type
        // and not repeated here.
        rows.push_back(
            {"assists", AssistName(id), AssistValueText(Assists{}, id), AssistValues(id), nullptr,
             [id](Settings& s, std::string_view v) { return ParseAssist(&s.assists, id, v); },
             [id](const Settings& s) { return AssistValueText(s.assists, id); }});
    }
    return rows;
}

}  // namespace

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The carriage return is dropped only at the end, where a file with CRLF line ends leaves one
    // after each line is cut at its newline.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool HasControlBytes(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control bytes, which would refuse every name with a letter outside ASCII. A tab does count
    // as one.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

const std::vector<SettingRow>& SettingRows() {
    // The list does not change after it is built, so pointers to its rows stay good while the
    // program runs, and the reader can work out a row's index from its address.
    static const std::vector<SettingRow> rows = MakeRows();
    return rows;
}

// The section is not part of the search, so names must differ across all sections; of two equal
// names only the first row would be found.
const SettingRow* FindSetting(std::string_view name) {
    // The older name of present, with on for vsync and off for immediate.
    if (SameWord(name, "vsync")) return FindSetting("present");
    for (const SettingRow& row : SettingRows())
        if (SameWord(name, row.name)) return &row;
    return nullptr;
}

// FormatSettings writes a row only under a section listed here with exactly the same spelling, so
// a row with a new section name needs an entry too. Comments are written as they stand: each line
// needs its own # and newline.
const std::vector<SettingSection>& SettingSections() {
    static const std::vector<SettingSection> sections = {
        {"window", nullptr},
        {"sound", nullptr},
        {"player", nullptr},
        {"keys",
         "# left, right, up and down move the ship and the menus' cursor; fire fires\n"
         "# while held; weapon switches the weapon; pause opens the pause menu and\n"
         "# skips the opening; choose chooses in the menus.\n"
         "# One key for each, no two the same. Names: A to Z,\n"
         "# 0 to 9, F2 to F11, Left, Right, Up, Down, Return, Space, Shift, Control,\n"
         "# Escape, Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown,\n"
         "# Keypad0 to Keypad9, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide,\n"
         "# KeypadPeriod, Comma, Period, Slash, Semicolon, Quote, Minus, Equals,\n"
         "# LeftBracket, RightBracket, Backslash, Backquote. Shift, Control and Return\n"
         "# stand for both keys of their kind. F1, F12 and Alt are the program's own.\n"},
        {"controller",
         "# What each button of a game controller does: left, right, up, down, fire,\n"
         "# weapon, pause, choose, or none. The left stick always moves.\n"},
        {"assists",
         "# Help beside the game, each off unless chosen. speed: 100 (the game's\n"
         "# own), 90, 80, 70, 60 or 50 percent; the songs keep their tempo. ships: 5\n"
         "# (the game's own), 9, or unlimited. flashing: full (the game's own),\n"
         "# limited (a struck enemy flashes at most 3 times a second) or none.\n"
         "# bullets: normal, or high-contrast colours for the enemies' shots. A game\n"
         "# played with another speed or ships is marked as assisted.\n"},
    };
    return sections;
}

}  // namespace krolan
