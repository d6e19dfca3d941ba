/*
 * Turns a value into message text in one pass, asking Utf8Length at each position whether to copy
 * a whole character or escape a single byte, until the value ends or the next piece would not fit.
 */
#include "settings/shown_value.h"

#include <cstdint>

namespace krolan {

namespace {

// The length of the valid UTF-8 sequence at the start of `s` (1 to 4), or 0.
size_t Utf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; ShownValue's loop condition
    // ensures that.
    const uint8_t b0 = byte(0);
    if (b0 < 0x80) return 1;
    size_t length;
    uint32_t lowest;
    if ((b0 & 0xe0) == 0xc0) {
        length = 2;
        lowest = 0x80;
    } else if ((b0 & 0xf0) == 0xe0) {
        length = 3;
        lowest = 0x800;
    } else if ((b0 & 0xf8) == 0xf0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    // Keeps the lead byte's payload bits: 0x1f for length 2, 0x0f for 3, 0x07 for 4.
    uint32_t code = b0 & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // Overlong forms, surrogates and values past the last code point.
    if (code < lowest || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

std::string ShownValue(std::string_view value, size_t maxLength) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    size_t i = 0;
    while (i < value.size()) {
        std::string piece;
        const size_t length = Utf8Length(value.substr(i));
        const uint8_t b = uint8_t(value[i]);
        // After a bad sequence only one byte is consumed, so the bytes behind it are judged
        // afresh.
        if (length == 0 || b < 0x20 || b == 0x7f) {
            piece = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
            i += 1;
        } else if (b == '\\') {
            piece = "\\\\";
            i += 1;
        } else {
            piece.assign(value.substr(i, length));
            i += length;
        }
        // Checked before appending, so no character or escape is split; the dots come on top of
        // `maxLength`, giving at most 203 bytes for 200.
        if (shown.size() + piece.size() > maxLength) {
            return shown + "...";
        }
        shown += piece;
    }
    return shown;
}

}  // namespace krolan
