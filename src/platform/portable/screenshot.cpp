/*
 * Saves the shown picture as a numbered PNG in the first folder that takes it. SaveScreenshot
 * turns the lookup into RGB colours and enlarges the indices, then gathers the candidate folders
 * from the environment and the user-dirs.dirs text. Each existing folder goes to SaveInto, which
 * writes a temporary file and links it to the first free number. A failure in one folder just
 * moves on to the next.
 */
#include "portable/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "portable/png_file.h"
#include "seam/files.h"

namespace platform::portable {

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kMaxNumber = 9999;

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ReadSmallFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), &bytes, 1u << 20)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// A lone "/" is kept, since removing it would leave an empty path.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Writes the enlarged picture to a new file in `folder`; false when the folder
// takes no new file. The picture is written whole under a hidden name first
// and then given its number, so whoever watches the folder never sees half a
// file under the shot's name.
bool SaveInto(const std::string& folder, const std::vector<uint8_t>& pixels,
              const uint8_t colours[768], std::string* savedPath) {
    std::string temporary = folder + "/.krolan-vistre-XXXXXX";
    // mkstemp writes the chosen name over the X's in place, so `temporary` holds the real path
    // from here on.
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file readable by its owner alone; a screenshot gets the usual read rights
    // for others.
    fchmod(fd, 0644);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        // Without a stream the descriptor is still ours to close; once fdopen succeeds, fclose
        // closes it.
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool ok =
        WriteIndexedPng(file, kWidth * kShotScaleX, kHeight * kShotScaleY, pixels.data(), colours);
    // fclose stands first so that it runs even after a failed write, and its result counts because
    // the last buffered bytes may fail only there.
    ok = std::fclose(file) == 0 && ok;
    for (int number = 1; ok && number <= kMaxNumber; ++number) {
        const std::string path = folder + "/" + ScreenshotFileName(number);
        // A link never replaces an existing shot, even one another copy of
        // the game is saving at the same moment.
        if (link(temporary.c_str(), path.c_str()) == 0) {
            unlink(temporary.c_str());
            if (savedPath) *savedPath = path;
            return true;
        }
        // A taken number leads to the next, so with 1 to 3 present the shot becomes 0004. Any
        // other error would meet every number alike, so this folder is given up.
        if (errno != EEXIST) break;
    }
    unlink(temporary.c_str());
    return false;
}

}  // namespace

// Goes line by line and skips what it can't use, so a malformed later entry leaves an earlier good
// one standing.
std::string UserDirsPictures(const std::string& text, const std::string& home) {
    static const std::string kKey = "XDG_PICTURES_DIR=";
    std::string found;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        size_t i = line.find_first_not_of(" \t");
        // The key must be the first thing after blanks, which also passes over lines commented out
        // with #.
        if (i == std::string::npos || line.compare(i, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(i + kKey.size());
        while (!value.empty() &&
               (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The character after $HOME must be a slash or the end: with home /home/u, "$HOME/Shots"
        // becomes /home/u/Shots, while "$HOMES/x" falls to the next branch and is skipped.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;  // only absolute paths and paths under $HOME are allowed
        }
        found = value;  // the last line wins, as when the file is sourced
    }
    found = WithoutTrailingSlashes(found);
    // Both sides lose their trailing slashes first, so "$HOME/" also counts as the home folder
    // itself.
    if (!home.empty() && found == WithoutTrailingSlashes(home)) return "";
    return found;
}

std::string UserDirsFile(const PictureEnvironment& env) {
    // A relative or empty configHome is passed over in favour of the one under home.
    if (env.configHome && env.configHome[0] == '/')
        return std::string(env.configHome) + "/user-dirs.dirs";
    if (env.home && env.home[0]) return std::string(env.home) + "/.config/user-dirs.dirs";
    return "";
}

std::vector<std::string> ScreenshotFolders(const PictureEnvironment& env,
                                           const std::string& userDirsText) {
    std::vector<std::string> folders;
    // Keeps the first place of a folder named twice, so none is tried again after failing.
    auto add = [&](const std::string& folder) {
        if (folder.empty()) return;
        for (const std::string& f : folders)
            if (f == folder) return;
        folders.push_back(folder);
    };
    const std::string home = env.home ? WithoutTrailingSlashes(env.home) : "";
    if (env.picturesDir && env.picturesDir[0] == '/') add(WithoutTrailingSlashes(env.picturesDir));
    add(UserDirsPictures(userDirsText, home));
    if (!home.empty()) {
        add(home + "/Pictures");
        add(home);
    }
    add(".");
    return folders;
}

std::string ScreenshotFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "krolan-vistre-%04d.png", number);
    return name;
}

bool SaveScreenshot(const uint8_t* picture, const uint32_t lookup[256], std::string* savedPath) {
    uint8_t colours[768];
    for (int i = 0; i < 256; ++i) {
        // The alpha byte is dropped: 0xFF102030 gives 16, 32, 48.
        colours[3 * i + 0] = uint8_t(lookup[i] >> 16);
        colours[3 * i + 1] = uint8_t(lookup[i] >> 8);
        colours[3 * i + 2] = uint8_t(lookup[i]);
    }
    const int outWidth = kWidth * kShotScaleX;
    std::vector<uint8_t> pixels(size_t(outWidth) * kHeight * kShotScaleY);
    for (int y = 0; y < kHeight; ++y) {
        // The first output row of each picture row is widened pixel by pixel, then copied to the
        // five below it. The pixel at x 2, y 1 fills columns 10 to 14 of rows 6 to 11.
        uint8_t* row = &pixels[size_t(y) * kShotScaleY * outWidth];
        for (int x = 0; x < kWidth; ++x)
            for (int k = 0; k < kShotScaleX; ++k)
                row[x * kShotScaleX + k] = picture[y * kWidth + x];
        for (int k = 1; k < kShotScaleY; ++k)
            std::copy(row, row + outWidth, row + size_t(k) * outWidth);
    }

    PictureEnvironment env;
    env.picturesDir = std::getenv("XDG_PICTURES_DIR");
    env.configHome = std::getenv("XDG_CONFIG_HOME");
    env.home = std::getenv("HOME");
    const std::string userDirs = UserDirsFile(env);
    const std::string userDirsText = userDirs.empty() ? "" : ReadSmallFile(userDirs);
    for (const std::string& folder : ScreenshotFolders(env, userDirsText)) {
        if (IsFolder(folder) && SaveInto(folder, pixels, colours, savedPath)) return true;
    }
    return false;
}

}  // namespace platform::portable
