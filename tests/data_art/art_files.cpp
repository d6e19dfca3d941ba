#include "art_files.h"

#include <cstdio>

#include "common/files.h"

namespace art_test {

std::string DataPath(const std::string& name) {
    return std::string(KROLAN_DATA_DIR) + "/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

Bank LoadBank(const std::string& fileName) {
    Bank bank;
    int32_t count = -1;
    krolan::SpriteFrame* frames = krolan::LoadSpriteBank(DataPath(fileName).c_str(), &count);
    if (!frames) return bank;
    bank.loaded = true;
    bank.count = count;
    for (int32_t i = 0; i < count; ++i) {
        const krolan::SpriteFrame& s = frames[i];
        Frame f;
        f.width = s.width;
        f.height = s.height;
        f.offsetX = s.offsetX;
        f.offsetY = s.offsetY;
        data::BankFrame raw;
        raw.width = int16_t(s.width);
        raw.height = int16_t(s.height);
        raw.data.assign(s.data, s.data + s.dataSize);
        f.decoded = data::DecodeRle(raw, f.pixels);
        bank.frames.push_back(f);
    }
    krolan::FreeSpriteBank(frames, count);
    return bank;
}

}  // namespace art_test
