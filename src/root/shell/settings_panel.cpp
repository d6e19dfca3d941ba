/*
 * Runs the help and settings panel over a frozen copy of the game's picture: Open saves the
 * picture, Draw repaints it shaded with the current page on top, and Close puts it back. Input
 * goes first to a waiting key remap, then to the Assists or Practice page, and last to the main
 * rows. Changes are written into the record behind settings_, which must be set before input or
 * drawing, then passed on by the Apply methods, which also set changed_. Scores and practice are
 * not started here: flags record that they were asked for.
 */
#include "shell/settings_panel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/game_flow.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "shell/panel_drawing.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"
#include "world/assists.h"

namespace krolan {

namespace {

constexpr int32_t kWidth = 320, kHeight = 200;
constexpr int32_t kLabelX = 48, kValueX = 150, kButtonsX = 214;
constexpr int32_t kVolumeStep = 5;
// After a change of the music's volume the song plays on this long (about a
// second) so the new level is heard, then pauses again.
constexpr int32_t kPreviewPasses = 70;

// Indexed by pad button number, so the order must match the one the bindings use.
const char* const kButtonLabels[PadButtonCount] = {
    "A",  "B",  "X",  "Y",      "Back",     "Guide",    "Start",     "LS",
    "RS", "LB", "RB", "Pad up", "Pad down", "Pad left", "Pad right",
};

int32_t RowY(int row) {
    int32_t y = 24 + row * 10;
    // Five extra pixels set the key rows apart from the settings above them.
    if (row >= SettingsPanel::RowFirstAction) y += 5;
    // The rows after the keys sit a pixel closer each, so that with the
    // pages' rows the help line still fits above the box's bottom rule.
    if (row > SettingsPanel::RowDefaults) y -= row - SettingsPanel::RowDefaults;
    return y;
}

constexpr int32_t kAssistValueX = 170;
constexpr int32_t kPracticeValueX = 170;
// The most ships the page offers; one step below none is the game's own.
constexpr int32_t kPracticeShipsMax = 9;

// Also called with PracticeRowCount, one past the last row, to place the help lines below the
// list.
int32_t PracticeRowY(int row) {
    return 30 + row * 18;
}

// Indexed by practice row; the same row number indexes practice_.weaponLevel, so the three orders
// must agree.
const char* const kWeaponLabels[3] = {"Front cannon", "Spread gun", "Backward laser"};

int32_t AssistRowY(int row) {
    // Each assist takes two lines of text, the name and an explanation 10 pixels lower, hence the
    // wide spacing.
    return 26 + row * 26;
}

std::string VolumeText(int32_t volume) {
    return "< " + std::to_string(volume) + " >";
}

}  // namespace

void SettingsPanel::Open() {
    // A second Open must not run on: it would save the panel's own drawing as the picture, and
    // Close would then restore that.
    if (open_) return;
    open_ = true;
    selected_ = RowMusic;
    page_ = PageMain;
    remap_.Cancel();
    previewPasses_ = 0;
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(picture_[y], display.PixelAt(0, y), kWidth);
    // A picture in the middle of a fade would hide the panel: full colour
    // while it is open, the fade's level again after.
    fadeLevel_ = display.fadeLevel;
    if (fadeLevel_ != 100) display.Fade(100);
}

void SettingsPanel::Close() {
    if (!open_) return;
    open_ = false;
    remap_.Cancel();
    // A running preview means the panel itself resumed the song, so it is paused again here;
    // otherwise the music is left as it is.
    if (previewPasses_ > 0) musicPlayer.Pause();
    previewPasses_ = 0;
    // The picture and its fade level go back before the present, so the shown frame is the one
    // that Open found.
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(display.PixelAt(0, y), picture_[y], kWidth);
    if (fadeLevel_ != 100) display.Fade(fadeLevel_);
    display.Present();
}

void SettingsPanel::ApplyVolumes() {
    platform::SetVolumes(settings_->musicVolume, settings_->effectsVolume);
    changed_ = true;
}

void SettingsPanel::ApplyBindings() {
    // Keys and pad go together, so a change to either one sends both.
    platform::SetBindings(settings_->keys, settings_->pad);
    changed_ = true;
}

// The game reads the assists from the one global record: a display assist
// shows at once, speed and ships from the next new game.
void SettingsPanel::ApplyAssists() {
    assists = settings_->assists;
    changed_ = true;
}

void SettingsPanel::Move(int step) {
    // The cursor wraps within the current page: from row 0 a step of -1 gives count - 1, the last
    // row. selected_ is shared by all pages, so whoever changes page_ must set it too.
    const int count = page_ == PageAssists    ? int(AssistRowCount)
                      : page_ == PagePractice ? int(PracticeRowCount)
                                              : int(RowCount);
    selected_ = (selected_ + step + count) % count;
    soundBank.Play(SoundMenu, false);
}

void SettingsPanel::Change(int step) {
    switch (selected_) {
        case RowMusic: {
            const int32_t volume =
                std::clamp(settings_->musicVolume + step * kVolumeStep, 0, kVolumeMax);
            // At either end of the range the clamp gives back the same volume, and nothing is
            // applied or played. From 3, a step down gives -2, clamped to 0, which still counts as
            // a change.
            if (volume == settings_->musicVolume) return;
            settings_->musicVolume = volume;
            ApplyVolumes();
            // The song is resumed only when no preview is running; further changes just set the
            // countdown back to its full length.
            if (previewPasses_ == 0) musicPlayer.Resume();
            previewPasses_ = kPreviewPasses;
            break;
        }
        case RowEffects: {
            const int32_t volume =
                std::clamp(settings_->effectsVolume + step * kVolumeStep, 0, kVolumeMax);
            if (volume == settings_->effectsVolume) return;
            settings_->effectsVolume = volume;
            ApplyVolumes();
            soundBank.Play(SoundMenu, false);  // heard at the new level
            break;
        }
        case RowDisplay:
            // Two states only, so left and right both toggle, as Enter does.
            Choose();
            break;
        default:
            break;
    }
}

void SettingsPanel::Choose() {
    if (selected_ == RowDisplay) {
        platform::SetFullScreen(!platform::IsFullScreen());
        // The mode is asked for again after the switch, so the setting holds what the platform
        // reports rather than what was requested.
        settings_->fullScreen = platform::IsFullScreen();
        changed_ = true;
        soundBank.Play(SoundMenu, false);
    } else if (selected_ >= RowFirstAction && selected_ < RowDefaults) {
        // Key rows follow the action numbers in order, so the row's offset from RowFirstAction is
        // the action to remap. The next key or button then goes to remap_.
        remap_.Start(selected_ - RowFirstAction);
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == RowDefaults) {
        settings_->keys = KeyBindings::Defaults();
        settings_->pad = PadBindings::Defaults();
        ApplyBindings();
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == RowScores) {
        // Just a flag; the panel stays open behind it.
        scoresWanted_ = true;
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == RowAssists) {
        page_ = PageAssists;
        selected_ = 0;
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == RowPractice) {
        page_ = PagePractice;
        selected_ = PracticeRowStart;
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == RowClose) {
        Close();
    }
}

// Left and right on the Practice page's rows: a weapon's level (the front
// cannon and the laser never below 1, as the game has them), the ships (one
// below none is the game's own starting ships).
void SettingsPanel::StepPractice(int step) {
    // The weapon rows come first on the page, so the row number is used directly as the weapon's
    // index.
    if (selected_ <= PracticeRowLaser) {
        int32_t& level = practice_.weaponLevel[selected_];
        const int32_t lowest = selected_ == PracticeRowSpread ? 0 : 1;
        level = std::clamp(level + step, lowest, 3);
    } else if (selected_ == PracticeRowShips) {
        // From 0 a step down gives -1, drawn as "usual", and further steps down stay there.
        practice_.ships = std::clamp(practice_.ships + step, -1, kPracticeShipsMax);
    }
}

bool SettingsPanel::Is(int code, int physical, int action) const {
    // The fixed key works whatever the bindings say, so the panel can still be steered after an
    // awkward remap.
    return code == physical || code == settings_->keys.key[action];
}

void SettingsPanel::BackToMain(int mainRow) {
    page_ = PageMain;
    selected_ = mainRow;
    soundBank.Play(SoundMenu, false);
}

// Handles the keys that both sub-pages share and returns true when it used one; the caller must
// then stop, since the page may have changed or the panel closed. Up and down may repeat, while
// Escape and F1 need a fresh press.
bool SettingsPanel::PageKey(int code, bool repeat, int mainRow) {
    if (code == KeyCodeF1 && !repeat) {
        Close();
    } else if (code == KeyCodeEscape && !repeat) {
        BackToMain(mainRow);
    } else if (Is(code, KeyCodeUp, ActionUp)) {
        Move(-1);
    } else if (Is(code, KeyCodeDown, ActionDown)) {
        Move(1);
    } else {
        return false;
    }
    return true;
}

int SettingsPanel::ValueStep(int code, bool repeat, bool* choose) const {
    *choose = Is(code, KeyCodeReturn, ActionChoose) && !repeat;
    // Left is tested first and gives -1. Enter counts as a step up as well as setting *choose, so
    // it raises a value row and activates an action row; the caller picks by the selected row.
    if (Is(code, KeyCodeLeft, ActionLeft)) return -1;
    return Is(code, KeyCodeRight, ActionRight) || *choose ? 1 : 0;
}

void SettingsPanel::PracticeKey(int code, bool repeat) {
    if (PageKey(code, repeat, RowPractice)) return;
    bool choose = false;
    const int step = ValueStep(code, repeat, &choose);
    if (selected_ < PracticeRowStart && step != 0) {
        StepPractice(step);
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == PracticeRowStart && choose) {
        // Close leaves this flag and the practice_ choices alone, so they can still be read after
        // the panel has gone.
        practiceWanted_ = true;
        soundBank.Play(SoundMenu, false);
        Close();
    } else if (selected_ == PracticeRowBack && choose) {
        BackToMain(RowPractice);
    }
}

void SettingsPanel::PagePadButton(int button) {
    // A button works as the key its action is bound to.
    const int action = settings_->pad.action[button];
    // Stays -1 when the button has no action that translates to a key, and the press is then
    // dropped.
    int code = -1;
    if (action == ActionPause) {
        // Pause acts as Escape, so on a sub-page it goes back to the main rows; on the main page
        // the same button closes the panel.
        code = KeyCodeEscape;
    } else if (action == ActionFire) {
        code = KeyCodeReturn;
    } else if (action >= 0 && action < ActionCount) {
        code = settings_->keys.key[action];
    }
    if (code < 0) return;
    // AssistKey can leave the page for the main rows but never for Practice, so one press cannot
    // reach both handlers.
    if (page_ == PageAssists) AssistKey(code, false);
    if (page_ == PagePractice) PracticeKey(code, false);
}

void SettingsPanel::AssistKey(int code, bool repeat) {
    if (PageKey(code, repeat, RowAssists)) return;
    bool choose = false;
    const int step = ValueStep(code, repeat, &choose);
    if (selected_ < AssistCount && step != 0) {
        // The step edits the stored settings first; ApplyAssists then copies the whole record to
        // the global one the game reads.
        StepAssist(&settings_->assists, selected_, step);
        ApplyAssists();
        soundBank.Play(SoundMenu, false);
    } else if (selected_ == AssistRowBack && choose) {
        BackToMain(RowAssists);
    }
}

void SettingsPanel::KeyDown(int code, bool repeat) {
    if (!open_) return;
    if (remap_.Waiting()) {
        // The Enter that began the wait may still be held down; its repeats must not be taken as
        // the new key.
        if (repeat) return;
        if (code == KeyCodeEscape) {
            remap_.Cancel();
            soundBank.Play(SoundMenu, false);
        } else if (code == KeyCodeF1) {
            // F1 closes the panel even here, and Close cancels the wait. Other keys go to
            // PressKey, and the bindings are applied only if it returns true.
            Close();
        } else if (remap_.PressKey(settings_->keys, code)) {
            ApplyBindings();
            soundBank.Play(SoundMenu, false);
        }
        return;
    }
    if (page_ == PageAssists) {
        AssistKey(code, repeat);
        return;
    }
    if (page_ == PagePractice) {
        PracticeKey(code, repeat);
        return;
    }
    const KeyBindings& keys = settings_->keys;
    auto is = [&](int physical, int action) {
        return code == physical || code == keys.key[action];
    };
    if ((code == KeyCodeEscape || code == KeyCodeF1) && !repeat) {
        Close();
    } else if (is(KeyCodeUp, ActionUp)) {
        Move(-1);
    } else if (is(KeyCodeDown, ActionDown)) {
        Move(1);
    } else if (is(KeyCodeLeft, ActionLeft)) {
        Change(-1);
    } else if (is(KeyCodeRight, ActionRight)) {
        Change(1);
    } else if (is(KeyCodeReturn, ActionChoose) && !repeat) {
        Choose();
    }
}

void SettingsPanel::PadButtonDown(int button) {
    if (!open_ || button < 0 || button >= PadButtonCount) return;
    // While a remap waits, the button is offered as the new binding and does not also move the
    // cursor or choose.
    if (remap_.Waiting()) {
        if (remap_.PressButton(settings_->pad, button)) {
            ApplyBindings();
            soundBank.Play(SoundMenu, false);
        }
        return;
    }
    if (page_ != PageMain) {
        PagePadButton(button);
        return;
    }
    switch (settings_->pad.action[button]) {
        case ActionUp:
            Move(-1);
            break;
        case ActionDown:
            Move(1);
            break;
        case ActionLeft:
            Change(-1);
            break;
        case ActionRight:
            Change(1);
            break;
        case ActionChoose:
        case ActionFire:
            Choose();
            break;
        case ActionPause:
            Close();
            break;
        default:
            break;
    }
}

void SettingsPanel::Draw() {
    if (!open_) return;
    ++blink_;
    // Counts down once per Draw and pauses the song on the step from 1 to 0. At 0 the first test
    // fails, so the pause is not repeated.
    if (previewPasses_ > 0 && --previewPasses_ == 0) musicPlayer.Pause();

    // The picture, every other pixel darkened, and the box over it.
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = display.PixelAt(0, y);
        std::memcpy(row, picture_[y], kWidth);
        // Starting at y & 1 makes a checkerboard: row 0 shades x = 0, 2, 4 and row 1 shades x = 1,
        // 3, 5. The fresh copy before it also wipes the previous frame's text.
        for (int32_t x = y & 1; x < kWidth; x += 2) row[x] = kPanelShade;
    }
    // Inside the box nothing of the picture shows through, so the text reads
    // the same on any scene.
    DrawPanelBox();

    if (page_ != PageMain) {
        if (page_ == PageAssists) DrawAssists();
        if (page_ == PagePractice) DrawPractice();
        display.Present();
        return;
    }
    DrawCentred(9, "Help and Settings");
    for (int row = 0; row < RowCount; ++row) {
        const int32_t y = RowY(row);
        std::string label, value, buttons;
        if (row == RowMusic) {
            label = "Music volume";
            value = VolumeText(settings_->musicVolume);
        } else if (row == RowEffects) {
            label = "Effects volume";
            value = VolumeText(settings_->effectsVolume);
        } else if (row == RowDisplay) {
            label = "Display";
            value = platform::IsFullScreen() ? "Full screen" : "Window";
        } else if (row == RowDefaults) {
            label = "Usual keys and buttons";
        } else if (row == RowScores) {
            label = "Best scores";
        } else if (row == RowAssists) {
            label = "Assists";
            value = AssistsText(settings_->assists).empty() ? "all off" : "some on";
        } else if (row == RowPractice) {
            label = "Boss practice";
        } else if (row == RowClose) {
            label = "Close";
        } else {
            // Rows not named above are key rows, so a new kind of row needs its own branch before
            // this one or it would be read as an action.
            const int action = row - RowFirstAction;
            label = ActionLabel(action);
            if (remap_.Waiting() && remap_.WaitingAction() == action) {
                // Blinks in spans of 20 draws: "?" for counts 0 to 19, blank for 20 to 39, and so
                // on.
                value = (blink_ / 20) % 2 ? "" : "?";
            } else {
                const char* name = KeyName(settings_->keys.key[action]);
                value = name ? name : "";
            }
            // Lists at most two buttons, in button order. The count is tested before it is raised,
            // so the first gets no comma: A, X and Y on one action show as "A, X".
            int shown = 0;
            for (int b = 0; b < PadButtonCount && shown < 2; ++b) {
                if (settings_->pad.action[b] != action) continue;
                if (shown++) buttons += ", ";
                buttons += kButtonLabels[b];
            }
        }
        font.DrawText(kLabelX, y, label.c_str());
        if (!value.empty()) font.DrawText(kValueX, y, value.c_str());
        if (!buttons.empty()) font.DrawText(kButtonsX, y, buttons.c_str());
        if (row == selected_) DrawRowMarker(kLabelX - 20, y, blink_);
    }
    // One line under the rows, above the box's bottom rule.
    if (remap_.Waiting()) {
        DrawCentred(RowY(RowCount), std::string("New key for ") +
                                        ActionLabel(remap_.WaitingAction()) + "? Escape keeps it");
    } else {
        DrawCentred(RowY(RowCount), "Arrows and Enter choose, F1 or Escape closes");
    }
    display.Present();
}

void SettingsPanel::DrawAssists() {
    DrawCentred(9, "Assists");
    for (int row = 0; row < AssistRowCount; ++row) {
        const int32_t y = AssistRowY(row);
        if (row < AssistCount) {
            font.DrawText(kLabelX, y, AssistLabel(row));
            font.DrawText(kAssistValueX, y,
                          ("< " + AssistValueText(settings_->assists, row) + " >").c_str());
            font.DrawText(kLabelX, y + 10, AssistExplanation(row));
        } else {
            font.DrawText(kLabelX, y, "Back");
        }
        if (row == selected_) DrawRowMarker(kLabelX - 20, y, blink_);
    }
    // One row past the last gives the space under the list, so the help lines move down if rows
    // are added.
    DrawCentred(AssistRowY(AssistRowCount) - 4, "Speed and ships count from the next game");
    DrawCentred(AssistRowY(AssistRowCount) + 7, "Left and right change, Escape goes back");
}

void SettingsPanel::DrawPractice() {
    DrawCentred(9, "Boss practice");
    for (int row = 0; row < PracticeRowCount; ++row) {
        const int32_t y = PracticeRowY(row);
        if (row <= PracticeRowLaser) {
            font.DrawText(kLabelX, y, kWeaponLabels[row]);
            // StepPractice lets only the spread gun go down to 0, shown as "none"; the other two
            // stop at 1.
            const int32_t level = practice_.weaponLevel[row];
            font.DrawText(
                kPracticeValueX, y,
                ("< " + (level == 0 ? std::string("none") : std::to_string(level)) + " >").c_str());
        } else if (row == PracticeRowShips) {
            font.DrawText(kLabelX, y, "Ships in reserve");
            font.DrawText(
                kPracticeValueX, y,
                ("< " +
                 (practice_.ships < 0 ? std::string("usual") : std::to_string(practice_.ships)) +
                 " >")
                    .c_str());
        } else {
            font.DrawText(kLabelX, y, row == PracticeRowStart ? "Start the practice" : "Back");
        }
        if (row == selected_) DrawRowMarker(kLabelX - 20, y, blink_);
    }
    DrawCentred(PracticeRowY(PracticeRowCount), "From a little before the boss comes;");
    DrawCentred(PracticeRowY(PracticeRowCount) + 10, "a game in play ends. Never scored");
    DrawCentred(PracticeRowY(PracticeRowCount) + 28, "Left and right change, Escape goes back");
}

}  // namespace krolan
