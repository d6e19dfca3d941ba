// The settings file: good and damaged files read, the file written back, and
// the command line over it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "settings/key_names.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

namespace krolan {

// Failures show settings as the file would say them.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "\n" << FormatSettings(s);
}

namespace {

using Warnings = std::vector<std::string>;

// Clears the list first, so a caller may reuse one Warnings and still see just the latest parse.
// The name "settings.ini" opens each expected message, as in "settings.ini:1: ...".
Settings Parse(const std::string& text, Warnings* warnings) {
    warnings->clear();
    return ParseSettings(text, "settings.ini", warnings);
}

// Keeps failure messages short: some cases below are 100000 bytes long, and only their first 80
// would be printed, followed by "...".
std::string Shown(const std::string& text) {
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

// A null pointer stands for an unset variable and "" for an empty one, and both must lead to the
// same path. The rows also fix that a trailing slash is not doubled, that the first folder wins
// over the home folder when it is absolute, and that with neither one the path is empty, which
// ReadSettingsFile takes without a warning.
TEST(SettingsPath, FollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x", "/h", "/x/krolan-vistre/settings.ini"},
        {"/x/", "/h", "/x/krolan-vistre/settings.ini"},
        {nullptr, "/h", "/h/.config/krolan-vistre/settings.ini"},
        {"", "/h/", "/h/.config/krolan-vistre/settings.ini"},
        {"relative", "/h", "/h/.config/krolan-vistre/settings.ini"},  // ignored, as the rules say
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // A null char pointer must not be streamed, so the failure message shows "(null)" in its
        // place.
        EXPECT_EQ(SettingsFilePath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
    }
}

TEST(SettingsFile, DefaultsAreTheGameAsItWas) {
    const Settings s;
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_TRUE(s.vsync);  // present = vsync
    EXPECT_EQ(s.soundfont, "");
    EXPECT_EQ(s.windowWidth, 0);
    // The list is indexed by action, so its order must follow the order of the Action constants.
    // Moving or adding one means changing this row too.
    const int gameKeys[ActionCount] = {37, 39, 38, 40, 17, 16, 27, 13};
    for (int a = 0; a < ActionCount; ++a) EXPECT_EQ(s.keys.key[a], gameKeys[a]) << a;
    Warnings warnings;
    // An empty text goes through the whole parser and must give the same object as the default
    // constructor, key and controller tables included.
    EXPECT_EQ(Parse("", &warnings), s);
    EXPECT_TRUE(warnings.empty());
}

TEST(SettingsFile, GoodFilesAreReadWithoutAWord) {
    // Builds a default Settings with one change made to it. As the cases compare whole objects,
    // each row proves two things: the named field was set, and no other field moved.
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    // Each text is parsed as a file of its own. Between them the rows cover names and values in
    // either letter case, spaces and tabs around the equals sign, both line endings, and a last
    // line without a newline. A row that expects plain Settings{} names a default value, which has
    // to be accepted without a warning as well.
    const struct {
        const char* text;
        Settings expected;
    } cases[] = {
        {"[window]\nmode = window\n", with([](Settings& s) { s.fullScreen = false; })},
        {"mode=WINDOW", with([](Settings& s) { s.fullScreen = false; })},  // no section, no newline
        {"  mode\t=\tfullscreen  \r\n", Settings{}},
        {"\xEF\xBB\xBF[window]\r\nwindow_size = 1280x960\r\n", with([](Settings& s) {
             // The text starts with the three bytes of a UTF-8 byte order mark. If they were kept
             // as part of the first line, "[window]" would not be recognised and the size below it
             // would be skipped.
             s.windowWidth = 1280;
             s.windowHeight = 960;
         })},
        {"window_size = 320 X 200", with([](Settings& s) {
             // 320x200 is the smallest size allowed, so this row sits on the limit itself; the
             // 100x100 case in the next test is below it. The capital X and the spaces around it
             // are accepted too.
             s.windowWidth = 320;
             s.windowHeight = 200;
         })},
        {"window_size = auto", Settings{}},
        {"present = immediate", with([](Settings& s) { s.vsync = false; })},
        {"present = VSync", Settings{}},
        // The older name: on | off.
        {"vsync = off", with([](Settings& s) { s.vsync = false; })},
        {"vsync = No", with([](Settings& s) { s.vsync = false; })},
        {"vsync = 0", with([](Settings& s) { s.vsync = false; })},
        {"vsync = on", Settings{}},
        {"hit_boxes = on", with([](Settings& s) { s.hitBoxes = true; })},
        {"[window]\nhit_boxes = off", Settings{}},
        {"[sound]\nmusic_volume = 0\neffects_volume = 55", with([](Settings& s) {
             // Zero is a valid volume, not a missing one. Together with the refused -1 and 101 of
             // the next test it marks the ends of the range.
             s.musicVolume = 0;
             s.effectsVolume = 55;
         })},
        {"music_volume = 007", with([](Settings& s) { s.musicVolume = 7; })},
        {"soundfont = /usr/share/sounds/sf2/My Font=1.sf2",
         with([](Settings& s) { s.soundfont = "/usr/share/sounds/sf2/My Font=1.sf2"; })},
        {"soundfont =", Settings{}},
        {"[player]\nname = Ann Lee", with([](Settings& s) { s.name = "Ann Lee"; })},
        {"# a comment\n; another\n\n[keys]\nfire = z\nweapon = X\n", with([](Settings& s) {
             // A letter key is stored as its capital, whichever case the file uses: "z" becomes
             // 'Z'.
             s.keys.key[ActionFire] = 'Z';
             s.keys.key[ActionWeapon] = 'X';
         })},
        {"[keys]\nchoose = Enter\npause = Esc\nfire = Ctrl", Settings{}},
        // Two actions trading their keys is no conflict.
        {"[keys]\nleft = Right\nright = Left", with([](Settings& s) {
             // Conflicts can't be judged line by line here: after the first line alone, left and
             // right would both be on Right. Only the keys that all the lines together ask for
             // show a clean trade.
             s.keys.key[ActionLeft] = KeyCodeRight;
             s.keys.key[ActionRight] = KeyCodeLeft;
         })},
        {"[keys]\nup = F5\ndown = Keypad2\nleft = Semicolon", with([](Settings& s) {
             // F2 and the function keys after it have consecutive codes, so F5 is KeyCodeF2 + 3;
             // in the same way Keypad2 is KeyCodeKeypad0 + 2.
             s.keys.key[ActionUp] = KeyCodeF2 + 3;
             s.keys.key[ActionDown] = KeyCodeKeypad0 + 2;
             s.keys.key[ActionLeft] = KeyCodeSemicolon;
         })},
        {"[controller]\na = weapon\nguide = pause\nstart = none", with([](Settings& s) {
             // Unlike keys, controller buttons need not be one to one: A now does what another
             // button may do already, and Start may do nothing at all.
             s.pad.action[PadA] = ActionWeapon;
             s.pad.action[PadGuide] = ActionPause;
             s.pad.action[PadStart] = ActionNone;
         })},
        {"[ Sound ]\nMUSIC_VOLUME = 40", with([](Settings& s) { s.musicVolume = 40; })},
    };
    for (const auto& c : cases) {
        Warnings warnings;
        EXPECT_EQ(Parse(c.text, &warnings), c.expected) << c.text;
        EXPECT_TRUE(warnings.empty()) << c.text << "\n" << (warnings.empty() ? "" : warnings[0]);
    }
}

// Each damaged file gives exactly the warnings listed, and everything it
// could not read keeps its value.
TEST(SettingsFile, EachProblemGivesOneWarningAndKeepsTheDefault) {
    const struct {
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"music_volume = 101",
         {"settings.ini:1: '101' is no value for music_volume (0 to 100); it stays 100"}},
        {"music_volume = -1\neffects_volume = 5x\nmusic_volume =",
         {"settings.ini:1: '-1' is no value for music_volume (0 to 100); it stays 100",
          "settings.ini:2: '5x' is no value for effects_volume (0 to 100); it stays 100",
          "settings.ini:3: music_volume was already set on line 1; this one counts",
          "settings.ini:3: '' is no value for music_volume (0 to 100); it stays 100"}},
        {"music_volume = 99999999999999999999",
         {"settings.ini:1: '99999999999999999999' is no value for music_volume (0 to 100); it "
          "stays 100"}},
        {"mode = big",
         {"settings.ini:1: 'big' is no value for mode (fullscreen or window); it "
          "stays fullscreen"}},
        {"window_size = 100x100\nwindow_size = 640x\nwindow_size = 99999x480",
         {"settings.ini:1: '100x100' is no value for window_size (WIDTHxHEIGHT, at least "
          "320x200, or auto); it stays auto",
          "settings.ini:2: window_size was already set on line 1; this one counts",
          "settings.ini:2: '640x' is no value for window_size (WIDTHxHEIGHT, at least 320x200, "
          "or auto); it stays auto",
          "settings.ini:3: window_size was already set on line 2; this one counts",
          "settings.ini:3: '99999x480' is no value for window_size (WIDTHxHEIGHT, at least "
          "320x200, or auto); it stays auto"}},
        {"present = maybe",
         {"settings.ini:1: 'maybe' is no value for present (vsync or immediate); it stays vsync"}},
        {"vsync = maybe",
         {"settings.ini:1: 'maybe' is no value for present (vsync or immediate); it stays vsync"}},
        {"colour = red", {"settings.ini:1: unknown setting 'colour'"}},
        {"just words", {"settings.ini:1: 'just words' is not a setting (NAME = VALUE)"}},
        {"[video]\nmode = window\nanything\n[sound]\nmusic_volume = 5x",
         {"settings.ini:1: unknown section [video], skipped",
          "settings.ini:5: '5x' is no value for music_volume (0 to 100); it stays 100"}},
        {"[window", {"settings.ini:1: unknown section [window, skipped"}},
        {"[keys]\nfire = Alt",
         {"settings.ini:2: 'Alt' is no value for fire (a key name); it stays "
          "Control"}},
        {"[keys]\nfire = F1\nfire = F12",
         {"settings.ini:2: 'F1' is no value for fire (a key name); it stays Control",
          "settings.ini:3: fire was already set on line 2; this one counts",
          "settings.ini:3: 'F12' is no value for fire (a key name); it stays Control"}},
        // Two actions asking for one key: the first keeps it.
        {"[keys]\nleft = Z\nright = Z",
         {"settings.ini:3: Z is already the key for left; right stays on Right"}},
        // An action asking for a key another keeps by default.
        {"[keys]\nup = Control",
         {"settings.ini:2: Control is already the key for up; fire stays on Up"}},
        {"[controller]\na = jump\nz = fire",
         {"settings.ini:2: 'jump' is no value for a (left, right, up, down, fire, weapon, pause, "
          "choose or none); it stays fire",
          "settings.ini:3: unknown setting 'z'"}},
        {"soundfont = a\x01"
         "b",
         {"settings.ini:1: 'a\\x01b' is no value for soundfont (a file "
          "name); it stays empty"}},
        {"name = " + std::string(41, 'a'),
         {"settings.ini:1: '" + std::string(40, 'a') +
          "...' is no value for name (a name of at most 40 letters); it stays empty"}},
        {std::string("music_volume = 5\0", 17) + "0",
         {"settings.ini:1: '5\\x000' is no value for music_volume (0 to 100); it stays 100"}},
        {std::string("\0\0\0", 3),
         {"settings.ini:1: '\\x00\\x00\\x00' is not a setting (NAME = VALUE)"}},
        {"xx = " + std::string(100000, 'y') + "\npresent = immediate",
         {"settings.ini:1: unknown setting 'xx'"}},
        {std::string(100000, 'q'),
         {"settings.ini:1: 'qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...' is not a setting (NAME = "
          "VALUE)"}},
    };
    for (const auto& c : cases) {
        Warnings warnings;
        // The parser has no failure result: however damaged the text, it returns usable settings,
        // and the problems are told only through the list.
        const Settings s = Parse(c.text, &warnings);
        EXPECT_EQ(warnings, c.warnings) << Shown(c.text);
        // Nothing here was readable but the key swapped in the conflict.
        Settings expected;
        // Up takes Control from fire, which had it only by default. Fire then receives the key
        // that up gave away, so the two swap and no action is left without a key.
        if (c.text == "[keys]\nup = Control") {
            expected.keys.key[ActionUp] = KeyCodeControl;
            expected.keys.key[ActionFire] = KeyCodeUp;
        }
        // Both lines ask for Z by name, so the earlier one wins. Right falls back to its default
        // key, which nobody else asked for.
        if (c.text == "[keys]\nleft = Z\nright = Z") expected.keys.key[ActionLeft] = 'Z';
        // The overlong unknown line must not swallow the one after it, "present = immediate",
        // which still turns vsync off.
        if (c.text.starts_with("xx = ")) expected.vsync = false;
        EXPECT_EQ(s, expected) << Shown(c.text);
    }
}

// Good and bad lines are mixed, to show that reading picks up again after each bad one. The three
// warnings come from "loud", from the line of stray bytes and from "Nope".
TEST(SettingsFile, WhatADamagedFileStillSaysIsRead) {
    Warnings warnings;
    using namespace std::string_literals;
    // The s suffix at the end of the literal makes it a std::string with its full length. As a
    // plain char pointer the text would stop at the zero byte in the garbage line, and the [keys]
    // section would never be parsed.
    const Settings s = Parse(
        "[sound]\n"
        "music_volume = loud\n"
        "effects_volume = 30\n"
        "\xff\xfe garbage \x00 line\n"
        "[keys]\n"
        "fire = Nope\n"
        "weapon = Space"s,  // and no newline at the end
        &warnings);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 30);
    EXPECT_EQ(s.keys.key[ActionFire], KeyCodeControl);
    EXPECT_EQ(s.keys.key[ActionWeapon], KeyCodeSpace);
}

TEST(SettingsFile, KeysAlwaysEndOneToOne) {
    // However the file asks for them, every action ends with a key of its
    // own: here everything wants the same key, or a key another keeps.
    std::mt19937 random(7);
    const char* names[] = {"Left",  "Right",  "Up",     "Down", "Control",
                           "Shift", "Escape", "Return", "Z",    "Nothing"};
    for (int round = 0; round < 2000; ++round) {
        std::string text = "[keys]\n";
        // Twelve lines for eight actions means that at least some action is set more than once in
        // each round, on top of the clashes over the same few keys.
        for (int line = 0; line < 12; ++line) {
            text += std::string(ActionName(int(random() % ActionCount))) + " = " +
                    names[random() % std::size(names)] + "\n";
        }
        Warnings warnings;
        const Settings s = Parse(text, &warnings);
        for (int a = 0; a < ActionCount; ++a) {
            // A key must also have a name, or FormatSettings could not write it in a form the
            // parser reads back. ASSERT ends the test at the first bad round, so the output shows
            // one text instead of thousands.
            ASSERT_NE(KeyName(s.keys.key[a]), nullptr) << text;
            for (int b = a + 1; b < ActionCount; ++b)
                ASSERT_NE(s.keys.key[a], s.keys.key[b]) << text;
        }
    }
}

// Walks the text one sequence at a time. The first byte gives the length, and each byte after it
// must look like 10xxxxxx. For 0xC3 0xA9 the length is 2, and 0xA9 & 0xC0 is 0x80, so the walk
// moves on by 2.
bool IsPrintableUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // Length 0 marks a byte that cannot start a sequence: 0x80 to 0xBF only continue one, and
        // 0xC0 and 0xC1 could only encode ASCII in a longer form than allowed.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Random bytes reach the parser's handling of control bytes and broken UTF-8, and the checks are
// on what must hold for any input: values in range, and warnings fit to print on a terminal.
TEST(SettingsFile, RandomBytesNeverStopTheReading) {
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 4000, '\0');
        for (char& c : text) c = char(random());
        // Sprinkle in things that look like the file.
        if (round % 2) text.insert(random() % (text.size() + 1), "\n[keys]\nfire = ");
        Warnings warnings;
        const Settings s = Parse(text, &warnings);
        EXPECT_GE(s.musicVolume, 0);
        EXPECT_LE(s.musicVolume, 100);
        for (const std::string& w : warnings) {
            ASSERT_TRUE(w.starts_with("settings.ini:")) << w;
            // One line of valid UTF-8: no control character, every byte past
            // ASCII part of a whole sequence.
            ASSERT_TRUE(IsPrintableUtf8(w)) << w;
            // Lines here can run to thousands of bytes, so this limit holds only because the
            // warnings cut what they quote.
            ASSERT_LT(w.size(), 300u);
        }
    }
}

// Checks the round trip both ways: settings to text to the same settings, and that text to
// settings to the same text. The second object moves many fields off their defaults, so a field
// the writer forgot would come back as its default and fail.
TEST(SettingsFile, WrittenFileReadsBackTheSameAndExplainsItself) {
    Settings s;
    s.fullScreen = false;
    s.windowWidth = 1024;
    s.windowHeight = 768;
    s.musicVolume = 35;
    s.effectsVolume = 0;
    s.vsync = false;
    s.hitBoxes = true;
    s.soundfont = "/home/p/fonts/My Font.sf2";
    Rebind(s.keys, ActionFire, 'Z');
    // Right is the default key of another action, so this goes through Rebind's handling of a key
    // already in use. A duplicate left behind would make the file read back with a conflict
    // warning.
    Rebind(s.keys, ActionLeft, KeyCodeRight);
    s.pad.action[PadA] = ActionChoose;
    s.pad.action[PadY] = ActionNone;
    for (const Settings& settings : {Settings{}, s}) {
        const std::string text = FormatSettings(settings);
        Warnings warnings;
        EXPECT_EQ(Parse(text, &warnings), settings) << text;
        // Indexing the list is fine here: the message after an EXPECT is evaluated only when the
        // check fails, and then there is at least one warning.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        EXPECT_EQ(FormatSettings(Parse(text, &warnings)), text);
    }
    const std::string text = FormatSettings(Settings{});
    for (const char* part :
         {"[window]", "[sound]", "[keys]", "[controller]", "# 0 (silent) to 100", "F1",

          "mode = fullscreen", "fire = Control", "start = pause", "window_size = auto",
          "hit_boxes = off"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(text.ends_with("\n"));
}

// A newline would split the setting over two lines, spaces at the ends are trimmed in reading, and
// a control byte is refused. Writing such a name would therefore give a warning or a different
// name at the next start; the setting must read back as empty, and quietly.
TEST(SettingsFile, ASoundfontNameTheFileCannotHoldIsNotWritten) {
    Settings s;
    for (const char* name : {"two\nlines", " padded ", "nul\x01"}) {
        s.soundfont = name;
        Warnings warnings;
        EXPECT_EQ(Parse(FormatSettings(s), &warnings).soundfont, "") << name;
        EXPECT_TRUE(warnings.empty()) << name;
    }
}

TEST(SettingsFile, MissingFileIsTheDefaultsAndUnreadableOneIsNamed) {
    settings_test::ScratchFolder folder;
    Warnings warnings;
    EXPECT_EQ(ReadSettingsFile(folder / "none.ini", &warnings), Settings{});
    EXPECT_TRUE(warnings.empty());
    // An empty path is what SettingsFilePath gives when no folder is known, so it has to count as
    // no file and not as an error.
    EXPECT_EQ(ReadSettingsFile("", &warnings), Settings{});
    EXPECT_TRUE(warnings.empty());
    // A folder where the file should be.
    EXPECT_EQ(ReadSettingsFile(folder.path(), &warnings), Settings{});
    // The list was still empty before the folder was read, so the single warning is from that
    // call.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              folder.path() +
                  ": cannot be read (it is a folder, not a file); playing with the usual settings");
}

TEST(SettingsFile, WarningsFromAFileNameItsPathAndLine) {
    settings_test::ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(settings_test::WriteWhole(path, "\n\nvsync = sometimes\n"));
    Warnings warnings;
    EXPECT_EQ(ReadSettingsFile(path, &warnings), Settings{});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with(path + ":3: 'sometimes'")) << warnings[0];
}

// The comment line of 3 MiB starts 18 bytes in, so the cut at 1 MiB falls inside it. What remains
// of that line is still a comment and gives no warning of its own, which leaves the one about the
// length.
TEST(SettingsFile, AHugeFileIsReadOnlyAsFarAsASettingsFileGoes) {
    settings_test::ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(settings_test::WriteWhole(
        path, "music_volume = 20\n" + std::string(3 << 20, '#') + "\npresent = immediate\n"));
    Warnings warnings;
    const Settings s = ReadSettingsFile(path, &warnings);
    EXPECT_EQ(s.musicVolume, 20);
    EXPECT_TRUE(s.vsync);  // past the first mebibyte
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], path + ": longer than 1 MiB; only its start is read");
}

// With 25 warnings and a limit of 20, twenty are printed and one closing line counts the other 5,
// which makes 21 newlines.
TEST(SettingsFile, PrintedWarningsStopAtTheLimitAndCountTheRest) {
    Warnings warnings;
    for (int i = 0; i < 25; ++i) warnings.push_back("w" + std::to_string(i));
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    PrintWarnings(warnings, err, 20);
    // open_memstream sets text and size for good only when the stream is flushed or closed, so
    // this comes before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(err);
    const std::string printed(text, size);
    std::free(text);
    EXPECT_TRUE(printed.starts_with("krolan-vistre: w0\nkrolan-vistre: w1\n"));
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 21);
    EXPECT_TRUE(printed.ends_with("krolan-vistre: ... and 5 more problems in the settings\n"));
}

TEST(SettingsMerge, CommandLineWinsForTheRunOnly) {
    // All three fields differ from their defaults, so a value that came from a fresh Settings
    // instead of the file would show.
    Settings file;
    file.fullScreen = false;
    file.soundfont = "/file.sf2";
    file.musicVolume = 40;
    auto with = [](auto change) {
        CommandLine options;
        change(options);
        return options;
    };
    const struct {
        CommandLine options;
        bool fullScreen;
        const char* soundfont;
        bool music, sound;
    } cases[] = {
        {CommandLine{}, false, "/file.sf2", true, true},
        {with([](CommandLine& o) { o.fullScreen = 1; }), true, "/file.sf2", true, true},
        {with([](CommandLine& o) { o.fullScreen = 0; }), false, "/file.sf2", true, true},
        {with([](CommandLine& o) { o.soundfont = "/cl.sf2"; }), false, "/cl.sf2", true, true},
        {with([](CommandLine& o) { o.noMusic = true; }), false, "/file.sf2", false, true},
        {with([](CommandLine& o) { o.noSound = true; }), false, "/file.sf2", false, false},
    };
    for (const auto& c : cases) {
        const RunSettings run = MergeSettings(file, c.options);
        EXPECT_EQ(run.settings.fullScreen, c.fullScreen);
        EXPECT_EQ(run.settings.soundfont, c.soundfont);
        EXPECT_EQ(run.music, c.music);
        EXPECT_EQ(run.sound, c.sound);
        EXPECT_EQ(run.settings.musicVolume, 40);  // the file's own choice stands
        // Records where the soundfont came from, since the merged settings hold only the winning
        // name and no longer show it.
        EXPECT_EQ(run.soundfontFromCommandLine, !c.options.soundfont.empty());
    }
    CommandLine options;
    options.dataDir = "/d";
    options.recordFile = "r.keys";
    const RunSettings run = MergeSettings(file, options);
    EXPECT_EQ(run.dataDir, "/d");
    EXPECT_EQ(run.recordFile, "r.keys");
    EXPECT_EQ(run.playdemoFile, "");
}

// The table is the one place a setting is described: each row's default is
// what a default Settings holds, each reads back what it writes, refuses a
// value with a control byte without changing anything, and is written once,
// under its own section, in the file.
TEST(SettingTable, EveryRowReadsBackWhatItWritesAndIsWrittenOnce) {
    const Settings defaults;
    const std::string file = FormatSettings(defaults);
    std::vector<std::string> names;
    for (const SettingRow& row : SettingRows()) {
        EXPECT_EQ(row.text(defaults), row.defaultText) << row.name;
        Settings s = defaults;
        EXPECT_TRUE(row.parse(s, row.defaultText)) << row.name;
        EXPECT_EQ(s, defaults) << row.name;
        EXPECT_FALSE(row.parse(s, "x\x01")) << row.name;
        EXPECT_EQ(s, defaults) << row.name << ": a refused value changed the settings";
        // Compares addresses, not contents: FindSetting must return the row in the table itself.
        // The loop therefore has to take rows by reference, as a copy would have another address.
        EXPECT_EQ(FindSetting(row.name), &row);
        // Checks each name against all the earlier ones. SameWord is used instead of == because
        // lookup ignores letter case, so two names differing only in case would clash.
        for (const std::string& other : names) EXPECT_FALSE(SameWord(other, row.name)) << other;
        names.push_back(row.name);
        // The newline in front ties the match to the start of a line; without it a setting whose
        // name ends in another's name could match too.
        const std::string line = "\n" + row.name + " = " + row.defaultText + "\n";
        const size_t at = file.find(line);
        ASSERT_NE(at, std::string::npos) << row.name;
        EXPECT_EQ(file.find(line, at + 1), std::string::npos) << row.name;
        // The nearest "\n[" before the line is the header it stands under. Adding 2 skips the
        // newline and the bracket, and the extra character compares the closing bracket too: for
        // "keys" the five characters must be "keys]", so a longer section name does not pass.
        const size_t header = file.rfind("\n[", at);
        ASSERT_NE(header, std::string::npos);
        EXPECT_EQ(file.substr(header + 2, std::strlen(row.section) + 1),
                  std::string(row.section) + "]")
            << row.name;
    }
    EXPECT_EQ(FindSetting("no_such_setting"), nullptr);
    EXPECT_EQ(FindSetting("MUSIC_VOLUME"), FindSetting("music_volume"));
}

}  // namespace
}  // namespace krolan
