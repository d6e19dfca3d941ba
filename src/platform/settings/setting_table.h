// Every setting of the settings file, one row each: where the file keeps it,
// its name, its default, what values it takes, the comment written above it,
// and how it is read from and written as text. The reader, the writer and
// the defaults of Settings all go through this table; a new setting is a
// field in Settings and a row here.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting_values.h"

namespace krolan {

struct SettingRow {
    const char* section;  // the [section] it is written under
    std::string name;
    std::string defaultText;  // the default, as the file writes it
    const char* expected;     // the values it takes, for the warning about a bad one
    const char* comment;      // written above it, or null
    // Reads `value` into the settings; false (changing nothing) when it is no
    // value the setting takes.
    std::function<bool(Settings&, std::string_view value)> parse;
    // The setting's value as the file writes it.
    std::function<std::string(const Settings&)> text;
    int keyAction = -1;  // a key binding's action: the reader checks the keys together
};

// The rows in the order the file writes them.
const std::vector<SettingRow>& SettingRows();
// The row of a name (case is ignored), or null.
const SettingRow* FindSetting(std::string_view name);

// The file's sections in their order, each with the comment written under its
// header (or null).
struct SettingSection {
    const char* name;
    const char* comment;
};
const std::vector<SettingSection>& SettingSections();

// Helpers the rows and the reader share.
bool SameWord(std::string_view a, std::string_view b);  // ignoring case
std::string_view TrimBlanks(std::string_view text);
bool HasControlBytes(std::string_view text);

}  // namespace krolan
