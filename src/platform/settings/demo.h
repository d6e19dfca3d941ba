// Demos: the keys a session held and its window events, written as a key
// timeline ("P word ...": from pass P on exactly these keys, with the events
// delivered just before P), and played back in the real window. A timeline
// written here replays the same game in krolan-replay --keys.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/key_timeline.h"

namespace krolan {

// Writes a demo as safely as the settings are written: through a buffer that
// reaches the file twice a second and at the end, so a session
// killed outright loses at most its last half second; a write that fails (a full
// disk, the folder removed) is told on stderr at once, and what was written
// before it stays a readable demo.
class DemoRecorder {
  public:
    using Clock = std::chrono::steady_clock;

    DemoRecorder() = default;
    ~DemoRecorder() { Close(); }
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    // False with the reason in `error` when the file cannot be made (or is
    // not a regular file: a FIFO or a device is refused).
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return fd_ >= 0; }
    // Pass `pass` has run and polled `held` (virtual-key codes). Only changes
    // make a line.
    void AfterPass(int64_t pass, const std::vector<int>& held,
                   Clock::time_point now = Clock::now());
    // A window event delivered before pass `nextPass`.
    void Event(int64_t nextPass, TimelineEvent event);
    // A comment line ("# text").
    void Comment(const std::string& text);
    // A closing comment with how the session ended (the last pass, the
    // score, the random generator's state); closes the file.
    void Finish(int64_t passes, int32_t score, uint32_t rand);
    void Close();
    // Whether a write failed: the run then ends with exit code 1.
    bool Failed() const { return failed_; }

  private:
    void WriteLine(int64_t pass, const char* event);
    void Flush();

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    Clock::time_point lastFlush_{};
    std::vector<int> held_;
    bool closed_ = false;  // a close is written once, however many the window sends
    bool failed_ = false;
};

// Plays a demo: a file read a line at a time as the passes come, or a
// timeline given whole.
class DemoPlayer {
  public:
    // Handed each event of the timeline; false when the game can run no pass
    // after it (it went inactive or closed), so what follows waits.
    using Deliver = std::function<bool(TimelineEvent)>;

    // Each line's keys go to `hold`.
    explicit DemoPlayer(KeyHolder hold) : hold_(hold) {}

    // False with the reason when the file cannot be read or a line of it is
    // damaged. `warning` says when the demo will play but was cut short.
    bool Open(const std::string& path, std::string* error, std::string* warning);
    // A timeline given whole (a small one the program holds); false with the
    // reason for a line that cannot be read.
    bool Load(const std::string& text, std::string* error);
    // Plays `timeline` with its pass 1 at pass `firstPass`.
    void Play(const KeyTimeline& timeline, int64_t firstPass);
    bool IsPlaying() const { return playing_; }
    void Stop() {
        playing_ = false;
        stopped_ = true;
    }
    // Back to the first line, to play the timeline again from its start.
    void Rewind();
    // The pass of the last line (0 for none).
    int64_t LastPass() const { return lastPass_; }
    // Before pass `pass`: the lines that have come. True when the pass may run.
    bool Before(int64_t pass, const Deliver& deliver);
    // While the program is inactive no pass comes: the next lines up to one
    // with events are due now. False when none is left.
    bool Wake(const Deliver& deliver);
    // After the game: empty when the demo's end line matches how this game
    // ended (or it has none, or was stopped), else what differs.
    std::string CheckEnd(const TimelineEnd& played) const;

  private:
    bool Apply(const TimelineLine& line, const Deliver& deliver);
    // The next line into `next_`; false at the end.
    bool Advance();

    KeyHolder hold_;
    // From the file, or (when Load gave it) the lines held whole.
    TimelineFile file_;
    std::string path_;
    bool fromFile_ = false;
    KeyTimeline whole_;
    size_t cursor_ = 0;
    int64_t lastPass_ = 0;
    TimelineLine next_;
    bool haveNext_ = false;
    bool playing_ = false;
    bool stopped_ = false;  // Escape ended it early
};

}  // namespace krolan
