// Small file helpers shared by the tools.
#pragma once
#include <string>

namespace tools {

// The whole file as text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text);
// `path` made absolute against the current folder (the tools change folder to
// the game's data before the game starts).
std::string AbsolutePath(const std::string& path);
// Makes the folder and any missing parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);

}  // namespace tools
