// The window's drawable as the X server has it, followed on a connection of
// the display's own, and pictures put into it without GL. Everything here
// runs on the thread that presents (the present thread, or the game's with
// present = immediate). Only the SDL backend includes this.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// Whether the pictures go through PutPicture: asked for where GL is drawn by
// the processor, and granted where the X server takes them (DrawByProcessor).
bool DrawByProcessor(SDL_Window* window);
bool DrawingByProcessor();
// The viewer's status bar along the bottom of the window: `height` rows (none
// when 0) of `paper`, and its line's pixels, `textWidth` x `textHeight`, drawn
// as many times their size as fit it.
struct StatusStrip {
    int height = 0;
    uint32_t paper = 0;
    const uint32_t* text = nullptr;
    int textWidth = 0, textHeight = 0;
};
// The 320 x 200 picture through `lookup`, scaled into the window as the
// renderer's two passes scale it, with the status bar, handed to the X
// server; false when it could not be.
bool PutPicture(SDL_Window* window, const uint8_t* pixels, const uint32_t lookup[256],
                const StatusStrip& status);
// The connection and its picture let go (the device is going).
void ForgetDrawable();

}  // namespace platform::sdl
