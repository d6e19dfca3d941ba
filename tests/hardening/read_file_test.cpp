// The one file reader: strange things in place of a file are refused at once
// with their reason, sizes are held to the kind's limit, and lines stream in
// bounded memory.
#include "settings/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "seam/files.h"

namespace krolan {
namespace {

// A temporary directory owned by one test. It is removed with everything in it when the object
// goes out of scope, also when an assertion ends the test early.
class Folder {
  public:
    Folder() {
        char name[] = "/tmp/krolan-read-XXXXXX";
        // If mkdtemp fails, path_ stays empty, and the destructor then has nothing to remove.
        if (mkdtemp(name)) path_ = name;
    }
    ~Folder() {
        // A recursive removal copes with the FIFOs, subfolders and looping links the tests create;
        // links are removed themselves, not followed.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // O_TRUNC rewrites an existing file in place, so a descriptor already open on it sees the new
    // bytes. The growing-file test depends on this.
    bool Write(const std::string& name, const std::string& bytes) const {
        const int fd = open((*this / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        // close comes first in the condition so that the descriptor is released even when the
        // write fell short.
        return close(fd) == 0 && ok;
    }

  private:
    std::string path_;
};

TEST(ReadFile, RefusesWhatIsNotARegularFileAtOnceWithItsReason) {
    Folder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
    // Each link names the other, relative to the folder, so resolving either one never ends and
    // the system reports ELOOP.
    ASSERT_EQ(symlink("loop-b", (folder / "loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", (folder / "loop-b").c_str()), 0);
    ASSERT_TRUE(folder.Write("sparse", ""));
    ASSERT_EQ(truncate((folder / "sparse").c_str(), off_t(1) << 40), 0);  // 1 TiB, no blocks
    // A code of 0 marks refusals decided by the reader itself; where the system call failed, the
    // code is its errno.
    const struct {
        std::string path;
        std::string reason;
        int code;
    } cases[] = {
        // A FIFO with no writer: an open without O_NONBLOCK would wait for ever.
        {folder / "fifo", "it is a FIFO, not a file", 0},
        {folder / "folder", "it is a folder, not a file", 0},
        {folder / "loop-a", "Too many levels of symbolic links", ELOOP},
        {"/dev/zero", "it is a device, not a file", 0},
        {folder / "sparse", "it is larger than 64 MiB, more than such a file can hold", 0},
        {folder / "none", "No such file or directory", ENOENT},
    };
    for (const auto& c : cases) {
        // The single 7 is a marker: a refused read must not clear or fill the caller's buffer.
        std::vector<uint8_t> bytes = {7};
        ReadProblem problem;
        EXPECT_FALSE(ReadFile(c.path, kDataFileLimit, &bytes, &problem)) << c.path;
        EXPECT_EQ(problem.reason, c.reason) << c.path;
        EXPECT_EQ(problem.code, c.code) << c.path;
        EXPECT_EQ(problem.Missing(), c.code == ENOENT) << c.path;
        EXPECT_EQ(bytes, std::vector<uint8_t>{7}) << "left untouched: " << c.path;
        ReadProblem checked;
        // The check without reading must reach the same verdict and wording as ReadFile.
        EXPECT_FALSE(CheckReadable(c.path, kDataFileLimit, &checked)) << c.path;
        EXPECT_EQ(checked.reason, c.reason) << c.path;
    }
}

TEST(ReadFile, ReadsRegularFilesUpToTheLimitAndNoFurther) {
    Folder folder;
    // Pairs sit at the limit and one byte beyond it, once small and once at 200000 bytes. An empty
    // file is a successful read.
    const struct {
        size_t size;
        size_t limit;
        bool read;
    } cases[] = {{0, 16, true},
                 {16, 16, true},
                 {17, 16, false},
                 {200000, 200000, true},
                 {200001, 200000, false}};
    for (const auto& c : cases) {
        std::string bytes(c.size, '\0');
        // The pattern repeats only after 256 bytes, so a byte lost or doubled between reads shifts
        // the rest and is noticed.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
        ASSERT_TRUE(folder.Write("f", bytes));
        std::string got = "untouched";
        ReadProblem problem;
        EXPECT_EQ(ReadFile(folder / "f", c.limit, &got, &problem), c.read) << c.size;
        if (c.read) {
            EXPECT_EQ(got, bytes) << c.size;
        } else {
            EXPECT_EQ(got, "untouched");
            EXPECT_EQ(problem.reason, "it is larger than " + SizeText(c.limit) +
                                          ", more than such a file can hold");
        }
    }
}

TEST(ReadFile, AFileThatGrowsPastItsLimitWhileReadIsRefused) {
    Folder folder;
    ASSERT_TRUE(folder.Write("f", std::string(100, 'a')));
    InputFile file;
    ReadProblem problem;
    // At 100 bytes the file passes the size check made on opening; only the later reads can find
    // it too long.
    ASSERT_TRUE(file.Open(folder / "f", 150, &problem));
    ASSERT_TRUE(folder.Write("f", std::string(400, 'b')));  // same file, longer now
    char buffer[1000];
    ssize_t total = 0, n;
    while ((n = file.Read(buffer, sizeof buffer, &problem)) > 0) total += n;
    // The end must be an error, not a 0 that would pass the shortened content off as the whole
    // file.
    EXPECT_EQ(n, -1);
    // 151 is the limit plus the one byte needed to notice that there is more.
    EXPECT_LE(total, 151);
    EXPECT_EQ(problem.reason, "it is larger than 150 bytes, more than such a file can hold");
}

TEST(ReadFile, TheSeamKeepsWhyALoaderCouldNotReadItsFile) {
    Folder folder;
    ASSERT_EQ(mkfifo((folder / "krolan.pal").c_str(), 0644), 0);
    ASSERT_TRUE(folder.Write("good.pal", std::string(768, 'x')));
    const std::string fifo = folder / "krolan.pal", good = folder / "good.pal";
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(platform::ReadWholeFile(fifo.c_str(), &bytes));
    EXPECT_TRUE(platform::ReadWholeFile(good.c_str(), &bytes));
    // The good read of another file does not hide why the first one failed.
    ASSERT_NE(platform::ReadProblemOf(fifo.c_str()), nullptr);
    EXPECT_STREQ(platform::ReadProblemOf(fifo.c_str()), "it is a FIFO, not a file");
    EXPECT_EQ(platform::ReadProblemOf(good.c_str()), nullptr);
    // Read well later, the file has no problem left.
    ASSERT_EQ(unlink(fifo.c_str()), 0);
    ASSERT_TRUE(folder.Write("krolan.pal", "pal"));
    EXPECT_TRUE(platform::ReadWholeFile(fifo.c_str(), &bytes));
    EXPECT_EQ(platform::ReadProblemOf(fifo.c_str()), nullptr);
}

// complete is false for a last line without a newline. The defaulted comparison lets whole vectors
// of lines be compared.
struct Line {
    std::string text;
    bool complete;
    bool operator==(const Line&) const = default;
};

// Collects lines until Next returns false, which happens both at the end and on an error; Failed
// tells the two apart. Lines read before an error are still returned, and *failure is set on every
// path, to empty when all went well.
std::vector<Line> ReadLines(const std::string& path, size_t maxLine, std::string* failure) {
    InputFile file;
    ReadProblem problem;
    std::vector<Line> lines;
    if (!file.Open(path, kTimelineFileLimit, &problem)) {
        *failure = problem.reason;
        return lines;
    }
    LineReader reader(&file, maxLine);
    Line line;
    while (reader.Next(&line.text, &line.complete, &problem)) lines.push_back(line);
    *failure = reader.Failed() ? problem.reason : "";
    return lines;
}

TEST(LineReader, GivesEachLineAndSaysWhetherTheLastOneWasCut) {
    Folder folder;
    const std::string longLine(100000, 'w');  // past one read's chunk
    // The limit passed below is 100000, the length of longLine: exactly that many bytes pass, one
    // more fails with or without a newline after it. Earlier lines are kept, and "z" behind the
    // failure is not delivered.
    const struct {
        std::string text;
        std::vector<Line> lines;
        std::string failure;
    } cases[] = {
        {"", {}, ""},
        {"a\nbc\n", {{"a", true}, {"bc", true}}, ""},
        {"a\n\nbc", {{"a", true}, {"", true}, {"bc", false}}, ""},
        {longLine + "\nz\n", {{longLine, true}, {"z", true}}, ""},
        {"a\n" + longLine + "w\nz\n", {{"a", true}}, "a line is longer than 100000 bytes"},
        {"a\n" + longLine + "w", {{"a", true}}, "a line is longer than 100000 bytes"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(folder.Write("lines", c.text));
        std::string failure;
        EXPECT_EQ(ReadLines(folder / "lines", longLine.size(), &failure), c.lines)
            << c.text.substr(0, 20);
        EXPECT_EQ(failure, c.failure) << c.text.substr(0, 20);
    }
}

}  // namespace
}  // namespace krolan
