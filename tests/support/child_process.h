// Runs a piece of the game in a forked child so that the process-wide game
// objects start fresh and their tear-down at exit can be watched.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless.h"

namespace testing_support {

struct ChildResult {
    int exitCode = -1;             // the code the child exited with
    std::vector<std::string> log;  // the headless call log, including the tear-down at exit
};

// `body` runs in the child with the headless backend reset and its call log
// streamed back; its result is the child's exit code (std::exit runs the
// static destructors, as the end of main would). The virtual clock moves 1 ms
// per reading.
inline ChildResult RunInChild(const std::function<int()>& body) {
    int fds[2];
    ChildResult result;
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);  // a hung child fails the test instead of hanging it
        headless::Reset();
        headless::SetAdvancePerRead(1);  // the frame clock's busy wait sees time pass
        headless::StreamCallLog(fds[1]);
        std::exit(body());
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.log.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Index of the first log line that starts with `prefix`, or -1.
inline int FindLine(const std::vector<std::string>& log, const std::string& prefix, int from = 0) {
    for (int i = from; i < int(log.size()); ++i) {
        if (log[i].rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

}  // namespace testing_support
