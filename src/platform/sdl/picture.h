// The SDL display's device, shared by its files: the renderer and its
// textures (picture.cpp), the viewer's status bar drawn under the picture
// (status_bar.cpp). The display driver over them is display.cpp.
// Only the SDL backend includes this.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;

// picture.cpp. DisplayCreate's device on `window`: with vsync the present
// thread makes the renderer and keeps it, else it is made here, presenting at
// once; false when it cannot be made.
bool OpenDevice(SDL_Window* window, bool vsync);
// Whether the renderer exists (made by either thread).
bool DeviceOpen();
// The streaming texture the picture is uploaded into, made once; false when
// it cannot be. Whether it exists.
bool PreparePictureTexture();
bool PictureTextureExists();
// Forgets the renderer and its textures (destroyed first unless the present
// thread owns them or SDL has shut down).
void CloseDevice();

// status_bar.cpp, on the thread that presents. The line to show with this
// picture (true when it changed since the last); the bar's height for an
// output `outHeight` pixels tall (0 without a line); the bar drawn.
bool TakeStatusLine();
int StatusBarHeight(int outHeight);
// The line taken, drawn in 0xAARRGGBB pixels kStatusLineHeight rows high and
// *width wide.
std::vector<uint32_t> StatusLinePixels(int* width);
void DrawStatusBar(SDL_Renderer* renderer, int outWidth, int outHeight, int barHeight,
                   bool changed);
// The bar's texture destroyed (`destroy`) or only forgotten (its renderer is gone).
void DropStatusTexture(bool destroy);

}  // namespace platform::sdl
