// The assists: help a player may choose beside the game. Each is off by
// default, and with all of them off the game is exactly as it was made. The
// settings file, the F1 panel and krolan-replay all know them by these names
// and values:
//   speed    = 100 | 90 | 80 | 70 | 60 | 50   percent of the game's speed
//   ships    = 5 | 9 | unlimited              the reserve of ships
//   flashing = full | limited | none          the white flash of a struck enemy
//   bullets  = normal | high-contrast         the colours of the enemies' shots
// Speed and ships change how a game plays, so a game played with them is
// marked as assisted; flashing and bullets change only the picture.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/replay_file.h"

namespace krolan {

enum AssistId : int {
    AssistSpeed,
    AssistShips,
    AssistFlashing,
    AssistBullets,
    AssistCount,
};

enum AssistShipsChoice : int32_t { ShipsFive, ShipsNine, ShipsUnlimited };
enum AssistFlashingChoice : int32_t { FlashingFull, FlashingLimited, FlashingNone };
enum AssistBulletsChoice : int32_t { BulletsNormal, BulletsHighContrast };

inline constexpr int32_t kSpeedChoices[] = {100, 90, 80, 70, 60, 50};

struct Assists {
    int32_t speed = 100;  // one of kSpeedChoices
    AssistShipsChoice ships = ShipsFive;
    AssistFlashingChoice flashing = FlashingFull;
    AssistBulletsChoice bullets = BulletsNormal;

    bool operator==(const Assists&) const = default;

    // Whether a game played with these plays differently from the game as made.
    bool ChangePlay() const { return speed != 100 || ships != ShipsFive; }
    // The reserve of ships a game starts with.
    int32_t StartShips() const { return ships == ShipsNine ? 9 : 5; }
};

// "speed", "ships", "flashing", "bullets".
const char* AssistName(int id);
// The assist of a name (any case), or -1.
int AssistOfName(std::string_view name);
// What an assist holds now, as the settings file writes it ("80", "unlimited").
std::string AssistValueText(const Assists& assists, int id);
// The values an assist takes, for a message about a wrong one ("5, 9 or unlimited").
const char* AssistValues(int id);
// One line on what the assist does, for the F1 panel.
const char* AssistExplanation(int id);
// A short label for the F1 panel ("Game speed").
const char* AssistLabel(int id);
// Sets an assist from its text (any case); false, changing nothing, when the
// text is none of its values.
bool ParseAssist(Assists* assists, int id, std::string_view value);
// "NAME=VALUE", as krolan-replay --assist takes it; false with `error` saying
// what is wrong in one line.
bool ParseAssistOption(Assists* assists, std::string_view option, std::string* error);
// The next (step 1) or previous (step -1) value of an assist, wrapping round.
void StepAssist(Assists* assists, int id, int step);
// The assists that differ from the defaults as "speed=80 ships=9", empty when none.
std::string AssistsText(const Assists& assists);

// A replay's header marks the assists that changed its game's play as the
// fields "play.speed" and "play.ships", only when they are not the game's
// own; a header without them is a game at the game's own speed and ships.
void MarkPlayAssists(const Assists& played, ReplayHeader* header);
// Sets the speed and ships of `assists` to those `header` marks (the game's
// own where it marks none), leaving flashing and bullets; false, changing
// nothing, with `error` saying why when a mark holds no value they take.
bool PlayAssistsOf(const ReplayHeader& header, Assists* assists, std::string* error);
// Whether `key` is one of the fields MarkPlayAssists writes.
bool IsPlayAssistField(std::string_view key);

}  // namespace krolan
