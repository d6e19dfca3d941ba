// A fresh folder under TMPDIR for one test, removed with everything in it
// when the test ends.
#pragma once
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace settings_test {

// An absent file gives "<missing>", so a test can tell it from an empty one, which gives "".
inline std::string ReadWhole(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "<missing>";
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Buffered bytes may reach the disk only at fclose, so its result counts as much as that of
// fwrite.
inline bool WriteWhole(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, so the pattern
        // must be a writable string.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/krolan-settings-XXXXXX";
        // On failure path_ stays empty, which tells the destructor to remove nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        // FTW_DEPTH visits a folder after its contents, since remove() needs it empty; FTW_PHYS
        // removes links without following them.
        nftw(
            path_.c_str(),
            [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    // A copy would remove the same folder a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // The names in the folder (not recursive), sorted.
    std::string Listing() const {
        std::string names;
        struct Collect {
            static int Add(const char* p, const struct stat*, int, struct FTW* ftw) {
                if (ftw->level == 1) Names().push_back(p + ftw->base);
                return 0;
            }
            // nftw hands its callback no user pointer, so names collect in this static list,
            // cleared before each walk.
            static std::vector<std::string>& Names() {
                static std::vector<std::string> names;
                return names;
            }
        };
        Collect::Names().clear();
        nftw(path_.c_str(), Collect::Add, 16, FTW_PHYS);
        std::sort(Collect::Names().begin(), Collect::Names().end());
        // Each name is followed by a space: files a and b give "a b ".
        for (const std::string& name : Collect::Names()) names += name + " ";
        return names;
    }

  private:
    std::string path_;
};

}  // namespace settings_test
