// The keys the platform keeps for itself (Alt+Enter switches between full
// screen and a window, F12 takes a screenshot) and the window's first size.
// Plain state, no SDL types, so tests can drive it with key events.
#pragma once

namespace platform::portable {

enum class HotKey { Other, Return, KeypadEnter, F12 };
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

struct WindowSize {
    int width, height;
};

// Three times the picture at its 4:3 shape (960 x 720), or the largest smaller
// multiple that fits the usable desktop area with the window's frame; never
// below 1x (320 x 240).
WindowSize DefaultWindowSize(int usableWidth, int usableHeight);

}  // namespace platform::portable
