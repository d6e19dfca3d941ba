#include "scenery_files.h"

#include <cstdio>

namespace scenery_test {

std::string DataPath(const std::string& name) { return std::string(KROLAN_DATA_DIR) + "/" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

int Decoded::Opaque() const {
    int n = 0;
    for (uint8_t p : pixels) n += p != 0;
    return n;
}

Decoded DecodeRuns(const krolan::SpriteFrame& frame) {
    Decoded d;
    d.width = frame.width;
    d.height = frame.height;
    d.offsetX = frame.offsetX;
    d.offsetY = frame.offsetY;
    d.pixels.assign(size_t(frame.width) * frame.height, 0);
    int32_t at = 0;
    for (int y = 0; y < frame.height; ++y) {
        int x = 0;
        while (x < frame.width) {
            if (at >= frame.dataSize) return d;
            uint8_t code = frame.data[at++];
            if (code == 0) {
                if (at >= frame.dataSize) return d;
                x += frame.data[at++];
                continue;
            }
            if (at + code > frame.dataSize || x + code > frame.width) return d;
            for (int i = 0; i < code; ++i) d.pixels[size_t(y) * frame.width + x + i] = frame.data[at + i];
            at += code;
            x += code;
        }
        if (x != frame.width) return d;
    }
    d.decoded = at == frame.dataSize;
    return d;
}

LoadedBank LoadRunBank(const std::string& fileName) {
    LoadedBank bank;
    krolan::SpriteFrame* frames = krolan::LoadSpriteBank(DataPath(fileName).c_str(), &bank.count);
    if (!frames) return bank;
    bank.loaded = true;
    for (int32_t i = 0; i < bank.count; ++i) bank.frames.push_back(DecodeRuns(frames[i]));
    krolan::FreeSpriteBank(frames, bank.count);
    return bank;
}

}  // namespace scenery_test
