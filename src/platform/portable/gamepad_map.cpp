/*
 * Turns controller events into an answer to whether a game key is held. Added, Button and Axis
 * record each pad's raw state, and Held works from it afresh on every call, so changed bindings
 * apply at once to buttons already down. HoldBack marks what is held at that moment, and later
 * Button and Axis events lift the marks.
 */
#include "portable/gamepad_map.h"

#include <algorithm>

#include "seam/clock_keys.h"

namespace platform::portable {

namespace {

constexpr int kLeft = KeyLeft, kUp = KeyUp, kRight = KeyRight, kDown = KeyDown;

}  // namespace

int KeyOfButton(PadButton button) {
    return krolan::PadBindings::Defaults().GameKeyOfButton(int(button));
}

int GamepadMap::KeyOf(PadButton button) const {
    return bindings_.GameKeyOfButton(int(button));
}

// The pointer goes into pads_, so it must not be kept across Added or Removed, which can move the
// elements.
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
    // Only a release lifts the mark; another down event leaves the button held back.
    if (!down) p->heldBackButtons[int(button)] = false;
}

void GamepadMap::Axis(int32_t pad, PadAxis axis, int value) {
    Pad* p = Find(pad);
    if (!p || axis >= PadAxis::Count) return;
    p->axes[int(axis)] = std::clamp(value, -32768, 32767);
    // With right held back at x = 20000, a move to 12000 lifts the mark, since Leans compares
    // strictly, and 12001 then counts as right again.
    for (int lean = 0; lean < LeanCount; ++lean)
        if (!Leans(*p, lean)) p->heldBackLeans[lean] = false;
}

void GamepadMap::HoldBack() {
    for (Pad& p : pads_) {
        for (int b = 0; b < int(PadButton::Count); ++b) p.heldBackButtons[b] = p.buttons[b];
        for (int lean = 0; lean < LeanCount; ++lean) p.heldBackLeans[lean] = Leans(p, lean);
    }
}

// Each stick axis on its own, so a diagonal past the dead zone holds two arrows.
bool GamepadMap::Leans(const Pad& pad, int lean) {
    const int x = pad.axes[int(PadAxis::LeftX)];
    const int y = pad.axes[int(PadAxis::LeftY)];  // positive is down
    switch (lean) {
        case LeanLeft:
            return x < -kStickDeadZone;
        case LeanRight:
            return x > kStickDeadZone;
        case LeanUp:
            return y < -kStickDeadZone;
        case LeanDown:
            return y > kStickDeadZone;
        default:
            return false;
    }
}

// Buttons come first, so a held-back one does not hide another button or a lean for the same key.
// Only the four arrows can come from the stick.
bool GamepadMap::PadHolds(const Pad& pad, int virtualKey) const {
    for (int b = 0; b < int(PadButton::Count); ++b) {
        if (pad.buttons[b] && !pad.heldBackButtons[b] && KeyOf(PadButton(b)) == virtualKey)
            return true;
    }
    int lean = LeanCount;
    switch (virtualKey) {
        case kLeft:
            lean = LeanLeft;
            break;
        case kRight:
            lean = LeanRight;
            break;
        case kUp:
            lean = LeanUp;
            break;
        case kDown:
            lean = LeanDown;
            break;
        default:
            return false;
    }
    return Leans(pad, lean) && !pad.heldBackLeans[lean];
}

bool GamepadMap::Held(int virtualKey) const {
    // Without this, a pressed button with no binding would match key 0.
    if (virtualKey == 0) return false;  // what unmapped buttons stand for
    for (const Pad& p : pads_)
        if (PadHolds(p, virtualKey)) return true;
    return false;
}

}  // namespace platform::portable
