/*
 * Opens, checks and reads files through POSIX descriptors, and splits them into lines. InputFile
 * owns one descriptor: Open keeps it only after the type and size checks, Read counts bytes
 * against the same limit, and Rewind restarts that count. ReadAll gathers a whole file this way
 * for both ReadFile overloads, while LineReader pulls chunks from an InputFile it does not own and
 * hands out one line per call. After a rewind LineReader::Reset must follow, or lines buffered
 * from the earlier position come out first.
 */
#include "settings/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace krolan {

namespace {

// A caller that needs only the yes or no passes null, so the test sits here once. Code 0 marks a
// refusal with no errno behind it, which keeps Missing() false.
void Set(ReadProblem* problem, int code, std::string reason) {
    if (!problem) return;
    problem->code = code;
    problem->reason = std::move(reason);
}

void SetErrno(ReadProblem* problem, int code) {
    Set(problem, code, std::strerror(code));
}

std::string TooLarge(size_t limit) {
    return "it is larger than " + SizeText(limit) + ", more than such a file can hold";
}

}  // namespace

const char* NotAFileReason(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

bool ReadProblem::Missing() const {
    return code == ENOENT;
}

// A unit is used only when it divides the size exactly, so nothing is rounded: 1048576 gives "1
// MiB", but 1536 gives "1536 bytes". The lower bounds matter for 0, which is a multiple of
// everything and must read "0 bytes".
std::string SizeText(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner. read_ goes along because it has to match the file position.
InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      limit_(other.limit_),
      read_(other.read_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        limit_ = other.limit_;
        read_ = other.read_;
    }
    return *this;
}

bool InputFile::Open(const std::string& path, size_t limit, ReadProblem* problem) {
    // A file already open is given up even if the new one is then refused. fd_ is set again only
    // after the last check, so IsOpen() is false after a failure.
    Close();
    // O_NONBLOCK: opening a FIFO with no writer (or a device) must not wait.
    // It is cleared once the file is known to be a regular one.
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetErrno(problem, errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        // The errno is taken before close(), which may overwrite it.
        SetErrno(problem, errno);
        close(fd);
        return false;
    }
    // The type and size come from the open descriptor, not from the path, so they describe the
    // very file that will be read.
    if (!S_ISREG(info.st_mode)) {
        Set(problem, 0, NotAFileReason(info.st_mode));
        close(fd);
        return false;
    }
    if (uint64_t(info.st_size) > limit) {
        Set(problem, 0, TooLarge(limit));
        close(fd);
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetErrno(problem, errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    size_ = uint64_t(info.st_size);
    limit_ = limit;
    read_ = 0;
    return true;
}

ssize_t InputFile::Read(void* buffer, size_t size, ReadProblem* problem) {
    if (fd_ < 0) {
        SetErrno(problem, EBADF);
        return -1;
    }
    // One byte more than the limit allows shows a file that grew past it.
    if (size > limit_ - read_ + 1) size = limit_ - read_ + 1;
    ssize_t n;
    do {
        n = read(fd_, buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetErrno(problem, errno);
        return -1;
    }
    // With a limit of 100 and 100 bytes read, the cap above asks for 1 byte: 0 back means the file
    // ends at its limit, 1 makes read_ 101 and fails. Further calls ask for 0 bytes and fail again
    // until Rewind or Open resets the count.
    read_ += size_t(n);
    if (read_ > limit_) {
        Set(problem, 0, TooLarge(limit_));
        return -1;
    }
    return n;
}

bool InputFile::Rewind(ReadProblem* problem) {
    if (fd_ < 0 || lseek(fd_, 0, SEEK_SET) != 0) {
        SetErrno(problem, fd_ < 0 ? EBADF : errno);
        return false;
    }
    read_ = 0;
    return true;
}

void InputFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

namespace {

template <typename Bytes>
bool ReadAll(const std::string& path, size_t limit, Bytes* out, ReadProblem* problem) {
    InputFile file;
    if (!file.Open(path, limit, problem)) return false;
    // Filled locally and moved out at the end, so `out` keeps its old content on every failure.
    Bytes bytes;
    // The size is only a hint for the allocation; the loop reads until 0, as the file may have
    // grown or shrunk since Open.
    bytes.reserve(size_t(file.Size()));
    char chunk[65536];
    for (;;) {
        const ssize_t n = file.Read(chunk, sizeof chunk, problem);
        if (n < 0) return false;
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    *out = std::move(bytes);
    return true;
}

}  // namespace

bool ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>* out,
              ReadProblem* problem) {
    return ReadAll(path, limit, out, problem);
}

bool ReadFile(const std::string& path, size_t limit, std::string* out, ReadProblem* problem) {
    return ReadAll(path, limit, out, problem);
}

bool CheckReadable(const std::string& path, size_t limit, ReadProblem* problem) {
    InputFile file;
    return file.Open(path, limit, problem);
}

void LineReader::Reset() {
    buffer_.clear();
    start_ = 0;
    atEnd_ = false;
    failed_ = false;
}

bool LineReader::Next(std::string* line, bool* complete, ReadProblem* problem) {
    if (failed_) return false;
    for (;;) {
        const size_t newline = buffer_.find('\n', start_);
        if (newline != std::string::npos) {
            // The newline may arrive in the same chunk that takes the line past the limit, so a
            // found line is measured too.
            if (newline - start_ > maxLine_) break;
            line->assign(buffer_, start_, newline - start_);
            start_ = newline + 1;
            *complete = true;
            return true;
        }
        // Tested before atEnd_, so an unterminated last line obeys the same limit. It also means
        // at most maxLine_ bytes are carried over when the next chunk is added.
        if (buffer_.size() - start_ > maxLine_) break;
        if (atEnd_) {
            if (start_ == buffer_.size()) return false;
            line->assign(buffer_, start_, std::string::npos);
            start_ = buffer_.size();
            *complete = false;
            return true;
        }
        // Dropping the lines already handed out is what keeps the buffer bounded.
        buffer_.erase(0, start_);
        start_ = 0;
        char chunk[65536];
        const ssize_t n = file_->Read(chunk, sizeof chunk, problem);
        if (n < 0) {
            failed_ = true;
            return false;
        }
        // The loop then runs once more, to hand out whatever is left without a newline.
        if (n == 0) atEnd_ = true;
        buffer_.append(chunk, size_t(n));
    }
    failed_ = true;
    Set(problem, 0, "a line is longer than " + SizeText(maxLine_));
    return false;
}

}  // namespace krolan
