// Where F12 screenshots go, what they are called, and what is in them.
#include "portable/screenshot.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "portable/png_file.h"

namespace platform::portable {
namespace {

// The comment line and the desktop line are passed over, and $HOME is replaced by the second
// argument, not by the process's own environment.
TEST(UserDirsPictures, ReadsTheFolderUnderHome) {
    const std::string text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(UserDirsPictures(text, "/home/ana"), "/home/ana/Bilder");
}

// Two assignments, and the later one counts. Its line also has leading blanks, a slash at the end
// of the path and a carriage return before the newline, none of which may reach the result.
TEST(UserDirsPictures, AbsolutePathsAndTheLastLineWin) {
    const std::string text =
        "XDG_PICTURES_DIR=\"$HOME/Old\"\n"
        "  XDG_PICTURES_DIR=\"/srv/shots/\"\r\n";
    EXPECT_EQ(UserDirsPictures(text, "/home/ana"), "/srv/shots");
}

// A picture folder equal to home gives an empty string, the same answer as having no setting,
// whether or not a slash follows.
TEST(UserDirsPictures, HomeItselfMeansTurnedOff) {
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ana"), "");
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ana"), "");
}

// Refused in turn: a relative path, a value without quotes, a commented line, a longer key that
// starts with the right one, a longer variable name, $HOME with no home known, and an empty text.
TEST(UserDirsPictures, IgnoresWhatIsNotAllowed) {
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=\"Pictures\"\n", "/home/ana"), "");
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/ana"), "");
    EXPECT_EQ(UserDirsPictures("# XDG_PICTURES_DIR=\"/x\"\n", "/home/ana"), "");
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIRS=\"/x\"\n", "/home/ana"), "");
    // $HOME has to end at a slash or the closing quote. Replacing the bare prefix would turn this
    // value into /home/anaWORK/x.
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/home/ana"), "");
    // Replacing $HOME by nothing would leave /x, which looks like a proper absolute path, so an
    // empty home must refuse the line.
    EXPECT_EQ(UserDirsPictures("XDG_PICTURES_DIR=\"$HOME/x\"\n", ""), "");
    EXPECT_EQ(UserDirsPictures("", "/home/ana"), "");
}

TEST(ScreenshotFolders, PicturesFirstThenHomeThenTheWorkingFolder) {
    PictureEnvironment env;
    env.picturesDir = "/media/shots/";
    env.home = "/home/ana";
    const auto folders = ScreenshotFolders(env, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const std::vector<std::string> expected = {"/media/shots", "/home/ana/Bilder",
                                               "/home/ana/Pictures", "/home/ana", "."};
    EXPECT_EQ(folders, expected);
}

// All three sources name the same folder here. Home's trailing slash has to go before the entries
// are compared, or /home/ana//Pictures would count as another folder. The entry that stays keeps
// the earliest place.
TEST(ScreenshotFolders, NamesEachFolderOnce) {
    PictureEnvironment env;
    env.picturesDir = "/home/ana/Pictures";
    env.home = "/home/ana/";
    const auto folders = ScreenshotFolders(env, "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    const std::vector<std::string> expected = {"/home/ana/Pictures", "/home/ana", "."};
    EXPECT_EQ(folders, expected);
}

TEST(ScreenshotFolders, WithoutAHomeOnlyTheWorkingFolder) {
    PictureEnvironment env;
    env.picturesDir = "relative/dir";  // not a usable setting
    EXPECT_EQ(ScreenshotFolders(env, ""), std::vector<std::string>{"."});
}

TEST(UserDirsFile, ConfigHomeOrDotConfig) {
    PictureEnvironment env;
    env.home = "/home/ana";
    EXPECT_EQ(UserDirsFile(env), "/home/ana/.config/user-dirs.dirs");
    env.configHome = "/etc/ana";
    EXPECT_EQ(UserDirsFile(env), "/etc/ana/user-dirs.dirs");
    // Set but empty counts as not set; taken literally it would give /user-dirs.dirs at the root.
    env.configHome = "";
    EXPECT_EQ(UserDirsFile(env), "/home/ana/.config/user-dirs.dirs");
}

TEST(ScreenshotFileName, FourDigitNumbers) {
    EXPECT_EQ(ScreenshotFileName(1), "krolan-vistre-0001.png");
    EXPECT_EQ(ScreenshotFileName(42), "krolan-vistre-0042.png");
    EXPECT_EQ(ScreenshotFileName(9999), "krolan-vistre-9999.png");
}

// Saving for real, in a scratch home with the environment set for it.
class SaveScreenshotTest : public ::testing::Test {
  protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown must cope
    // with a set-up that stopped halfway.
    void SetUp() override {
        // mkdtemp writes the chosen name over the Xs, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/krolan-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The old values must be kept before the calls below change them, or TearDown would put
        // the scratch values back.
        Keep("HOME");
        Keep("XDG_PICTURES_DIR");
        Keep("XDG_CONFIG_HOME");
        setenv("HOME", root.c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("XDG_CONFIG_HOME");
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        // Red rises, green falls and blue runs seven times as fast, so swapped channels show up.
        // Entry 100 has red 100, green 155 and blue 188 (700 less 512).
        for (int i = 0; i < 256; ++i)
            lookup[i] =
                0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 7 & 0xFF);
        // The steps differ across and down, so a picture turned on its side would not match.
        // Values wrap at 256: x 300, y 10 gives 330, stored as 74.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) picture[y * 320 + x] = uint8_t(x + 3 * y);
    }
    void TearDown() override {
        // Empty when SetUp stopped before getcwd. Otherwise the process leaves the scratch folder
        // before it is deleted, since a test may have moved into it.
        if (!oldCwd.empty()) {
            EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        }
        // The flag tells a variable that was unset from one that was empty; the two are restored
        // differently.
        for (const auto& [name, value] : saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Copies the value at once, because a later setenv may make the pointer from getenv invalid.
    void Keep(const char* name) {
        const char* v = std::getenv(name);
        saved.push_back({name, {v != nullptr, v ? v : ""}});
    }
    static bool Exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    // Every shot pixel is its picture pixel's colour, each picture pixel a 5 x 6 block.
    void ExpectShowsThePicture(const std::string& path) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(ReadPngRgba(path.c_str(), 4096, &w, &h, &rgba)) << path;
        ASSERT_EQ(w, 1600);
        ASSERT_EQ(h, 1200);
        // Mismatches are counted and reported once, since a check per pixel could print 1,920,000
        // failures.
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Shot pixel (7, 13) comes from picture pixel (1, 2), entry 641; the last one,
                // (1599, 1199), comes from (319, 199).
                const uint32_t c = lookup[picture[(y / 6) * 320 + x / 5]];
                const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                if (p[0] != uint8_t(c >> 16) || p[1] != uint8_t(c >> 8) || p[2] != uint8_t(c) ||
                    p[3] != 255)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    std::string root, oldCwd;
    // Each entry is a name, whether it was set, and its value.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
    uint32_t lookup[256];
    uint8_t picture[320 * 200];
};

TEST_F(SaveScreenshotTest, GoesToPicturesNumberedWithoutOverwriting) {
    // The folder has to be made here, because saving does not create it.
    ASSERT_EQ(mkdir((root + "/Pictures").c_str(), 0755), 0);
    // Someone else's file with the first name stays as it is.
    FILE* f = std::fopen((root + "/Pictures/krolan-vistre-0001.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("mine", f);
    std::fclose(f);

    std::string first, second;
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &first));
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &second));
    EXPECT_EQ(first, root + "/Pictures/krolan-vistre-0002.png");
    EXPECT_EQ(second, root + "/Pictures/krolan-vistre-0003.png");
    struct stat st;
    ASSERT_EQ(stat((root + "/Pictures/krolan-vistre-0001.png").c_str(), &st), 0);
    // Still the four bytes of "mine", so number 1 was skipped and not written over.
    EXPECT_EQ(st.st_size, 4);
    ExpectShowsThePicture(first);
    // Written whole under a hidden name first: nothing else is left behind.
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    // Readable by everyone, unlike the 0600 that mkstemp gives a temporary file.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // readdir also returns the two dot entries and promises no order, hence a set that includes
    // them. A leftover hidden file would appear as an extra name.
    std::set<std::string> names;
    if (DIR* d = opendir((root + "/Pictures").c_str())) {
        while (dirent* e = readdir(d)) names.insert(e->d_name);
        closedir(d);
    }
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "krolan-vistre-0001.png",
                                            "krolan-vistre-0002.png", "krolan-vistre-0003.png"}));
}

// Fotos is chosen although Pictures exists too, so the user's file goes before the default name.
TEST_F(SaveScreenshotTest, FollowsUserDirsAndTheEnvironment) {
    ASSERT_EQ(mkdir((root + "/.config").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/Fotos").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/Pictures").c_str(), 0755), 0);
    FILE* f = std::fopen((root + "/.config/user-dirs.dirs").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", f);
    std::fclose(f);
    std::string path;
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &path));
    EXPECT_EQ(path, root + "/Fotos/krolan-vistre-0001.png");

    ASSERT_EQ(mkdir((root + "/env").c_str(), 0755), 0);
    // The variable changes between two saves in one process, so it must be read at each save. The
    // number starts at 1 again because it depends on what the target folder holds.
    setenv("XDG_PICTURES_DIR", (root + "/env").c_str(), 1);
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &path));
    EXPECT_EQ(path, root + "/env/krolan-vistre-0001.png");
    ExpectShowsThePicture(path);
}

TEST_F(SaveScreenshotTest, MissingPicturesFolderFallsBackToHome) {
    std::string path;
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &path));
    EXPECT_EQ(path, root + "/krolan-vistre-0001.png");
    EXPECT_FALSE(Exists(root + "/Pictures"));  // never created behind the user's back
}

TEST_F(SaveScreenshotTest, NoHomeFallsBackToTheWorkingFolder) {
    ASSERT_EQ(mkdir((root + "/work").c_str(), 0755), 0);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    // This home does not exist, so neither it nor a Pictures folder below it can take the file,
    // and only the working folder is left.
    setenv("HOME", (root + "/gone").c_str(), 1);
    std::string path;
    ASSERT_TRUE(SaveScreenshot(picture, lookup, &path));
    // The path comes back relative, so the next check looks for the file by its full path.
    EXPECT_EQ(path, "./krolan-vistre-0001.png");
    EXPECT_TRUE(Exists(root + "/work/krolan-vistre-0001.png"));
}

}  // namespace
}  // namespace platform::portable
