/*
 * Carries settings between the file, the Settings struct and the options of one run. ParseSettings
 * hands the text to a Reader, which starts from the defaults, lets the table's rows overwrite them
 * line by line, and settles the keys only at the end, when all requests are known. FormatSettings
 * walks the same table the other way. ReadSettingsFile and WriteSettingsFile put file access
 * around these two, and MergeSettings lays the command line over the result. Trouble in reading
 * becomes a warning and not a failure, so the caller has usable settings in every case.
 */
#include "settings/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/atomic_file.h"
#include "settings/key_names.h"
#include "settings/read_file.h"
#include "settings/setting_table.h"
#include "settings/shown_value.h"

namespace krolan {

namespace {

// Text from the file as a warning shows it.
std::string Shown(std::string_view text) {
    return ShownValue(text, 40);
}

std::string KeyText(int code) {
    const char* name = KeyName(code);
    return name ? name : "none";
}

class Reader {
  public:
    // Keeps only a view of the file name, so the caller's string must outlive the reader. A null
    // warnings list is allowed and drops the messages.
    Reader(std::string_view fileName, std::vector<std::string>* warnings)
        : fileName_(fileName), warnings_(warnings) {}

    void Warn(int line, const std::string& text) {
        if (!warnings_) return;
        warnings_->push_back(std::string(fileName_) + ":" + std::to_string(line) + ": " + text);
    }

    Settings Read(std::string_view text) {
        Settings s;
        const std::vector<SettingRow>& rows = SettingRows();
        // Lines are counted from 1, so 0 means that the file has no accepted line for that action.
        // seenOn uses 0 in the same way.
        int keyLine[ActionCount] = {};
        std::vector<int> seenOn(rows.size(), 0);
        bool skipping = false;  // inside a section this game does not know
        int line = 0;
        // A byte-order mark from an editor is not part of the first line.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            ++line;
            size_t end = text.find('\n');
            // On a last line without a newline end is npos: substr then takes all that is left,
            // and the next step empties text, which ends the loop.
            std::string_view raw = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            const std::string_view content = TrimBlanks(raw);
            if (content.empty() || content.front() == '#' || content.front() == ';') continue;
            if (content.front() == '[') {
                // Only an unknown section has an effect, by hiding its lines. Under a known
                // header, or before the first one, a setting is found by its name alone, even if
                // its row belongs to another section.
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
            const std::string_view name = TrimBlanks(content.substr(0, equals));
            const std::string_view value = TrimBlanks(content.substr(equals + 1));
            const SettingRow* row = FindSetting(name);
            if (!row) {
                Warn(line, "unknown setting '" + Shown(name) + "'");
                continue;
            }
            // FindSetting points into the same vector that rows refers to, so the difference of
            // the two addresses is the row's index.
            int& seen = seenOn[size_t(row - rows.data())];
            if (seen != 0) {
                Warn(line, row->name + " was already set on line " + std::to_string(seen) +
                               "; this one counts");
            }
            seen = line;
            // Taken before parsing for the warning. A refused value changes nothing, so this is
            // also what the setting still holds afterwards.
            const std::string before = row->text(s);
            if (!row->parse(s, value)) {
                Warn(line, "'" + Shown(value) + "' is no value for " + row->name + " (" +
                               row->expected + "); it stays " +
                               Shown(before.empty() ? "empty" : before));
                continue;
            }
            if (row->keyAction >= 0) keyLine[row->keyAction] = line;
        }
        // Keys wait until the whole file is read, so that two actions can swap keys: after the
        // first of the two lines both hold the same key for a moment, which is no clash.
        s.keys = ResolveKeys(s.keys, keyLine);
        return s;
    }

  private:
    static bool KnownSection(std::string_view header) {
        // Read passes a trimmed header that starts with [, so a lone [ fails here and the substr
        // below has both brackets to cut off. Text after the closing bracket makes the section
        // unknown.
        if (header.back() != ']') return false;
        const std::string_view name = TrimBlanks(header.substr(1, header.size() - 2));
        for (const SettingSection& section : SettingSections())
            if (SameWord(name, section.name)) return true;
        return false;
    }

    // Every action gets one key of its own. A key the file gives to two
    // actions stays with the first; the second keeps its usual key, or when
    // that is taken the first usual key nobody holds or asks for.
    KeyBindings ResolveKeys(const KeyBindings& asked, const int lines[]) {
        // Actions are settled in index order, and keys holds final answers only for those below a.
        // "First" therefore means the lower action index, not the earlier line in the file.
        const KeyBindings defaults = KeyBindings::Defaults();
        KeyBindings keys;
        for (int a = 0; a < ActionCount; ++a) {
            // Gives the action that already holds the code, or ActionNone; the holder is needed
            // for the warning.
            auto takenBefore = [&](int code) {
                for (int b = 0; b < a; ++b)
                    if (keys.key[b] == code) return b;
                return int(ActionNone);
            };
            // Looks at what later actions ask for, so that a replacement key does not take one of
            // theirs and set off a further clash.
            auto askedAfter = [&](int code) {
                for (int b = a + 1; b < ActionCount; ++b)
                    if (asked.key[b] == code) return true;
                return false;
            };
            const int holder = takenBefore(asked.key[a]);
            if (holder == ActionNone) {
                keys.key[a] = asked.key[a];
                continue;
            }
            int fallback = 0;
            auto consider = [&](int code) {
                // Takes the first code that passes and ignores the rest, so the order of the calls
                // below is the order of preference.
                if (fallback == 0 && takenBefore(code) == ActionNone && !askedAfter(code))
                    fallback = code;
            };
            consider(defaults.key[a]);
            // As long as the usual keys all differ, one is free: there are ActionCount of them,
            // and the other actions together hold or ask for at most ActionCount - 1.
            for (int b = 0; b < ActionCount; ++b) consider(defaults.key[b]);
            keys.key[a] = fallback;
            // An action without a line of its own asked for its usual key, so the clash comes from
            // the holder's line. If the file gives an earlier action the usual key of a later one
            // it does not mention, the warning names the earlier action's line.
            Warn(lines[a] ? lines[a] : lines[holder],
                 KeyText(asked.key[a]) + " is already the key for " + ActionName(holder) + "; " +
                     ActionName(a) + " stays on " + KeyText(fallback));
        }
        return keys;
    }

    std::string_view fileName_;
    std::vector<std::string>* warnings_;
};

}  // namespace

Settings::Settings() {
    // Results of parse are not looked at, so a default text that its own row refuses would
    // silently leave the field at its initialiser in the struct.
    for (const SettingRow& row : SettingRows()) row.parse(*this, row.defaultText);
}

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over and HOME is used: "/home/me" gives
    // "/home/me/.config/krolan-vistre/settings.ini". The empty path returned without either makes
    // reading give the defaults and writing fail with a message.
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
    for (const SettingSection& section : SettingSections()) {
        out += std::string("\n[") + section.name + "]\n";
        if (section.comment) out += section.comment;
        for (const SettingRow& row : SettingRows()) {
            // Compares contents, since the view on the left makes this no comparison of pointers.
            // Case matters here, unlike in the reader.
            if (std::string_view(row.section) != section.name) continue;
            if (row.comment) out += row.comment;
            std::string value = row.text(settings);
            // A value the file could not read back is not written.
            if (HasControlBytes(value) || TrimBlanks(value) != value) value.clear();
            out += row.name + " = " + value + "\n";
        }
    }
    return out;
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>* warnings) {
    if (path.empty()) return Settings{};
    auto cannot = [&](const ReadProblem& problem) {
        // A problem for which Missing() holds passes without a warning; any other is reported.
        // Both end in the defaults.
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
        // Tested before appending, so text never grows past the limit. A file of exactly the limit
        // is not too long: its last piece fits, and the next read gives 0.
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
    // A text cut at the limit may end in the middle of a line, and that piece is parsed like any
    // other line.
    return ParseSettings(text, path, warnings);
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string* error) {
    if (path.empty()) {
        if (error)
            *error = "no place for the settings file (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const size_t slash = path.rfind('/');
    // No folder is made for a bare file name or for a file directly under the root, where the
    // slash is at 0.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), error))
        return false;
    return WriteFileAtomically(path, FormatSettings(settings), error);
}

void PrintWarnings(const std::vector<std::string>& warnings, std::FILE* err, size_t limit) {
    for (size_t i = 0; i < warnings.size() && i < limit; ++i)
        std::fprintf(err, "krolan-vistre: %s\n", warnings[i].c_str());
    // With 5 warnings and a limit of 3, three are printed and then "2 more". The test also keeps
    // the unsigned subtraction from wrapping round.
    if (warnings.size() > limit)
        std::fprintf(err, "krolan-vistre: ... and %zu more problems in the settings\n",
                     warnings.size() - limit);
}

RunSettings MergeSettings(const Settings& file, const CommandLine& options) {
    RunSettings run;
    run.settings = file;
    // -1 means that the command line did not choose, so the file's value stays; 1 is full screen
    // and any other value a window.
    if (options.fullScreen != -1) run.settings.fullScreen = options.fullScreen == 1;
    if (!options.soundfont.empty()) {
        run.settings.soundfont = options.soundfont;
        run.soundfontFromCommandLine = true;
    }
    // Turning sound off turns music off as well, while noMusic leaves the effects on.
    run.music = !options.noMusic && !options.noSound;
    run.sound = !options.noSound;
    run.dataDir = options.dataDir;
    run.recordFile = options.recordFile;
    run.playdemoFile = options.playdemoFile;
    run.practice = options.practice;
    return run;
}

}  // namespace krolan
