// The key timeline of demos and of the replay tool: lines "P word ..." saying
// that from pass P on exactly the keys named are held, with window events
// delivered just before P. Lines starting with '#' are comments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace krolan {

enum TimelineEvent { EventDeactivate, EventActivate, EventClose };

struct TimelineLine {
    int64_t pass = 0;
    std::vector<int> keys;  // virtual-key codes held from this pass on
    std::vector<TimelineEvent> events;
};

struct KeyTimeline {
    std::vector<TimelineLine> lines;  // in pass order; equal passes keep file order

    // False with a message in `error` for a line that cannot be read.
    bool Parse(const std::string& text, std::string* error);
    // The line in force at `pass` (the last line with pass <= `pass`), or null.
    const TimelineLine* At(int64_t pass) const;
};

// Virtual-key code of a key word, or 0 when the word is not a key.
int KeyCodeOf(const std::string& word);
// The word of one of the game's eight keys, or null.
const char* TimelineWordOf(int code);
const char* TimelineEventWord(TimelineEvent event);

}  // namespace krolan
