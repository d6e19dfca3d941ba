// The one line a player sees on stderr for a data file the game could not use.
#pragma once
#include <string>

namespace krolan {

// The line for `fileName` (relative to the working folder, which is the data
// folder while the game runs): why its loader could not read it, or `refusal` when it
// opened but its loader would not take it. No newline.
std::string DataFileProblem(const char* fileName, const char* refusal);

// Writes DataFileProblem's line to stderr.
void ReportDataFile(const char* fileName, const char* refusal);

}  // namespace krolan
