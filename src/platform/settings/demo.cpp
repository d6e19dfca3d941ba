/*
 * Writes a session's held keys and window events to a text timeline, and plays such a timeline
 * back into the game. The recorder gathers whole lines in a buffer and writes them out on a timer,
 * after an event or comment, and at the close; once a write has failed, nothing more reaches the
 * file. The player keeps one line read ahead, from a file or from lines in memory, and hands out
 * its keys and events once the pass asked for has reached it.
 */
#include "settings/demo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/read_file.h"
#include "settings/shown_value.h"

namespace krolan {

namespace {

// Twice a second: a kill loses at most half a second of the session.
constexpr auto kFlushEvery = std::chrono::milliseconds(500);

}  // namespace

bool DemoRecorder::Open(const std::string& path, std::string* error) {
    Close();
    // Without blocking: a FIFO with no reader would hold the open for ever.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, since the stat below may change errno. ENXIO is what a FIFO without a
        // reader gives here, and its own text would not tell the player that the path is no file.
        const int code = errno;
        struct stat info;
        if (code == ENXIO && stat(path.c_str(), &info) == 0) {
            *error = ShownValue(path) + ": " + NotAFileReason(info.st_mode);
        } else {
            *error = ShownValue(path) + ": " + std::strerror(code);
        }
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = ShownValue(path) + ": " + NotAFileReason(info.st_mode);
        close(fd);
        return false;
    }
    // The open left out O_TRUNC, so an existing file keeps its content until it is known to be a
    // regular one. O_NONBLOCK served only the open and is taken off again.
    const int flags = fcntl(fd, F_GETFL);
    if (ftruncate(fd, 0) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *error = ShownValue(path) + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    buffer_ = "# krolan-vistre demo: pass, then the keys held from that pass on\n";
    held_.clear();
    closed_ = false;
    failed_ = false;
    lastFlush_ = Clock::now();
    return true;
}

// Leaves the buffer empty on every path, so it cannot grow after a failure while the game plays
// on.
void DemoRecorder::Flush() {
    if (fd_ < 0 || failed_) {
        buffer_.clear();
        return;
    }
    // A file removed while it is written (its folder deleted) takes every
    // byte without a word and loses them at the close: that is a failure too.
    struct stat info;
    if (fstat(fd_, &info) == 0 && info.st_nlink == 0) {
        failed_ = true;
        buffer_.clear();
        std::fprintf(stderr,
                     "krolan-vistre: --record %s: the file was removed; the demo stops here\n",
                     ShownValue(path_).c_str());
        return;
    }
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Only whole lines went before: the file stays a demo of the
            // session up to here. What follows is not written at all.
            const int code = n < 0 ? errno : ENOSPC;
            failed_ = true;
            // Takes back the part of this buffer that did get written, as it may end inside a
            // line. With 1000 bytes in the file and 30 of 80 written, the offset is 1030: the file
            // is cut to 1000 and the offset follows.
            if (done > 0 && ftruncate(fd_, lseek(fd_, 0, SEEK_CUR) - off_t(done)) == 0) {
                lseek(fd_, -off_t(done), SEEK_CUR);
            }
            std::fprintf(stderr, "krolan-vistre: --record %s: %s; the demo stops here\n",
                         ShownValue(path_).c_str(), std::strerror(code));
            break;
        }
        done += size_t(n);
    }
    buffer_.clear();
}

// A line names the full set of held keys, also when it is written for an event, because playback
// would release a key left out. With left and ctrl held, a close before pass 120 gives "120 left
// ctrl close". Each code in held_ must have a timeline word, since a null cannot be appended.
void DemoRecorder::WriteLine(int64_t pass, const char* event) {
    if (fd_ < 0) return;
    buffer_ += std::to_string(pass);
    for (int code : held_) {
        buffer_ += ' ';
        buffer_ += TimelineWordOf(code);
    }
    if (event) {
        buffer_ += ' ';
        buffer_ += event;
    }
    buffer_ += '\n';
}

void DemoRecorder::AfterPass(int64_t pass, const std::vector<int>& held, Clock::time_point now) {
    if (fd_ < 0) return;
    if (held != held_) {
        held_ = held;
        WriteLine(pass, nullptr);
    }
    if (now - lastFlush_ >= kFlushEvery) {
        Flush();
        lastFlush_ = now;
    }
}

// After a close, every further event is dropped, not just a second close. The flush is immediate
// because no pass may follow to bring the timed one.
void DemoRecorder::Event(int64_t nextPass, TimelineEvent event) {
    if (fd_ < 0 || closed_) return;
    closed_ = event == EventClose;
    WriteLine(nextPass, TimelineEventWord(event));
    Flush();
    lastFlush_ = Clock::now();
}

// The text must be a single line: whatever followed a newline in it would be read back as a
// timeline line.
void DemoRecorder::Comment(const std::string& text) {
    if (fd_ < 0) return;
    buffer_ += "# " + text + "\n";
    Flush();
    lastFlush_ = Clock::now();
}

// The end line has to be in the buffer before Close, which flushes it. A second call finds the
// file closed and adds nothing.
void DemoRecorder::Finish(int64_t passes, int32_t score, uint32_t rand) {
    if (fd_ < 0) return;
    buffer_ += FormatTimelineEnd({passes, score, rand}) + "\n";
    Close();
}

void DemoRecorder::Close() {
    if (fd_ < 0) return;
    Flush();
    // The system may report a failed write only at the close. A failure already told is not told
    // twice, and failed_ outlives the file so that Failed() can still be asked.
    if (close(fd_) != 0 && !failed_) {
        failed_ = true;
        std::fprintf(stderr, "krolan-vistre: --record %s: %s\n", ShownValue(path_).c_str(),
                     std::strerror(errno));
    }
    fd_ = -1;
}

bool DemoPlayer::Open(const std::string& path, std::string* error, std::string* warning) {
    playing_ = false;
    stopped_ = false;
    path_ = path;
    fromFile_ = true;
    if (!file_.Open(path, error)) return false;
    warning->clear();
    if (file_.CutLine() != 0) {
        *warning = "it ends in the middle of line " + std::to_string(file_.CutLine()) +
                   ", which is left out: the demo was cut short and plays as far as it goes";
    } else if (!file_.HasEnd()) {
        *warning =
            "it has no end line (\"# end after pass ...\"): the demo was cut short and "
            "plays as far as it goes";
    }
    lastPass_ = file_.LastPass();
    playing_ = true;
    // Fetches the first line, because Before and Wake look only at next_.
    Advance();
    return true;
}

bool DemoPlayer::Load(const std::string& text, std::string* error) {
    playing_ = false;
    stopped_ = false;
    fromFile_ = false;
    if (!whole_.Parse(text, error)) return false;
    lastPass_ = whole_.lines.empty() ? 0 : whole_.lines.back().pass;
    cursor_ = 0;
    playing_ = true;
    Advance();
    return true;
}

void DemoPlayer::Play(const KeyTimeline& timeline, int64_t firstPass) {
    whole_ = timeline;
    // Pass 1 lands on firstPass: with firstPass 101, a line for pass 5 moves to 105.
    for (TimelineLine& line : whole_.lines) line.pass += firstPass - 1;
    lastPass_ = whole_.lines.empty() ? 0 : whole_.lines.back().pass;
    fromFile_ = false;
    cursor_ = 0;
    playing_ = true;
    stopped_ = false;
    Advance();
}

void DemoPlayer::Rewind() {
    std::string error;
    if (fromFile_ && !file_.Restart(&error)) {
        std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s\n", ShownValue(path_).c_str(),
                     error.c_str());
    }
    cursor_ = 0;
    playing_ = true;
    stopped_ = false;
    Advance();
}

// At the end next_ keeps its old content, so haveNext_ must be checked before it is used.
bool DemoPlayer::Advance() {
    if (!fromFile_) {
        haveNext_ = cursor_ < whole_.lines.size();
        if (haveNext_) next_ = whole_.lines[cursor_++];
        return haveNext_;
    }
    std::string error;
    haveNext_ = file_.Next(&next_, &error);
    if (!error.empty()) {
        // The file changed under the game since it was checked.
        std::fprintf(stderr, "krolan-vistre: --playdemo %s: %s; the demo stops there\n",
                     ShownValue(path_).c_str(), error.c_str());
    }
    return haveNext_;
}

std::string DemoPlayer::CheckEnd(const TimelineEnd& played) const {
    if (stopped_ || !fromFile_ || !file_.HasEnd() || file_.End() == played) return "";
    const TimelineEnd& said = file_.End();
    return "this game ended after pass " + std::to_string(played.pass) + ", score " +
           std::to_string(played.score) + ", rand " + std::to_string(played.rand) +
           ", but the demo's end line says pass " + std::to_string(said.pass) + ", score " +
           std::to_string(said.score) + ", rand " + std::to_string(said.rand) +
           ": it did not play the game it recorded";
}

bool DemoPlayer::Apply(const TimelineLine& line, const Deliver& deliver) {
    hold_(line.keys);
    bool canRun = true;
    // deliver stands first so that && cannot skip it: after one event returns false, the rest of
    // the line is still delivered.
    for (TimelineEvent event : line.events) canRun = deliver(event) && canRun;
    return canRun;
}

bool DemoPlayer::Before(int64_t pass, const Deliver& deliver) {
    if (!playing_) return true;
    // With lines at 10, 10 and 15, pass 12 takes both tens and leaves 15 waiting. Each is copied
    // and passed over before it is applied, so after a false the next call goes on behind it.
    while (haveNext_ && next_.pass <= pass) {
        const TimelineLine line = next_;
        Advance();
        if (!Apply(line, deliver)) return false;
    }
    return true;
}

// Ignores the pass numbers. Lines with keys alone are applied on the way, and the first one with
// events ends the call, whatever deliver answered.
bool DemoPlayer::Wake(const Deliver& deliver) {
    if (!playing_) return false;
    while (haveNext_) {
        const TimelineLine line = next_;
        Advance();
        Apply(line, deliver);
        if (!line.events.empty()) return true;
    }
    return false;
}

}  // namespace krolan
