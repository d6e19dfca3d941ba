// The player's settings as values: what each setting holds and the limits its
// values keep to. Reading and writing the file are in settings/settings.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/assists.h"
#include "settings/bindings.h"

namespace krolan {

inline constexpr int32_t kVolumeMax = 100;
inline constexpr size_t kPlayerNameMax = 40;
inline constexpr int32_t kWindowMinWidth = 320, kWindowMinHeight = 200;
inline constexpr int32_t kWindowMaxSide = 16384;

// Each setting's default, name, values and comment are in its row of the
// table in settings/setting_table.h; a new setting is a field here and a row
// there.
struct Settings {
    // Every setting at its default, as its row gives it (settings.cpp).
    Settings();

    bool fullScreen = false;
    // The window's inner size; 0 x 0 lets the game choose (three times the
    // picture, less on a small screen).
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t musicVolume = 0;  // 0 (silent) to 100
    int32_t effectsVolume = 0;
    bool vsync = false;     // present = vsync; false: present = immediate
    bool hitBoxes = false;  // the collision boxes drawn over the picture (F9)
    std::string soundfont;  // empty: the first General MIDI soundfont installed
    std::string name;       // the player's, in replays and the score table; empty: the login name
    KeyBindings keys{};
    PadBindings pad{};
    Assists assists;  // every one off unless the player chose it

    bool operator==(const Settings&) const = default;
};

}  // namespace krolan
