// The scripted platform: nothing here touches a real device or waits in real
// time. This file holds the state, the call log and failure injection; each
// seam header has its own file beside it.
#include "headless/state.h"

#include <unistd.h>

#include "portable/display.h"
#include "portable/message_queue.h"
#include "portable/sound.h"
#include "portable/window_state.h"

namespace headless {

namespace {
int streamFd = -1;
}  // namespace

State& S() {
    static State* state = new State;  // never destroyed: used by the game's static destructors
    return *state;
}

void Log(const std::string& line) {
    if (!S().logging) return;
    S().log.push_back(line);
    if (streamFd >= 0) {
        std::string out = line + "\n";
        ssize_t ignored = write(streamFd, out.data(), out.size());
        (void)ignored;
    }
}

void LogVerbose(const std::string& line) {
    if (S().verbose) Log(line);
}

void Reset() {
    State& s = S();
    s = State();
    platform::portable::ForgetDisplay();
    platform::portable::ForgetSound();
    platform::portable::Messages().Clear();
    platform::portable::ForgetWindow();
}

void SetFailure(Operation op, bool fails) {
    S().fails[op] = fails;
}
const std::vector<std::string>& CallLog() {
    return S().log;
}
void ClearCallLog() {
    S().log.clear();
}
void SetLogging(bool enabled) {
    S().logging = enabled;
}
void SetVerbose(bool enabled) {
    S().verbose = enabled;
}

void StreamCallLog(int fd) {
    streamFd = fd;
}

}  // namespace headless
