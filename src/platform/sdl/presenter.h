// The present thread of the SDL display (the player's setting present =
// vsync): it owns the renderer, and at each refresh of the display it takes the
// newest picture the game has finished, converts, scales and presents it,
// waiting for the display's vertical blank. The game thread only hands its
// pictures over and goes on. Only the SDL backend includes this.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// Starts the present thread, which makes the renderer (with vsync) and the
// textures for `window` through MakeDevice; false, with no thread left, when
// that fails.
bool StartPresenter(SDL_Window* window);
// Stops the thread; before it ends it destroys the renderer (DropDevice).
void StopPresenter();
bool PresenterRunning();
// Game thread: hands a finished 320 x 200 picture and its palette over.
void HandOver(const uint8_t* pixels, const uint32_t lookup[256]);
// The next picture handed over is presented even when it is the one on the
// screen (something drawn beside it changed, or a screenshot is asked for).
void PresentAgain();

// In picture.cpp, on the thread that owns the renderer.
bool MakeDevice(SDL_Window* window, bool vsync);
int32_t ShowPicture(const uint8_t* pixels, const uint32_t lookup[256]);
SDL_Renderer* RendererOfDevice();
void DropDevice();

// With KROLAN_PRESENT_TRACE=FILE set, one line per picture handed over and per
// picture presented, "post|present NUMBER NANOSECONDS" (CLOCK_REALTIME), for
// scripts/measure_sdl.sh; nothing otherwise.
void TracePicture(const char* what, uint64_t number);

}  // namespace platform::sdl
