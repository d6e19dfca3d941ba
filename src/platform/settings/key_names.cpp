/*
 * Translates between virtual-key codes and the names shown to the player. One constant table holds
 * each bindable key once and serves the lookups in both directions as well as the listing by
 * index; a second, smaller table adds spellings that are understood but never given back. Both
 * searches run from the top of a table and stop at the first match.
 */
#include "settings/key_names.h"

#include <array>
#include <cstddef>

namespace krolan {

namespace {

struct NamedKey {
    int code;
    const char* name;
};

// Rows stand in increasing code order, which BindableKeyAt passes on to its callers, so a new key
// goes in at its code's place. The offsets rely on runs without gaps: KeyCodeF2 + 9 is 122, F11.
// No row may have code 0, the answer for "no key".
constexpr NamedKey kNamedKeys[] = {
    {KeyCodeBackspace, "Backspace"},
    {KeyCodeTab, "Tab"},
    {KeyCodeReturn, "Return"},
    {KeyCodeShift, "Shift"},
    {KeyCodeControl, "Control"},
    {KeyCodeEscape, "Escape"},
    {KeyCodeSpace, "Space"},
    {KeyCodePageUp, "PageUp"},
    {KeyCodePageDown, "PageDown"},
    {KeyCodeEnd, "End"},
    {KeyCodeHome, "Home"},
    {KeyCodeLeft, "Left"},
    {KeyCodeUp, "Up"},
    {KeyCodeRight, "Right"},
    {KeyCodeDown, "Down"},
    {KeyCodeInsert, "Insert"},
    {KeyCodeDelete, "Delete"},
    {KeyCode0 + 0, "0"},
    {KeyCode0 + 1, "1"},
    {KeyCode0 + 2, "2"},
    {KeyCode0 + 3, "3"},
    {KeyCode0 + 4, "4"},
    {KeyCode0 + 5, "5"},
    {KeyCode0 + 6, "6"},
    {KeyCode0 + 7, "7"},
    {KeyCode0 + 8, "8"},
    {KeyCode0 + 9, "9"},
    {KeyCodeA + 0, "A"},
    {KeyCodeA + 1, "B"},
    {KeyCodeA + 2, "C"},
    {KeyCodeA + 3, "D"},
    {KeyCodeA + 4, "E"},
    {KeyCodeA + 5, "F"},
    {KeyCodeA + 6, "G"},
    {KeyCodeA + 7, "H"},
    {KeyCodeA + 8, "I"},
    {KeyCodeA + 9, "J"},
    {KeyCodeA + 10, "K"},
    {KeyCodeA + 11, "L"},
    {KeyCodeA + 12, "M"},
    {KeyCodeA + 13, "N"},
    {KeyCodeA + 14, "O"},
    {KeyCodeA + 15, "P"},
    {KeyCodeA + 16, "Q"},
    {KeyCodeA + 17, "R"},
    {KeyCodeA + 18, "S"},
    {KeyCodeA + 19, "T"},
    {KeyCodeA + 20, "U"},
    {KeyCodeA + 21, "V"},
    {KeyCodeA + 22, "W"},
    {KeyCodeA + 23, "X"},
    {KeyCodeA + 24, "Y"},
    {KeyCodeA + 25, "Z"},
    {KeyCodeKeypad0 + 0, "Keypad0"},
    {KeyCodeKeypad0 + 1, "Keypad1"},
    {KeyCodeKeypad0 + 2, "Keypad2"},
    {KeyCodeKeypad0 + 3, "Keypad3"},
    {KeyCodeKeypad0 + 4, "Keypad4"},
    {KeyCodeKeypad0 + 5, "Keypad5"},
    {KeyCodeKeypad0 + 6, "Keypad6"},
    {KeyCodeKeypad0 + 7, "Keypad7"},
    {KeyCodeKeypad0 + 8, "Keypad8"},
    {KeyCodeKeypad0 + 9, "Keypad9"},
    {KeyCodeKeypadMultiply, "KeypadMultiply"},
    {KeyCodeKeypadPlus, "KeypadPlus"},
    {KeyCodeKeypadMinus, "KeypadMinus"},
    {KeyCodeKeypadPeriod, "KeypadPeriod"},
    {KeyCodeKeypadDivide, "KeypadDivide"},
    {KeyCodeF2 + 0, "F2"},
    {KeyCodeF2 + 1, "F3"},
    {KeyCodeF2 + 2, "F4"},
    {KeyCodeF2 + 3, "F5"},
    {KeyCodeF2 + 4, "F6"},
    {KeyCodeF2 + 5, "F7"},
    {KeyCodeF2 + 6, "F8"},
    {KeyCodeF2 + 7, "F9"},
    {KeyCodeF2 + 8, "F10"},
    {KeyCodeF2 + 9, "F11"},
    {KeyCodeSemicolon, "Semicolon"},
    {KeyCodeEquals, "Equals"},
    {KeyCodeComma, "Comma"},
    {KeyCodeMinus, "Minus"},
    {KeyCodePeriod, "Period"},
    {KeyCodeSlash, "Slash"},
    {KeyCodeBackquote, "Backquote"},
    {KeyCodeLeftBracket, "LeftBracket"},
    {KeyCodeBackslash, "Backslash"},
    {KeyCodeRightBracket, "RightBracket"},
    {KeyCodeQuote, "Quote"},
};

// Consulted only when reading a name: "Esc" gives 27, but KeyName(27) answers "Escape".
constexpr NamedKey kAliases[] = {
    {KeyCodeReturn, "Enter"}, {KeyCodeControl, "Ctrl"}, {KeyCodeEscape, "Esc"},
    {KeyCodeDelete, "Del"},   {KeyCodeInsert, "Ins"},
};

// Changes only A to Z, whatever the locale; other bytes must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] within range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

const char* KeyName(int code) {
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code) return key.name;
    return nullptr;
}

// An empty name gives 0 too, since no row has an empty one.
int KeyCodeOfName(std::string_view name) {
    for (const NamedKey& key : kNamedKeys)
        if (SameIgnoringCase(name, key.name)) return key.code;
    for (const NamedKey& key : kAliases)
        if (SameIgnoringCase(name, key.name)) return key.code;
    return 0;
}

// Counts the table's rows, so it follows when a key is added; aliases do not count.
int BindableKeyCount() {
    return int(std::size(kNamedKeys));
}

int BindableKeyAt(int index) {
    // An index outside the table gives 0, which is no key's code.
    if (index < 0 || index >= BindableKeyCount()) return 0;
    return kNamedKeys[index].code;
}

}  // namespace krolan
