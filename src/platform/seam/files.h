// The platform seam, files: data files read whole, in binary mode, through
// the program's one file reader (settings/read_file.h: no blocking open, only
// regular files, a size limit). One implementation (portable/files.cpp)
// serves every backend, so the game, the backends and the tests read files
// the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/read_file.h"

namespace platform {

// Reads a whole file into `out`. False, with `out` untouched, when it cannot
// be opened or read, is not a regular file, or is larger than `limit` bytes,
// which no file of the game comes near.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* out,
                   size_t limit = krolan::kDataFileLimit);

// Why the last ReadWholeFile of `fileName` on this thread failed to read it
// ("it is a FIFO, not a file", "No such file or directory"), or null when that
// read got the bytes (a loader that then refused them knows why) or there was
// none. A message about a file reports this, never opening the file again.
const char* ReadProblemOf(const char* fileName);

}  // namespace platform
