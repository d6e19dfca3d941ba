// The program's start-up, main loop and ends, run in a child process each so
// the game's global objects start fresh and their exit-time tear-down is seen.
#include "shell/entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "flow/game_flow.h"
#include "headless/headless.h"
#include "shell/data_folder.h"
#include "support/child_process.h"
#include "video/display.h"
#include "video/sprite_bank.h"

namespace krolan {
namespace {

using testing_support::FindLine;
using testing_support::RunInChild;

// A folder holding the four song files, so the sequencer opens them and the
// tear-down closes them, a palette, and empty (so refused) sprite banks, so
// that the program takes it for its data folder.
class EntryTest : public ::testing::Test {
  protected:
    // ASSERT in SetUp keeps the test body from running on a half-made folder.
    void SetUp() override {
        char pattern[] = "/tmp/krolan-entry-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        for (const char* name : {"opening.mid", "stage1.mid", "ending.mid", "gameover.mid"}) {
            FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fclose(f);
        }
        FILE* palette = std::fopen((dir + "/krolan.pal").c_str(), "wb");
        ASSERT_NE(nullptr, palette);
        // The values run from 0 to 63 and start again. Later tests rely on this being a palette
        // the game accepts without a complaint.
        for (int i = 0; i < 768; ++i) std::fputc(i % 64, palette);
        std::fclose(palette);
        for (const char* bank : kSpriteBankFiles) Touch(dir + "/" + bank);
    }
    // Opening with "wb" creates an empty file, or empties one that exists. The function returns
    // void because the ASSERT macros leave it with a bare return.
    static void Touch(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f) << path;
        std::fclose(f);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Runs GameMain in a child in the song folder after `prepare` set the knobs.
    testing_support::ChildResult Run(const std::function<void()>& prepare) {
        // The change of folder and the knobs set by prepare happen in the child, so neither
        // reaches the next test.
        return RunInChild([&] {
            // 99 lies outside the 0 and 1 that the tests expect from the game, so a failed chdir
            // can't pass for a result of GameMain.
            if (chdir(dir.c_str()) != 0) return 99;
            prepare();
            return GameMain(GameAlone());
        });
    }

    // Runs the program's own entry for a player whose data folder is given
    // as `dataDir` (empty: none given), from `from`, its stderr kept in
    // `stderrText`.
    testing_support::ChildResult RunProgram(const std::string& dataDir,
                                            const std::function<void()>& prepare,
                                            const std::string& from = "/") {
        // The path is absolute, so it holds whatever folder the child enters, and the file stands
        // beside the data folder, not in it, so the folder under test gets no extra file.
        const std::string errFile = dir + ".stderr";
        auto result = RunInChild([&] {
            if (chdir(from.c_str()) != 0) return 99;
            // Must come before prepare and GameMain, or their first messages would go to the
            // test's own stderr and be lost to the checks.
            if (!std::freopen(errFile.c_str(), "w", stderr)) return 98;
            prepare();
            PlayerSetup setup;
            setup.run.dataDir = dataDir;
            return GameMain(setup);
        });
        // RunInChild has returned with the exit code by now, so the child's output is complete.
        // The text is copied to stderrText before the file is removed, and the next RunProgram in
        // the same test replaces it.
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        stderrText = text.str();
        std::remove(errFile.c_str());
        return result;
    }

    std::string dir;
    std::string stderrText;
};

// The close message is queued before GameMain starts, yet the whole start-up still appears in the
// log, because the queue is first looked at after it.
TEST_F(EntryTest, StartUpRunsItsStepsInOrder) {
    auto result = Run([] {
        headless::QueueMessage(platform::kMsgClose);  // end at the first look at the queue
    });
    const auto& log = result.log;
    int window = FindLine(log, "CreateMainWindow Krolan Vistre");
    int sound = FindLine(log, "SoundCreate");
    int display = FindLine(log, "DisplayCreate");
    int mode = FindLine(log, "DisplaySetMode 320x200x8");
    int song = FindLine(log, "SequencerOpen opening.mid");
    int lastSong = FindLine(log, "SequencerOpen gameover.mid");
    int palette = FindLine(log, "DisplayCreatePalette");
    // FindLine gives -1 for a line that isn't there. With the window found, each comparison that
    // holds means the later step was found too, so this one ASSERT is enough for the whole chain.
    ASSERT_GE(window, 0);
    EXPECT_LT(window, sound);
    EXPECT_LT(sound, display);
    EXPECT_LT(display, mode);
    EXPECT_LT(mode, song);
    EXPECT_LT(song, lastSong);
    EXPECT_LT(lastSong, palette) << "the palette is loaded after the songs and effects";
}

TEST_F(EntryTest, ClosingTheWindowEndsThroughTheDestroyPathWithCodeZero) {
    auto result = Run([] {
        headless::SetVerbose(true);
        int idle = 0;
        // The counter is copied into the hook, which is called long after prepare has returned; a
        // reference to the local would dangle. Closing at the fifth idle call lets some passes run
        // first.
        headless::SetIdleHook([idle]() mutable {
            if (++idle == 5) headless::QueueMessage(platform::kMsgClose);
        });
    });
    EXPECT_EQ(0, result.exitCode);
    const auto& log = result.log;
    int destroy = FindLine(log, "DestroyMainWindow");
    int quit = FindLine(log, "PostQuitMessage 0");
    ASSERT_GE(destroy, 0);
    EXPECT_GT(quit, destroy);
    EXPECT_GE(FindLine(log, "DisplayFlip"), 0) << "passes ran before the close";
    // The search begins at the destroy line, so the flips of earlier passes don't count.
    EXPECT_EQ(-1, FindLine(log, "DisplayFlip", destroy)) << "no pass after the window is gone";
}

TEST_F(EntryTest, TearDownRunsInReverseOrderOfConstruction) {
    auto result = Run([] { headless::QueueMessage(platform::kMsgClose); });
    const auto& log = result.log;
    int quit = FindLine(log, "PostQuitMessage 0");
    // The third argument is where the search starts. Starting at the quit message leaves out
    // anything of the same name logged during start-up or play.
    int display = FindLine(log, "DisplayRelease", quit);
    int music = FindLine(log, "SequencerClose", quit);
    int sound = FindLine(log, "SoundRelease", quit);
    ASSERT_GE(display, 0);
    EXPECT_LT(display, music) << "the display goes first";
    EXPECT_LT(music, sound) << "the sound bank goes last";
}

// No close message is queued in the failure tests: the program has to end by itself, and a main
// loop entered by mistake would show up.
TEST_F(EntryTest, FailedSoundStartShowsOnlyItsMessageAndNeverStartsTheDisplay) {
    auto result = Run([] { headless::SetFailure(headless::OpSoundCreate, true); });
    EXPECT_EQ(1, result.exitCode);
    const auto& log = result.log;
    EXPECT_GE(FindLine(log, "MessageBox DirectSound Initialize Failed | DirectX Error"), 0);
    EXPECT_EQ(-1, FindLine(log, "MessageBox DirectDraw"));
    EXPECT_EQ(-1, FindLine(log, "DisplayCreate"));
    // The window must outlive the message box, so it is destroyed only after the player has seen
    // the message.
    EXPECT_GT(FindLine(log, "DestroyMainWindow"), FindLine(log, "MessageBox"));
}

TEST_F(EntryTest, FailedDisplayStartReleasesItAndReports) {
    // The failure is set at the surfaces, a later step than creating the display, so there is
    // already something to release when it strikes.
    auto result = Run([] { headless::SetFailure(headless::OpDisplayCreateSurfaces, true); });
    EXPECT_EQ(1, result.exitCode);
    const auto& log = result.log;
    int box = FindLine(log, "MessageBox DirectDraw Initialize Failed | DirectX Error");
    ASSERT_GE(box, 0);
    EXPECT_EQ(-1, FindLine(log, "MessageBox DirectSound"));
    EXPECT_LT(FindLine(log, "DisplayRelease"), box) << "Init releases what it made before the box";
    EXPECT_EQ(-1, FindLine(log, "SequencerOpen")) << "nothing is loaded after a failed start";
    // Searching from the box on shows that the sound, which had started well, is released at exit
    // although the display never came up.
    EXPECT_GT(FindLine(log, "SoundRelease", box), box) << "the exit list still runs";
}

// The window is the first thing made, so when it fails nothing else may have been started and
// there is no box to show.
TEST_F(EntryTest, NoWindowEndsAtOnceWithCodeOne) {
    auto result = Run([] { headless::SetFailure(headless::OpCreateWindow, true); });
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(-1, FindLine(result.log, "SoundCreate"));
    EXPECT_EQ(-1, FindLine(result.log, "MessageBox"));
}

TEST_F(EntryTest, FlowThatStopsRunningEndsWithCodeZeroAndKeepsTheWindow) {
    auto result = Run([] {
        headless::SetIdleHook([] {
            // Idle calls can come before the flow exists, hence the null check. Clearing running
            // ends the loop from inside, without any window message, which is why no destroy line
            // is expected.
            if (activeFlow) activeFlow->running = 0;
        });
    });
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ(-1, FindLine(result.log, "DestroyMainWindow"));
}

TEST_F(EntryTest, InactiveProgramBlocksInsteadOfRunningPasses) {
    auto result = Run([] {
        headless::SetVerbose(true);
        // Keeps the program inactive after its window is shown. It then blocks in its first wait,
        // the wait hook queues the activation, and from there the idle hook counts ten calls
        // before the close.
        headless::SetActivateOnShow(false);
        headless::SetWaitHook([] { headless::QueueMessage(platform::kMsgActivateApp, 1); });
        int idle = 0;
        headless::SetIdleHook([idle]() mutable {
            if (++idle == 10) headless::QueueMessage(platform::kMsgClose);
        });
    });
    const auto& log = result.log;
    int firstWait = FindLine(log, "WaitMessage");
    ASSERT_GE(firstWait, 0);
    // The first scene presents one cleared frame when it is entered, before the
    // loop; every later frame comes from a pass.
    int entryFlip = FindLine(log, "DisplayFlip", FindLine(log, "DisplayCreatePalette"));
    // The search goes on from the line after the entry flip; starting at entryFlip itself would
    // find the same line again.
    int passFlip = FindLine(log, "DisplayFlip", entryFlip + 1);
    EXPECT_LT(entryFlip, firstWait);
    EXPECT_GT(passFlip, firstWait) << "no pass runs until the activation arrives";
    EXPECT_EQ(-1, FindLine(log, "WaitMessage", firstWait + 1)) << "an active program never waits";
}

// Every start-up failure of the program: code 1, its message in a box and on
// stderr, and the platform shut down last.
TEST_F(EntryTest, EveryStartUpFailureEndsWithCodeOneAndSaysWhyOnStderr) {
    // The window failure has box set to false: its message goes to stderr alone. The other two are
    // reported in both places.
    const struct {
        headless::Operation failing;
        const char* message;
        bool box;
    } cases[] = {
        {headless::OpCreateWindow, "the window could not be made", false},
        {headless::OpSoundCreate, "DirectSound Initialize Failed", true},
        {headless::OpDisplayCreate, "DirectDraw Initialize Failed", true},
    };
    for (const auto& c : cases) {
        auto result = RunProgram(dir, [&] { headless::SetFailure(c.failing, true); });
        EXPECT_EQ(1, result.exitCode) << c.message;
        EXPECT_NE(stderrText.find(std::string("krolan-vistre: ") + c.message), std::string::npos)
            << stderrText;
        // Compares for equality, so a box that appears where none is expected fails just as a
        // missing one does.
        EXPECT_EQ(c.box, FindLine(result.log, std::string("MessageBox ") + c.message) >= 0)
            << c.message;
        // back() on an empty vector is undefined, so an empty log has to stop the test here.
        ASSERT_FALSE(result.log.empty());
        EXPECT_EQ(result.log.back(), "Shutdown") << c.message << ": nothing after the shut-down";
    }
}

TEST_F(EntryTest, QuitGameAndWindowCloseBothEndTheProgramWithCodeZero) {
    auto quit = RunProgram(dir, [] {
        // The first way out stops the flow, which the window survives; the second goes through the
        // window's close message. The exit code must not tell them apart.
        headless::SetIdleHook([] {
            if (activeFlow) activeFlow->running = 0;
        });
    });
    EXPECT_EQ(0, quit.exitCode);
    auto closed = RunProgram(dir, [] { headless::QueueMessage(platform::kMsgClose); });
    EXPECT_EQ(0, closed.exitCode);
}

// The program releases its devices itself, display, songs, sound in that
// order, then shuts the platform down; the static objects' destructors find
// nothing left, so no platform call follows the shut-down.
TEST_F(EntryTest, TheProgramTearsDownInOrderAndShutsThePlatformDownLast) {
    auto result = RunProgram(dir, [] { headless::QueueMessage(platform::kMsgClose); });
    const auto& log = result.log;
    int quit = FindLine(log, "PostQuitMessage 0");
    int display = FindLine(log, "DisplayRelease", quit);
    int music = FindLine(log, "SequencerClose", quit);
    int sound = FindLine(log, "SoundRelease", quit);
    int shutdown = FindLine(log, "Shutdown", quit);
    ASSERT_GE(display, 0);
    EXPECT_LT(display, music);
    EXPECT_LT(music, sound);
    EXPECT_LT(sound, shutdown);
    // FindLine gives an int index, so the size is cast to match. Equality with the last index
    // means that no platform call of any kind was logged after the shut-down.
    EXPECT_EQ(shutdown, int(log.size()) - 1) << log.back();
}

// A stop signal ends the game as closing the window does: through the destroy
// path, an orderly tear-down, code 0.
TEST_F(EntryTest, StopSignalsEndTheGameAsAWindowCloseDoes) {
    // Each signal gets a child of its own, as one run can end only once.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        auto result = RunProgram(dir, [signal] {
            int idle = 0;
            headless::SetIdleHook([idle, signal]() mutable {
                // Raised from the idle hook, the signal arrives while the main loop is running.
                // The default action of these signals would kill the child at once, so exit code 0
                // already shows that the program caught it.
                if (++idle == 5) raise(signal);
            });
        });
        EXPECT_EQ(0, result.exitCode) << "signal " << signal;
        const auto& log = result.log;
        int caught = FindLine(log, "StopSignal");
        ASSERT_GE(caught, 0) << "signal " << signal;
        // Both searches start where the signal was logged, so the window and the sound must have
        // been released because of it.
        EXPECT_GT(FindLine(log, "DestroyMainWindow", caught), caught);
        EXPECT_GT(FindLine(log, "SoundRelease", caught), caught);
        EXPECT_EQ(log.back(), "Shutdown");
    }
}

TEST_F(EntryTest, AGivenFolderWithoutTheDataStopsTheStartNamingIt) {
    // Made inside dir, so TearDown removes it with the rest.
    const std::string empty = dir + "/empty";
    ASSERT_EQ(0, mkdir(empty.c_str(), 0755));
    // Nothing to prepare: the start stops before the main loop, so no close message is needed to
    // end it.
    auto result = RunProgram(empty, [] {});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(-1, FindLine(result.log, "CreateMainWindow")) << "no window for a game without data";
    EXPECT_GE(FindLine(result.log, "MessageBox Krolan Vistre cannot find its data"), 0);
    // The message lists each folder it tried on a line of its own, indented by two spaces; the
    // check includes both, so the path can't match as part of a longer one.
    EXPECT_NE(stderrText.find("  " + empty + "\n"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("--data"), std::string::npos) << "the message says how to fix it";
    EXPECT_EQ(result.log.back(), "Shutdown");
}

// Where the player can get the data depends on where the game came from: a
// build of the sources makes it, a package brings it.
TEST_F(EntryTest, TheMissingDataMessageSaysWhereTheDataComesFrom) {
    const std::vector<std::string> tried = {"/home/p/games", "/usr/share/games/krolan-vistre"};
    // The says list must appear and the never list must not, since advice for the wrong kind of
    // install would mislead the player. The last row has neither a source build nor an installed
    // folder, so only --data is left to suggest.
    const struct {
        bool sourceBuild;
        const char* installed;
        std::vector<const char*> says;
        std::vector<const char*> never;
    } cases[] = {
        {true,
         "/usr/share/games/krolan-vistre",
         {"`make` builds them into build/data"},
         {"reinstall"}},
        {false,
         "/usr/share/games/krolan-vistre",
         {"The package keeps them in /usr/share/games/krolan-vistre",
          "apt install --reinstall krolan-vistre"},
         {"make"}},
        {false, "", {"--data DIR"}, {"make", "reinstall"}},
    };
    for (const auto& c : cases) {
        const std::string text = NoDataMessage(tried, c.sourceBuild, c.installed);
        EXPECT_NE(text.find("  /home/p/games\n"), std::string::npos) << text;
        EXPECT_NE(text.find("--data DIR"), std::string::npos) << text;
        for (const char* part : c.says) EXPECT_NE(text.find(part), std::string::npos) << text;
        for (const char* part : c.never) EXPECT_EQ(text.find(part), std::string::npos) << text;
    }
    // A build folder is told by CMake's cache beside the program.
    const std::string build = dir + "/build";
    ASSERT_EQ(0, mkdir(build.c_str(), 0755));
    // Asked before and after the cache file is made, so the change of answer can come only from
    // that file. The program itself need not exist at the path.
    EXPECT_FALSE(IsSourceBuild(build + "/krolan-vistre"));
    Touch(build + "/CMakeCache.txt");
    EXPECT_TRUE(IsSourceBuild(build + "/krolan-vistre"));
    // A bare name has no folder part to look in, so the answer is false.
    EXPECT_FALSE(IsSourceBuild("krolan-vistre"));
}

// The first run starts in dir with no folder given, the second starts in "/" with dir given. Songs
// and palette are opened by name alone, so finding them in the second run shows that the program
// moved into its data folder.
TEST_F(EntryTest, TheProgramFindsItsDataFromAnotherFolderAndEntersIt) {
    // The working folder holds the data: started there with no folder given.
    auto here = RunProgram(
        "", [] { headless::QueueMessage(platform::kMsgClose); }, dir);
    EXPECT_EQ(0, here.exitCode) << stderrText;
    EXPECT_GE(FindLine(here.log, "SequencerOpen opening.mid"), 0) << "the songs were found";
    // Given (--data) from elsewhere: the files open relative to it.
    auto given = RunProgram(dir, [] { headless::QueueMessage(platform::kMsgClose); });
    EXPECT_EQ(0, given.exitCode) << stderrText;
    EXPECT_GE(FindLine(given.log, "SequencerOpen opening.mid"), 0);
    EXPECT_GE(FindLine(given.log, "DisplayCreatePalette"), 0) << "the palette was read";
}

TEST_F(EntryTest, EveryDataFileThatCannotBeUsedGetsOneLineNamingFileFolderAndReason) {
    // SetUp made this song, so it is removed here to get a missing file next to ones that are
    // present but empty.
    std::remove((dir + "/stage1.mid").c_str());
    auto result = RunProgram(dir, [] { headless::QueueMessage(platform::kMsgClose); });
    // A data file that can't be used is reported but doesn't stop the game, as long as the folder
    // was accepted.
    EXPECT_EQ(0, result.exitCode);
    const std::string folder = " in " + dir + ": ";
    for (const std::string& line : {
             "krolan-vistre: player.spr" + folder + "not a sprite bank the game can read",
             "krolan-vistre: font1.spr" + folder + "No such file or directory",
             "krolan-vistre: stage1.mid" + folder + "No such file or directory",
             "krolan-vistre: menu.wav" + folder + "No such file or directory",
         }) {
        // The newline after the line is part of the search, so nothing may follow the reason.
        EXPECT_NE(stderrText.find(line + "\n"), std::string::npos) << line << "\n" << stderrText;
    }
    EXPECT_EQ(stderrText.find("opening.mid"), std::string::npos) << "a song that opened is quiet";
    EXPECT_EQ(stderrText.find("krolan.pal"), std::string::npos) << "a good palette is quiet";
}

TEST(DataFolderTest, CandidatesComeInOrderWithoutRepeats) {
    // A given folder shuts out all the others and loses its trailing slash. Without one the order
    // is the working folder, the data folder beside the program, then the installed one. For
    // /opt/kv/krolan-vistre the second is /opt/kv/data, listed once if it is also the working
    // folder. Empty parts are left out, and a program in the root folder gives /data with a single
    // slash.
    const struct {
        const char* given;
        const char* working;
        const char* executable;
        const char* installed;
        std::vector<std::string> expected;
    } cases[] = {
        {"",
         "/home/p",
         "/opt/kv/krolan-vistre",
         "/usr/share/games/krolan-vistre",
         {"/home/p", "/opt/kv/data", "/usr/share/games/krolan-vistre"}},
        {"/tmp/d/", "/home/p", "/opt/kv/krolan-vistre", "/usr/share/kv", {"/tmp/d"}},
        {"", "/opt/kv/data", "/opt/kv/krolan-vistre", "", {"/opt/kv/data"}},
        {"", "", "", "/usr/share/kv", {"/usr/share/kv"}},
        {"", "/w", "/krolan-vistre", "/i", {"/w", "/data", "/i"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolderCandidates(c.given, c.working, c.executable, c.installed), c.expected)
            << "given '" << c.given << "', working '" << c.working << "'";
    }
}

TEST_F(EntryTest, AFolderHoldsTheDataOnlyWithThePaletteAndEveryBank) {
    const std::string partial = dir + "/partial", full = dir + "/full";
    ASSERT_EQ(0, mkdir(partial.c_str(), 0755));
    ASSERT_EQ(0, mkdir(full.c_str(), 0755));
    Touch(partial + "/" + kPaletteFile);
    for (const char* bank : kSpriteBankFiles) Touch(full + "/" + bank);
    // The files in full are all empty, so the folder is judged by which files are there and not by
    // what they contain.
    Touch(full + "/" + kPaletteFile);
    EXPECT_FALSE(HoldsGameData(partial)) << "a palette without banks";
    EXPECT_TRUE(HoldsGameData(full));
    // The incomplete folder and the one that doesn't exist are passed over. dir would qualify too,
    // thanks to SetUp, but full comes first in the list and wins.
    EXPECT_EQ(FindDataFolder({partial, dir + "/none", full, dir}), full);
    EXPECT_EQ(FindDataFolder({partial}), "");
    // All other files stay in place, so the change of answer is due to this one bank.
    std::remove((full + "/" + kSpriteBankFiles[BankStaff]).c_str());
    EXPECT_FALSE(HoldsGameData(full)) << "one bank missing";
}

TEST_F(EntryTest, TheNoDataMessageNamesEachFileThatIsThereButCannotBeRead) {
    // The folder's palette is a FIFO (opened as a file it would block the
    // start for ever), one bank a folder, another a link loop, one missing.
    ASSERT_EQ(0, std::remove((dir + "/" + kPaletteFile).c_str()));
    ASSERT_EQ(0, mkfifo((dir + "/" + kPaletteFile).c_str(), 0644));
    // The three banks must be three different files, as each gets a different kind of damage
    // below.
    const std::string folderBank = kSpriteBankFiles[BankStaff];
    const std::string loopBank = kSpriteBankFiles[0];
    const std::string missingBank = kSpriteBankFiles[1];
    ASSERT_EQ(0, std::remove((dir + "/" + folderBank).c_str()));
    ASSERT_EQ(0, mkdir((dir + "/" + folderBank).c_str(), 0755));
    ASSERT_EQ(0, std::remove((dir + "/" + loopBank).c_str()));
    // The link's target is its own name, looked up in its own folder, so following it never ends
    // and the system reports too many levels of links.
    ASSERT_EQ(0, symlink(loopBank.c_str(), (dir + "/" + loopBank).c_str()));
    ASSERT_EQ(0, std::remove((dir + "/" + missingBank).c_str()));
    EXPECT_FALSE(HoldsGameData(dir));
    const std::string message = NoDataMessage({dir, dir + "/none"}, true, "");
    // A file that is there but unusable gets a line with its reason, while an absent one is listed
    // after "missing:". The last entry has "Start the game" directly after the second folder, so a
    // folder that doesn't exist gets no lines about single files.
    for (const std::string& line : std::vector<std::string>{
             "\n  " + dir + "\n", "\n    krolan.pal: it is a FIFO, not a file\n",
             "\n    " + folderBank + ": it is a folder, not a file\n",
             "\n    " + loopBank + ": Too many levels of symbolic links\n",
             "\n    missing: " + missingBank + "\n", "\n  " + dir + "/none\nStart the game"}) {
        EXPECT_NE(message.find(line), std::string::npos) << line << " in:\n" << message;
    }
    // The program says so and ends, without waiting on the FIFO.
    auto result = RunProgram(dir, [] {});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_NE(stderrText.find("krolan.pal: it is a FIFO, not a file"), std::string::npos)
        << stderrText;
}

}  // namespace
}  // namespace krolan
