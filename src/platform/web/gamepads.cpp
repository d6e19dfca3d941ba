// Controllers in a browser page, through the Gamepad API with the desktop's
// mapping; they hold the game's keys through the controller map.
#include <emscripten/html5.h>

#include <cstring>

#include "portable/gamepad_map.h"
#include "portable/keyboard.h"
#include "seam/extras.h"
#include "seam/window.h"
#include "web/web_state.h"

namespace platform {

namespace {

bool padConnected[64] = {};
bool padButtonDown[64][int(portable::PadButton::Count)] = {};

// The standard mapping's buttons in the controller map's own terms.
bool PadButtonOf(int index, portable::PadButton* out) {
    static const portable::PadButton kButtons[] = {
        portable::PadButton::A,
        portable::PadButton::B,
        portable::PadButton::X,
        portable::PadButton::Y,
        portable::PadButton::LeftShoulder,
        portable::PadButton::RightShoulder,
        portable::PadButton::Count,
        portable::PadButton::Count,  // the triggers: axes on the desktop
        portable::PadButton::Back,
        portable::PadButton::Start,
        portable::PadButton::LeftStick,
        portable::PadButton::RightStick,
        portable::PadButton::DpadUp,
        portable::PadButton::DpadDown,
        portable::PadButton::DpadLeft,
        portable::PadButton::DpadRight,
        portable::PadButton::Guide,
    };
    if (index < 0 || index >= int(sizeof kButtons / sizeof kButtons[0])) return false;
    if (kButtons[index] == portable::PadButton::Count) return false;
    *out = kButtons[index];
    return true;
}

int AxisValue(double v) {
    if (v > 1.0) v = 1.0;
    if (v < -1.0) v = -1.0;
    return int(v * 32767.0);
}

}  // namespace

namespace page {

// Controllers are read once per poll of the keyboard; the page's Gamepad API
// has no events for buttons.
void SampleGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < 64; ++i) {
        EmscriptenGamepadEvent pad;
        const bool present = i < count &&
                             emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
                             pad.connected && std::strcmp(pad.mapping, "standard") == 0;
        if (!present) {
            if (padConnected[i]) portable::Pads().Removed(i);
            padConnected[i] = false;
            continue;
        }
        if (!padConnected[i]) portable::Pads().Added(i);
        padConnected[i] = true;
        for (int b = 0; b < pad.numButtons && b < 64; ++b) {
            portable::PadButton button;
            if (!PadButtonOf(b, &button)) continue;
            const bool down = pad.digitalButton[b] != 0;
            // A button going down reaches the F1 panel, as on the desktop.
            if (down && !padButtonDown[i][int(button)])
                page::Post(kMsgPadButtonDown, uintptr_t(button), 0);
            padButtonDown[i][int(button)] = down;
            portable::Pads().Button(i, button, down);
        }
        if (pad.numAxes >= 2) {
            portable::Pads().Axis(i, portable::PadAxis::LeftX, AxisValue(pad.axis[0]));
            portable::Pads().Axis(i, portable::PadAxis::LeftY, AxisValue(pad.axis[1]));
        }
        if (pad.numButtons >= 8) {
            portable::Pads().Axis(i, portable::PadAxis::LeftTrigger,
                                  AxisValue(pad.analogButton[6]));
            portable::Pads().Axis(i, portable::PadAxis::RightTrigger,
                                  AxisValue(pad.analogButton[7]));
        }
    }
}

}  // namespace page

}  // namespace platform
