/*
 * Finds the folder that holds the game's data, and words the message for when none does.
 * DataFoldersToSearch lists the candidates, FindDataFolder takes the first one whose needed files
 * can all be read, and NoDataMessageHere explains what is wrong with those tried. The rules sit in
 * functions that get the executable's path and the installed folder as arguments; the last two
 * functions supply these from the running process and the build. No result is kept, so the message
 * checks the folders afresh.
 */
#include "shell/data_folder.h"

#include <unistd.h>

#include "settings/read_file.h"
#include "settings/shown_value.h"
#include "video/sprite_bank.h"

#ifndef KROLAN_INSTALLED_DATA
#define KROLAN_INSTALLED_DATA ""
#endif

namespace krolan {

namespace {

// The size test keeps the root folder: "/" stays as it is, while "data//" becomes "data".
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The files a data folder must hold: the palette and every sprite bank.
std::vector<const char*> NeededFiles() {
    std::vector<const char*> files = {kPaletteFile};
    for (const char* bank : kSpriteBankFiles) files.push_back(bank);
    return files;
}

}  // namespace

std::vector<std::string> DataFolderCandidates(const std::string& given,
                                              const std::string& workingFolder,
                                              const std::string& executable,
                                              const std::string& installed) {
    // A folder given by the player is the sole candidate, so a mistyped one is reported instead of
    // other data being used silently.
    if (!given.empty()) return {WithoutTrailingSlash(given)};
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        if (folder.empty()) return;
        const std::string clean = WithoutTrailingSlash(folder);
        // Compared as text once trimmed: "/a/data/" repeats "/a/data", but a link to the same
        // folder counts as another.
        for (const std::string& f : folders)
            if (f == clean) return;
        folders.push_back(clean);
    };
    add(workingFolder);
    const size_t slash = executable.rfind('/');
    // "/a/bin/game" adds "/a/bin/data"; a path without a slash, such as the empty one, adds
    // nothing.
    if (slash != std::string::npos) add(executable.substr(0, slash) + "/data");
    add(installed);
    return folders;
}

std::vector<UnreadableFile> UnreadableDataFiles(const std::string& folder) {
    std::vector<UnreadableFile> unreadable;
    for (const char* file : NeededFiles()) {
        ReadProblem problem;
        if (!CheckReadable(folder + "/" + file, kDataFileLimit, &problem))
            unreadable.push_back({file, problem.reason, problem.Missing()});
    }
    return unreadable;
}

bool HoldsGameData(const std::string& folder) {
    return UnreadableDataFiles(folder).empty();
}

std::string FindDataFolder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        if (HoldsGameData(folder)) return folder;
    }
    return "";
}

std::string NoDataMessage(const std::vector<std::string>& tried, bool sourceBuild,
                          const std::string& installed) {
    std::string text = "Krolan Vistre cannot find its data (";
    text += kPaletteFile;
    text += " and the sprite banks). Folders tried:\n";
    // Each folder, then what is wrong with the files that are there but
    // cannot be read, and which are missing beside them; a folder with none
    // of them has no more to say.
    const size_t needed = NeededFiles().size();
    for (const std::string& folder : tried) {
        text += "  " + ShownValue(folder) + "\n";
        const std::vector<UnreadableFile> unreadable = UnreadableDataFiles(folder);
        std::string missing;
        size_t missingCount = 0;
        for (const UnreadableFile& f : unreadable) {
            if (!f.missing) {
                text += "    " + f.name + ": " + f.reason + "\n";
                continue;
            }
            missing += (missing.empty() ? "" : ", ") + f.name;
            ++missingCount;
        }
        // With every needed file missing the count equals needed and the line is left out; with
        // some missing, it names those.
        if (!missing.empty() && missingCount < needed) text += "    missing: " + missing + "\n";
    }
    text += "Start the game with --data DIR naming the folder that holds them, or from that folder";
    // A source build comes first, even when an installed folder is known too.
    if (sourceBuild) {
        text += "; `make` builds them into build/data.";
    } else if (!installed.empty()) {
        text += ". The package keeps them in " + installed +
                "; reinstalling it (apt install --reinstall krolan-vistre) puts them back.";
    } else {
        text += ".";
    }
    return text;
}

bool IsSourceBuild(const std::string& executable) {
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return false;
    return access((executable.substr(0, slash) + "/CMakeCache.txt").c_str(), F_OK) == 0;
}

namespace {

std::string Executable() {
    char buffer[4096];
    // readlink writes no terminator, so the string takes its length from n. On failure the empty
    // path drops the folder beside the executable and makes IsSourceBuild false.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, size_t(n)) : "";
}

}  // namespace

std::vector<std::string> DataFoldersToSearch(const std::string& given) {
    char buffer[4096];
    // When getcwd fails the name is empty, and the candidate list skips it.
    const std::string working = getcwd(buffer, sizeof buffer) ? buffer : "";
    return DataFolderCandidates(given, working, Executable(), KROLAN_INSTALLED_DATA);
}

std::string NoDataMessageHere(const std::vector<std::string>& tried) {
    return NoDataMessage(tried, IsSourceBuild(Executable()), KROLAN_INSTALLED_DATA);
}

}  // namespace krolan
