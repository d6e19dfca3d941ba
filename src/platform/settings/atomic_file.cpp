/*
 * Writes a file by filling a temporary beside it and renaming that over it, and clears temporaries
 * left by writes that were cut short. WriteFileAtomically first follows a link to the real file,
 * then runs WriteTemporaryBeside and ReplaceWithTemporary in turn. The order matters: the bytes
 * must be synced before the rename gives them the final name. Failures come back as false with the
 * path and the system's reason, and the temporary is unlinked on the way out.
 */
#include "settings/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace krolan {

// "/etc/x" gives "/etc", "/x" gives "/" and "x" gives ".". Both "/" and "." give themselves, which
// is where the climb in MakeFolders stops.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {

// Must agree with kSuffix in WriteTemporaryBeside, or stale files would no longer be recognised.
constexpr char kTemporaryMark[] = ".new-";
constexpr size_t kTemporaryTail = 6;  // the XXXXXX mkstemp fills in

bool IsTemporaryName(const std::string& name) {
    // The mark must have a file name before it and exactly six characters after it. In
    // "a.cfg.new-Ab12Cd" it stands at 5, and 5 + 5 + 6 is the full length of 16.
    const size_t mark = name.rfind(kTemporaryMark);
    return mark != std::string::npos && mark > 0 &&
           name.size() == mark + sizeof kTemporaryMark - 1 + kTemporaryTail;
}

bool Fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from done; a call interrupted
        // by a signal is tried again.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of nothing sets no errno, so one is set here for the caller's message.
            errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, int minAge) {
    std::vector<std::string> removed;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return removed;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link with such a name is left alone.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A file dated in the future has a negative age and is kept for any minAge of 0 or more.
        if (now - st.st_mtime < minAge) continue;
        if (unlink(path.c_str()) == 0) removed.push_back(name);
    }
    closedir(dir);
    return removed;
}

bool MakeFolders(const std::string& folder, std::string* error) {
    if (folder.empty()) return true;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        return Fail(error, folder, ENOTDIR);
    }
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent, error)) return false;
    // EEXIST is accepted because another process may have made the folder since the stat. It also
    // covers a trailing slash: for "a/b/" the parent is "a/b", which has just been made.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Fail(error, folder, errno);
    return true;
}

bool WriteTemporaryBeside(const std::string& path, std::string_view bytes, std::string* tempPath,
                          std::string* error) {
    // mkostemp writes the name it chose into this buffer, so it must be writable and end in a
    // zero.
    std::vector<char> name(path.begin(), path.end());
    const char kSuffix[] = ".new-XXXXXX";                        // kTemporaryMark and its tail
    name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);  // with its terminator
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, path, errno);
    const std::string temp(name.data());
    // mkstemp makes the file private; a settings file is as readable as any
    // other file the player makes.
    fchmod(fd, 0644);
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        // errno is saved first, since close and unlink may change it.
        const int code = errno;
        close(fd);
        unlink(temp.c_str());
        return Fail(error, temp, code);
    }
    // Some file systems report a failed write only at close, so this too counts as a failure.
    if (close(fd) != 0) {
        const int code = errno;
        unlink(temp.c_str());
        return Fail(error, temp, code);
    }
    if (tempPath) *tempPath = temp;
    return true;
}

bool ReplaceWithTemporary(const std::string& tempPath, const std::string& path,
                          std::string* error) {
    if (rename(tempPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        unlink(tempPath.c_str());
        return Fail(error, path, code);
    }
    // The rename itself lives in the folder: sync it too, so the new name
    // survives a power cut. A folder that cannot be synced is no failure of
    // the write.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // A file kept as a link to elsewhere (a folder of dotfiles) is replaced
    // where it lives; the link stays.
    std::string target = path;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // realpath allocates its result, which has to be freed. With the resolved path the
        // temporary lands in the real file's folder, and the rename stays within one file system.
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    std::string temp;
    return WriteTemporaryBeside(target, bytes, &temp, error) &&
           ReplaceWithTemporary(temp, target, error);
}

}  // namespace krolan
