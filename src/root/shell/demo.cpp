/*
 * Writes a session's held keys and window events as timeline lines, and feeds such a timeline back
 * through scripted keys and a callback. The writing calls do nothing unless Open has succeeded and
 * the file is still open. In playback Before, while passes run, and Wake, while they do not, share
 * one cursor, so neither repeats a line the other applied.
 */
#include "shell/demo.h"

#include <cerrno>
#include <cstring>

#include "seam/extras.h"

namespace krolan {

bool DemoRecorder::Open(const std::string& path, std::string* error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("# krolan-vistre demo: pass, then the keys held from that pass on\n", file_);
    held_.clear();
    closed_ = false;
    return true;
}

void DemoRecorder::WriteLine(int64_t pass, const char* event) {
    if (!file_) return;
    std::fprintf(file_, "%lld", static_cast<long long>(pass));
    // An event line repeats the keys still held, because a line gives the whole set from its pass
    // on; without them it would read as a release.
    for (int code : held_) std::fprintf(file_, " %s", TimelineWordOf(code));
    if (event) std::fprintf(file_, " %s", event);
    std::fputc('\n', file_);
}

void DemoRecorder::AfterPass(int64_t pass, const std::vector<int>& held) {
    if (!file_ || held == held_) return;
    held_ = held;
    WriteLine(pass, nullptr);
}

void DemoRecorder::Event(int64_t nextPass, TimelineEvent event) {
    if (!file_ || closed_) return;
    closed_ = event == EventClose;
    WriteLine(nextPass, TimelineEventWord(event));
    std::fflush(file_);
}

void DemoRecorder::Comment(const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "# %s\n", text.c_str());
    std::fflush(file_);
}

void DemoRecorder::Finish(int64_t passes, int32_t score, uint32_t rand) {
    if (!file_) return;
    std::fprintf(file_, "# end after pass %lld, score %ld, rand %lu\n",
                 static_cast<long long>(passes), long(score), static_cast<unsigned long>(rand));
    Close();
}

void DemoRecorder::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool DemoPlayer::Load(const std::string& text, std::string* error) {
    if (!timeline_.Parse(text, error)) return false;
    cursor_ = 0;
    playing_ = true;
    return true;
}

void DemoPlayer::Play(const KeyTimeline& timeline, int64_t firstPass) {
    timeline_ = timeline;
    // Pass 1 lands on firstPass: with firstPass 101, lines at passes 1 and 5 move to 101 and 105.
    for (TimelineLine& line : timeline_.lines) line.pass += firstPass - 1;
    cursor_ = 0;
    playing_ = true;
}

bool DemoPlayer::Apply(const TimelineLine& line, const Deliver& deliver) {
    platform::SetScriptedKeys(true, line.keys.data(), int(line.keys.size()));
    bool canRun = true;
    // deliver stands first in the condition so that each event is handed over even after an
    // earlier one gave false.
    for (TimelineEvent event : line.events) canRun = deliver(event) && canRun;
    return canRun;
}

bool DemoPlayer::Before(int64_t pass, const Deliver& deliver) {
    if (!playing_) return true;
    while (cursor_ < timeline_.lines.size() && timeline_.lines[cursor_].pass <= pass) {
        // The cursor moves on before the result is tested, so a line that holds the pass back is
        // not applied again; the lines after it wait for the next call.
        if (!Apply(timeline_.lines[cursor_++], deliver)) return false;
    }
    return true;
}

bool DemoPlayer::Wake(const Deliver& deliver) {
    if (!playing_) return false;
    while (cursor_ < timeline_.lines.size()) {
        const TimelineLine& line = timeline_.lines[cursor_++];
        Apply(line, deliver);
        if (!line.events.empty()) return true;
    }
    return false;
}

}  // namespace krolan
