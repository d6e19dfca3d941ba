// Small file helpers shared by the tools.
#pragma once
#include <string>

#include "settings/read_file.h"

namespace tools {

// The whole file as text, through the program's file reader (no blocking
// open, regular files only, at most `limit` bytes); false with the reason in
// `why` when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text, std::string* why = nullptr,
                  size_t limit = krolan::kTimelineFileLimit);
// `path` made absolute against the current folder (the tools change folder to
// the game's data before the game starts).
std::string AbsolutePath(const std::string& path);
// Makes the folder and any missing parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);

}  // namespace tools
