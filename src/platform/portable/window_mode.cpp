#include "portable/window_mode.h"

namespace platform::portable {

HotKeyAction HotKeys::KeyDown(HotKey key, bool altHeld, bool repeat) {
    bool* hidden = key == HotKey::Return        ? &hiddenReturn_
                   : key == HotKey::KeypadEnter ? &hiddenKeypad_
                                                : nullptr;
    if (hidden) {
        // Auto-repeat of a held key changes nothing: one toggle per press.
        if (repeat) return HotKeyAction::None;
        *hidden = altHeld;
        return altHeld ? HotKeyAction::ToggleFullScreen : HotKeyAction::None;
    }
    if (key == HotKey::F12 && !repeat) return HotKeyAction::Screenshot;
    return HotKeyAction::None;
}

void HotKeys::KeyUp(HotKey key) {
    if (key == HotKey::Return) hiddenReturn_ = false;
    if (key == HotKey::KeypadEnter) hiddenKeypad_ = false;
}

bool HotKeys::Hidden(HotKey key) const {
    if (key == HotKey::Return) return hiddenReturn_;
    if (key == HotKey::KeypadEnter) return hiddenKeypad_;
    return false;
}

WindowSize DefaultWindowSize(int usableWidth, int usableHeight) {
    // Room for the window manager's frame and title bar, which the usable
    // area does not leave out.
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    for (int k = 3; k > 1; --k) {
        if (320 * k + kFrameWidth <= usableWidth && 240 * k + kFrameHeight <= usableHeight)
            return {320 * k, 240 * k};
    }
    return {320, 240};
}

}  // namespace platform::portable
