// The keyboard's keys and the game's virtual-key codes: which SDL keys a code
// stands for, the code of an SDL key, and the keys driver (driver/keys.h) over
// them: SDL's scancodes are the driver's.
#include <SDL.h>

#include "driver/keys.h"
#include "sdl/state.h"
#include "settings/key_names.h"

namespace platform::sdl {

// The keys a virtual-key code stands for, by SDL key (so a letter is where the
// keyboard's layout has it). Return, Shift and Control have two each.
KeyPair SdlKeysOf(int code) {
    // Letter codes are capitals while SDL's letter keys are lower case: 'C' is 'A' + 2 and gives
    // SDLK_a + 2, SDLK_c. The unused second place is SDLK_UNKNOWN, which the callers skip.
    if (code >= 'A' && code <= 'Z') return {SDL_Keycode(SDLK_a + (code - 'A')), SDLK_UNKNOWN};
    if (code >= '0' && code <= '9') return {SDL_Keycode(SDLK_0 + (code - '0')), SDLK_UNKNOWN};
    // Ten codes in a row, F2 to F11: KeyCodeF2 + 3 gives SDLK_F5. F1 and F12 have their own cases
    // below.
    if (code >= krolan::KeyCodeF2 && code <= krolan::KeyCodeF2 + 9)
        return {SDL_Keycode(SDLK_F2 + (code - krolan::KeyCodeF2)), SDLK_UNKNOWN};
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so keypad 0 is a case below and the
    // offset counts from 1: KeyCodeKeypad0 + 5 gives SDLK_KP_1 + 4, SDLK_KP_5.
    if (code >= krolan::KeyCodeKeypad0 + 1 && code <= krolan::KeyCodeKeypad0 + 9)
        return {SDL_Keycode(SDLK_KP_1 + (code - krolan::KeyCodeKeypad0 - 1)), SDLK_UNKNOWN};
    switch (code) {
        case krolan::KeyCodeBackspace:
            return {SDLK_BACKSPACE, SDLK_UNKNOWN};
        case krolan::KeyCodeTab:
            return {SDLK_TAB, SDLK_UNKNOWN};
        case krolan::KeyCodeReturn:
            return {SDLK_RETURN, SDLK_KP_ENTER};
        case krolan::KeyCodeShift:
            return {SDLK_LSHIFT, SDLK_RSHIFT};
        case krolan::KeyCodeControl:
            return {SDLK_LCTRL, SDLK_RCTRL};
        case krolan::KeyCodeEscape:
            return {SDLK_ESCAPE, SDLK_UNKNOWN};
        case krolan::KeyCodeSpace:
            return {SDLK_SPACE, SDLK_UNKNOWN};
        case krolan::KeyCodePageUp:
            return {SDLK_PAGEUP, SDLK_UNKNOWN};
        case krolan::KeyCodePageDown:
            return {SDLK_PAGEDOWN, SDLK_UNKNOWN};
        case krolan::KeyCodeEnd:
            return {SDLK_END, SDLK_UNKNOWN};
        case krolan::KeyCodeHome:
            return {SDLK_HOME, SDLK_UNKNOWN};
        case krolan::KeyCodeLeft:
            return {SDLK_LEFT, SDLK_UNKNOWN};
        case krolan::KeyCodeUp:
            return {SDLK_UP, SDLK_UNKNOWN};
        case krolan::KeyCodeRight:
            return {SDLK_RIGHT, SDLK_UNKNOWN};
        case krolan::KeyCodeDown:
            return {SDLK_DOWN, SDLK_UNKNOWN};
        case krolan::KeyCodeInsert:
            return {SDLK_INSERT, SDLK_UNKNOWN};
        case krolan::KeyCodeDelete:
            return {SDLK_DELETE, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypad0:
            return {SDLK_KP_0, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadMultiply:
            return {SDLK_KP_MULTIPLY, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadPlus:
            return {SDLK_KP_PLUS, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadMinus:
            return {SDLK_KP_MINUS, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadPeriod:
            return {SDLK_KP_PERIOD, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadDivide:
            return {SDLK_KP_DIVIDE, SDLK_UNKNOWN};
        case krolan::KeyCodeF1:
            return {SDLK_F1, SDLK_UNKNOWN};
        case krolan::KeyCodeF12:
            return {SDLK_F12, SDLK_UNKNOWN};
        case krolan::KeyCodeSemicolon:
            return {SDLK_SEMICOLON, SDLK_UNKNOWN};
        case krolan::KeyCodeEquals:
            return {SDLK_EQUALS, SDLK_UNKNOWN};
        case krolan::KeyCodeComma:
            return {SDLK_COMMA, SDLK_UNKNOWN};
        case krolan::KeyCodeMinus:
            return {SDLK_MINUS, SDLK_UNKNOWN};
        case krolan::KeyCodePeriod:
            return {SDLK_PERIOD, SDLK_UNKNOWN};
        case krolan::KeyCodeSlash:
            return {SDLK_SLASH, SDLK_UNKNOWN};
        case krolan::KeyCodeBackquote:
            return {SDLK_BACKQUOTE, SDLK_UNKNOWN};
        case krolan::KeyCodeLeftBracket:
            return {SDLK_LEFTBRACKET, SDLK_UNKNOWN};
        case krolan::KeyCodeBackslash:
            return {SDLK_BACKSLASH, SDLK_UNKNOWN};
        case krolan::KeyCodeRightBracket:
            return {SDLK_RIGHTBRACKET, SDLK_UNKNOWN};
        case krolan::KeyCodeQuote:
            return {SDLK_QUOTE, SDLK_UNKNOWN};
        default:
            // For a code with no key KeysOf returns 0, and the table in CodeOfSdlKey gains
            // nothing.
            return {SDLK_UNKNOWN, SDLK_UNKNOWN};
    }
}

// The virtual-key code of an SDL key, 0 for one the game has no code for.
int CodeOfSdlKey(SDL_Keycode key) {
    // The reverse of SdlKeysOf, filled from it on the first call, so a key added there is found
    // here too. An SDL key is either a character or a scancode with SDLK_SCANCODE_MASK set; taking
    // the mask off lets the second kind fit a small table. Places left at 0 mean no code.
    static int codes[2][512] = {};  // [0]: keys below 512, [1]: scancode keys
    static bool built = false;
    if (!built) {
        built = true;
        // Starts at 1, as 0 is kept for no code. Were two codes to name one key, the higher would
        // win, being written last.
        for (int code = 1; code < 256; ++code) {
            const KeyPair pair = SdlKeysOf(code);
            for (SDL_Keycode k : {pair.first, pair.second}) {
                if (k == SDLK_UNKNOWN) continue;
                if (k < 512)
                    codes[0][k] = code;
                else if ((k & SDLK_SCANCODE_MASK) && (k & ~SDLK_SCANCODE_MASK) < 512)
                    codes[1][k & ~SDLK_SCANCODE_MASK] = code;
            }
        }
    }
    if (key >= 0 && key < 512) return codes[0][key];
    // SDLK_RSHIFT is the mask plus scancode 229, so codes[1][229] gives KeyCodeShift, as the left
    // one's place does. A character of 512 or more, such as a Cyrillic letter, lacks the mask bit
    // and falls through to 0.
    if ((key & SDLK_SCANCODE_MASK) && (key & ~SDLK_SCANCODE_MASK) < 512)
        return codes[1][key & ~SDLK_SCANCODE_MASK];
    return 0;
}

// Tells Return from keypad Enter, which CodeOfSdlKey turns into the same KeyCodeReturn.
driver::HotKey HotKeyOfSdlKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
            return driver::HotKey::Return;
        case SDLK_KP_ENTER:
            return driver::HotKey::KeypadEnter;
        case SDLK_F12:
            return driver::HotKey::F12;
        default:
            return driver::HotKey::Other;
    }
}

}  // namespace platform::sdl

namespace platform::driver {

int KeyStateGiven(int) {
    return -1;
}

// Where the layout puts the SDL keys the code stands for.
int KeysOf(int code, KeyAt keys[2]) {
    // Fills keys from the front and returns how many, 0 to 2; entries past the count are not
    // written.
    const sdl::KeyPair pair = sdl::SdlKeysOf(code);
    int count = 0;
    for (SDL_Keycode k : {pair.first, pair.second}) {
        if (k == SDLK_UNKNOWN) continue;
        // On a French layout SDLK_a sits where a US keyboard has Q, so 'A' gives SDL_SCANCODE_Q.
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(k);
        // A key the layout lacks is left out, so the pair's second key may land in keys[0].
        if (scancode == SDL_SCANCODE_UNKNOWN || scancode >= kScancodes) continue;
        keys[count++] = {int(scancode), sdl::HotKeyOfSdlKey(k)};
    }
    return count;
}

bool ScancodeDown(int scancode) {
    int count = 0;
    // SDL owns this array and refreshes it as events are pumped, so a change shows after the next
    // pump. A scancode outside count reads as up.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return scancode >= 0 && scancode < count && keys[scancode] != 0;
}

// No bindings are kept here: KeysOf and ScancodeDown work from their arguments and SDL's present
// state, so these calls change nothing for them.
void KeysBound(const krolan::KeyBindings&, const krolan::PadBindings&) {}
void KeysHeldBack() {}
void KeysScripted(bool, const int*, int) {}

}  // namespace platform::driver
