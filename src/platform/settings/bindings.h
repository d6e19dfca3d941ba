// What the player's keys and controller buttons stand for. The game polls its
// eight keys by their own codes, and those never change; a binding says which
// key on the keyboard, or which controller button, holds each one.
#pragma once
#include <cstdint>

namespace krolan {

// The game's eight keys, in the order the settings file and the F1 panel list
// them.
enum Action : int {
    ActionLeft,
    ActionRight,
    ActionUp,
    ActionDown,
    ActionFire,
    ActionWeapon,
    ActionPause,
    ActionChoose,
    ActionCount,
    ActionNone = -1,
};

// The code the game polls for an action: the arrows, Control, Shift, Escape, Enter.
int GameKeyOfAction(int action);
// The setting's name ("left", "fire", "choose") and the panel's label ("Left",
// "Fire", "Choose"); null outside the eight.
const char* ActionName(int action);
const char* ActionLabel(int action);
// ActionNone for a name that is no action (case is ignored).
int ActionOfName(const char* name, int length);

// One keyboard key per action, each key held by at most one action.
struct KeyBindings {
    int key[ActionCount];

    static KeyBindings Defaults();
    // The action a key is bound to, ActionNone for a free key.
    int ActionOfKey(int code) const;
    bool operator==(const KeyBindings&) const = default;
};

// Binds `action` to `code`. When another action holds that key it takes the
// action's old key in exchange, so no action is ever left without one. A code
// with no key name, or an action outside the eight, changes nothing (false).
bool Rebind(KeyBindings& keys, int action, int code);

// The controller's buttons, in the order SDL's game-controller API numbers them.
enum PadButtonIndex : int {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadButtonCount,
};

// The setting's name of a button ("a", "start", "dpad_up", ...); null outside them.
const char* PadButtonName(int button);
int PadButtonOfName(const char* name, int length);  // -1 for none

// The action each controller button stands for (ActionNone for nothing).
// Several buttons may share one action; the left stick always moves.
struct PadBindings {
    int8_t action[PadButtonCount];

    // Fire on A and the right shoulder, the weapon switch on B, X and the left
    // shoulder, choosing on Y, the pause on Start and Back, moving on the D-pad.
    // Fire is never on the button that chooses: shots fired in play would
    // otherwise choose in the pause menu the moment it opens.
    static PadBindings Defaults();
    // The game key a button holds, 0 for none.
    int GameKeyOfButton(int button) const;
    bool operator==(const PadBindings&) const = default;
};

// Choosing a new key for one action, as the F1 panel does it: start with the
// action, then the next bindable key (or controller button) pressed binds it;
// Cancel leaves every binding as it was.
class KeyRemap {
  public:
    void Start(int action);
    void Cancel() { action_ = ActionNone; }
    bool Waiting() const { return action_ != ActionNone; }
    int WaitingAction() const { return action_; }
    // A key pressed while waiting. A key that cannot be bound is passed over
    // and the remap goes on waiting (false); any other ends it.
    bool PressKey(KeyBindings& keys, int code);
    // A controller button pressed while waiting: the button now stands for the
    // action (other buttons keep theirs).
    bool PressButton(PadBindings& pad, int button);

  private:
    int action_ = ActionNone;
};

}  // namespace krolan
