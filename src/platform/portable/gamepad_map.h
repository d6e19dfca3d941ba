// What a game controller means to the game: its buttons and left stick read as
// the keys the game already knows. Plain state, no SDL types, so the mapping
// can be driven by tests; the SDL backend feeds it controller events.
//
// The buttons follow the player's bindings; without any they are:
//   D-pad, left stick    arrows (move; up/down in the menus)
//   A, right shoulder    Control (fire)
//   B, X, left shoulder  Shift (switch weapon)
//   Y                    Enter (choose in the menus)
//   Start, Back          Escape (pause and resume, skip the opening)
//
// Firing never stands for Enter: an Enter press during play stays latched by
// the game and would close the pause menu the moment it opens. Only Y, which
// does nothing in play, produces it.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/bindings.h"

namespace platform::portable {

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// How far (of 32767) the stick must lean before it counts as an arrow: worn
// sticks rest well off centre.
constexpr int kStickDeadZone = 12000;

// The virtual-key code a button stands for with the usual bindings, 0 for none.
int KeyOfButton(PadButton button);

class GamepadMap {
  public:
    // `pad` is the controller's own number, stable while it stays plugged in.
    void Added(int32_t pad);
    // Everything the pad held is let go.
    void Removed(int32_t pad);
    // Events of pads never added (or already removed) are ignored.
    void Button(int32_t pad, PadButton button, bool down);
    void Axis(int32_t pad, PadAxis axis, int value);  // -32768..32767
    // Held on any pad.
    bool Held(int virtualKey) const;
    int PadCount() const { return int(pads_.size()); }

    void SetBindings(const krolan::PadBindings& bindings) { bindings_ = bindings; }
    // The virtual-key code a button stands for now, 0 for none.
    int KeyOf(PadButton button) const;
    // What is held now reads as let go until it is released (and, for the
    // stick, until it leans that way again).
    void HoldBack();

  private:
    enum Lean { LeanLeft, LeanRight, LeanUp, LeanDown, LeanCount };
    struct Pad {
        int32_t id = 0;
        bool buttons[int(PadButton::Count)] = {};
        int axes[int(PadAxis::Count)] = {};
        bool heldBackButtons[int(PadButton::Count)] = {};
        bool heldBackLeans[LeanCount] = {};
    };
    Pad* Find(int32_t pad);
    static bool Leans(const Pad& pad, int lean);
    bool PadHolds(const Pad& pad, int virtualKey) const;
    std::vector<Pad> pads_;
    krolan::PadBindings bindings_ = krolan::PadBindings::Defaults();
};

}  // namespace platform::portable
