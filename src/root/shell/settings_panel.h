// The F1 panel: help and settings over the picture, in the game's own font.
// It shows the controls as they are bound, the music and effects volumes, the
// window mode, and lets the player choose a new key or button for any of the
// game's keys, and on pages of their own the assists and the boss practice
// (the weapon levels and ships it starts with). While it is open the
// game does not run; the shell holds it as it does when the program loses
// the focus.
#pragma once
#include <cstdint>

#include "settings/bindings.h"
#include "settings/settings.h"
#include "shell/practice.h"

namespace krolan {

class SettingsPanel {
  public:
    enum Row : int {
        RowMusic,
        RowEffects,
        RowDisplay,
        RowFirstAction,
        RowDefaults = RowFirstAction + int(ActionCount),
        RowAssists,   // opens the Assists page
        RowPractice,  // opens the Practice page
        RowScores,
        RowClose,
        RowCount,
    };
    // The Assists page: one row per assist, then the way back.
    enum AssistRow : int {
        AssistRowBack = AssistCount,
        AssistRowCount,
    };
    // The Practice page: the three weapons, the ships, the start, the way back.
    enum PracticeRow : int {
        PracticeRowFront,
        PracticeRowSpread,
        PracticeRowLaser,
        PracticeRowShips,
        PracticeRowStart,
        PracticeRowBack,
        PracticeRowCount,
    };
    enum Page : int { PageMain, PageAssists, PagePractice };

    // `settings` are the player's own (the file's), changed in place.
    explicit SettingsPanel(Settings* settings) : settings_(settings) {}

    // Keeps the picture on screen to draw over it.
    void Open();
    // Puts the picture back as it was and presents it.
    void Close();
    bool IsOpen() const { return open_; }

    // A key pressed while open (its virtual-key code). The panel may close.
    void KeyDown(int code, bool repeat);
    void PadButtonDown(int button);
    // One frame: the picture, shaded, with the panel over it.
    void Draw();

    // Something the settings file keeps was changed since the panel was made.
    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    int Selected() const { return selected_; }
    Page ShownPage() const { return page_; }
    // "Best scores" was chosen since the last call: the shell shows that page.
    bool TakeScoresWanted() {
        const bool wanted = scoresWanted_;
        scoresWanted_ = false;
        return wanted;
    }
    // "Start" was chosen on the Practice page since the last call (the panel
    // has closed): the shell starts the boss practice with `choice`.
    bool TakePracticeWanted(PracticeChoice* choice) {
        const bool wanted = practiceWanted_;
        practiceWanted_ = false;
        if (wanted) *choice = practice_;
        return wanted;
    }
    const PracticeChoice& Practice() const { return practice_; }
    bool Remapping() const { return remap_.Waiting(); }

  private:
    void Move(int step);
    void Change(int step);  // left and right on a row
    void Choose();
    void ApplyVolumes();
    void ApplyBindings();
    void ApplyAssists();
    // Whether `code` is the physical key or the key bound to `action`.
    bool Is(int code, int physical, int action) const;
    // What every page after the first does with a key: F1 closes, Escape
    // goes back to the first page at `mainRow`, the arrows up and down move.
    // False when the key is the page's own.
    bool PageKey(int code, bool repeat, int mainRow);
    void BackToMain(int mainRow);
    // What a key does to the chosen value on the Assists and Practice pages:
    // -1 a step down (left), 1 a step up (right, or Enter), 0 none; `choose`
    // says whether it was Enter.
    int ValueStep(int code, bool repeat, bool* choose) const;
    void AssistKey(int code, bool repeat);
    void DrawAssists();
    void PracticeKey(int code, bool repeat);
    void StepPractice(int step);
    void DrawPractice();
    // Escape, Enter and the arrows from a button, on the pages after the first.
    void PagePadButton(int button);

    Settings* settings_;
    bool open_ = false;
    bool changed_ = false;
    bool scoresWanted_ = false;
    bool practiceWanted_ = false;
    PracticeChoice practice_;  // kept while the program runs
    int selected_ = RowMusic;
    Page page_ = PageMain;
    int32_t blink_ = 0;
    int32_t fadeLevel_ = 100;
    int32_t previewPasses_ = 0;  // the song plays this many more frames after a music change
    KeyRemap remap_;
    uint8_t picture_[200][320] = {};
};

}  // namespace krolan
