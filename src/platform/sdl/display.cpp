// The 8-bit display device over SDL2. The game's 320 x 200 paletted picture is
// kept in memory; each flip turns it into 32-bit pixels through the palette,
// uploads them to a streaming texture, and scales that to the screen with the
// original picture shape (4:3, pixels 1.2 times as tall as wide) and black bars.
// Scaling is done in two passes so pixels stay sharp: nearest neighbour to a
// whole multiple of the picture (at least the final size), then a smooth pass
// down to the final size, which softens only the edges between pixels.
#include "seam/display.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "portable/palette_lookup.h"
#include "portable/palette_state.h"
#include "portable/screenshot.h"
#include "portable/status_text.h"
#include "portable/window_mode.h"
#include "sdl/presenter.h"
#include "sdl/state.h"
#include "seam/extras.h"

namespace platform {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Waiting for the vertical blank in the flip would fight the 14 ms step: a flip
// that blocks for up to a 60 Hz frame makes passes late and drawn frames drop
// to half. So with present = vsync (the usual) the flip only hands the picture
// to the present thread (presenter.cpp), which owns the renderer and waits for
// the display there; with present = immediate the flip converts and presents
// at once on the game's thread, never waiting.

struct State {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // kWidth x kHeight ARGB8888, streaming
    SDL_Texture* scaled = nullptr;   // the whole-multiple enlargement, a render target
    int scaledWidth = 0, scaledHeight = 0;
    bool modeSet = false;
    bool surfaces = false;
    uint8_t backBuffer[kWidth * kHeight] = {};
    portable::PaletteState palette;
    uint32_t lookup[256] = {};
};

// Trivially destructible on purpose: the game's display is a static object
// too, and it releases the device from its own destructor at exit, which may
// run after this file's statics are gone.
State state;
static_assert(std::is_trivially_destructible_v<State>);

// Set by F12; the next picture presented is saved.
std::atomic<bool> screenshotPending{false};
// The number of the last picture flipped at once (present = immediate).
uint64_t flipped = 0;

// The viewer's status line, drawn in a bar under the picture; the picture
// keeps its shape in the room left above it. The game's thread sets it; the
// thread that presents takes a copy of it (`shownText`) for each picture.
// Never freed: they outlive the display's statics.
std::string* statusText = nullptr;
std::mutex* statusMutex = new std::mutex;
bool statusDirty = false;
std::string* shownText = nullptr;
SDL_Texture* statusTexture = nullptr;
int statusWidth = 0;

// On the presenting thread: the line to show with this picture; true when it
// changed since the last.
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

void DrawStatusBar(int outWidth, int outHeight, int barHeight, bool changed) {
    if (barHeight == 0) return;
    if (changed || !statusTexture) {
        if (statusTexture) SDL_DestroyTexture(statusTexture);
        std::vector<uint32_t> pixels =
            portable::DrawStatusText(*shownText, 0xFFE8E8C0u, 0xFF202020u, &statusWidth);
        statusTexture =
            SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              statusWidth, portable::kStatusLineHeight);
        if (!statusTexture) return;
        SDL_UpdateTexture(statusTexture, nullptr, pixels.data(), statusWidth * 4);
    }
    SDL_Rect bar{0, outHeight - barHeight, outWidth, barHeight};
    SDL_SetRenderDrawColor(state.renderer, 0x20, 0x20, 0x20, 255);
    SDL_RenderFillRect(state.renderer, &bar);
    const int scale = std::max(1, barHeight / portable::kStatusLineHeight);
    SDL_Rect text{4, bar.y + (barHeight - scale * portable::kStatusLineHeight) / 2,
                  statusWidth * scale, portable::kStatusLineHeight * scale};
    SDL_RenderCopy(state.renderer, statusTexture, nullptr, &text);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
}

SDL_Renderer* CreateRenderer(SDL_Window* window, bool waitForBlank) {
    uint32_t vsync = waitForBlank ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// Where the picture goes in the window: the largest 4:3 box centred in the
// window system's idea of the window's drawable, with the renderer's viewport
// set so that SDL's coordinates are that drawable's, even where SDL's own idea
// of the window's size is out of date. OpenGL counts rows from the bottom, so
// there the viewport moves by the difference in height; the software renderer
// draws into a surface of SDL's size and cannot reach beyond it.
// `viewWidth` x `viewHeight`: the room drawn in; the viewer's status bar, when
// shown, takes the bottom of it and the picture keeps its shape above.
SDL_Rect PlacePicture(int* viewWidth, int* viewHeight) {
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetRendererOutputSize(state.renderer, &sdlWidth, &sdlHeight);
    int width = sdlWidth, height = sdlHeight;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state.renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!software && sdl::WindowSystemSize(sdl::MainWindow(), &width, &height)) {
        const SDL_Rect viewport{0, sdlHeight - height, width, height};
        SDL_RenderSetViewport(state.renderer, &viewport);
    } else {
        SDL_RenderSetViewport(state.renderer, nullptr);
    }
    *viewWidth = width;
    *viewHeight = height;
    const portable::Box box = portable::PictureBox(width, height - StatusBarHeight(height));
    return SDL_Rect{box.x, box.y, box.width, box.height};
}

// Makes sure the enlargement target fits the final rectangle: each axis the
// smallest whole multiple of the picture that is at least as large.
bool PrepareScaled(const SDL_Rect& rect) {
    SDL_RendererInfo info;
    int maxSide = 4096;
    if (SDL_GetRendererInfo(state.renderer, &info) == 0 && info.max_texture_width > 0) {
        maxSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    int kx = std::clamp((rect.w + kWidth - 1) / kWidth, 1, std::max(1, maxSide / kWidth));
    int ky = std::clamp((rect.h + kHeight - 1) / kHeight, 1, std::max(1, maxSide / kHeight));
    if (state.scaled && state.scaledWidth == kx * kWidth && state.scaledHeight == ky * kHeight) {
        return true;
    }
    if (state.scaled) SDL_DestroyTexture(state.scaled);
    state.scaled = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, kx * kWidth, ky * kHeight);
    if (!state.scaled) return false;
    SDL_SetTextureScaleMode(state.scaled, SDL_ScaleModeLinear);
    state.scaledWidth = kx * kWidth;
    state.scaledHeight = ky * kHeight;
    return true;
}

void DestroyTextures() {
    if (statusTexture) SDL_DestroyTexture(statusTexture);
    statusTexture = nullptr;
    if (state.scaled) SDL_DestroyTexture(state.scaled);
    if (state.picture) SDL_DestroyTexture(state.picture);
    state.scaled = state.picture = nullptr;
    state.scaledWidth = state.scaledHeight = 0;
}

bool CreatePictureTexture() {
    if (!state.picture) {
        state.picture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (!state.picture) return false;
        SDL_SetTextureScaleMode(state.picture, SDL_ScaleModeNearest);
    }
    return true;
}

}  // namespace

namespace sdl {

bool MakeDevice(SDL_Window* window, bool vsync) {
    state.renderer = CreateRenderer(window, vsync);
    if (state.renderer && CreatePictureTexture()) return true;
    DropDevice();
    return false;
}

SDL_Renderer* RendererOfDevice() {
    return state.renderer;
}

void DropDevice() {
    DestroyTextures();
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    state.renderer = nullptr;
}

int32_t ShowPicture(const uint8_t* pixels, const uint32_t lookup[256]) {
    void* texels;
    int texPitch;
    if (SDL_LockTexture(state.picture, nullptr, &texels, &texPitch) != 0) return -1;
    portable::ConvertIndexed(pixels, kWidth, lookup, texels, texPitch, kWidth, kHeight);
    SDL_UnlockTexture(state.picture);
    if (screenshotPending.exchange(false)) {
        std::string saved;
        if (portable::SaveScreenshot(pixels, lookup, &saved)) {
            char folder[4096];
            if (saved[0] != '/' && getcwd(folder, sizeof folder))
                saved = std::string(folder) + "/" + saved;
            std::printf("Screenshot saved to %s\n", saved.c_str());
            std::fflush(stdout);
        } else {
            std::fprintf(
                stderr, "krolan-vistre: the screenshot could not be saved in any picture folder\n");
        }
    }

    // Worked out again at every flip, so the picture follows every change of
    // the window's size: the player's, the window manager's, a mode switch.
    const bool statusChanged = TakeStatusLine();
    SDL_SetRenderTarget(state.renderer, nullptr);
    int outWidth = 0, outHeight = 0;
    const SDL_Rect rect = PlacePicture(&outWidth, &outHeight);
    const int barHeight = StatusBarHeight(outHeight);
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    if (PrepareScaled(rect) && SDL_SetRenderTarget(state.renderer, state.scaled) == 0) {
        SDL_RenderCopy(state.renderer, state.picture, nullptr, nullptr);
        SDL_SetRenderTarget(state.renderer, nullptr);
        SDL_RenderClear(state.renderer);
        SDL_RenderCopy(state.renderer, state.scaled, nullptr, &rect);
    } else {
        // No render targets: one nearest-neighbour pass, still the right shape.
        SDL_SetRenderTarget(state.renderer, nullptr);
        SDL_RenderClear(state.renderer);
        SDL_RenderCopy(state.renderer, state.picture, nullptr, &rect);
    }
    DrawStatusBar(outWidth, outHeight, barHeight, statusChanged);
    SDL_RenderPresent(state.renderer);
    return 0;
}

}  // namespace sdl

bool DisplayCreate() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || state.renderer) return false;
    // With vsync the present thread makes the renderer and keeps it.
    if (sdl::VsyncWanted()) return sdl::StartPresenter(window);
    state.renderer = CreateRenderer(window, false);
    return state.renderer != nullptr;
}

// The game's exclusive mode is the full screen, unless the player asked for a
// window: then the window stays as it was made.
bool DisplaySetExclusive() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !state.renderer) return false;
    if (sdl::FullScreenWanted() &&
        (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    if (!state.renderer || width != kWidth || height != kHeight || bitsPerPixel != 8) return false;
    // (The present thread made the texture with its renderer.)
    if (!CreatePictureTexture()) return false;
    state.modeSet = true;
    return true;
}

bool DisplayCreateSurfaces() {
    if (!state.modeSet) return false;
    std::memset(state.backBuffer, 0, sizeof state.backBuffer);
    state.surfaces = true;
    return true;
}

void DisplayReleaseSurfaces() {
    state.surfaces = false;
}

void DisplayRelease() {
    DisplayReleaseSurfaces();
    sdl::ReleaseRenderer();
    state = State{};
}

// The renderer keeps its textures across focus changes, and the picture is
// rebuilt from memory at every flip, so nothing is ever lost.
bool DisplayIsLost() {
    return false;
}
void DisplayRestore() {}

bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    if (!state.surfaces) return false;
    *pixels = state.backBuffer;
    *pitch = kWidth;
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    if (!state.surfaces || !state.picture) return -1;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.palette.Attached() ? state.lookup : black;
    if (sdl::PresenterRunning()) {
        sdl::HandOver(state.backBuffer, lookup);
        return 0;
    }
    sdl::TracePicture("post", ++flipped);
    const int32_t result = sdl::ShowPicture(state.backBuffer, lookup);
    sdl::TracePicture("present", flipped);
    return result;
}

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
    if (state.surfaces && state.picture) DisplayFlip();
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    if (!state.palette.Create(state.renderer != nullptr, entries)) return false;
    portable::BuildLookup(entries, state.lookup);
    return true;
}

void DisplayReleasePalette() {
    state.palette.Release();
}

bool DisplayAttachPalette() {
    return state.palette.Attach(state.surfaces);
}

// Like the hardware palette, the new colours show from the next flip on.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    if (!state.palette.Set(entries)) return false;
    portable::BuildLookup(entries, state.lookup);
    return true;
}

namespace sdl {
void RequestScreenshot() {
    screenshotPending = true;
    PresentAgain();  // even when the picture stays the same
}

// Also the window's tear-down: the renderer's textures die with the window, so
// they are destroyed before it, and after SDL has shut down they are only
// forgotten. The palette and the picture in memory stay.
void ReleaseRenderer() {
    if (PresenterRunning()) {
        StopPresenter();  // the thread destroys what it made
    } else if (!IsShutDown()) {
        DropDevice();
    }
    state.scaled = state.picture = nullptr;
    state.scaledWidth = state.scaledHeight = 0;
    statusTexture = nullptr;
    state.renderer = nullptr;
    state.modeSet = false;
    state.surfaces = false;
}
}  // namespace sdl

}  // namespace platform
