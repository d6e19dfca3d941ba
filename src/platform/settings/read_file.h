// The one way every file the program and its tools read is opened: never
// blocking (a FIFO or a device in place of a file would hold open() or read()
// for ever), only a regular file, never more bytes than its kind can sensibly
// hold, and one open whose outcome is what any message reports.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krolan {

// Size limits by kind of file; none of the game's own files comes near its.
inline constexpr size_t kDataFileLimit = 64u << 20;       // a data file (banks, songs, stages)
inline constexpr size_t kSettingsFileLimit = 1u << 20;    // settings.ini
inline constexpr size_t kTimelineFileLimit = 256u << 20;  // a demo or key timeline
inline constexpr size_t kPictureFileLimit = 8u << 20;     // a PNG the program reads
inline constexpr size_t kSoundfontFileLimit = 1u << 30;   // a soundfont FluidSynth reads
// For a reader that stops at its own limit (the settings read a long file's start).
inline constexpr size_t kAnyFileSize = SIZE_MAX / 2;

// Why a file could not be read. `code` is the errno of the failing call, or 0
// when the file opened but was refused (not a regular file, too large).
struct ReadProblem {
    int code = 0;
    std::string reason;    // "it is a FIFO, not a file", "No such file or directory", ...
    bool Missing() const;  // there is no such file (ENOENT)
};

// A file open for reading.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile() { Close(); }
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` without blocking and keeps it only when it is a regular
    // file of at most `limit` bytes; otherwise false with the reason.
    bool Open(const std::string& path, size_t limit, ReadProblem* problem);
    bool IsOpen() const { return fd_ >= 0; }
    // The size the file had when it was opened.
    uint64_t Size() const { return size_; }
    // Up to `size` bytes into `buffer`: the count, 0 at the end, -1 on an
    // error (with the reason) or when the file has grown past its limit.
    ssize_t Read(void* buffer, size_t size, ReadProblem* problem);
    // Back to the first byte, to read the file again through this open.
    bool Rewind(ReadProblem* problem);
    void Close();

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
    size_t limit_ = 0;
    size_t read_ = 0;
};

// The whole file. False, with `out` untouched and the reason in `problem`
// (when given), for a file that InputFile refuses or that cannot be read.
bool ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>* out,
              ReadProblem* problem);
bool ReadFile(const std::string& path, size_t limit, std::string* out, ReadProblem* problem);

// Whether `path` could be read, without reading it (open, look, close).
bool CheckReadable(const std::string& path, size_t limit, ReadProblem* problem);

// The file's lines one by one, in bounded memory however large the file: a
// line longer than `maxLine` bytes is an error.
class LineReader {
  public:
    LineReader(InputFile* file, size_t maxLine) : file_(file), maxLine_(maxLine) {}
    // The next line without its newline; false at the end or on an error
    // (then Failed() is true and the reason is in `problem`). `complete` says
    // whether the line ended with a newline (the last may not).
    bool Next(std::string* line, bool* complete, ReadProblem* problem);
    bool Failed() const { return failed_; }
    // Forgets what was read ahead, after the file was rewound.
    void Reset();

  private:
    InputFile* file_;
    size_t maxLine_;
    std::string buffer_;
    size_t start_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// Why a file of mode `mode` (st_mode) is not read or written as a file: "it
// is a FIFO, not a file", ...; null for a regular file.
const char* NotAFileReason(mode_t mode);

// "1 MiB", "64 MiB", "512 KiB", "100 bytes": a limit as a message shows it.
std::string SizeText(uint64_t bytes);

}  // namespace krolan
