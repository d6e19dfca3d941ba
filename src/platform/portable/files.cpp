#include "seam/files.h"

#include <map>
#include <string>

namespace platform {

namespace {

// The files whose last read failed, with why; a file read well leaves it.
thread_local std::map<std::string, std::string> failedReads;

}  // namespace

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* out, size_t limit) {
    krolan::ReadProblem problem;
    if (krolan::ReadFile(fileName, limit, out, &problem)) {
        failedReads.erase(fileName);
        return true;
    }
    failedReads[fileName] = problem.reason;
    return false;
}

const char* ReadProblemOf(const char* fileName) {
    const auto it = failedReads.find(fileName);
    return it == failedReads.end() ? nullptr : it->second.c_str();
}

}  // namespace platform
