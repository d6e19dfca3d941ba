// What the page offers beside the game: the status line; the full screen of
// the page is window.cpp's, the key bindings and a demo's keys are in
// keys.cpp, the sound choices are portable/sound.cpp's (the volumes reach the
// page through its audio driver, sound.cpp).
#include "seam/extras.h"

#include <string>
#include <vector>

#include "portable/status_text.h"

extern "C" {
// library_canvas.js
void kvSetStatusBar(const char* text, const unsigned char* pixels, int width, int height);
}

namespace platform {

// The line is drawn as the desktop draws it, in its small font, and the page
// shows it in a bar under the picture, enlarged with hard edges. It is told
// after the pass whose picture the page shows already, or while nothing runs,
// so it shows at once.
void SetStatusBar(const char* text, bool) {
    const std::string line = text ? text : "";
    static std::string shown;
    if (line == shown) return;
    shown = line;
    int width = 0;
    std::vector<uint32_t> pixels;
    if (!line.empty()) pixels = portable::DrawStatusText(line, 0xFFE8E8C0u, 0xFF202020u, &width);
    // As bytes in the canvas's order: red, green, blue, alpha.
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = (pixels[i] >> 16) & 0xFF;
        rgba[4 * i + 1] = (pixels[i] >> 8) & 0xFF;
        rgba[4 * i + 2] = pixels[i] & 0xFF;
        rgba[4 * i + 3] = 0xFF;
    }
    kvSetStatusBar(line.c_str(), rgba.data(), width, width ? portable::kStatusLineHeight : 0);
}

}  // namespace platform
