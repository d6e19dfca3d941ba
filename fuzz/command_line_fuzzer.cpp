// The command line: the input is cut at its NUL bytes into arguments. Any
// arguments give either options or one short, printable reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1, "krolan-vistre");
    pieces.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back() += char(data[i]);
        }
    }
    std::vector<const char*> argv;
    for (const std::string& piece : pieces) argv.push_back(piece.c_str());
    krolan::CommandLine options;
    std::string error;
    if (krolan::ParseCommandLine(int(argv.size()), argv.data(), &options, &error)) {
        if (options.fullScreen < -1 || options.fullScreen > 1) std::abort();
        if (!options.recordFile.empty() && options.recordFile == options.playdemoFile) std::abort();
    } else {
        if (error.empty() || error.size() > 200) std::abort();
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                std::abort();
    }
    return 0;
}
