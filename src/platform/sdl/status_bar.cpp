// The viewer's status line, drawn in a bar under the picture; the picture
// keeps its shape in the room left above it. The game's thread sets it; the
// thread that presents takes a copy of it (`shownText`) for each picture.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "portable/status_text.h"
#include "sdl/picture.h"
#include "sdl/presenter.h"
#include "seam/display.h"
#include "seam/extras.h"

namespace platform {

namespace {

// Never freed: they outlive the display's statics.
std::string* statusText = nullptr;
std::mutex* statusMutex = new std::mutex;
bool statusDirty = false;
std::string* shownText = nullptr;
SDL_Texture* statusTexture = nullptr;
int statusWidth = 0;
constexpr uint32_t kStatusText = 0xFFE8E8C0u, kStatusBar = 0xFF202020u;

}  // namespace

namespace sdl {

bool TakeStatusLine() {
    if (!shownText) shownText = new std::string;
    std::lock_guard<std::mutex> lock(*statusMutex);
    const bool changed = statusDirty;
    statusDirty = false;
    if (changed) *shownText = statusText ? *statusText : "";
    return changed;
}

int StatusBarHeight(int outHeight) {
    if (!shownText || shownText->empty()) return 0;
    return std::max(portable::kStatusLineHeight, outHeight / 28);
}

std::vector<uint32_t> StatusLinePixels(int* width) {
    return portable::DrawStatusText(shownText ? *shownText : std::string(), kStatusText, kStatusBar,
                                    width);
}

void DrawStatusBar(SDL_Renderer* renderer, int outWidth, int outHeight, int barHeight,
                   bool changed) {
    if (barHeight == 0) return;
    if (changed || !statusTexture) {
        if (statusTexture) SDL_DestroyTexture(statusTexture);
        std::vector<uint32_t> pixels =
            portable::DrawStatusText(*shownText, kStatusText, kStatusBar, &statusWidth);
        statusTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              statusWidth, portable::kStatusLineHeight);
        if (!statusTexture) return;
        SDL_UpdateTexture(statusTexture, nullptr, pixels.data(), statusWidth * 4);
    }
    SDL_Rect bar{0, outHeight - barHeight, outWidth, barHeight};
    SDL_SetRenderDrawColor(renderer, 0x20, 0x20, 0x20, 255);
    SDL_RenderFillRect(renderer, &bar);
    const int scale = std::max(1, barHeight / portable::kStatusLineHeight);
    SDL_Rect text{4, bar.y + (barHeight - scale * portable::kStatusLineHeight) / 2,
                  statusWidth * scale, portable::kStatusLineHeight * scale};
    SDL_RenderCopy(renderer, statusTexture, nullptr, &text);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
}

void DropStatusTexture(bool destroy) {
    if (destroy && statusTexture) SDL_DestroyTexture(statusTexture);
    statusTexture = nullptr;
}

}  // namespace sdl

// A changed line shows with the next picture, or with `showNow` at once over
// the picture last flipped: a paused viewer runs no pass that would flip.
void SetStatusBar(const char* text, bool showNow) {
    const std::string wanted = text ? text : "";
    {
        std::lock_guard<std::mutex> lock(*statusMutex);
        if (!statusText) statusText = new std::string;
        if (*statusText == wanted) return;
        *statusText = wanted;
        statusDirty = true;
    }
    sdl::PresentAgain();   // the next picture is shown, the same one too, with the line
    if (!showNow) return;  // shown with the next picture
    DisplayFlip();         // (nothing without surfaces and a picture texture)
}

}  // namespace platform
