// The SDL display's device: the game's 320 x 200 picture, already turned into
// 32-bit pixels through the palette, is uploaded to a streaming texture and
// scaled to the screen with the original picture shape (4:3, pixels 1.2 times
// as tall as wide) and black bars. Scaling is done in two passes so pixels
// stay sharp: nearest neighbour to a whole multiple of the picture (at least
// the final size), then a smooth pass down to the final size, which softens
// only the edges between pixels.
//
// Waiting for the vertical blank in the flip would fight the 14 ms step: a flip
// that blocks for up to a 60 Hz frame makes passes late and drawn frames drop
// to half. So with present = vsync (the usual) the flip only hands the picture
// to the present thread (presenter.cpp), which owns the renderer and waits for
// the display there; with present = immediate the flip converts and presents
// at once on the game's thread, never waiting.
#include "sdl/picture.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "portable/palette_lookup.h"
#include "portable/screenshot.h"
#include "portable/status_text.h"
#include "portable/window_mode.h"
#include "sdl/drawable.h"
#include "sdl/presenter.h"
#include "sdl/state.h"

namespace platform {

namespace {

constexpr int kWidth = sdl::kPictureWidth;
constexpr int kHeight = sdl::kPictureHeight;

struct Device {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // kWidth x kHeight ARGB8888, streaming
    SDL_Texture* scaled = nullptr;   // the whole-multiple enlargement, a render target
    int scaledWidth = 0, scaledHeight = 0;
};

// Trivially destructible on purpose: the game's display is a static object
// too, and it releases the device from its own destructor at exit, which may
// run after this file's statics are gone.
Device state;
static_assert(std::is_trivially_destructible_v<Device>);

// Set by F12; the next picture presented is saved.
std::atomic<bool> screenshotPending{false};

SDL_Renderer* CreateRenderer(SDL_Window* window, bool waitForBlank) {
    uint32_t vsync = waitForBlank ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// Whether the renderer's GL is drawn by the processor (Mesa's software
// rasterisers), where putting the pictures into the window ourselves costs a
// fraction (drawable.cpp). KROLAN_PRESENT_GL=1 keeps GL there all the same.
bool GlDrawnByProcessor(SDL_Renderer* renderer) {
    const char* keep = std::getenv("KROLAN_PRESENT_GL");
    if (keep && std::strcmp(keep, "1") == 0) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current on the thread that made it.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (std::strstr(name, software)) return true;
    }
    return false;
}

// The picture put into the window by the processor, with the status bar
// sized for the window's height as the renderer's would be.
bool PutPictureWithBar(const uint8_t* pixels, const uint32_t lookup[256]) {
    // Never freed: the present thread may outlive the statics at exit.
    static std::vector<uint32_t>* text = new std::vector<uint32_t>;
    static int textWidth = 0;
    const bool changed = sdl::TakeStatusLine();
    int width = 0, height = 0;
    if (!sdl::WindowSystemSize(sdl::MainWindow(), &width, &height)) return false;
    sdl::StatusStrip status;
    status.height = sdl::StatusBarHeight(height);
    if (status.height > 0 && (changed || text->empty())) *text = sdl::StatusLinePixels(&textWidth);
    status.paper = 0xFF202020u;
    status.text = text->data();
    status.textWidth = textWidth;
    status.textHeight = portable::kStatusLineHeight;
    return sdl::PutPicture(sdl::MainWindow(), pixels, lookup, status);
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
    const portable::Box box = portable::PictureBox(width, height - sdl::StatusBarHeight(height));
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
    sdl::DropStatusTexture(true);
    if (state.scaled) SDL_DestroyTexture(state.scaled);
    if (state.picture) SDL_DestroyTexture(state.picture);
    state.scaled = state.picture = nullptr;
    state.scaledWidth = state.scaledHeight = 0;
}

// Saves the picture being presented when F12 asked for it.
void SaveScreenshotIfAsked(const uint8_t* pixels, const uint32_t lookup[256]) {
    if (!screenshotPending.exchange(false)) return;
    std::string saved;
    if (portable::SaveScreenshot(pixels, lookup, &saved)) {
        char folder[4096];
        if (saved[0] != '/' && getcwd(folder, sizeof folder))
            saved = std::string(folder) + "/" + saved;
        std::printf("Screenshot saved to %s\n", saved.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr,
                     "krolan-vistre: the screenshot could not be saved in any picture folder\n");
    }
}

}  // namespace

namespace sdl {

bool PreparePictureTexture() {
    if (!state.picture) {
        state.picture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (!state.picture) return false;
        SDL_SetTextureScaleMode(state.picture, SDL_ScaleModeNearest);
    }
    return true;
}

bool PictureTextureExists() {
    return state.picture != nullptr;
}

bool OpenDevice(SDL_Window* window, bool vsync) {
    if (!window || state.renderer) return false;
    if (vsync) return StartPresenter(window);
    state.renderer = CreateRenderer(window, false);
    return state.renderer != nullptr;
}

bool DeviceOpen() {
    return state.renderer != nullptr;
}

bool MakeDevice(SDL_Window* window, bool vsync) {
    state.renderer = CreateRenderer(window, vsync);
    if (!state.renderer || !PreparePictureTexture()) {
        DropDevice();
        return false;
    }
    // The present thread's pictures bypass a GL that the processor draws;
    // the renderer stays made (the window's events still reach it).
    if (vsync && GlDrawnByProcessor(state.renderer)) DrawByProcessor(window);
    return true;
}

SDL_Renderer* RendererOfDevice() {
    return state.renderer;
}

void DropDevice() {
    ForgetDrawable();
    DestroyTextures();
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    state.renderer = nullptr;
}

int32_t ShowPicture(const uint8_t* pixels, const uint32_t lookup[256]) {
    if (DrawingByProcessor()) {
        SaveScreenshotIfAsked(pixels, lookup);
        if (PutPictureWithBar(pixels, lookup)) return 0;
    }
    void* texels;
    int texPitch;
    if (SDL_LockTexture(state.picture, nullptr, &texels, &texPitch) != 0) return -1;
    portable::ConvertIndexed(pixels, kWidth, lookup, texels, texPitch, kWidth, kHeight);
    SDL_UnlockTexture(state.picture);
    SaveScreenshotIfAsked(pixels, lookup);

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
    DrawStatusBar(state.renderer, outWidth, outHeight, barHeight, statusChanged);
    SDL_RenderPresent(state.renderer);
    return 0;
}

void RequestScreenshot() {
    screenshotPending = true;
    PresentAgain();  // even when the picture stays the same
}

// The renderer's textures die with the window, so they are destroyed before
// it, and after SDL has shut down they are only forgotten.
void CloseDevice() {
    if (PresenterRunning()) {
        StopPresenter();  // the thread destroys what it made
    } else if (!IsShutDown()) {
        DropDevice();
    } else {
        ForgetDrawable();  // the connection of its own outlives SDL
    }
    state = Device{};
    DropStatusTexture(false);
}

}  // namespace sdl

}  // namespace platform
