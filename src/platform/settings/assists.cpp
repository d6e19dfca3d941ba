/*
 * Ties each assist's typed field in Assists to one table of texts. ChoiceOf and SetChoice turn a
 * field into an index in its row of kAssists and back, and the functions for parsing, stepping and
 * writing go through that index. Settings text and the --assist option enter through ParseAssist,
 * which matches a value to its index. MarkPlayAssists and PlayAssistsOf carry speed and ships
 * through a replay header under "play." keys. Nothing is kept between calls; the table is
 * constant.
 */
#include "settings/assists.h"

#include "settings/key_names.h"

namespace krolan {

namespace {

// Every assist as a list of its values' names, the first the default.
struct AssistInfo {
    // What ParseAssist compares with and AssistsText writes, so changing it changes which stored
    // texts are still understood.
    const char* name;
    const char* label;
    const char* values;  // for messages
    const char* explanation;
    // The position in this list is the value: it must follow the order of kSpeedChoices or of the
    // assist's enum. Unused slots are null.
    const char* choices[6];
    // How many slots of choices are filled. Loops stop here, since a null slot must not reach a
    // comparison.
    int choiceCount;
};

// Indexed by AssistId, so the rows must stand in the enum's order.
constexpr AssistInfo kAssists[AssistCount] = {
    {"speed",
     "Game speed",
     "100, 90, 80, 70, 60 or 50",
     "Slower play; the songs keep their tempo",
     {"100", "90", "80", "70", "60", "50"},
     6},
    {"ships",
     "Ships",
     "5, 9 or unlimited",
     "More ships in reserve, or never run out",
     {"5", "9", "unlimited"},
     3},
    {"flashing",
     "Hit flashing",
     "full, limited or none",
     "Limited: 3 hit flashes a second at most",
     {"full", "limited", "none"},
     3},
    {"bullets",
     "Enemy bullets",
     "normal or high-contrast",
     "High-contrast: orange with a dark outline",
     {"normal", "high-contrast"},
     2},
};

bool ValidId(int id) {
    return id >= 0 && id < AssistCount;
}

// The index of the assist's current value in its list.
int ChoiceOf(const Assists& a, int id) {
    // Three of the assists are enums counted from 0, so their value is already the index; only
    // speed holds a real percentage and has to be searched for.
    switch (id) {
        case AssistSpeed:
            for (int i = 0; i < 6; ++i)
                if (kSpeedChoices[i] == a.speed) return i;
            // A speed outside the list counts as the first choice, 100.
            return 0;
        case AssistShips:
            return int(a.ships);
        case AssistFlashing:
            return int(a.flashing);
        case AssistBullets:
            return int(a.bullets);
        default:
            return 0;
    }
}

// The choice is not checked here and indexes kSpeedChoices directly; ParseAssist and StepAssist
// both pass one below the row's choiceCount.
void SetChoice(Assists* a, int id, int choice) {
    switch (id) {
        case AssistSpeed:
            a->speed = kSpeedChoices[choice];
            break;
        case AssistShips:
            a->ships = AssistShipsChoice(choice);
            break;
        case AssistFlashing:
            a->flashing = AssistFlashingChoice(choice);
            break;
        case AssistBullets:
            a->bullets = AssistBulletsChoice(choice);
            break;
        default:
            break;
    }
}

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

const char* AssistName(int id) {
    return ValidId(id) ? kAssists[id].name : "";
}

int AssistOfName(std::string_view name) {
    for (int id = 0; id < AssistCount; ++id)
        if (SameIgnoringCase(name, kAssists[id].name)) return id;
    return -1;
}

std::string AssistValueText(const Assists& assists, int id) {
    if (!ValidId(id)) return "";
    return kAssists[id].choices[ChoiceOf(assists, id)];
}

const char* AssistValues(int id) {
    return ValidId(id) ? kAssists[id].values : "";
}

const char* AssistExplanation(int id) {
    return ValidId(id) ? kAssists[id].explanation : "";
}

const char* AssistLabel(int id) {
    return ValidId(id) ? kAssists[id].label : "";
}

bool ParseAssist(Assists* assists, int id, std::string_view value) {
    if (!ValidId(id)) return false;
    for (int c = 0; c < kAssists[id].choiceCount; ++c) {
        if (SameIgnoringCase(value, kAssists[id].choices[c])) {
            SetChoice(assists, id, c);
            return true;
        }
    }
    return false;
}

bool ParseAssistOption(Assists* assists, std::string_view option, std::string* error) {
    const size_t equals = option.find('=');
    // Without a '=' the position is npos, and substr then takes the whole option as the name.
    const std::string_view name = Trim(option.substr(0, equals));
    const int id = AssistOfName(name);
    if (id < 0) {
        if (error) {
            *error = "no assist '" + std::string(name.substr(0, 40)) +
                     "' (speed, ships, flashing or bullets)";
        }
        return false;
    }
    // A bare "speed" gets an empty value, which matches no choice, so the message lists the values
    // speed takes.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : Trim(option.substr(equals + 1));
    if (!ParseAssist(assists, id, value)) {
        if (error)
            *error = std::string(kAssists[id].name) + " takes " + kAssists[id].values + ", not '" +
                     std::string(value.substr(0, 40)) + "'";
        return false;
    }
    return true;
}

void StepAssist(Assists* assists, int id, int step) {
    if (!ValidId(id)) return;
    const int count = kAssists[id].choiceCount;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one. From choice 0 of 6, step -1 gives -1, then 5: speed goes from 100 to 50.
    SetChoice(assists, id, ((ChoiceOf(*assists, id) + step) % count + count) % count);
}

std::string AssistsText(const Assists& assists) {
    const Assists defaults;
    std::string text;
    for (int id = 0; id < AssistCount; ++id) {
        if (ChoiceOf(assists, id) == ChoiceOf(defaults, id)) continue;
        if (!text.empty()) text += ' ';
        text += std::string(kAssists[id].name) + "=" + AssistValueText(assists, id);
    }
    return text;
}

namespace {
constexpr int kPlayAssists[] = {AssistSpeed, AssistShips};
}  // namespace

void MarkPlayAssists(const Assists& played, ReplayHeader* header) {
    const Assists defaults;
    for (int id : kPlayAssists) {
        if (AssistValueText(played, id) == AssistValueText(defaults, id)) continue;
        header->SetField(std::string("play.") + AssistName(id), AssistValueText(played, id));
    }
}

bool PlayAssistsOf(const ReplayHeader& header, Assists* assists, std::string* error) {
    // Marks are read into a copy, so a bad second mark cannot leave the first one applied. The
    // copy also carries flashing and bullets over.
    Assists read = *assists;
    const Assists defaults;
    // Speed and ships start from the defaults, not the caller's values, because a missing mark
    // means the game's own.
    read.speed = defaults.speed;
    read.ships = defaults.ships;
    for (int id : kPlayAssists) {
        const std::string key = std::string("play.") + AssistName(id);
        const std::string* value = header.Field(key);
        if (value && !ParseAssist(&read, id, *value)) {
            if (error)
                *error = key + "=" + value->substr(0, 40) + " is none of " + AssistValues(id);
            return false;
        }
    }
    *assists = read;
    return true;
}

bool IsPlayAssistField(std::string_view key) {
    for (int id : kPlayAssists)
        if (key == std::string("play.") + AssistName(id)) return true;
    return false;
}

}  // namespace krolan
