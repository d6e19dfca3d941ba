/*
 * Remembers the last reported buttons and axes of each connected pad and works out from them
 * whether a virtual key is held. Added must come first for a pad, since Button and Axis drop
 * reports for an id that Find does not know. Held translates at the moment it is asked, through
 * PadHolds and KeyOfButton, so no separate key state is stored that could fall out of step.
 */
#include "platform/sdl/gamepad_map.h"

#include <algorithm>

namespace platform::sdl {

namespace {

constexpr int kEnter = 13, kShift = 16, kControl = 17, kEscape = 27;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

}  // namespace

int KeyOfButton(PadButton button) {
    switch (button) {
        case PadButton::A:
        case PadButton::RightShoulder:
            return kControl;
        case PadButton::B:
        case PadButton::X:
        case PadButton::LeftShoulder:
            return kShift;
        case PadButton::Y:
            return kEnter;
        case PadButton::Start:
        case PadButton::Back:
            return kEscape;
        case PadButton::DpadUp:
            return kUp;
        case PadButton::DpadDown:
            return kDown;
        case PadButton::DpadLeft:
            return kLeft;
        case PadButton::DpadRight:
            return kRight;
        default:
            return 0;
    }
}

// Points into pads_, so the result is good just until Added or Removed changes the list.
GamepadMap::Pad* GamepadMap::Find(int32_t pad) {
    for (Pad& p : pads_)
        if (p.id == pad) return &p;
    return nullptr;
}

void GamepadMap::Added(int32_t pad) {
    // A repeated Added keeps the pad's present state.
    if (Find(pad)) return;
    Pad p;
    p.id = pad;
    pads_.push_back(p);
}

// The pad's state goes with it, so keys it alone held read as released.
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
    // Kept within 16 bits: 40000 is stored as 32767.
    p->axes[int(axis)] = std::clamp(value, -32768, 32767);
}

bool GamepadMap::PadHolds(const Pad& pad, int virtualKey) {
    for (int b = 0; b < int(PadButton::Count); ++b)
        if (pad.buttons[b] && KeyOfButton(PadButton(b)) == virtualKey) return true;
    // Each stick axis on its own, so a diagonal past the dead zone holds two arrows.
    const int x = pad.axes[int(PadAxis::LeftX)];
    const int y = pad.axes[int(PadAxis::LeftY)];  // positive is down
    // The comparisons are strict: a stick exactly at the dead zone holds no arrow.
    switch (virtualKey) {
        case kLeft:
            return x < -kStickDeadZone;
        case kRight:
            return x > kStickDeadZone;
        case kUp:
            return y < -kStickDeadZone;
        case kDown:
            return y > kStickDeadZone;
        default:
            return false;
    }
}

bool GamepadMap::Held(int virtualKey) const {
    if (virtualKey == 0) return false;  // what unmapped buttons stand for
    // One pad is enough: a key held on two pads stays held when one lets go.
    for (const Pad& p : pads_)
        if (PadHolds(p, virtualKey)) return true;
    return false;
}

}  // namespace platform::sdl
