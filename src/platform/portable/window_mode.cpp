/*
 * Decides, from plain numbers and key events, what a hot key does, where the picture sits and how
 * large the window starts. HotKeys carries state from a press to its release; the size functions
 * keep none and depend only on their arguments.
 */
#include "portable/window_mode.h"

#include <algorithm>
#include <cstdint>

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

Box PictureBox(int width, int height) {
    Box box{};
    // Cross-multiplied in 64 bits to compare shapes without fractions or overflow. 1920 x 1080
    // gives 5760 against 4320, so the height rules: the box is 1440 wide, at x 240. 1280 x 1024 is
    // too narrow and gets 1280 x 960, at y 32.
    if (int64_t(width) * 3 >= int64_t(height) * 4) {
        box.height = height;
        box.width = int((int64_t(height) * 4 + 1) / 3);
    } else {
        box.width = width;
        box.height = int((int64_t(width) * 3 + 2) / 4);
    }
    box.width = std::min(box.width, width);
    box.height = std::min(box.height, height);
    box.x = (width - box.width) / 2;
    box.y = (height - box.height) / 2;
    return box;
}

namespace {
// Room for the window manager's frame and title bar, which the usable area
// does not leave out.
constexpr int kFrameWidth = 16, kFrameHeight = 48;
}  // namespace

WindowSize DefaultWindowSize(int usableWidth, int usableHeight) {
    for (int k = 3; k > 1; --k) {
        // Three times needs 976 x 768 and twice 656 x 528, frame included; 320 x 240 is returned
        // unchecked.
        if (320 * k + kFrameWidth <= usableWidth && 240 * k + kFrameHeight <= usableHeight)
            return {320 * k, 240 * k};
    }
    return {320, 240};
}

WindowSize StartWindowSize(int savedWidth, int savedHeight, int usableWidth, int usableHeight) {
    // A saved size is compared without the frame allowance; 0 x 0 falls through to the default.
    if (savedWidth > 0 && savedHeight > 0 && savedWidth <= usableWidth &&
        savedHeight <= usableHeight)
        return {savedWidth, savedHeight};
    return DefaultWindowSize(usableWidth, usableHeight);
}

bool IsPlayersSize(int width, int height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0) return false;
    // One side clearly short of the area is enough: in 1920 x 1080, 1000 x 1060 counts but 1910 x
    // 1040 does not.
    return width + kFrameWidth < usableWidth || height + kFrameHeight < usableHeight;
}

}  // namespace platform::portable
