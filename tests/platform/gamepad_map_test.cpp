// The controller mapping: button and stick events in, the held keys the game
// polls out, and what the game's press latches make of them.
#include "portable/gamepad_map.h"

#include <gtest/gtest.h>

#include <set>

#include "headless/headless.h"
#include "input/keyboard.h"

namespace platform::portable {
namespace {

// Windows virtual-key codes, the numbers that Held and headless::SetKey are asked with.
constexpr int kEnter = 13, kShift = 16, kControl = 17, kEscape = 27;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Asks for all 256 codes rather than just the expected ones, so a key held by mistake shows up in
// the comparison too.
std::set<int> HeldKeys(const GamepadMap& pads) {
    std::set<int> held;
    for (int vk = 0; vk < 256; ++vk)
        if (pads.Held(vk)) held.insert(vk);
    return held;
}

// Several buttons share a key, and the guide button and stick clicks hold none. The pad number 3
// shows that ids need not start at 0.
TEST(GamepadMap, EachButtonHoldsExactlyItsKey) {
    const struct {
        PadButton button;
        std::set<int> keys;
    } cases[] = {
        {PadButton::A, {kControl}},
        {PadButton::RightShoulder, {kControl}},
        {PadButton::B, {kShift}},
        {PadButton::X, {kShift}},
        {PadButton::LeftShoulder, {kShift}},
        {PadButton::Y, {kEnter}},
        {PadButton::Start, {kEscape}},
        {PadButton::Back, {kEscape}},
        {PadButton::DpadUp, {kUp}},
        {PadButton::DpadDown, {kDown}},
        {PadButton::DpadLeft, {kLeft}},
        {PadButton::DpadRight, {kRight}},
        {PadButton::Guide, {}},
        {PadButton::LeftStick, {}},
        {PadButton::RightStick, {}},
    };
    for (const auto& c : cases) {
        GamepadMap pads;
        pads.Added(3);
        pads.Button(3, c.button, true);
        EXPECT_EQ(HeldKeys(pads), c.keys) << "button " << int(c.button);
        // Releasing must empty the set again before the next case, which begins with a fresh map.
        pads.Button(3, c.button, false);
        EXPECT_TRUE(HeldKeys(pads).empty()) << "button " << int(c.button);
    }
}

TEST(GamepadMap, FiringAndSwitchingNeverHoldEnter) {
    GamepadMap pads;
    pads.Added(0);
    // All of these are held at once and none is released, so no combination of them adds up to
    // Enter. Y, the button that does hold it, is left out.
    for (PadButton b : {PadButton::A, PadButton::B, PadButton::X, PadButton::Start, PadButton::Back,
                        PadButton::LeftShoulder, PadButton::RightShoulder})
        pads.Button(0, b, true);
    EXPECT_FALSE(pads.Held(kEnter));
    EXPECT_TRUE(pads.Held(kControl));
    EXPECT_TRUE(pads.Held(kShift));
    EXPECT_TRUE(pads.Held(kEscape));
}

TEST(GamepadMap, StickInsideTheDeadZoneHoldsNothing) {
    GamepadMap pads;
    pads.Added(1);
    // The dead zone includes its edges: a value of exactly plus or minus kStickDeadZone still
    // holds nothing. Y gets the opposite sign, so both directions of both axes are covered.
    for (int v : {0, kStickDeadZone, -kStickDeadZone, 4000, -9000}) {
        pads.Axis(1, PadAxis::LeftX, v);
        pads.Axis(1, PadAxis::LeftY, -v);
        EXPECT_TRUE(HeldKeys(pads).empty()) << v;
    }
}

TEST(GamepadMap, StickPastTheDeadZoneHoldsArrows) {
    GamepadMap pads;
    pads.Added(1);
    // One unit past the edge is enough; there is no further threshold.
    pads.Axis(1, PadAxis::LeftX, kStickDeadZone + 1);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kRight}));
    // Swinging straight to the other side, without an event at the centre, must let go of the
    // right arrow.
    pads.Axis(1, PadAxis::LeftX, -32768);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kLeft}));
    // Up and to the left at 45 degrees: both arrows.
    pads.Axis(1, PadAxis::LeftX, -23170);
    // 23170 is about 32768 divided by the square root of 2, the share of each axis at 45 degrees.
    // Negative Y means up.
    pads.Axis(1, PadAxis::LeftY, -23170);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kLeft, kUp}));
    pads.Axis(1, PadAxis::LeftX, 0);
    pads.Axis(1, PadAxis::LeftY, 32767);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kDown}));
    pads.Axis(1, PadAxis::LeftY, 100);
    EXPECT_TRUE(HeldKeys(pads).empty());
}

// Full deflection on each of these axes, so the result does not depend on a threshold.
TEST(GamepadMap, RightStickAndTriggersMoveNothing) {
    GamepadMap pads;
    pads.Added(1);
    pads.Axis(1, PadAxis::RightX, 32767);
    pads.Axis(1, PadAxis::RightY, -32768);
    pads.Axis(1, PadAxis::LeftTrigger, 32767);
    pads.Axis(1, PadAxis::RightTrigger, 32767);
    EXPECT_TRUE(HeldKeys(pads).empty());
}

TEST(GamepadMap, StickAndDpadTogetherHoldOneArrow) {
    GamepadMap pads;
    pads.Added(1);
    pads.Axis(1, PadAxis::LeftX, 30000);
    pads.Button(1, PadButton::DpadRight, true);
    // The stick returns to the centre while the D-pad is still down. Stick and buttons are tracked
    // apart, or this event would release the arrow.
    pads.Axis(1, PadAxis::LeftX, 0);
    EXPECT_TRUE(pads.Held(kRight));  // the D-pad still holds it
    pads.Button(1, PadButton::DpadRight, false);
    EXPECT_FALSE(pads.Held(kRight));
}

TEST(GamepadMap, UnpluggingLetsGoOfEverythingThatPadHeld) {
    GamepadMap pads;
    pads.Added(5);
    pads.Added(9);
    pads.Button(5, PadButton::A, true);
    pads.Axis(5, PadAxis::LeftX, -30000);
    pads.Button(9, PadButton::B, true);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kControl, kLeft, kShift}));
    // No release events come for the A button or the lean, so removal itself must drop them. Shift
    // stays because pad 9 holds it.
    pads.Removed(5);
    EXPECT_EQ(pads.PadCount(), 1);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kShift}));
    // A late event of the removed pad changes nothing.
    pads.Button(5, PadButton::Start, true);
    EXPECT_FALSE(pads.Held(kEscape));
    // Plugged in again it starts with nothing held.
    pads.Added(5);
    // Shift still comes from pad 9; the earlier A press and left lean of pad 5 are not restored.
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kShift}));
}

TEST(GamepadMap, EventsOfPadsNeverAddedAreIgnored) {
    GamepadMap pads;
    pads.Button(2, PadButton::A, true);
    pads.Axis(2, PadAxis::LeftY, 32767);
    EXPECT_TRUE(HeldKeys(pads).empty());
    EXPECT_EQ(pads.PadCount(), 0);
}

TEST(GamepadMap, AddingAPadTwiceKeepsWhatItHolds) {
    GamepadMap pads;
    pads.Added(4);
    pads.Button(4, PadButton::A, true);
    // A repeated add must not reset the pad, or a button held at that moment would be lost until
    // pressed again.
    pads.Added(4);
    EXPECT_EQ(pads.PadCount(), 1);
    EXPECT_TRUE(pads.Held(kControl));
}

TEST(GamepadMap, TwoPadsHoldingTheSameKeyReleaseOnlyWhenBothLetGo) {
    GamepadMap pads;
    pads.Added(0);
    pads.Added(1);
    pads.Button(0, PadButton::A, true);
    // A different button from the other pad's, but the same key: what counts is whether any pad
    // still holds the key, not which button did it.
    pads.Button(1, PadButton::RightShoulder, true);
    pads.Button(0, PadButton::A, false);
    EXPECT_TRUE(pads.Held(kControl));
    pads.Button(1, PadButton::RightShoulder, false);
    EXPECT_FALSE(pads.Held(kControl));
}

// The game's keyboard polls every key once per pass; these passes run it on
// the headless backend with the pad's held keys as the scripted key states.
class PadThroughKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        keyboard.Clear();
        pads.Added(0);
    }
    void TearDown() override { headless::Reset(); }
    // One game pass: the complete key state is copied to the backend first, then polled. Copying
    // released keys as well is what lets the keyboard see them go up.
    void Pass() {
        for (int vk = 0; vk < 256; ++vk) headless::SetKey(vk, pads.Held(vk));
        keyboard.Poll();
    }
    // The pass between press and release is needed: without it the keyboard would poll only after
    // the button was up and never see the tap.
    void Tap(PadButton b) {
        pads.Button(0, b, true);
        Pass();
        pads.Button(0, b, false);
        Pass();
    }
    GamepadMap pads;
    // The fixture's own keyboard, so latches left in the game's global one do not matter.
    krolan::Keyboard keyboard;
};

TEST_F(PadThroughKeyboard, FiringInPlayLeavesNoEnterForThePauseMenu) {
    // Nobody asks for the presses during these passes, so they stay latched. Control and Shift are
    // therefore still reported below, long after their buttons were released.
    for (int i = 0; i < 20; ++i) Tap(PadButton::A);
    Tap(PadButton::B);
    pads.Axis(0, PadAxis::LeftX, 32767);
    Pass();
    Tap(PadButton::Start);
    EXPECT_TRUE(keyboard.WasPressed(krolan::KeyEscape));  // the pause menu opens
    EXPECT_FALSE(keyboard.WasPressed(krolan::KeyEnter));  // and nothing closes it
    EXPECT_TRUE(keyboard.WasPressed(krolan::KeyControl));
    EXPECT_TRUE(keyboard.WasPressed(krolan::KeyShift));
    // The stick was never centred, so the arrow is down in the last pass too.
    EXPECT_TRUE(keyboard.IsDown(krolan::KeyRight) != 0);
}

TEST_F(PadThroughKeyboard, YChoosesInTheMenus) {
    pads.Button(0, PadButton::Y, true);
    Pass();
    EXPECT_NE(keyboard.IsDown(krolan::KeyEnter), 0);     // the title reads it held
    // Asking also clears the latch, which is why the same question after another pass gives false
    // although Y is still down.
    EXPECT_TRUE(keyboard.WasPressed(krolan::KeyEnter));  // the pause menu reads the press
    Pass();
    EXPECT_FALSE(keyboard.WasPressed(krolan::KeyEnter));  // held, not pressed again
}

TEST_F(PadThroughKeyboard, UnpluggingWhileFiringStopsTheFire) {
    pads.Button(0, PadButton::A, true);
    Pass();
    EXPECT_NE(keyboard.IsDown(krolan::KeyControl), 0);
    // No release event is sent; the next pass must find Control up just because the pad is gone.
    pads.Removed(0);
    Pass();
    EXPECT_EQ(keyboard.IsDown(krolan::KeyControl), 0);
}

TEST(GamepadMapBindings, ReboundButtonsHoldTheirNewKeysOnly) {
    // Starts from the defaults and changes three buttons, so the cases can check both the new keys
    // and the bindings left alone.
    krolan::PadBindings bindings = krolan::PadBindings::Defaults();
    bindings.action[krolan::PadA] = krolan::ActionNone;
    bindings.action[krolan::PadX] = krolan::ActionFire;
    bindings.action[krolan::PadStart] = krolan::ActionChoose;
    GamepadMap pads;
    // Set before the pad is added; the pad connected afterwards uses these bindings.
    pads.SetBindings(bindings);
    pads.Added(0);
    const struct {
        PadButton button;
        std::set<int> keys;
    } cases[] = {
        {PadButton::A, {}},
        {PadButton::X, {kControl}},
        {PadButton::Start, {kEnter}},
        {PadButton::Back, {kEscape}},  // untouched bindings stay
        {PadButton::RightShoulder, {kControl}},
    };
    for (const auto& c : cases) {
        pads.Button(0, c.button, true);
        EXPECT_EQ(HeldKeys(pads), c.keys) << int(c.button);
        pads.Button(0, c.button, false);
    }
    // The stick is not a binding: it always moves.
    pads.Axis(0, PadAxis::LeftX, -20000);
    EXPECT_EQ(HeldKeys(pads), std::set<int>{kLeft});
    // KeyOfButton takes no map, so it answers from the usual bindings whatever one GamepadMap was
    // given.
    EXPECT_EQ(KeyOfButton(PadButton::A), kControl);  // the usual map is unchanged
}

TEST(GamepadMapBindings, HeldBackButtonsAndLeansWaitForTheirRelease) {
    GamepadMap pads;
    pads.Added(0);
    pads.Button(0, PadButton::A, true);
    pads.Axis(0, PadAxis::LeftY, 30000);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kControl, kDown}));
    // Masks what is held at this moment without forgetting that it is physically down.
    pads.HoldBack();
    EXPECT_EQ(HeldKeys(pads), std::set<int>{});
    pads.Axis(0, PadAxis::LeftY, 25000);  // still leaning: still held back
    pads.Button(0, PadButton::B, true);   // pressed after: counts
    EXPECT_EQ(HeldKeys(pads), std::set<int>{kShift});
    // Letting go of A and centring the stick ends the hold-back for each, so the same inputs count
    // again below. B was pressed after HoldBack and never released, hence Shift in the final set.
    pads.Button(0, PadButton::A, false);
    pads.Axis(0, PadAxis::LeftY, 0);
    pads.Button(0, PadButton::A, true);
    pads.Axis(0, PadAxis::LeftY, 30000);
    EXPECT_EQ(HeldKeys(pads), (std::set<int>{kControl, kShift, kDown}));
}

}  // namespace
}  // namespace platform::portable
