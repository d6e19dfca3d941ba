// Demos as files: the recorder's writes reach the file within half a second
// and stop cleanly at a write error; the player refuses a damaged demo before
// it plays, warns about a cut one, and compares its end line.
#include "settings/demo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/key_names.h"
#include "settings/read_file.h"
#include "support/child_process.h"

namespace krolan {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh directory under /tmp, so tests can use the same name demo.keys without
// meeting each other's files. The recorder tests hand in passes, keys and times themselves and
// then look at what reached the file; the player tests write a file first and then open it. Tests
// that redirect stderr or limit the process run in a child and report back through its exit code.
class DemoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/krolan-demo-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        // Set only after the assertion: if mkdtemp fails, dir stays empty and the rm in TearDown
        // names no path.
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    // The result of ReadFile is dropped; a test notices a failed read when the text it gets is not
    // the text it expects.
    std::string Read(const std::string& name) const {
        std::string text;
        ReadFile(dir + "/" + name, kTimelineFileLimit, &text, nullptr);
        return text;
    }
    // "wb" empties an existing file, so a loop may write the same name for each case. The
    // assertion returns from this helper only, and the calling test goes on.
    void Write(const std::string& name, const std::string& text) const {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string dir;
};

// An empty key list is a state of its own: it is recorded as a line with just the pass number.
const std::vector<int> kLeft = {KeyCodeLeft}, kFire = {KeyCodeControl}, kNone = {};

TEST_F(DemoFiles, WhatWasRecordedIsInTheFileWithinHalfASecond) {
    DemoRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir + "/demo.keys", &error)) << error;
    // The recorder takes the time from its caller, so the test moves through half a second without
    // sleeping.
    const auto t0 = DemoRecorder::Clock::now();
    recorder.AfterPass(1, kLeft, t0);
    recorder.AfterPass(2, kFire, t0 + 200ms);
    recorder.AfterPass(3, kFire, t0 + 499ms);  // no change, no line
    // 600 ms after t0 is past the half second, so this call has to bring out the waiting lines and
    // its own. Pass 3 held the same keys as pass 2, hence no line for 3 below.
    recorder.AfterPass(4, kNone, t0 + 600ms);
    // A kill now would find every line so far in the file.
    EXPECT_EQ(Read("demo.keys"),
              "# krolan-vistre demo: pass, then the keys held from that pass on\n"
              "1 left\n2 ctrl\n4\n");
    // Only 100 ms after the last write, so the file is not looked at again until Finish, which
    // must bring out this line ahead of the end line.
    recorder.AfterPass(5, kLeft, t0 + 700ms);
    recorder.Finish(5, 120, 77);
    EXPECT_TRUE(Read("demo.keys").ends_with("4\n5 left\n# end after pass 5, score 120, rand 77\n"));
    EXPECT_FALSE(recorder.Failed());
}

TEST_F(DemoFiles, AFailedWriteIsToldOnceAndLeavesAReadableDemoOfWhatCameBefore) {
    // The file may not grow past 300 bytes: the write that would is refused
    // (EFBIG), as on a full disk, partway through a line.
    const std::string path = dir + "/demo.keys", errPath = dir + "/stderr";
    // The size limit, the signal setting and the reopened stderr belong to the whole process, so
    // they are made in a child and end with it. Exit codes 96 to 98 mean the set-up failed, 1 that
    // the recorder noticed the failure, 0 that it did not.
    auto result = testing_support::RunInChild([&] {
        if (!std::freopen(errPath.c_str(), "w", stderr)) return 98;
        // By default SIGXFSZ ends the process; once it is ignored, the write returns EFBIG and the
        // recorder has an error to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 97;
        DemoRecorder recorder;
        std::string error;
        if (!recorder.Open(path, &error)) return 96;
        auto now = DemoRecorder::Clock::now();
        for (int pass = 1; pass <= 200; ++pass) {
            now += 100ms;  // a flush every five passes
            // Odd passes hold left and even ones ctrl, so the keys change every time and each pass
            // is worth a line.
            recorder.AfterPass(pass, pass % 2 ? kLeft : kFire, now);
        }
        // Finish comes after the failure and must not report it again: stderr is compared whole
        // below, so a second message would fail the test.
        recorder.Finish(200, 0, 1);
        return recorder.Failed() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 1);
    std::string err;
    ReadFile(errPath, 1 << 20, &err, nullptr);
    EXPECT_EQ(err, "krolan-vistre: --record " + path + ": File too large; the demo stops here\n");
    const std::string text = Read("demo.keys");
    EXPECT_LE(text.size(), 300u);
    ASSERT_TRUE(text.ends_with("\n")) << "only whole lines: " << text;
    KeyTimeline timeline;
    std::string error;
    ASSERT_TRUE(timeline.Parse(text, &error)) << error;
    // The header takes 65 bytes, passes 1 to 9 take 7 each and later ones 8, so 30 whole lines fit
    // in 300 bytes. Ten is a loose lower bound that does not depend on how the writes are grouped.
    ASSERT_GE(timeline.lines.size(), 10u);
    for (size_t i = 0; i < timeline.lines.size(); ++i) {
        EXPECT_EQ(timeline.lines[i].pass, int64_t(i + 1));
        EXPECT_EQ(timeline.lines[i].keys, i % 2 ? kFire : kLeft);
    }
}

TEST_F(DemoFiles, AFileRemovedWhileRecordedIsAFailure) {
    const std::string path = dir + "/gone/demo.keys", errPath = dir + "/stderr";
    auto result = testing_support::RunInChild([&] {
        if (!std::freopen(errPath.c_str(), "w", stderr)) return 98;
        if (mkdir((dir + "/gone").c_str(), 0755) != 0) return 97;
        DemoRecorder recorder;
        std::string error;
        if (!recorder.Open(path, &error)) return 96;
        auto now = DemoRecorder::Clock::now();
        recorder.AfterPass(1, kLeft, now);
        recorder.AfterPass(2, kFire, now + 600ms);  // written
        // A file that is still open outlives its name, and writes to it go on succeeding. The
        // recorder therefore cannot learn of the removal from a write error and has to look for
        // it.
        std::system(("rm -rf '" + dir + "/gone'").c_str());
        // Another 600 ms on, so a write is due and the removal can be found. One more due pass and
        // Finish follow, yet the message may appear only once.
        recorder.AfterPass(3, kLeft, now + 1200ms);
        recorder.AfterPass(4, kFire, now + 1800ms);
        recorder.Finish(4, 0, 1);
        return recorder.Failed() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 1);
    std::string err;
    ReadFile(errPath, 1 << 20, &err, nullptr);
    EXPECT_EQ(err,
              "krolan-vistre: --record " + path + ": the file was removed; the demo stops here\n");
}

TEST_F(DemoFiles, ARecordingIsNeverOpenedOnSomethingThatIsNotAFile) {
    // Nothing reads this FIFO, and an ordinary open for writing would wait for a reader without
    // end, so the case also shows that Open returns.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir + "/fifo", dir + "/fifo: it is a FIFO, not a file"},
        {dir + "/folder", dir + "/folder: Is a directory"},
        {"/dev/null", "/dev/null: it is a device, not a file"},
        {dir + "/none/demo.keys", dir + "/none/demo.keys: No such file or directory"},
    };
    for (const auto& c : cases) {
        DemoRecorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.Open(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

// In the cases below at most one of the two is filled: an error for a refused demo, a warning for
// one that still plays.
struct Opened {
    std::string error, warning;
};

// A new player each time, so no state passes from one case to the next.
Opened Open(const std::string& path) {
    Opened opened;
    DemoPlayer player{[](const std::vector<int>&) {}};  // it plays nothing here
    player.Open(path, &opened.error, &opened.warning);
    return opened;
}

TEST_F(DemoFiles, ADamagedDemoIsRefusedAndACutOneWarnedAbout) {
    const std::string end = "# end after pass 40, score 0, rand 1\n";
    const auto cutAt = [](int line) {
        return "it ends in the middle of line " + std::to_string(line) +
               ", which is left out: the demo was cut short and plays as far as it goes";
    };
    const std::string noEnd =
        "it has no end line (\"# end after pass ...\"): the demo was cut "
        "short and plays as far as it goes";
    // A last line without its newline counts as cut even when it reads well: "12" could be the
    // start of "120". With the newline there but the end line incomplete, the demo is only said to
    // have no end line.
    const struct {
        const char* what;
        std::string text;
        std::string error, warning;
    } cases[] = {
        {"whole", "# demo\n1\n12 left\n" + end, "", ""},
        {"cut mid-word", "# demo\n1\n12 le", "", cutAt(3)},
        {"cut mid-number", "# demo\n1\n12", "", cutAt(3)},
        {"cut in the end line", "# demo\n1\n12 left\n# end after pass 4", "", cutAt(4)},
        {"an end line cut short", "# demo\n1\n12 left\n# end after pass 4\n", "", noEnd},
        {"no end line", "# demo\n1\n12 left\n", "", noEnd},
        {"an unknown word", "1\n12 lift\n" + end, "line 2: unknown word 'lift'", ""},
        {"a pass out of range", "1\n99999999999999999999 left\n" + end,
         "line 2: expected a pass number from 1 to 1000000000, not '99999999999999999999'", ""},
        {"passes out of order", "1\n12 left\n5\n" + end,
         "line 3: pass 5 comes before pass 12 of an earlier line", ""},
        {"a line past the limit", "1\n" + std::string(5000, ' ') + "\n" + end,
         "line 2: a line is longer than 4 KiB", ""},
    };
    for (const auto& c : cases) {
        Write("demo.keys", c.text);
        const Opened opened = Open(dir + "/demo.keys");
        EXPECT_EQ(opened.error, c.error) << c.what;
        EXPECT_EQ(opened.warning, c.warning) << c.what;
    }
}

TEST_F(DemoFiles, TheEndLineIsComparedWithTheGamePlayed) {
    Write("demo.keys", "1\n12 left\n# end after pass 40, score 300, rand 9\n");
    DemoPlayer player{[](const std::vector<int>&) {}};  // it plays nothing here
    std::string error, warning;
    ASSERT_TRUE(player.Open(dir + "/demo.keys", &error, &warning)) << error;
    // The three numbers are pass, score and rand, in the order of the end line.
    EXPECT_EQ(player.CheckEnd({40, 300, 9}), "");
    // One differing number is enough, here the score, and the message then gives all three from
    // both sides.
    EXPECT_EQ(player.CheckEnd({40, 200, 9}),
              "this game ended after pass 40, score 200, rand 9, but the demo's end line says "
              "pass 40, score 300, rand 9: it did not play the game it recorded");
    // After Stop all three numbers differ from the end line and still nothing is reported, since a
    // game broken off early says nothing about the recording.
    player.Stop();  // Escape: the game did not play to the end
    EXPECT_EQ(player.CheckEnd({10, 0, 1}), "");
}

}  // namespace
}  // namespace krolan
