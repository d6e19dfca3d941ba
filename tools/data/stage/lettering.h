// Large lettering: letters drawn as thick pen strokes at any size, and the
// shading that turns a letter mask into bevelled, gradient-filled metal.
#pragma once
#include <string>

#include "common/canvas.h"

namespace data::scenery {

struct StrokeStyle {
    float height = 100;    // cap height in pixels
    float pen = 18;        // stroke thickness in pixels
    float slant = 0;       // x shift per pixel of height (italic lean)
    float spacing = 0.3f;  // gap between letters, in pens
};

// Mask (colour 1) of `text` drawn with the stroke letters. Letters without a
// stroke design are skipped; a space advances by half the cap height.
Canvas RenderStrokeText(const std::string& text, const StrokeStyle& style);

struct LetterShading {
    int ramp = 0;         // first index of a 16-step ramp
    int top = 13;         // ramp step at the top of the letter
    int middle = 5;       // ... at the waist
    int bottom = 10;      // ... at the foot
    float waist = 0.55f;  // where the darkest band sits (0 top, 1 bottom)
    int bevel = 2;        // width of the lit and shaded edges
    int light = 15;       // ramp step of the lit (upper-left) edge
    int shade = 2;        // ramp step of the shaded (lower-right) edge
    uint8_t outline = 0;  // index of the 1-pixel outline; 0 for none
    uint8_t shadow = 0;   // index of a drop shadow 2 px down-right; 0 for none
};

// Colours a mask (non-zero = ink) with a dithered vertical gradient, a bevel and
// an outline; the result is one pixel larger on every side (plus the shadow).
Canvas ShadeLetters(const Canvas& mask, const LetterShading& s);

// Ordered-dither pick between ramp steps: `value` in steps (fractional).
uint8_t DitherStep(int ramp, float value, int x, int y);

}  // namespace data::scenery
