// The F1 panel's page of best scores: the score table in the game's font, the
// entry the last game made marked, and any entry played again from here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/bindings.h"
#include "settings/score_table.h"

namespace krolan {

class ScorePage {
  public:
    // Shows `table` over the panel's box; `newEntry` is the entry the last
    // game made (-1: none), which the cursor starts on. `kept`: whether this
    // program keeps scores at all (not without a folder for them).
    void Open(const ScoreTable& table, int newEntry, bool kept = true);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    // A key while open (virtual-key code): up and down choose an entry, left
    // and right show all games or only the unassisted ones, Enter asks for
    // the chosen entry's replay, Escape goes back to the panel.
    void KeyDown(int code, bool repeat, const KeyBindings& keys);
    void PadButtonDown(int button, const PadBindings& pad);
    // The replay asked for since the last call (a file name), or empty.
    std::string TakeRequest();
    // Says the replay asked for could not be played.
    void Refuse(const std::string& why) { message_ = why; }

    // One frame of the page over the panel's box, presented.
    void Draw();
    int Selected() const { return selected_; }
    bool UnassistedOnly() const { return plainOnly_; }
    // The table's entries the page lists now, best first.
    const std::vector<size_t>& Listed() const { return shown_; }

  private:
    void Move(int step);
    void Choose();
    void ShowView(bool plainOnly);

    bool open_ = false;
    ScoreTable table_;
    int newEntry_ = -1;
    bool kept_ = true;
    int selected_ = 0;  // in shown_
    bool plainOnly_ = false;
    std::vector<size_t> shown_;  // the entries listed: the table's indices
    int32_t blink_ = 0;
    std::string request_;
    std::string message_;
};

// How a score page line shows an entry's ending and date.
const char* EndingLabel(GameEnd ended);
std::string ShortDate(const std::string& date);  // "2026-12-25T04:33:49Z" -> "12-25 04:33"

}  // namespace krolan
