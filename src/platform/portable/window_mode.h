// The keys the platform keeps for itself (Alt+Enter switches between full
// screen and a window, F12 takes a screenshot) and the window's first size.
// Plain state, no SDL types, so tests can drive it with key events.
#pragma once
#include "driver/keys.h"

namespace platform::portable {

using driver::HotKey;
enum class HotKeyAction { None, ToggleFullScreen, Screenshot };

// The Enter of an Alt+Enter stays hidden from the game until it is let go:
// seen as a held Enter it would choose in a menu, or stay latched in play and
// close the pause menu the moment it opens.
class HotKeys {
  public:
    HotKeyAction KeyDown(HotKey key, bool altHeld, bool repeat);
    void KeyUp(HotKey key);
    // True while `key` is down as part of Alt+Enter.
    bool Hidden(HotKey key) const;

  private:
    bool hiddenReturn_ = false;
    bool hiddenKeypad_ = false;
};

// A rectangle of the window's drawable, from its top-left corner.
struct Box {
    int x, y, width, height;
};

// The largest 4:3 box centred in a drawable of `width` x `height` pixels:
// where the picture goes, with black bars beside or above and below it.
Box PictureBox(int width, int height);

struct WindowSize {
    int width, height;
};

// Three times the picture at its 4:3 shape (960 x 720), or the largest smaller
// multiple that fits the usable desktop area with the window's frame; never
// below 1x (320 x 240).
WindowSize DefaultWindowSize(int usableWidth, int usableHeight);

// The window's size at start: the saved one when there is one and it fits the
// usable desktop area, else the default above.
WindowSize StartWindowSize(int savedWidth, int savedHeight, int usableWidth, int usableHeight);

// Whether a size the window was given is the player's own choice, to keep for
// the next start: not when it fills the usable area (a window manager that
// keeps every window as large as the screen, or a maximised window).
bool IsPlayersSize(int width, int height, int usableWidth, int usableHeight);

}  // namespace platform::portable
