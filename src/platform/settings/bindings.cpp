/*
 * Translates between the game's fixed key codes, the keyboard keys and controller buttons bound to
 * them, and the names used for actions and buttons. Two constant tables hold the codes and names,
 * indexed by Action and PadButtonIndex. KeyRemap holds one waiting action between Start and the
 * press that binds it, and changes the bindings its caller passes in. Lookups answer out-of-range
 * input with 0, null, -1 or ActionNone.
 */
#include "settings/bindings.h"

#include <cstddef>
#include <string_view>

#include "settings/key_names.h"

namespace krolan {

namespace {

struct ActionInfo {
    int gameKey;
    const char* name;
    const char* label;
};

// The rows must follow the order of Action, since they are reached by index.
constexpr ActionInfo kActions[ActionCount] = {
    {KeyCodeLeft, "left", "Left"},     {KeyCodeRight, "right", "Right"},
    {KeyCodeUp, "up", "Up"},           {KeyCodeDown, "down", "Down"},
    {KeyCodeControl, "fire", "Fire"},  {KeyCodeShift, "weapon", "Switch weapon"},
    {KeyCodeEscape, "pause", "Pause"}, {KeyCodeReturn, "choose", "Choose"},
};

// The order must follow PadButtonIndex, as a button's number picks its name.
constexpr const char* kPadButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "left_stick",
    "right_stick",
    "left_shoulder",
    "right_shoulder",
    "dpad_up",
    "dpad_down",
    "dpad_left",
    "dpad_right",
};

bool IsAction(int action) {
    return action >= 0 && action < ActionCount;
}

}  // namespace

int GameKeyOfAction(int action) {
    return IsAction(action) ? kActions[action].gameKey : 0;
}

const char* ActionName(int action) {
    return IsAction(action) ? kActions[action].name : nullptr;
}

const char* ActionLabel(int action) {
    return IsAction(action) ? kActions[action].label : nullptr;
}

int ActionOfName(const char* name, int length) {
    // The length is passed separately, so the name need not end in a zero.
    if (!name || length < 0) return ActionNone;
    for (int action = 0; action < ActionCount; ++action)
        if (SameIgnoringCase({name, size_t(length)}, kActions[action].name)) return action;
    return ActionNone;
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings keys;
    // By default each action sits on the very key the game polls for it.
    for (int action = 0; action < ActionCount; ++action)
        keys.key[action] = kActions[action].gameKey;
    return keys;
}

int KeyBindings::ActionOfKey(int code) const {
    for (int action = 0; action < ActionCount; ++action)
        if (key[action] == code) return action;
    return ActionNone;
}

bool Rebind(KeyBindings& keys, int action, int code) {
    // Both checks come before any change, so a refused call leaves the bindings whole.
    if (!IsAction(action) || !KeyName(code)) return false;
    const int holder = keys.ActionOfKey(code);
    // With fire on Control and weapon on Shift, binding fire to Shift moves weapon to Control.
    // This must come before the next assignment, which overwrites the old key being handed over.
    if (holder != ActionNone && holder != action) keys.key[holder] = keys.key[action];
    keys.key[action] = code;
    return true;
}

const char* PadButtonName(int button) {
    return (button >= 0 && button < PadButtonCount) ? kPadButtonNames[button] : nullptr;
}

int PadButtonOfName(const char* name, int length) {
    if (!name || length < 0) return -1;
    for (int button = 0; button < PadButtonCount; ++button)
        if (SameIgnoringCase({name, size_t(length)}, kPadButtonNames[button])) return button;
    return -1;
}

PadBindings PadBindings::Defaults() {
    PadBindings pad;
    // Buttons not named below, such as the guide button and the two stick presses, stay without an
    // action.
    for (int8_t& action : pad.action) action = ActionNone;
    pad.action[PadA] = ActionFire;
    pad.action[PadRightShoulder] = ActionFire;
    pad.action[PadB] = ActionWeapon;
    pad.action[PadX] = ActionWeapon;
    pad.action[PadLeftShoulder] = ActionWeapon;
    pad.action[PadY] = ActionChoose;
    pad.action[PadStart] = ActionPause;
    pad.action[PadBack] = ActionPause;
    pad.action[PadDpadUp] = ActionUp;
    pad.action[PadDpadDown] = ActionDown;
    pad.action[PadDpadLeft] = ActionLeft;
    pad.action[PadDpadRight] = ActionRight;
    return pad;
}

int PadBindings::GameKeyOfButton(int button) const {
    if (button < 0 || button >= PadButtonCount) return 0;
    // A button with ActionNone falls outside the actions, so GameKeyOfAction gives 0 for it.
    return GameKeyOfAction(action[button]);
}

void KeyRemap::Start(int action) {
    // An invalid action ends any wait already under way.
    action_ = IsAction(action) ? action : ActionNone;
}

bool KeyRemap::PressKey(KeyBindings& keys, int code) {
    // Rebind runs only while waiting, and its refusal returns before action_ is cleared, which is
    // what keeps the wait open for another key.
    if (!Waiting() || !Rebind(keys, action_, code)) return false;
    action_ = ActionNone;
    return true;
}

bool KeyRemap::PressButton(PadBindings& pad, int button) {
    if (!Waiting() || button < 0 || button >= PadButtonCount) return false;
    // Unlike Rebind, this exchanges nothing: buttons may share an action, and the button's former
    // action may be left with no button.
    pad.action[button] = int8_t(action_);
    action_ = ActionNone;
    return true;
}

}  // namespace krolan
