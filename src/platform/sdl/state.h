// State shared by the SDL backend's files (one per seam header). Only this
// backend includes it.
#pragma once
#include <SDL.h>

#include "driver/keys.h"
#include "portable/audio_engine.h"
#include "portable/window_mode.h"
#include "seam/extras.h"
#include "seam/window.h"
#include "settings/bindings.h"

namespace platform::sdl {

SDL_Window* MainWindow();
// The event type the backend uses to carry posted window messages.
uint32_t PostedEventType();

// SDL's video started, once (video.cpp).
bool InitVideo();

// The window's mode and size (window_mode.cpp): the size and flags to make it
// with, where it was made, between full screen and a window as Alt+Enter
// does, and a size the window system gave it.
void StartSize(int* width, int* height, uint32_t* flags);
void Placed(SDL_Window* window, int width, int height);
void ToggleFullScreen();
void Resized(int width, int height);

// The keys a virtual-key code stands for, by SDL key (so a letter is where the
// keyboard's layout has it); Return, Shift and Control have two each. The code
// of an SDL key, 0 for one the game has no code for (key_map.cpp).
struct KeyPair {
    SDL_Keycode first, second;
};
KeyPair SdlKeysOf(int code);
int CodeOfSdlKey(SDL_Keycode key);
// The hot key an SDL key is (Return, keypad Enter, F12, or none).
driver::HotKey HotKeyOfSdlKey(SDL_Keycode key);

// The controllers (controllers.cpp), feeding portable::Pads(): an SDL event
// of theirs handled (the index of a button that went down, else -1), and all
// of them closed at the end.
int ControllerEvent(const SDL_Event& event);
void CloseControllers();

// The sound output's engine (null before SoundCreate); the sequencer plays in it.
portable::AudioEngine* Engine();
// Asks the display to save the next frame it presents (set by the F12 key).
void RequestScreenshot();
// True once platform::Shutdown has run SDL_Quit: nothing may call SDL after it.
bool IsShutDown();
// The window's size as the window system has it, where SDL's own may be out
// of date (X11); false where SDL's is the one to trust.
bool WindowSystemSize(SDL_Window* window, int* width, int* height);

}  // namespace platform::sdl
