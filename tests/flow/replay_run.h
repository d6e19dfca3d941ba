// Runs krolan-replay with a key timeline and reads back its dump lines by pass.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace krolan::testing {

struct ReplayRun {
    std::map<long, std::string> passes;  // dump line of each dumped pass
    std::string end;                     // the closing line
    bool ran = false;

    const std::string& At(long pass) const {
        static const std::string none;
        auto it = passes.find(pass);
        return it == passes.end() ? none : it->second;
    }
};

// The integer after the first `"name":` in a line; a value no field takes
// when the name is absent, so the expectation shows it.
inline long Field(const std::string& line, const std::string& name) {
    size_t at = line.find("\"" + name + "\":");
    if (at == std::string::npos) return -999999;
    return std::strtol(line.c_str() + at + name.size() + 3, nullptr, 10);
}

// The bracketed value after `"name":`, e.g. the sounds list "[[11,0]]".
inline std::string Bracketed(const std::string& line, const std::string& name) {
    size_t at = line.find("\"" + name + "\":");
    if (at == std::string::npos) return "<none>";
    size_t start = at + name.size() + 3;
    int depth = 0;
    for (size_t i = start; i < line.size(); ++i) {
        char c = line[i];
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') {
            if (--depth == 0) return line.substr(start, i - start + 1);
        }
    }
    return "<unterminated>";
}

inline long CameraX(const std::string& line) {
    std::string camera = Bracketed(line, "camera");
    return camera.size() > 1 ? std::strtol(camera.c_str() + 1, nullptr, 10) : -999999;
}

inline ReplayRun Replay(const std::string& keys, long passes, const std::string& dump) {
    ReplayRun run;
    char keyPath[] = "/tmp/krolan-keys-XXXXXX";
    int fd = mkstemp(keyPath);
    if (fd < 0) return run;
    ssize_t written = write(fd, keys.data(), keys.size());
    close(fd);
    if (written != ssize_t(keys.size())) return run;
    std::string command = std::string("'") +
                          KROLAN_BINARY_DIR "/krolan-replay' --data '" KROLAN_DATA_DIR "' --keys " +
                          keyPath + " --dump " + dump;
    if (passes > 0) command += " --passes " + std::to_string(passes);
    FILE* out = popen(command.c_str(), "r");
    if (out != nullptr) {
        std::string text;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
        run.ran = pclose(out) == 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t stop = text.find('\n', start);
            if (stop == std::string::npos) stop = text.size();
            std::string line = text.substr(start, stop - start);
            start = stop + 1;
            if (line.rfind("{\"pass\":", 0) == 0) {
                run.passes[Field(line, "pass")] = line;
            } else if (line.rfind("{\"end\":", 0) == 0) {
                run.end = line;
            }
        }
    }
    unlink(keyPath);
    return run;
}

}  // namespace krolan::testing
