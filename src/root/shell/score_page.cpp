/*
 * Shows the best scores as a modal page: Open copies the table, ShowView turns it into a list of
 * table indices, and Draw paints those rows. Keys and pad buttons move a cursor over that list
 * rather than over the table itself, so every use of an entry goes through shown_ first. A chosen
 * replay is left in request_ for the owner to collect with TakeRequest, and the page stays open
 * meanwhile. Input and drawing do nothing until Open has been called.
 */
#include "shell/score_page.h"

#include <cstring>

#include "audio/sound_bank.h"
#include "flow/game_flow.h"
#include "settings/key_names.h"
#include "shell/panel_drawing.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"

namespace krolan {

namespace {

constexpr int32_t kFirstRowY = 28, kRowHeight = 12;
constexpr int32_t kRankRight = 50, kScoreRight = 104, kEndingX = 112, kDateX = 172, kNameX = 242;
constexpr size_t kNameShown = 7;

}  // namespace

const char* EndingLabel(GameEnd ended) {
    switch (ended) {
        case GameEnd::GameOver:
            return "Game over";
        case GameEnd::EndGame:
            return "End Game";
        case GameEnd::Clear:
            return "Clear";
        case GameEnd::Closed:
            return "Closed";
    }
    return "";
}

// The length is tested before the fixed positions are read. "2026-12-25T04:33:49Z" gives "12-25"
// from position 5 and "04:33" from position 11; text of another shape is cut to its first 11
// characters, and empty text stays empty.
std::string ShortDate(const std::string& date) {
    // 2026-12-25T04:33:49Z
    if (date.size() < 16 || date[4] != '-' || date[10] != 'T') return date.substr(0, 11);
    return date.substr(5, 5) + " " + date.substr(11, 5);
}

void ScorePage::Open(const ScoreTable& table, int newEntry, bool kept) {
    open_ = true;
    kept_ = kept;
    table_ = table;
    // An index past the table's end becomes -1, which matches no listed entry, so no row is
    // labelled "New" and the cursor starts at the top.
    newEntry_ = newEntry < int(table.entries.size()) ? newEntry : -1;
    request_.clear();
    message_.clear();
    // Emptied before ShowView, which would otherwise carry over the row chosen when the page was
    // last open.
    shown_.clear();
    ShowView(false);
}

// All games (assisted ones marked), or only the unassisted: ten lines at
// most either way, the cursor on the last game's entry when it is listed.
void ScorePage::ShowView(bool plainOnly) {
    // The entry chosen now stays chosen when the other view lists it too.
    int keep = newEntry_;
    if (!shown_.empty() && selected_ < int(shown_.size())) keep = int(shown_[size_t(selected_)]);
    plainOnly_ = plainOnly;
    shown_ = table_.Shown(!plainOnly);
    // Cut before the cursor is placed, so an entry beyond the limit counts as not listed and the
    // cursor falls back to row 0.
    if (shown_.size() > kScoreTableSize) shown_.resize(kScoreTableSize);
    selected_ = 0;
    for (size_t i = 0; i < shown_.size(); ++i)
        if (int(shown_[i]) == keep) selected_ = int(i);
}

void ScorePage::Move(int step) {
    const int count = int(shown_.size());
    if (count == 0) return;
    // Adding count keeps the remainder from going negative: with ten rows, a step of -1 from row 0
    // gives 9 % 10 = 9, the last row.
    selected_ = (selected_ + step + count) % count;
    message_.clear();
    soundBank.Play(SoundMenu, false);
}

void ScorePage::Choose() {
    // With an empty list selected_ is 0 and the size is 0, so this also stops Enter on an empty
    // page.
    if (selected_ >= int(shown_.size())) return;
    request_ = table_.entries[shown_[size_t(selected_)]].replay;
    soundBank.Play(SoundMenu, false);
}

void ScorePage::KeyDown(int code, bool repeat, const KeyBindings& keys) {
    if (!open_) return;
    auto is = [&](int physical, int action) {
        return code == physical || code == keys.key[action];
    };
    // Escape and Enter ignore auto-repeat, so one held press acts once; the movement keys accept
    // it and keep stepping.
    if (code == KeyCodeEscape && !repeat) {
        open_ = false;
        soundBank.Play(SoundMenu, false);
    } else if (is(KeyCodeUp, ActionUp)) {
        Move(-1);
    } else if (is(KeyCodeDown, ActionDown)) {
        Move(1);
    } else if (is(KeyCodeLeft, ActionLeft) || is(KeyCodeRight, ActionRight)) {
        ShowView(!plainOnly_);
        soundBank.Play(SoundMenu, false);
    } else if (is(KeyCodeReturn, ActionChoose) && !repeat) {
        Choose();
    }
}

void ScorePage::PadButtonDown(int button, const PadBindings& pad) {
    // The range test must come before the button number indexes the bindings.
    if (!open_ || button < 0 || button >= PadButtonCount) return;
    switch (pad.action[button]) {
        case ActionUp:
            Move(-1);
            break;
        case ActionDown:
            Move(1);
            break;
        case ActionLeft:
        case ActionRight:
            ShowView(!plainOnly_);
            break;
        case ActionChoose:
        case ActionFire:
            Choose();
            break;
        case ActionPause:
            open_ = false;
            break;
        default:
            break;
    }
}

std::string ScorePage::TakeRequest() {
    std::string taken;
    // The swap leaves request_ empty, so each request is handed out once.
    taken.swap(request_);
    return taken;
}

void ScorePage::Draw() {
    if (!open_) return;
    ++blink_;
    // The page covers the panel's box.
    DrawPanelBox();
    DrawCentred(9, plainOnly_ ? "< Best scores, unassisted >" : "< Best scores, all games >");
    if (shown_.empty()) {
        DrawCentred(kFirstRowY + 4 * kRowHeight,
                    kept_ ? "No game finished yet" : "Scores are not kept here");
    }
    bool anyAssisted = false;
    for (size_t i = 0; i < shown_.size(); ++i) {
        const ScoreEntry& e = table_.entries[shown_[i]];
        const int32_t y = kFirstRowY + int32_t(i) * kRowHeight;
        DrawRight(kRankRight, y, std::to_string(i + 1));
        DrawRight(kScoreRight, y, std::to_string(e.score));
        // An assisted game is marked beside its score.
        if (e.kind != kScoreKindPlain) {
            font.DrawText(kScoreRight + 1, y, "*");
            anyAssisted = true;
        }
        font.DrawText(kEndingX, y, EndingLabel(e.ended));
        font.DrawText(kDateX, y, ShortDate(e.date).c_str());
        std::string name = e.name.substr(0, kNameShown);
        if (int(shown_[i]) == newEntry_) name = "New";
        font.DrawText(kNameX, y, name.c_str());
        if (int(i) == selected_) DrawRowMarker(kRankRight - 22, y, blink_);
    }
    // Ten rows from y 28 at 12 pixels each end at 148, so the hint stands at 154 however few rows
    // are listed. A refusal message takes its place until the cursor moves or the page is opened
    // again.
    const int32_t hintY = kFirstRowY + 10 * kRowHeight + 6;
    if (!message_.empty()) {
        DrawCentred(hintY, message_);
    } else if (anyAssisted) {
        DrawCentred(hintY, "* assisted; Enter plays a game again");
    } else if (!shown_.empty()) {
        DrawCentred(hintY, "Enter plays the chosen game again");
    }
    DrawCentred(hintY + 11, "Escape goes back, F1 closes");
    display.Present();
}

}  // namespace krolan
