// A value from outside (a file name, a setting, a word of a file) as a message
// shows it: on one line, valid UTF-8, and short. Every message that quotes
// such a value passes it through here.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace krolan {

// The longest a shown value gets, in bytes, before it is cut.
inline constexpr size_t kShownValueLength = 200;

// `value` with every byte that is not part of valid UTF-8, and every control
// character (a newline would start a second line), written as \xNN and a
// backslash as \\; cut with "..." where it would pass `maxLength` bytes.
std::string ShownValue(std::string_view value, size_t maxLength = kShownValueLength);

}  // namespace krolan
