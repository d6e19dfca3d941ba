// The keys a player can bind, by the virtual-key codes the game polls, with the
// names the settings file and the F1 panel show. The eight codes the game
// itself uses (Enter 13, Shift 16, Control 17, Escape 27, the arrows 37 to 40)
// are among them; the backends map their own key numbers onto these codes.
//
// F1 (the panel), F12 (screenshots) and Alt (Alt+Enter) belong to the program,
// so they have no name here and cannot be bound.
#pragma once
#include <string_view>

namespace krolan {

enum KeyCode : int {
    KeyCodeBackspace = 8,
    KeyCodeTab = 9,
    KeyCodeReturn = 13,
    KeyCodeShift = 16,
    KeyCodeControl = 17,
    KeyCodeEscape = 27,
    KeyCodeSpace = 32,
    KeyCodePageUp = 33,
    KeyCodePageDown = 34,
    KeyCodeEnd = 35,
    KeyCodeHome = 36,
    KeyCodeLeft = 37,
    KeyCodeUp = 38,
    KeyCodeRight = 39,
    KeyCodeDown = 40,
    KeyCodeInsert = 45,
    KeyCodeDelete = 46,
    KeyCode0 = 48,        // to 57 for 9
    KeyCodeA = 65,        // to 90 for Z
    KeyCodeKeypad0 = 96,  // to 105 for keypad 9
    KeyCodeKeypadMultiply = 106,
    KeyCodeKeypadPlus = 107,
    KeyCodeKeypadMinus = 109,
    KeyCodeKeypadPeriod = 110,
    KeyCodeKeypadDivide = 111,
    KeyCodeF1 = 112,   // not bindable
    KeyCodeF2 = 113,   // to 122 for F11
    KeyCodeF12 = 123,  // not bindable
    KeyCodeSemicolon = 186,
    KeyCodeEquals = 187,
    KeyCodeComma = 188,
    KeyCodeMinus = 189,
    KeyCodePeriod = 190,
    KeyCodeSlash = 191,
    KeyCodeBackquote = 192,
    KeyCodeLeftBracket = 219,
    KeyCodeBackslash = 220,
    KeyCodeRightBracket = 221,
    KeyCodeQuote = 222,
};

// The name of a bindable key ("Left", "Control", "Return", "A", "F5",
// "Keypad4"), or null for a code that cannot be bound.
const char* KeyName(int code);
// The code of a key name, ignoring case; a few everyday spellings ("Enter",
// "Ctrl", "Esc") are understood as well. 0 for no bindable key.
int KeyCodeOfName(std::string_view name);
// Whether two names are the same, ASCII letters in either case.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Every bindable code, in increasing order, for tables and tests.
int BindableKeyCount();
int BindableKeyAt(int index);

}  // namespace krolan
