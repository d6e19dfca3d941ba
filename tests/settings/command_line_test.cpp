// The command line: every option, every mistake, and what the program prints
// and ends with before anything starts.
#include "settings/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace krolan {
namespace {

// Tests the command line in two layers. Parse runs ParseCommandLine, which turns arguments into
// options or one error text and accepts file names without looking at the disk. Handle runs
// HandleCommandLine, which also prints help, version or mistakes and checks the named files, with
// its output caught in memory. Its result tells the caller what to do: -1 goes on to start the
// game, 0 ends after help or version, and kExitUsage ends after a mistake. The order matters
// there: the line must parse first, then help is answered, and the files are checked after that.
struct Parsed {
    bool ok = false;
    CommandLine options;
    std::string error;
};

// Puts the program's name in front, as main receives it, so callers list just the options. The
// vector has no null after its last entry, so the parser has to stop at the count.
Parsed Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "krolan-vistre");
    Parsed parsed;
    parsed.ok =
        ParseCommandLine(int(arguments.size()), arguments.data(), &parsed.options, &parsed.error);
    return parsed;
}

TEST(CommandLine, NoOptionsIsTheGameAsItWas) {
    const Parsed parsed = Parse({});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.options, CommandLine{});
    EXPECT_EQ(parsed.options.fullScreen, -1);  // the settings file decides
}

TEST(CommandLine, EveryOptionSetsItsField) {
    // Applies one change to a default CommandLine, so each expected value also states that all the
    // other fields keep their defaults.
    auto with = [](auto change) {
        CommandLine options;
        change(options);
        return options;
    };
    // Values may follow as the next argument or after an equals sign, and the first equals sign is
    // the divider: "--soundfont=a=b.sf2" gives "a=b.sf2". Giving an option twice is allowed, and
    // of two --data folders the later one, "/b", wins.
    const struct {
        std::vector<const char*> arguments;
        CommandLine expected;
    } cases[] = {
        {{"--help"}, with([](CommandLine& o) { o.help = true; })},
        {{"--version"}, with([](CommandLine& o) { o.version = true; })},
        {{"-h"}, with([](CommandLine& o) { o.help = true; })},
        {{"-v"}, with([](CommandLine& o) { o.version = true; })},
        {{"-v", "--window"}, with([](CommandLine& o) {
             o.version = true;
             o.fullScreen = 0;
         })},
        {{"--window"}, with([](CommandLine& o) { o.fullScreen = 0; })},
        {{"--fullscreen"}, with([](CommandLine& o) { o.fullScreen = 1; })},
        {{"--window", "--window"}, with([](CommandLine& o) { o.fullScreen = 0; })},
        {{"--data", "/d"}, with([](CommandLine& o) { o.dataDir = "/d"; })},
        {{"--data=/d"}, with([](CommandLine& o) { o.dataDir = "/d"; })},
        {{"--data", "/a", "--data", "/b"}, with([](CommandLine& o) { o.dataDir = "/b"; })},
        {{"--soundfont", "f.sf2"}, with([](CommandLine& o) { o.soundfont = "f.sf2"; })},
        {{"--soundfont=a=b.sf2"}, with([](CommandLine& o) { o.soundfont = "a=b.sf2"; })},
        {{"--no-music"}, with([](CommandLine& o) { o.noMusic = true; })},
        {{"--no-sound"}, with([](CommandLine& o) { o.noSound = true; })},
        {{"--record", "demo.keys"}, with([](CommandLine& o) { o.recordFile = "demo.keys"; })},
        {{"--record", "-"}, with([](CommandLine& o) { o.recordFile = "-"; })},
        {{"--playdemo", "d.keys"}, with([](CommandLine& o) { o.playdemoFile = "d.keys"; })},
        {{"--playdemo=d.keys"}, with([](CommandLine& o) { o.playdemoFile = "d.keys"; })},
        {{"--verify", "g.replay"}, with([](CommandLine& o) { o.verifyFile = "g.replay"; })},
        {{"--playdemo", "a", "--record", "b"}, with([](CommandLine& o) {
             o.playdemoFile = "a";
             o.recordFile = "b";
         })},
        {{"--practice", "boss"}, with([](CommandLine& o) { o.practice = "boss"; })},
        {{"--practice", "boss", "--weapons", "1,0,2", "--ships", "0"}, with([](CommandLine& o) {
             o.practice = "boss";
             o.weaponLevels[0] = 1;
             // The middle level may be 0, unlike the first and the last, which start from 1.
             o.weaponLevels[1] = 0;
             o.weaponLevels[2] = 2;
             o.ships = 0;
         })},
        {{"--ships=99", "--weapons=3,3,1", "--practice=boss"}, with([](CommandLine& o) {
             o.practice = "boss";
             // Setting just the third level is enough because 3 is the default of the other two.
             // The options stand before --practice in this case, so whether they go with a
             // practice can be judged only after the whole line is read.
             o.weaponLevels[2] = 1;
             o.ships = 99;
         })},
        {{"--window", "--data", "x", "--no-music", "--record", "r"}, with([](CommandLine& o) {
             o.fullScreen = 0;
             o.dataDir = "x";
             o.noMusic = true;
             o.recordFile = "r";
         })},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(a) + " ";
        const Parsed parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.ok) << shown << ": " << parsed.error;
        EXPECT_EQ(parsed.options, c.expected) << shown;
    }
}

TEST(CommandLine, EveryMistakeIsNamed) {
    // The part shared by the errors for weapon levels; the text before it repeats what the user
    // typed.
    const std::string levels = ": three levels A,B,C, 0 to 3, the first and last from 1";
    // Errors are compared whole. A word that looks like an option is not taken as a value, so
    // "--record --window" reports a missing file, but "--ships -1" does take "-1" and reports the
    // range. A lone "-" is a proper value for --record, as the table of good options shows.
    const struct {
        std::vector<const char*> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-help"}, "unknown option '-help'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"--Help"}, "unknown option '--Help'"},
        {{"--"}, "unknown option '--'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--window", "stray"}, "unexpected argument 'stray'"},
        {{"--window=yes"}, "--window takes no value"},
        {{"--no-music="}, "--no-music takes no value"},
        // A value missing at the very end of the line.
        {{"--data"}, "--data needs a folder"},
        {{"--soundfont"}, "--soundfont needs a soundfont file"},
        {{"--record"}, "--record needs a file to write"},
        {{"--playdemo"}, "--playdemo needs a demo file"},
        {{"--verify"}, "--verify needs a replay file"},
        {{"--data="}, "--data needs a folder"},
        {{"--data", ""}, "--data needs a folder"},
        // The next option is a forgotten value, not a file name.
        {{"--record", "--window"}, "--record needs a file to write"},
        {{"--window", "--fullscreen"}, "--window and --fullscreen cannot both be given"},
        {{"--fullscreen", "--window"}, "--window and --fullscreen cannot both be given"},
        {{"--record", "a", "--playdemo", "a"}, "--record and --playdemo name the same file"},
        {{"--\x01\xff"}, "unknown option '--\\x01\\xff'"},
        // The practice's choice: the front cannon and the laser from 1, three
        // levels exactly, and only with a practice.
        {{"--practice", "boss", "--weapons", "0,3,3"}, "--weapons 0,3,3" + levels},
        {{"--practice", "boss", "--weapons", "3,3,0"}, "--weapons 3,3,0" + levels},
        {{"--practice", "boss", "--weapons", "3,4,3"}, "--weapons 3,4,3" + levels},
        {{"--practice", "boss", "--weapons", "3,3"}, "--weapons 3,3" + levels},
        {{"--practice", "boss", "--weapons", "3,3,3,3"}, "--weapons 3,3,3,3" + levels},
        {{"--practice", "boss", "--weapons", "3;3;3"}, "--weapons 3;3;3" + levels},
        {{"--practice", "boss", "--ships", "100"}, "--ships 100: 0 to 99"},
        {{"--practice", "boss", "--ships", "-1"}, "--ships -1: 0 to 99"},
        {{"--practice", "boss", "--ships", "2x"}, "--ships 2x: 0 to 99"},
        {{"--weapons", "3,3,3"}, "--weapons goes with --practice boss only"},
        {{"--ships", "3"}, "--ships goes with --practice boss only"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.arguments);
        EXPECT_FALSE(parsed.ok) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLine, AVeryLongArgumentIsShownShortened) {
    // Kept in a named string because the argument list holds bare pointers, which must stay valid
    // while the line is parsed.
    const std::string option = "--" + std::string(100000, 'x');
    const Parsed parsed = Parse({option.c_str()});
    ASSERT_FALSE(parsed.ok);
    EXPECT_LT(parsed.error.size(), 100u);
    EXPECT_NE(parsed.error.find("..."), std::string::npos);
    // Unprintable bytes are shown escaped, and still within the same length.
    const std::string unprintable = "--" + std::string(100, '\xbc');
    const Parsed escaped = Parse({unprintable.c_str()});
    ASSERT_FALSE(escaped.ok);
    EXPECT_LT(escaped.error.size(), 100u);
    EXPECT_NE(escaped.error.find("\\xbc\\xbc"), std::string::npos);
}

TEST(CommandLine, ToleratesAMissingArgumentVector) {
    std::string error;
    CommandLine options;
    // A count of 0 with no vector is read as a line without options and succeeds.
    EXPECT_TRUE(ParseCommandLine(0, nullptr, &options, &error));
    const char* arguments[] = {"krolan-vistre", nullptr};
    // A null inside the count is refused with an error, so entries have to be tested before they
    // are read as text.
    EXPECT_FALSE(ParseCommandLine(2, arguments, &options, &error));
}

// What HandleCommandLine printed and gave back.
struct Outcome {
    // -1 means go on and start the game; other values are the status to end with.
    int code = 0;
    std::string out, err;
    CommandLine options;
};

// Runs HandleCommandLine with memory streams in place of stdout and stderr. The settings path is a
// parameter because the help prints it.
Outcome Handle(std::vector<const char*> arguments, const std::string& settingsPath = "/s.ini") {
    arguments.insert(arguments.begin(), "krolan-vistre");
    Outcome outcome;
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    // open_memstream grows a buffer as text is written and sets the pointer and the size when the
    // stream is flushed or closed.
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    outcome.code = HandleCommandLine(int(arguments.size()), arguments.data(), settingsPath,
                                     &outcome.options, out, err);
    // Both streams must be closed before the buffers are read: until then the pointers and sizes
    // may not cover what was written.
    std::fclose(out);
    std::fclose(err);
    outcome.out.assign(outText, outSize);
    outcome.err.assign(errText, errSize);
    // The buffers outlive their streams and belong to the caller, so they are freed here, after
    // the copies are made.
    std::free(outText);
    std::free(errText);
    return outcome;
}

TEST(CommandLine, HelpListsEveryOptionAndTheSettingsFileAndEnds) {
    const Outcome outcome = Handle({"--help"}, "/home/p/.config/krolan-vistre/settings.ini");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.err, "");
    for (const char* option :
         {"--help", "--version", "--window", "--fullscreen", "--data DIR", "--soundfont FILE",
          "--no-music", "--no-sound", "--record FILE", "--playdemo FILE", "--practice boss",
          "--weapons A,B,C", "--ships N", "F1", "/home/p/.config/krolan-vistre/settings.ini"}) {
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(outcome.out.starts_with(UsageLine()));
    // With no settings path the help says so instead of showing an empty name.
    EXPECT_NE(Handle({"--help"}, "").out.find("Settings file: none"), std::string::npos);
    // Help wins over the other options, and their files are not looked at.
    EXPECT_EQ(Handle({"--playdemo", "/no/such/demo", "--help"}).code, 0);
}

TEST(CommandLine, TheShortSpellingsAnswerAsTheLongOnes) {
    EXPECT_EQ(Handle({"-h"}).out, Handle({"--help"}).out);
    EXPECT_EQ(Handle({"-h"}).code, 0);
    EXPECT_EQ(Handle({"-v"}).out, VersionText());
    EXPECT_EQ(Handle({"-v"}).code, 0);
}

TEST(CommandLine, TheUsageAndTheHelpFitEightyColumns) {
    const std::string help = Handle({"--help"}, "/s.ini").out;
    size_t start = 0;
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        // Every line of the help, the last included, must end in a newline, or this search fails
        // and the test stops.
        ASSERT_NE(end, std::string::npos);
        // The width leaves out the newline, so a line of exactly 80 characters passes. The usage
        // is covered as well, since the help begins with it.
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
    // Every option of the usage is in it once, whole, on one line.
    const std::string usage = UsageLine();
    for (const char* piece : {"[-h | --help]", "[-v | --version]", "[--window | --fullscreen]",
                              "[--data DIR]", "[--soundfont FILE]", "[--no-music]", "[--no-sound]",
                              "[--record FILE]", "[--playdemo FILE]"}) {
        const size_t at = usage.find(piece);
        EXPECT_NE(at, std::string::npos) << piece;
        // Searches again from one place further on, so a second copy would be found. If the first
        // search failed, npos + 1 wraps to 0 and this one finds nothing either, so just the first
        // check reports the missing piece.
        EXPECT_EQ(usage.find(piece, at + 1), std::string::npos) << piece;
    }
    EXPECT_TRUE(usage.starts_with("usage: krolan-vistre [-h | --help]"));
}

TEST(CommandLine, VersionPrintsOneLineAndEnds) {
    const Outcome outcome = Handle({"--version"});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, VersionText());
    EXPECT_TRUE(outcome.out.starts_with("krolan-vistre "));
    // One newline and the known beginning together mean that the version is a single line with
    // nothing after it.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);
    EXPECT_EQ(outcome.out.find("unknown"), std::string::npos);  // the build's version was given
}

TEST(CommandLine, AMistakePrintsTheReasonAndTheUsageToStderrAndGivesTwo) {
    // "--help" with "--bogus" is still a mistake: help outranks the check of named files, but not
    // an error in the line itself.
    for (const std::vector<const char*>& arguments :
         std::vector<std::vector<const char*>>{{"--bogus"}, {"--data"}, {"--help", "--bogus"}}) {
        const Outcome outcome = Handle(arguments);
        EXPECT_EQ(outcome.code, kExitUsage);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(outcome.err.starts_with("krolan-vistre: ")) << outcome.err;
        // One line of reason, then the usage.
        const size_t reasonEnd = outcome.err.find('\n');
        ASSERT_NE(reasonEnd, std::string::npos) << outcome.err;
        // Comparing all the text after the first newline shows that the reason takes one line and
        // that nothing follows the usage.
        EXPECT_EQ(outcome.err.substr(reasonEnd + 1), UsageLine()) << outcome.err;
    }
}

TEST(CommandLine, OptionsToStartWithAreHandedOn) {
    const Outcome outcome = Handle({"--window", "--no-sound"});
    EXPECT_EQ(outcome.code, -1);
    // Neither stream gets a byte when the game is to start.
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(outcome.options.fullScreen, 0);
    EXPECT_TRUE(outcome.options.noSound);
}

TEST(CommandLine, NamedFilesAndFoldersAreCheckedBeforeTheStart) {
    settings_test::ScratchFolder folder;
    const std::string file = folder / "file";
    ASSERT_TRUE(settings_test::WriteWhole(file, "x"));
    const std::string missing = folder / "missing";
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // What counts as wrong depends on how the file is used. A missing file is a mistake for
    // --soundfont and --playdemo, which read it, but fine for --record, which creates it. A folder
    // is right for --data and wrong for the others.
    const struct {
        std::vector<const char*> arguments;
        const char* error;  // null: accepted
    } cases[] = {
        {{"--data", folder.path().c_str()}, nullptr},
        {{"--data", missing.c_str()}, "No such file or directory"},
        {{"--data", file.c_str()}, "not a folder"},
        {{"--soundfont", file.c_str()}, nullptr},
        {{"--soundfont", missing.c_str()}, "No such file or directory"},
        {{"--soundfont", folder.path().c_str()}, "a folder, not a file"},
        {{"--playdemo", file.c_str()}, nullptr},
        {{"--playdemo", missing.c_str()}, "No such file or directory"},
        {{"--playdemo", folder.path().c_str()}, "a folder, not a file"},
        {{"--record", missing.c_str()}, nullptr},
        {{"--record", file.c_str()}, nullptr},
        {{"--record", folder.path().c_str()}, "a folder, not a file"},
        // None of them is opened in a way that would wait for a writer.
        {{"--soundfont", fifo.c_str()}, "it is a FIFO, not a file"},
        {{"--playdemo", fifo.c_str()}, "it is a FIFO, not a file"},
        {{"--record", fifo.c_str()}, "it is a FIFO, not a file"},
        {{"--record", "/dev/zero"}, "it is a device, not a file"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Handle(c.arguments);
        // The error must begin with the option and its value as typed, after the program's name,
        // so the user sees which of several files is meant.
        const std::string shown = std::string(c.arguments[0]) + " " + c.arguments[1];
        if (!c.error) {
            EXPECT_EQ(outcome.code, -1) << shown << ": " << outcome.err;
            // An accepted line has no error text to look at, and the checks below would use the
            // null pointer.
            continue;
        }
        EXPECT_EQ(outcome.code, kExitUsage) << shown;
        EXPECT_TRUE(outcome.err.starts_with("krolan-vistre: " + shown + ": ")) << outcome.err;
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace krolan
