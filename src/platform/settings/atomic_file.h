// Replacing a file so that a crash, a full disk or a power cut at any moment
// leaves either the old file or the new one, never a part of either: the new
// bytes go to a temporary file in the same folder, are synced to the disk, and
// the temporary is renamed over the old file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace krolan {

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// The two halves, for callers (and tests) that stop in between. The first
// writes and syncs the bytes to a new temporary file beside `path` and names
// it in `tempPath`; on failure nothing is left behind.
bool WriteTemporaryBeside(const std::string& path, std::string_view bytes, std::string* tempPath,
                          std::string* error);
// The second renames it over `path` and syncs the folder; on failure the
// temporary is removed and `path` is untouched.
bool ReplaceWithTemporary(const std::string& tempPath, const std::string& path, std::string* error);

// A temporary left by a write that never finished (the program was killed
// between the two halves) is named "<file>.new-XXXXXX". Removes every such
// regular file in `folder` last changed at least `minAge` seconds ago: a
// younger one may be another running copy's write in progress. Gives the
// names removed.
inline constexpr int kStaleTemporaryAge = 60;
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder,
                                                int minAge = kStaleTemporaryAge);
// The folder `path` is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Makes `folder` and any missing folder above it (mode 0700, as the XDG rules
// ask for a configuration folder).
bool MakeFolders(const std::string& folder, std::string* error);

}  // namespace krolan
