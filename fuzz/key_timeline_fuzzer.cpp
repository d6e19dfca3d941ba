// The key timeline: any bytes are read whole (the tools) and as a stream (a
// demo played in the game) without a fault, and the two readings agree: what
// the stream plays is what the whole text holds, less a line cut short.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/key_timeline.h"

namespace {

bool SameLine(const krolan::TimelineLine& a, const krolan::TimelineLine& b) {
    return a.pass == b.pass && a.keys == b.keys && a.events == b.events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    krolan::KeyTimeline whole;
    std::string error;
    const bool parsed = whole.Parse(text, &error);
    if (parsed) {
        int64_t last = 0;
        for (const krolan::TimelineLine& line : whole.lines) {
            if (line.pass < 1 || line.pass > krolan::kMaxTimelinePass || line.pass < last)
                std::abort();
            last = line.pass;
            for (int code : line.keys)
                if (!krolan::TimelineWordOf(code)) std::abort();
        }
    } else if (error.empty() || error.size() > 400) {
        std::abort();
    }

    // An end line read back is the end written.
    for (size_t start = 0; start < text.size();) {
        size_t newline = text.find('\n', start);
        if (newline == std::string::npos) newline = text.size();
        krolan::TimelineEnd end, again;
        if (krolan::ParseTimelineEnd(std::string_view(text).substr(start, newline - start), &end) &&
            (!krolan::ParseTimelineEnd(krolan::FormatTimelineEnd(end), &again) || !(again == end)))
            std::abort();
        start = newline + 1;
    }

    // The same bytes as a file, streamed.
    const int fd = memfd_create("timeline", 0);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    krolan::TimelineFile file;
    std::string streamError;
    if (file.Open("/proc/self/fd/" + std::to_string(fd), &streamError)) {
        // Less the cut line, the whole text reads, and to the same lines.
        std::string complete = text;
        if (file.CutLine() != 0) complete.resize(text.rfind('\n') + 1);
        krolan::KeyTimeline expected;
        if (!expected.Parse(complete, &error)) std::abort();
        krolan::TimelineLine line;
        size_t index = 0;
        while (file.Next(&line, &streamError)) {
            if (index >= expected.lines.size() || !SameLine(line, expected.lines[index]))
                std::abort();
            ++index;
        }
        if (index != expected.lines.size()) std::abort();
    } else if (streamError.empty()) {
        std::abort();
    }
    close(fd);
    return 0;
}
