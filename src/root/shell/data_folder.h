// Where the game's data is: the folder given with --data, else the working
// folder, a "data" folder beside the executable, then the installed one.
#pragma once
#include <string>
#include <vector>

namespace krolan {

// The palette, which every folder holding the game's data has beside the banks.
inline constexpr const char* kPaletteFile = "krolan.pal";

// The folders to try, in order, without repeats. A folder given on the command
// line is the only one tried: asking for a folder and silently getting another
// would hide the mistake.
std::vector<std::string> DataFolderCandidates(const std::string& given,
                                              const std::string& workingFolder,
                                              const std::string& executable,
                                              const std::string& installed);

// A file of the data that a folder does not hold in a readable form.
struct UnreadableFile {
    std::string name;
    std::string reason;  // "No such file or directory", "it is a FIFO, not a file"
    bool missing = false;
};

// Which of the palette and the sprite banks cannot be read in `folder`, and
// why (opened without blocking, as every file is read).
std::vector<UnreadableFile> UnreadableDataFiles(const std::string& folder);

// A folder holds the game's data when the palette and every sprite bank are
// files there that can be read.
bool HoldsGameData(const std::string& folder);

// The first candidate that holds the data, or empty.
std::string FindDataFolder(const std::vector<std::string>& candidates);

// What to tell the player when no candidate holds the data: each folder tried
// and which files in it could not be read, and why. A game built from the
// sources is told how the build makes the data; an installed one where its
// package keeps the data (`installed`) and how to get it back.
std::string NoDataMessage(const std::vector<std::string>& tried, bool sourceBuild,
                          const std::string& installed);

// Whether the executable at `executable` sits in a build folder of the
// sources (CMake's cache beside it) rather than where it was installed.
bool IsSourceBuild(const std::string& executable);

// NoDataMessage for this program: from /proc/self/exe and the installed folder
// it was built for.
std::string NoDataMessageHere(const std::vector<std::string>& tried);

// The folders this program would search, from its environment: the working
// folder, /proc/self/exe and the installed folder it was built for.
std::vector<std::string> DataFoldersToSearch(const std::string& given);

}  // namespace krolan
