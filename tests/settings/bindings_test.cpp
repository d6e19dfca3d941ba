// Key names, the game's keys, and remapping: a key already in use is swapped,
// so no action is ever left without one; a cancelled remap changes nothing.
#include "settings/bindings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>

#include "input/keyboard.h"
#include "settings/key_names.h"

namespace krolan {
namespace {

// Checks key and button names, the default bindings, and the ways a binding may change. The rule
// behind it is that each action holds one bindable key and no two share it; ExpectOneToOne tests
// that after the defaults and after swaps. Rebind changes a KeyBindings at once, while KeyRemap
// waits between Start and the next usable press or Cancel and then makes one change. Bindings are
// plain values passed in by the caller, so a copy taken beforehand is enough to show that nothing
// moved. Controller bindings run the other way, from button to game key, so several buttons may
// share a key and some have none.
void ExpectOneToOne(const KeyBindings& keys) {
    std::set<int> seen;
    for (int a = 0; a < ActionCount; ++a) {
        EXPECT_NE(KeyName(keys.key[a]), nullptr) << ActionName(a);
        EXPECT_TRUE(seen.insert(keys.key[a]).second) << ActionName(a);
    }
}

TEST(KeyNames, EveryBindableKeyHasOneNameThatReadsBack) {
    std::set<std::string> names;
    int previous = 0;
    for (int i = 0; i < BindableKeyCount(); ++i) {
        const int code = BindableKeyAt(i);
        // Strictly rising codes that begin above 0 rule out both duplicates and 0, which stands
        // for "no key" elsewhere.
        EXPECT_GT(code, previous);
        EXPECT_LT(code, 256);
        previous = code;
        const char* name = KeyName(code);
        ASSERT_NE(name, nullptr) << code;
        std::string lower;
        for (const char* p = name; *p; ++p) lower += char(std::tolower(*p));
        // Names are gathered in lower case because lookup ignores case: two that differed in case
        // alone would read back as the same key.
        EXPECT_TRUE(names.insert(lower).second) << name;
        EXPECT_EQ(KeyCodeOfName(name), code);
        EXPECT_EQ(KeyCodeOfName(lower), code);
    }
    // An index off either end gives 0 instead of reading outside the table.
    EXPECT_EQ(BindableKeyAt(BindableKeyCount()), 0);
    EXPECT_EQ(BindableKeyAt(-1), 0);
}

TEST(KeyNames, TheProgramsOwnKeysCannotBeBound) {
    for (int code : {0, 1, 18, int(KeyCodeF1), int(KeyCodeF12), 255, 256, -1})
        EXPECT_EQ(KeyName(code), nullptr) << code;
    // The whole name has to match: "Lefty" starts with a good name and "Left " has a space too
    // many, and neither is cut down to "Left".
    for (const char* name : {"F1", "F12", "Alt", "", "Lefty", "Left ", "Keypad10"})
        EXPECT_EQ(KeyCodeOfName(name), 0) << name;
    // Reading accepts more spellings than writing gives: "Enter" and "Return" both lead to
    // KeyCodeReturn, whose one written name is "Return". F11 can be bound although F1 and F12
    // cannot.
    const struct {
        const char* name;
        int code;
    } spellings[] = {{"Enter", KeyCodeReturn},
                     {"ctrl", KeyCodeControl},
                     {"ESC", KeyCodeEscape},
                     {"z", 'Z'},
                     {"7", '7'},
                     {"f11", 122}};
    for (const auto& s : spellings) EXPECT_EQ(KeyCodeOfName(s.name), s.code) << s.name;
}

TEST(KeyNames, TheGamesEightKeysAreTheCodesItPolls) {
    const struct {
        int action;
        int code;
        const char* name;
    } cases[] = {
        {ActionLeft, KeyLeft, "Left"},
        {ActionRight, KeyRight, "Right"},
        {ActionUp, KeyUp, "Up"},
        {ActionDown, KeyDown, "Down"},
        {ActionFire, KeyControl, "Control"},
        {ActionWeapon, KeyShift, "Shift"},
        {ActionPause, KeyEscape, "Escape"},
        {ActionChoose, KeyEnter, "Return"},
    };
    const KeyBindings defaults = KeyBindings::Defaults();
    for (const auto& c : cases) {
        // GameKeyOfAction is the fixed code the game polls for an action. The defaults equal it,
        // and a remap changes the binding but not this code.
        EXPECT_EQ(GameKeyOfAction(c.action), c.code);
        EXPECT_EQ(defaults.key[c.action], c.code);
        EXPECT_STREQ(KeyName(c.code), c.name);
        // The lookup takes the text with its length, so the name need not end at a null byte.
        EXPECT_EQ(ActionOfName(ActionName(c.action), int(strlen(ActionName(c.action)))), c.action);
    }
    ExpectOneToOne(defaults);
    EXPECT_EQ(GameKeyOfAction(ActionNone), 0);
    EXPECT_EQ(GameKeyOfAction(ActionCount), 0);
    EXPECT_EQ(ActionName(ActionCount), nullptr);
}

TEST(PadBindings, DefaultsAreTheControllerAsItWas) {
    const PadBindings pad = PadBindings::Defaults();
    // Listed by button index, with 0 for a button that does nothing. Indexes 0 and 10 both give
    // KeyControl, which would break the rule for keys but is allowed here.
    const int expected[PadButtonCount] = {KeyControl, KeyShift,  KeyShift, KeyEnter, KeyEscape,
                                          0,          KeyEscape, 0,        0,        KeyShift,
                                          KeyControl, KeyUp,     KeyDown,  KeyLeft,  KeyRight};
    for (int b = 0; b < PadButtonCount; ++b) {
        EXPECT_EQ(pad.GameKeyOfButton(b), expected[b]) << PadButtonName(b);
        EXPECT_EQ(PadButtonOfName(PadButtonName(b), int(strlen(PadButtonName(b)))), b);
    }
    EXPECT_EQ(pad.GameKeyOfButton(PadButtonCount), 0);
    // An unknown name gives -1, since 0 is the index of a real button.
    EXPECT_EQ(PadButtonOfName("z", 1), -1);
}

TEST(Rebind, AFreeKeyIsTakenAndTheOldOneFreed) {
    KeyBindings keys = KeyBindings::Defaults();
    ASSERT_TRUE(Rebind(keys, ActionFire, 'Z'));
    EXPECT_EQ(keys.key[ActionFire], 'Z');
    // The key that fire gave up belongs to no action now and is free for another one.
    EXPECT_EQ(keys.ActionOfKey(KeyCodeControl), ActionNone);
    KeyBindings expected = KeyBindings::Defaults();
    expected.key[ActionFire] = 'Z';
    EXPECT_EQ(keys, expected);
}

TEST(Rebind, AKeyInUseIsSwapped) {
    const struct {
        int action;
        int code;
        // Putting fire on Shift, which weapon holds, gives weapon the Control key that fire had,
        // so both still have a key.
        int other;  // the action that held the key, which now has the action's old key
    } cases[] = {
        {ActionFire, KeyCodeShift, ActionWeapon},
        {ActionLeft, KeyCodeRight, ActionRight},
        {ActionChoose, KeyCodeEscape, ActionPause},
        {ActionUp, KeyCodeControl, ActionFire},
    };
    for (const auto& c : cases) {
        KeyBindings keys = KeyBindings::Defaults();
        // Has to be read before Rebind, which overwrites it; the other action is checked against
        // it.
        const int oldKey = keys.key[c.action];
        ASSERT_TRUE(Rebind(keys, c.action, c.code));
        EXPECT_EQ(keys.key[c.action], c.code);
        EXPECT_EQ(keys.key[c.other], oldKey);
        for (int a = 0; a < ActionCount; ++a) {
            if (a == c.action || a == c.other) continue;
            EXPECT_EQ(keys.key[a], GameKeyOfAction(a));
        }
        ExpectOneToOne(keys);
    }
}

TEST(Rebind, ItsOwnKeyOrAnUnbindableOneChangesNothing) {
    KeyBindings keys = KeyBindings::Defaults();
    // Asking for the key an action already has counts as success, so true does not mean that
    // something changed.
    EXPECT_TRUE(Rebind(keys, ActionFire, KeyCodeControl));
    EXPECT_EQ(keys, KeyBindings::Defaults());
    for (int code : {0, 18, int(KeyCodeF1), int(KeyCodeF12), 300}) {
        EXPECT_FALSE(Rebind(keys, ActionFire, code)) << code;
        EXPECT_EQ(keys, KeyBindings::Defaults());
    }
    EXPECT_FALSE(Rebind(keys, ActionNone, 'Z'));
    EXPECT_FALSE(Rebind(keys, ActionCount, 'Z'));
    EXPECT_EQ(keys, KeyBindings::Defaults());
}

TEST(Rebind, NoSequenceOfRemapsLeavesAnActionWithoutAKey) {
    // A fixed seed gives the same sequence on each run, so a failure after a given number of
    // rebinds can be repeated.
    std::mt19937 random(3);
    KeyBindings keys = KeyBindings::Defaults();
    for (int i = 0; i < 20000; ++i) {
        // Mostly keys already in use, where a careless rebind would lose one.
        const int code = (random() % 3) ? keys.key[random() % ActionCount]
                                        : BindableKeyAt(int(random() % BindableKeyCount()));
        Rebind(keys, int(random() % ActionCount), code);
        // The set drops duplicates, so a size equal to ActionCount means that all keys differ; the
        // count of 0 then shows that none of them is empty.
        std::set<int> seen(std::begin(keys.key), std::end(keys.key));
        ASSERT_EQ(seen.size(), size_t(ActionCount)) << "after " << i << " rebinds";
        ASSERT_EQ(seen.count(0), 0u);
    }
}

TEST(KeyRemap, TheNextBindableKeyBindsAndEndsIt) {
    KeyBindings keys = KeyBindings::Defaults();
    KeyRemap remap;
    EXPECT_FALSE(remap.Waiting());
    EXPECT_FALSE(remap.PressKey(keys, 'Z'));  // not waiting: nothing happens
    EXPECT_EQ(keys, KeyBindings::Defaults());
    remap.Start(ActionWeapon);
    EXPECT_TRUE(remap.Waiting());
    EXPECT_EQ(remap.WaitingAction(), ActionWeapon);
    // False means that nothing was bound, not that the waiting is over: a key that cannot be bound
    // leaves the remap open for the next press.
    EXPECT_FALSE(remap.PressKey(keys, KeyCodeF12));  // passed over
    EXPECT_TRUE(remap.Waiting());
    EXPECT_TRUE(remap.PressKey(keys, KeyCodeControl));
    EXPECT_FALSE(remap.Waiting());
    EXPECT_EQ(keys.key[ActionWeapon], KeyCodeControl);
    // A remap swaps as Rebind does: weapon takes Control from fire, and fire gets Shift, which
    // weapon held.
    EXPECT_EQ(keys.key[ActionFire], KeyCodeShift);
    EXPECT_FALSE(remap.PressKey(keys, 'Q'));
    EXPECT_EQ(keys.ActionOfKey('Q'), ActionNone);
}

TEST(KeyRemap, CancelLeavesEveryBindingAsItWas) {
    KeyBindings keys = KeyBindings::Defaults();
    // Starts from a changed binding, so a cancel that restored the defaults instead of leaving
    // things alone would be noticed.
    Rebind(keys, ActionFire, 'Z');
    PadBindings pad = PadBindings::Defaults();
    const KeyBindings keysBefore = keys;
    const PadBindings padBefore = pad;
    KeyRemap remap;
    remap.Start(ActionLeft);
    remap.PressKey(keys, KeyCodeF1);  // not bindable, still waiting
    remap.Cancel();
    EXPECT_FALSE(remap.Waiting());
    EXPECT_FALSE(remap.PressKey(keys, 'Z'));
    EXPECT_FALSE(remap.PressButton(pad, PadA));
    EXPECT_EQ(keys, keysBefore);
    EXPECT_EQ(pad, padBefore);
    // Starting on no action does not begin to wait, so the next press is not swallowed.
    remap.Start(ActionNone);
    EXPECT_FALSE(remap.Waiting());
}

TEST(KeyRemap, AControllerButtonTakesTheAction) {
    PadBindings pad = PadBindings::Defaults();
    KeyRemap remap;
    remap.Start(ActionPause);
    // A number past the last button is passed over like an unbindable key, and the remap goes on
    // waiting.
    EXPECT_FALSE(remap.PressButton(pad, PadButtonCount));
    EXPECT_TRUE(remap.Waiting());
    EXPECT_TRUE(remap.PressButton(pad, PadA));
    EXPECT_FALSE(remap.Waiting());
    EXPECT_EQ(pad.GameKeyOfButton(PadA), KeyEscape);
    EXPECT_EQ(pad.GameKeyOfButton(PadRightShoulder), KeyControl);  // fire is still on a button
}

}  // namespace
}  // namespace krolan
