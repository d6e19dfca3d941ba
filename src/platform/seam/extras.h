// What the program offers beside the game itself, as the backends see it: the
// player's settings (window, sound, keys), the key presses the F1 panel reads,
// and the scripted keys a demo plays. The key settings are written once
// (portable/keyboard.cpp), the window's too (portable/window_options.cpp), and
// the sound's (portable/sound.cpp); the rest is each backend's own. When each
// may be called is said at each. The game's own operations are in the other
// seam headers; nothing here changes what they do when left at the defaults.
#pragma once
#include <cstdint>

#include "settings/bindings.h"

namespace platform {

enum : uint32_t {
    // A key went down; wParam is its virtual-key code (any key with one, F1
    // included). The game never needs it; the F1 panel does.
    kMsgKeyDown = 0x0100,
    // A controller button went down; wParam is its index (krolan::PadButtonIndex).
    kMsgPadButtonDown = 0x8001,
};

struct WindowOptions {
    bool fullScreen = true;
    int32_t width = 0, height = 0;  // the window's inside; 0 x 0 lets the backend choose
    bool vsync = true;              // pictures shown at the display's refresh, else at once
};

// Before CreateMainWindow (and DisplayCreate).
void SetWindowOptions(const WindowOptions& options);
// Any time after: between full screen and a window, as Alt+Enter does.
void SetFullScreen(bool fullScreen);
bool IsFullScreen();
// The size the player last gave the window this run by resizing it (not one
// the window manager imposed, filling the screen, nor full screen); false
// while the player has not resized it.
bool PlayerWindowSize(int32_t* width, int32_t* height);

// Before SoundCreate: the soundfont for the songs (null or empty: the usual
// search; `fromCommandLine` puts it before the KROLAN_SOUNDFONT variable),
// and whether songs and effects sound at all this run.
void SetSoundOptions(const char* soundfont, bool fromCommandLine, bool music, bool effects);
// Any time; heard at once. 0 (silent) to 100 (full).
void SetVolumes(int32_t music, int32_t effects);

// Which keyboard key and which controller buttons hold each of the game's keys.
void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad);
// Every key and button held now reads as let go until it really is: after
// the F1 panel closes, the key that closed it must not reach the game.
void HoldBackHeldKeys();

// A song played from `ms` into it (wrapping round when `repeat`), for a
// viewer that shows a recorded run from a pass in its middle. A position past
// a song that does not repeat leaves it silent.
bool SequencerPlayFrom(int32_t song, uint32_t ms, bool repeat);

// A thin status line shown beside the game's picture (never over it); null
// or empty takes it away. The picture keeps its shape. It shows with the next
// picture, or at once over the last one with `showNow` (while nothing runs).
void SetStatusBar(const char* text, bool showNow);

// While on, the game's keys are exactly those scripted (virtual-key codes)
// and the keyboard and controllers are not read for the game.
void SetScriptedKeys(bool on, const int* codes, int count);

}  // namespace platform
