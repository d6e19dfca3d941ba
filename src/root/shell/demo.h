// Demos: the keys a session held and its window events, written as a key
// timeline ("P word ...": from pass P on exactly these keys, with the events
// delivered just before P), and played back in the real window. A timeline
// written here replays the same game in krolan-replay --keys.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "settings/key_timeline.h"

namespace krolan {

class DemoRecorder {
  public:
    DemoRecorder() = default;
    ~DemoRecorder() { Close(); }
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    // False with the reason in `error` when the file cannot be made.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    // Pass `pass` has run and polled `held` (virtual-key codes). Only changes
    // make a line.
    void AfterPass(int64_t pass, const std::vector<int>& held);
    // A window event delivered before pass `nextPass`.
    void Event(int64_t nextPass, TimelineEvent event);
    // A comment line ("# text").
    void Comment(const std::string& text);
    // A closing comment with how the session ended (the last pass, the
    // score, the random generator's state); closes the file.
    void Finish(int64_t passes, int32_t score, uint32_t rand);
    void Close();

  private:
    void WriteLine(int64_t pass, const char* event);
    std::FILE* file_ = nullptr;
    std::vector<int> held_;
    bool closed_ = false;  // a close is written once, however many the window sends
};

class DemoPlayer {
  public:
    // Handed each event of the timeline; false when the game can run no pass
    // after it (it went inactive or closed), so what follows waits.
    using Deliver = std::function<bool(TimelineEvent)>;

    bool Load(const std::string& text, std::string* error);
    // Plays `timeline` with its pass 1 at pass `firstPass`.
    void Play(const KeyTimeline& timeline, int64_t firstPass);
    bool IsPlaying() const { return playing_; }
    void Stop() { playing_ = false; }
    // Back to the first line, to play the timeline again from its start.
    void Rewind() {
        cursor_ = 0;
        playing_ = true;
    }
    const KeyTimeline& Timeline() const { return timeline_; }
    // Before pass `pass`: the lines that have come. True when the pass may run.
    bool Before(int64_t pass, const Deliver& deliver);
    // While the program is inactive no pass comes: the next lines up to one
    // with events are due now. False when none is left.
    bool Wake(const Deliver& deliver);

  private:
    bool Apply(const TimelineLine& line, const Deliver& deliver);
    KeyTimeline timeline_;
    size_t cursor_ = 0;
    bool playing_ = false;
};

}  // namespace krolan
