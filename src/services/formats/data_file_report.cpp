#include "formats/data_file_report.h"

#include <unistd.h>

#include <cstdio>

#include "seam/files.h"

namespace krolan {

namespace {

std::string WorkingFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

std::string DataFileProblem(const char* fileName, const char* refusal) {
    // What the loader's own read learnt; the file is not opened again (a FIFO
    // put in its place would block a second open).
    const char* readProblem = platform::ReadProblemOf(fileName);
    const std::string reason = readProblem ? readProblem : refusal;
    return std::string("krolan-vistre: ") + fileName + " in " + WorkingFolder() + ": " + reason;
}

void ReportDataFile(const char* fileName, const char* refusal) {
    std::string line = DataFileProblem(fileName, refusal) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace krolan
