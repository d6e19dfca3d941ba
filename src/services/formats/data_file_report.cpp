#include "formats/data_file_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace krolan {

namespace {

std::string WorkingFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// Why the file cannot be read, or empty when it can.
std::string OpenProblem(const char* fileName) {
    struct stat info;
    if (stat(fileName, &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    int fd = open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "";
}

}  // namespace

std::string DataFileProblem(const char* fileName, const char* refusal) {
    std::string reason = OpenProblem(fileName);
    if (reason.empty()) reason = refusal;
    return std::string("krolan-vistre: ") + fileName + " in " + WorkingFolder() + ": " + reason;
}

void ReportDataFile(const char* fileName, const char* refusal) {
    std::string line = DataFileProblem(fileName, refusal) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace krolan
