// Writing the settings file: the old file survives every failure, including a
// stop between writing the new bytes and putting them in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "settings/atomic_file.h"
#include "settings/settings.h"

namespace krolan {
namespace {

using settings_test::ReadWhole;
using settings_test::ScratchFolder;
using settings_test::WriteWhole;

// Writes settings files into real scratch folders and then looks at what the disk holds. A write
// has two halves: the new bytes go into a temporary beside the target, then a rename puts them in
// its place. WriteTemporaryBeside is the first half alone, which lets a test stop between the two,
// and WriteSettingsFile does both. Changed differs from the defaults, so the content tells a new
// file from an old one. Where the writer must die or run under a limit it is a forked child, and
// the parent waits for it before it looks at the old file.
Settings Changed() {
    Settings s;
    s.musicVolume = 12;
    s.fullScreen = false;
    return s;
}

TEST(AtomicWrite, ReplacesTheOldFileAndLeavesNothingElse) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(WriteWhole(path, "old"));
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(path, Changed(), &error)) << error;
    EXPECT_EQ(ReadWhole(path), FormatSettings(Changed()));
    // Listing puts a space after each name, so this exact text means one entry and no temporary
    // beside it.
    EXPECT_EQ(folder.Listing(), "settings.ini ");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // mkstemp creates files with mode 0600, so the temporary's mode has to be widened for the
    // finished file to be readable by others. The mask drops the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::vector<std::string> warnings;
    EXPECT_EQ(ReadSettingsFile(path, &warnings), Changed());
}

TEST(AtomicWrite, MakesTheMissingFoldersPrivately) {
    ScratchFolder folder;
    const std::string path = folder / "config/krolan-vistre/settings.ini";
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(path, Changed(), &error)) << error;
    EXPECT_EQ(ReadWhole(path), FormatSettings(Changed()));
    struct stat st;
    ASSERT_EQ(stat((folder / "config/krolan-vistre").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(AtomicWrite, AStopBeforeTheRenameLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    const std::string old = FormatSettings(Settings{});
    ASSERT_TRUE(WriteWhole(path, old));
    // The program dies after the new bytes are on disk but before they are
    // put in place.
    std::string temp, error;
    // Does the first half and hands back the temporary's path in temp; the file at path has not
    // been touched yet.
    ASSERT_TRUE(WriteTemporaryBeside(path, FormatSettings(Changed()), &temp, &error)) << error;
    EXPECT_EQ(ReadWhole(temp), FormatSettings(Changed()));
    EXPECT_EQ(ReadWhole(path), old);
    std::vector<std::string> warnings;
    // Reading goes by the exact path, so a leftover beside it is neither read nor warned about.
    EXPECT_EQ(ReadSettingsFile(path, &warnings), Settings{});
    EXPECT_TRUE(warnings.empty());
    // The leftover does not stand in the way of the next write.
    ASSERT_TRUE(WriteSettingsFile(path, Changed(), &error)) << error;
    EXPECT_EQ(ReadWhole(path), FormatSettings(Changed()));
}

TEST(AtomicWrite, AKilledWriterLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(WriteWhole(path, "old"));
    const pid_t child = fork();
    if (child == 0) {
        std::string temp;
        WriteTemporaryBeside(path, std::string(1 << 20, 'n'), &temp, nullptr);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up. Were the
        // child to reach _exit instead, WIFSIGNALED in the parent would be false and the test
        // would fail.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadWhole(path), "old");
}

TEST(AtomicWrite, TemporariesLeftByAKilledWriteAreRemovedOnceStale) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(WriteWhole(path, "old"));
    // What a writer killed between the halves leaves: a real temporary.
    std::string left;
    ASSERT_TRUE(WriteTemporaryBeside(path, "new", &left, nullptr));
    // The ending of a temporary's name is random, so the name is taken from the path that came
    // back; the table and the removed list hold bare names without the folder.
    const std::string leftName = left.substr(left.rfind('/') + 1);
    const time_t now = time(nullptr);
    // Removal needs both a name and an age. The name must end in ".new-" and six characters: "abc"
    // is too short, "notes.new-" has none, and ".txt" after the six spoils the match. As for age,
    // 61 seconds is stale and 5 is not.
    const struct {
        std::string name;
        int age;  // seconds since it was last changed
        bool removed;
    } cases[] = {
        {leftName, 3600, true},
        {"replay-0001.krr.new-Ab12Cd", 61, true},  // any file's temporary
        {"settings.ini.new-Zz99zz", 5, false},     // perhaps a write going on now
        {"settings.ini.new-abc", 3600, false},     // not mkstemp's name
        {"settings.ini", 3600, false},
        {"notes.new-", 3600, false},
        {"keep.new-abcdef.txt", 3600, false},
    };
    for (const auto& c : cases) {
        const std::string file = folder / c.name;
        // These two exist already, and writing "x" over settings.ini would break the check for
        // "old" at the end.
        if (c.name != leftName && c.name != "settings.ini") ASSERT_TRUE(WriteWhole(file, "x"));
        // Sets the access and modification times back by the case's age. It has to follow the
        // write, which would set the modification time to the present again.
        const timeval times[2] = {{now - c.age, 0}, {now - c.age, 0}};
        ASSERT_EQ(utimes(file.c_str(), times), 0) << c.name;
    }
    // Only files: a folder or a link with such a name stays.
    ASSERT_EQ(mkdir((folder / "folder.new-abcdef").c_str(), 0700), 0);
    ASSERT_EQ(symlink(path.c_str(), (folder / "link.new-abcdef").c_str()), 0);
    std::vector<std::string> removed = RemoveStaleTemporaries(folder.path());
    // A folder is read in no particular order, so both lists are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.removed) expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const auto& c : cases) {
        struct stat st;
        // lstat fails once the name is gone, so a nonzero result must go with removed being true,
        // and zero with false.
        EXPECT_EQ(lstat((folder / c.name).c_str(), &st) != 0, c.removed) << c.name;
    }
    EXPECT_EQ(ReadWhole(path), "old");
}

TEST(AtomicWrite, AFailedRenameLeavesTheOldOneAndNoTemporary) {
    ScratchFolder folder;
    // A folder with something in it where the file should be: rename fails.
    const std::string path = folder / "settings.ini";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    ASSERT_TRUE(WriteWhole(path + "/keep", "kept"));
    std::string error;
    EXPECT_FALSE(WriteSettingsFile(path, Changed(), &error));
    // The message names the file the caller asked for, not the temporary whose rename failed.
    EXPECT_TRUE(error.starts_with(path + ": ")) << error;
    EXPECT_EQ(ReadWhole(path + "/keep"), "kept");
    EXPECT_EQ(folder.Listing(), "settings.ini ");
}

TEST(AtomicWrite, AFolderThatCannotBeMadeIsReported) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteWhole(folder / "file", "x"));
    std::string error;
    EXPECT_FALSE(WriteSettingsFile(folder / "file/krolan-vistre/settings.ini", Changed(), &error));
    // The error names the part of the path that stands in the way, "file", and not the whole path
    // that was asked for.
    EXPECT_EQ(error, folder / "file" + ": Not a directory");
    EXPECT_EQ(ReadWhole(folder / "file"), "x");
    // An empty path means there is no place for the settings, and the message points the user to
    // HOME.
    EXPECT_FALSE(WriteSettingsFile("", Changed(), &error));
    EXPECT_NE(error.find("HOME"), std::string::npos);
}

// A full disk, as a file size limit: the write fails, the old file stays, and
// the half-written temporary is gone.
TEST(AtomicWrite, AFullDiskLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(WriteWhole(path, "old"));
    // The child's memory is its own after fork, so its error text comes back through a pipe and
    // its result through the exit status.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // By default SIGXFSZ ends the process. With it ignored, a write past the limit fails with
        // EFBIG, "File too large", and the code under test can clean up.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit to 100 bytes, less than the settings text needs. It applies to
        // files and not to pipes, so the error can still be sent, and it ends with the child.
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = WriteSettingsFile(path, Changed(), &error);
        if (write(pipeFds[1], error.data(), error.size()) < 0) _exit(3);
        // Zero stands for the wanted outcome, a failed write; 1 means the write went through and 3
        // that the error could not be sent.
        _exit(written ? 1 : 0);
    }
    // The parent must close its copy of the writing end, or read would never report the end of the
    // data and the loop below would hang.
    close(pipeFds[1]);
    std::string error;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) error.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(ReadWhole(path), "old");
    EXPECT_EQ(folder.Listing(), "settings.ini ");
}

TEST(AtomicWrite, ALinkedFileIsReplacedWhereItLives) {
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "dotfiles").c_str(), 0755), 0);
    ASSERT_TRUE(WriteWhole(folder / "dotfiles/krolan.ini", "old"));
    const std::string path = folder / "settings.ini";
    ASSERT_EQ(symlink((folder / "dotfiles/krolan.ini").c_str(), path.c_str()), 0);
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(path, Changed(), &error)) << error;
    struct stat st;
    // lstat looks at the link itself. A rename onto the link's own path would have put a plain
    // file there and left the linked file old, so the write has to work on the link's target.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadWhole(folder / "dotfiles/krolan.ini"), FormatSettings(Changed()));
}

}  // namespace
}  // namespace krolan
