// State shared by the SDL backend's files (one per seam header). Only this
// backend includes it.
#pragma once
#include <SDL.h>

#include "portable/audio_engine.h"
#include "portable/gamepad_map.h"
#include "portable/window_mode.h"

namespace platform::sdl {

SDL_Window* MainWindow();
// The event type the backend uses to carry posted window messages.
uint32_t PostedEventType();
// The window's hot-key latch and the controllers, which the key state reads.
const portable::HotKeys& HotKeyState();
const portable::GamepadMap& Gamepads();
// The sound output's engine (null before SoundCreate); the sequencer plays in it.
portable::AudioEngine* Engine();
// Whether the player's settings ask the flip to wait for the vertical blank.
bool VsyncWanted();
// Whether the window is to be full screen: the player's choice at start, then
// the last Alt+Enter or F1 switch.
bool FullScreenWanted();
// Asks the display to save the next frame it presents (set by the F12 key).
void RequestScreenshot();
// True once platform::Shutdown has run SDL_Quit: nothing may call SDL after it.
bool IsShutDown();
// The window's size as the window system has it, where SDL's own may be out
// of date (X11); false where SDL's is the one to trust.
bool WindowSystemSize(SDL_Window* window, int* width, int* height);
// Destroys the display's textures and renderer (the window is about to go).
void ReleaseRenderer();

}  // namespace platform::sdl
