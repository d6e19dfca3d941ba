// Game controllers over SDL's game-controller API: opened as they are
// plugged in, their buttons and axes handed to the controller map.
#include <SDL.h>

#include <vector>

#include "portable/gamepad_map.h"
#include "portable/keyboard.h"
#include "sdl/state.h"

namespace platform::sdl {

namespace {

// Each entry holds one SDL reference, taken in ControllerAdded and given back in ControllerRemoved
// or CloseControllers; no two entries share an instance id.
std::vector<SDL_GameController*> controllers;

// SDL's controller buttons and axes in the mapping's own terms.
bool PadButtonOf(uint8_t button, portable::PadButton* out) {
    // Indexed by SDL's button number, so the order must stay SDL's: number 11 gives DpadUp.
    static const portable::PadButton kButtons[] = {
        portable::PadButton::A,
        portable::PadButton::B,
        portable::PadButton::X,
        portable::PadButton::Y,
        portable::PadButton::Back,
        portable::PadButton::Guide,
        portable::PadButton::Start,
        portable::PadButton::LeftStick,
        portable::PadButton::RightStick,
        portable::PadButton::LeftShoulder,
        portable::PadButton::RightShoulder,
        portable::PadButton::DpadUp,
        portable::PadButton::DpadDown,
        portable::PadButton::DpadLeft,
        portable::PadButton::DpadRight,
    };
    // Checks just the two ends against SDL's numbering; a swap between them would still compile.
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    // Newer SDL releases number further buttons from 15 up; these get false, and out is left
    // unwritten.
    if (button >= sizeof kButtons / sizeof kButtons[0]) return false;
    *out = kButtons[button];
    return true;
}

bool PadAxisOf(uint8_t axis, portable::PadAxis* out) {
    static const portable::PadAxis kAxes[] = {
        portable::PadAxis::LeftX,  portable::PadAxis::LeftY,       portable::PadAxis::RightX,
        portable::PadAxis::RightY, portable::PadAxis::LeftTrigger, portable::PadAxis::RightTrigger,
    };
    static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);
    // Axis 4 gives LeftTrigger; 6 or more gets false and leaves out unwritten.
    if (axis >= sizeof kAxes / sizeof kAxes[0]) return false;
    *out = kAxes[axis];
    return true;
}

// Controllers come and go while the game runs; those already plugged in at
// start arrive as added devices too.
void ControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index is a place in SDL's current device list and shifts as devices come and go.
    // The instance id stays with this connection, and later events carry it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (SDL_GameController* c : controllers) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            SDL_GameControllerClose(controller);  // already open: drop the extra reference
            return;
        }
    }
    controllers.push_back(controller);
    portable::Pads().Added(id);
}

void ControllerRemoved(SDL_JoystickID id) {
    // Done before the search, so the map is told even when no open handle matches the id.
    portable::Pads().Removed(id);
    for (size_t i = 0; i < controllers.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == id) {
            SDL_GameControllerClose(controllers[i]);
            // The erase shifts later entries down, so the loop must not go on from this index; ids
            // are unique, so there is no second match to find.
            controllers.erase(controllers.begin() + long(i));
            return;
        }
    }
}

}  // namespace

// Returns the portable::PadButton number of a button just pressed, after the map has it, and -1
// for releases, axis motion, device changes and buttons outside the table.
int ControllerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index; in the removed, button and axis events it is an
            // instance id.
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            portable::PadButton button;
            if (PadButtonOf(e.cbutton.button, &button)) {
                portable::Pads().Button(e.cbutton.which, button,
                                        e.type == SDL_CONTROLLERBUTTONDOWN);
                if (e.type == SDL_CONTROLLERBUTTONDOWN) return int(button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            portable::PadAxis axis;
            if (PadAxisOf(e.caxis.axis, &axis))
                portable::Pads().Axis(e.caxis.which, axis, e.caxis.value);
            break;
        }
        default:
            break;
    }
    return -1;
}

void CloseControllers() {
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
    controllers.clear();
}

}  // namespace platform::sdl
