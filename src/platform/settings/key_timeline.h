// The key timeline of demos and of the replay tool: lines "P word ..." saying
// that from pass P on exactly the keys named are held, with window events
// delivered just before P. Lines starting with '#' are comments; a recorded
// demo ends with the comment "# end after pass N, score S, rand R".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/read_file.h"

namespace krolan {

enum TimelineEvent { EventDeactivate, EventActivate, EventClose };

// The last pass a timeline may name (some 160 days of play).
inline constexpr int64_t kMaxTimelinePass = 1000000000;
// The longest line a timeline may hold.
inline constexpr size_t kMaxTimelineLine = 4096;

struct TimelineLine {
    int64_t pass = 0;
    std::vector<int> keys;  // virtual-key codes held from this pass on
    std::vector<TimelineEvent> events;
};

// Holds exactly these keys (virtual-key codes) from now on: how a timeline's
// keys reach the program's platform, handed to what plays one.
using KeyHolder = void (*)(const std::vector<int>& codes);

// A decimal number from 0 to kMaxTimelinePass, digits only; false otherwise.
bool ReadTimelineNumber(std::string_view text, int64_t* out);

// One line of a timeline. False with the reason (without a line number) for a
// line that cannot be read; `isLine` is false for a blank line or a comment.
bool ParseTimelineLine(std::string_view text, TimelineLine* line, bool* isLine, std::string* error);

// How a recorded session ended, as its demo's last line says.
struct TimelineEnd {
    int64_t pass = 0;
    int64_t score = 0;
    uint64_t rand = 0;
    bool operator==(const TimelineEnd&) const = default;
};
// "# end after pass N, score S, rand R", without the newline.
std::string FormatTimelineEnd(const TimelineEnd& end);
// False for any line that is not exactly such an end line.
bool ParseTimelineEnd(std::string_view text, TimelineEnd* end);

struct KeyTimeline {
    std::vector<TimelineLine> lines;  // in pass order; equal passes keep file order

    // False with a message in `error` for a line that cannot be read.
    bool Parse(const std::string& text, std::string* error);
    // The line in force at `pass` (the last line with pass <= `pass`), or null.
    const TimelineLine* At(int64_t pass) const;
};

// A timeline file read line by line, in bounded memory whatever its size (a
// demo played in the game). Open reads it through once to check every line,
// so a damaged file is refused before anything plays, then starts again.
class TimelineFile {
  public:
    // False with the message in `error`: the file cannot be read, is larger
    // than kTimelineFileLimit, a line cannot be read, or a pass comes before
    // the pass of an earlier line.
    bool Open(const std::string& path, std::string* error);
    // The next line with keys or events; false at the end, or (with the
    // reason in `error`) when the file changed since Open and cannot be read.
    bool Next(TimelineLine* line, std::string* error);

    // The end line, when the file has one.
    bool HasEnd() const { return hasEnd_; }
    const TimelineEnd& End() const { return end_; }
    // The pass of the last line with keys or events (0 for none).
    int64_t LastPass() const { return lastPass_; }
    // Back to the first line.
    bool Restart(std::string* error);
    // The number of the last line when it has no newline at its end: a file
    // cut short. That line is left out (a pass number cut in the middle
    // would name another pass). 0 when the last line is whole.
    int CutLine() const { return cutLine_; }

  private:
    bool Scan(std::string* error);

    InputFile file_;
    LineReader reader_{&file_, kMaxTimelineLine};
    int lineNumber_ = 0;
    int cutLine_ = 0;
    bool hasEnd_ = false;
    TimelineEnd end_;
    int64_t lastPass_ = 0;
};

// Virtual-key code of a key word, or 0 when the word is not a key.
int KeyCodeOf(const std::string& word);
// The word of one of the game's eight keys, or null.
const char* TimelineWordOf(int code);
const char* TimelineEventWord(TimelineEvent event);

}  // namespace krolan
