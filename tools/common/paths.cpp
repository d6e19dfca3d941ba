/*
 * Reads text files, anchors relative paths to the current folder and creates chains of folders.
 */
#include "common/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include "settings/read_file.h"

namespace tools {

bool ReadTextFile(const std::string& path, std::string* text, std::string* why, size_t limit) {
    krolan::ReadProblem problem;
    if (krolan::ReadFile(path, limit, text, &problem)) return true;
    if (why) *why = problem.reason;
    return false;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

bool MakeDirs(const std::string& dir) {
    std::string path;
    for (size_t i = 0; i <= dir.size(); ++i) {
        // Each slash ends a prefix to create: a/b makes a, then a/b. The empty prefix before a
        // leading slash is skipped. Results are ignored because mkdir fails on existing folders;
        // the stat below decides.
        if ((i == dir.size() || dir[i] == '/') && !path.empty()) mkdir(path.c_str(), 0755);
        if (i < dir.size()) path += dir[i];
    }
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tools
