// Small WAV files built byte by byte, so each test shows the one thing that is
// odd about its file.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace audio_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// One chunk; `claimedSize` overrides the size written in its header.
inline Bytes Chunk(const char* tag, const Bytes& payload, int64_t claimedSize = -1) {
    Bytes b;
    PutTag(b, tag);
    Put32(b, claimedSize < 0 ? uint32_t(payload.size()) : uint32_t(claimedSize));
    b.insert(b.end(), payload.begin(), payload.end());
    if (payload.size() & 1) b.push_back(0);
    return b;
}

// A PCM format payload: 16 bytes, or 18 with the extra-size field.
inline Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool eighteen) {
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    uint16_t block = uint16_t(channels * bits / 8);
    Put32(b, rate * block);
    Put16(b, block);
    Put16(b, bits);
    if (eighteen) Put16(b, 0);
    return b;
}

inline Bytes Pcm8Mono() {
    return Format(1, 1, 11025, 8, false);
}

// RIFF "WAVE" around the given chunks.
inline Bytes Wave(const std::vector<Bytes>& chunks, int64_t claimedRiffSize = -1) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body, claimedRiffSize);
}

// `count` samples of a recognisable ramp.
inline Bytes Samples(size_t count) {
    Bytes b(count);
    for (size_t i = 0; i < count; ++i) b[i] = uint8_t(128 + (i % 64));
    return b;
}

// A temporary folder that files are written into and that is removed after.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/krolan-audio-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf " + path_).c_str());
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::string file = path_ + "/" + name;
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f) {
            // An empty vector's data() may be null, which fwrite must not get.
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return file;
    }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace audio_test
