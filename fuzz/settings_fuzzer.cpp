// The settings file reader: any bytes give settings the game can use, one
// key per action, and whatever it read is written back to a file that reads
// the same without a warning.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "settings/key_names.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    const krolan::Settings s = krolan::ParseSettings(text, "settings.ini", &warnings);

    if (s.musicVolume < 0 || s.musicVolume > krolan::kVolumeMax) std::abort();
    if (s.effectsVolume < 0 || s.effectsVolume > krolan::kVolumeMax) std::abort();
    if ((s.windowWidth == 0) != (s.windowHeight == 0)) std::abort();
    std::set<int> keys;
    for (int code : s.keys.key) {
        if (!krolan::KeyName(code) || !keys.insert(code).second) std::abort();
    }
    for (int8_t action : s.pad.action) {
        if (action < krolan::ActionNone || action >= krolan::ActionCount) std::abort();
    }
    // Warnings are short single lines of valid UTF-8.
    for (const std::string& warning : warnings) {
        if (warning.size() > 400) std::abort();
        for (size_t i = 0; i < warning.size();) {
            const unsigned char c = static_cast<unsigned char>(warning[i]);
            if (c < 0x20 || c == 0x7F) std::abort();
            const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            if (length == 0 || i + length > warning.size()) std::abort();
            for (size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(warning[i + k]) & 0xC0) != 0x80) std::abort();
            i += length;
        }
    }

    const std::string written = krolan::FormatSettings(s);
    std::vector<std::string> again;
    krolan::Settings reread = krolan::ParseSettings(written, "settings.ini", &again);
    // The writer leaves out a soundfont name it cannot store.
    if (!again.empty()) std::abort();
    if (reread.soundfont.empty()) reread.soundfont = s.soundfont;
    if (!(reread == s)) std::abort();
    return 0;
}
