// Sprite banks (the .spr banks, the font and the opening pictures): load the
// input both as run-length and as raw frames, then draw every frame the loader
// kept with each blitter that bank is drawn with, at the screen's centre, at
// its margins and beyond them.
#include <cstdint>

#include "fuzz_input.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"

namespace {

struct Point {
    int32_t x, y;
};

constexpr Point kPoints[] = {
    {160, 100}, {0, 0},     {-140, -170},   {459, 369},     {319, 199},
    {-141, 50}, {200, 370}, {-1000, -1000}, {INT32_MIN, 0}, {0, INT32_MAX},
};

void DrawFrames(const krolan::SpriteFrame* frames, int32_t count, krolan::FrameCoding coding) {
    for (int32_t i = 0; i < count; ++i) {
        for (const Point& p : kPoints) {
            // Only run-length frames go through the run-length blitters; the
            // opening pictures are drawn raw only.
            if (coding == krolan::FrameCodingRuns) {
                krolan::display.BlitSprite(p.x, p.y, frames[i]);
                krolan::display.BlitSilhouette(p.x, p.y, frames[i], 255);
            }
            krolan::display.BlitRaw(p.x, p.y, frames[i]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (krolan::FrameCoding coding : {krolan::FrameCodingRuns, krolan::FrameCodingRaw}) {
        int32_t count = -1;
        krolan::SpriteFrame* frames = krolan::ParseSpriteBank(data, size, &count, coding);
        if (!frames) continue;
        if (count < 0) __builtin_trap();  // a loaded bank always has a count
        DrawFrames(frames, count, coding);
        krolan::FreeSpriteBank(frames, count);
    }

    // The font reads the same format and draws through its own glyph lookup.
    if (krolan::font.Parse(data, size)) {
        char all[96];
        for (int c = 0; c < 95; ++c) all[c] = char(32 + c);
        all[95] = '\0';
        krolan::font.DrawText(-130, 20, all);
        krolan::font.DrawTextInCells(4, 100, all, 10);
        krolan::font.DrawText(100, 100, "\x01\x7f\x80\xff");
        krolan::font.DrawNumberPadded(4, 2, 123456789, 9);
        krolan::font.DrawNumber(298, 2, INT32_MIN, 10);
    }
    return 0;
}
