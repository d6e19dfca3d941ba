/*
 * Loads a sprite bank through the game's loader and copies it into a Bank that owns its data,
 * decoding each frame with the drawing tool's decoder. A bank that fails to load comes back with
 * `loaded` false and no frames.
 */
#include "art_files.h"

#include "common/files.h"

namespace art_test {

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
        // The codes are copied, so nothing in the result points into the frames freed below.
        raw.data.assign(s.data, s.data + s.dataSize);
        f.decoded = data::DecodeRle(raw, f.pixels);
        bank.frames.push_back(f);
    }
    krolan::FreeSpriteBank(frames, count);
    return bank;
}

}  // namespace art_test
