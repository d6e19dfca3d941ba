/*
 * Loads a sprite bank through the game's loader and unpacks each frame into palette indices that
 * the tests can inspect. The results own their pixels, so nothing refers to the loader's memory
 * afterwards.
 */
#include "scenery_files.h"

#include "common/files.h"

namespace scenery_test {

int Decoded::Opaque() const {
    int n = 0;
    for (uint8_t p : pixels) n += p != 0;
    return n;
}

// Through krolan-data's own decoder, which writes nothing outside the frame.
Decoded DecodeRuns(const krolan::SpriteFrame& frame) {
    Decoded d;
    d.width = frame.width;
    d.height = frame.height;
    d.offsetX = frame.offsetX;
    d.offsetY = frame.offsetY;
    // Zero-filled first, so a frame that fails to decode still has width * height pixels to index.
    d.pixels.assign(size_t(frame.width) * frame.height, 0);
    data::BankFrame raw;
    raw.width = int16_t(frame.width);
    raw.height = int16_t(frame.height);
    raw.data.assign(frame.data, frame.data + frame.dataSize);
    data::Canvas canvas;
    d.decoded = data::DecodeRle(raw, canvas);
    if (d.decoded) d.pixels = canvas.Pixels();
    return d;
}

LoadedBank LoadRunBank(const std::string& fileName) {
    LoadedBank bank;
    krolan::SpriteFrame* frames = krolan::LoadSpriteBank(DataPath(fileName).c_str(), &bank.count);
    if (!frames) return bank;
    bank.loaded = true;
    for (int32_t i = 0; i < bank.count; ++i) bank.frames.push_back(DecodeRuns(frames[i]));
    // Freed only now, because DecodeRuns reads each frame's data while copying it.
    krolan::FreeSpriteBank(frames, bank.count);
    return bank;
}

}  // namespace scenery_test
