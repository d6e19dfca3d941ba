// State shared by the SDL backend's files (window, display, audio). Only this
// backend includes it.
#pragma once
#include <SDL.h>

namespace platform::sdl {

SDL_Window* MainWindow();
// The event type the backend uses to carry posted window messages.
uint32_t PostedEventType();

}  // namespace platform::sdl
