#include "portable/gamepad_map.h"

#include <algorithm>

#include "seam/clock_keys.h"

namespace platform::portable {

int KeyOfButton(PadButton button) {
    switch (button) {
        case PadButton::A:
        case PadButton::RightShoulder:
            return KeyControl;
        case PadButton::B:
        case PadButton::X:
        case PadButton::LeftShoulder:
            return KeyShift;
        case PadButton::Y:
            return KeyEnter;
        case PadButton::Start:
        case PadButton::Back:
            return KeyEscape;
        case PadButton::DpadUp:
            return KeyUp;
        case PadButton::DpadDown:
            return KeyDown;
        case PadButton::DpadLeft:
            return KeyLeft;
        case PadButton::DpadRight:
            return KeyRight;
        default:
            return 0;
    }
}

GamepadMap::Pad* GamepadMap::Find(int32_t pad) {
    for (Pad& p : pads_)
        if (p.id == pad) return &p;
    return nullptr;
}

void GamepadMap::Added(int32_t pad) {
    if (Find(pad)) return;
    Pad p;
    p.id = pad;
    pads_.push_back(p);
}

void GamepadMap::Removed(int32_t pad) {
    pads_.erase(
        std::remove_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == pad; }),
        pads_.end());
}

void GamepadMap::Button(int32_t pad, PadButton button, bool down) {
    Pad* p = Find(pad);
    if (!p || button >= PadButton::Count) return;
    p->buttons[int(button)] = down;
}

void GamepadMap::Axis(int32_t pad, PadAxis axis, int value) {
    Pad* p = Find(pad);
    if (!p || axis >= PadAxis::Count) return;
    p->axes[int(axis)] = std::clamp(value, -32768, 32767);
}

bool GamepadMap::PadHolds(const Pad& pad, int virtualKey) {
    for (int b = 0; b < int(PadButton::Count); ++b)
        if (pad.buttons[b] && KeyOfButton(PadButton(b)) == virtualKey) return true;
    // Each stick axis on its own, so a diagonal past the dead zone holds two arrows.
    const int x = pad.axes[int(PadAxis::LeftX)];
    const int y = pad.axes[int(PadAxis::LeftY)];  // positive is down
    switch (virtualKey) {
        case KeyLeft:
            return x < -kStickDeadZone;
        case KeyRight:
            return x > kStickDeadZone;
        case KeyUp:
            return y < -kStickDeadZone;
        case KeyDown:
            return y > kStickDeadZone;
        default:
            return false;
    }
}

bool GamepadMap::Held(int virtualKey) const {
    if (virtualKey == 0) return false;  // what unmapped buttons stand for
    for (const Pad& p : pads_)
        if (PadHolds(p, virtualKey)) return true;
    return false;
}

}  // namespace platform::portable
