// The 320 x 200 picture scaled into the window on the processor, the way the
// renderer's two passes scale it on a graphics card: nearest neighbour to the
// smallest whole multiple of the picture at least as large as the box, then a
// linear pass down to the box, which softens only the edges between pixels.
// Done here in one pass: each pixel of the box mixes at most two columns and
// two rows of the picture, with the weights the linear pass would give them.
// For a display whose GL is itself drawn by the processor, where the two
// passes through GL cost many times this.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::portable {

class PictureScaler {
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    // The picture's indices through `lookup` (0xAARRGGBB) into the
    // `width` x `height` box at `dest`, whose rows are `destPitch` bytes apart.
    void Scale(const uint8_t* pixels, const uint32_t lookup[256], uint32_t* dest, int destPitch,
               int width, int height);

    // One output column or row: the picture's column (row) `first` mixed with
    // `second` by `weight` / 256 (0: `first` alone).
    struct Tap {
        uint16_t first, second;
        uint16_t weight;
    };
    // The taps of an axis `length` pixels long in the picture scaled to `out`.
    static std::vector<Tap> Taps(int length, int out);
    // a and b mixed channel by channel, b weighing `weight` / 256.
    static uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
        const uint32_t keep = 256 - weight;
        const uint32_t rb =
            (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8) &
            0x00FF00FFu;
        const uint32_t ag =
            (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) &
            0xFF00FF00u;
        return rb | ag;
    }

  private:
    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> lines_;  // each row of the picture scaled across the box
    int width_ = 0, height_ = 0;
};

// Rows `top` to `bottom` of an image `width` pixels wide (rows `pitch` bytes
// apart) filled with `colour`.
void FillRows(uint32_t* image, int pitch, int width, int top, int bottom, uint32_t colour);

// The viewer's status bar along the bottom `barHeight` rows of a `width` x
// `height` image: `paper`, and the line's `text` (`textWidth` x `textHeight`)
// as many times its size as fit the bar, 4 pixels from the left, centred
// from top to bottom.
void DrawStatusStrip(uint32_t* image, int pitch, int width, int height, int barHeight,
                     uint32_t paper, const uint32_t* text, int textWidth, int textHeight);

}  // namespace platform::portable
