// The F1 panel with the game around it, on the headless platform: the game
// is held while it is open (no pass runs, the stage's pause is set, the song
// paused) and nothing reaches it; volumes and keys changed there reach the
// backend at once and the settings file is written only when something
// changed.
#include "shell/settings_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/music_player.h"
#include "flow/game_flow.h"
#include "headless/extras_state.h"
#include "headless/headless.h"
#include "portable/png_file.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "settings/key_timeline.h"
#include "shell/beside_game.h"
#include "shell/entry.h"
#include "support/child_process.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"

namespace krolan {
namespace {

// One step of a scripted session: at the idle call numbered `at`, queue the
// key (if any), then check the state (if any); a failed check ends the child
// with its step's number.
struct Step {
    int at;
    int key;  // 0: none
    bool (*check)(int64_t frozenFrames);
    const char* what;
};

// What runs beside the game while GameMain runs in this test, null otherwise.
BesideGame* beside = nullptr;

int RunGame(PlayerSetup setup) {
    setup.watchBeside = [](BesideGame* now) { beside = now; };
    return GameMain(setup);
}

int RunSteps(const std::string& settingsPath, const Step* steps, int count,
             const std::string& recordsFolder = "") {
    PlayerSetup setup;
    setup.settingsPath = settingsPath;
    setup.recordsFolder = recordsFolder;
    headless::ResetExtras();
    int idle = 0, next = 0;
    int failed = 0;
    static int64_t frozen = 0;
    headless::SetIdleHook([&] {
        ++idle;
        while (next < count && steps[next].at == idle) {
            const Step& step = steps[next++];
            if (step.key) headless::QueueMessage(platform::kMsgKeyDown, uintptr_t(step.key), 0);
            if (step.check && !step.check(frozen) && failed == 0) {
                failed = next;
                std::fprintf(stderr, "step %d failed: %s\n", next, step.what);
            }
        }
        if (next == count) headless::QueueMessage(platform::kMsgClose);
    });
    RunGame(setup);
    return failed;
}

int64_t FrameCount() {
    return activeFlow ? activeFlow->frameCount : -1;
}

class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/krolan-panel-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    // With `keep`, games are kept under the scratch folder as the player's
    // data home: replays in krolan-vistre/replays, practices in .../practice.
    int Run(const Step* steps, int count, bool keep = false) {
        const std::string path = settingsPath();
        const std::string home = dir;
        return testing_support::RunInChild([&] {
                   if (chdir(KROLAN_DATA_DIR) != 0) return 99;
                   if (!keep) return RunSteps(path, steps, count);
                   setenv("XDG_DATA_HOME", home.c_str(), 1);
                   return RunSteps(path, steps, count, home + "/krolan-vistre");
               })
            .exitCode;
    }
    // The text of every file in the scratch folder's `sub`, run together.
    std::string FilesIn(const std::string& sub) const {
        std::string all;
        const std::string folder = dir + "/krolan-vistre/" + sub;
        FILE* list = popen(("ls '" + folder + "' 2>/dev/null").c_str(), "r");
        if (!list) return all;
        char name[512];
        while (std::fgets(name, sizeof name, list)) {
            std::string file = name;
            if (!file.empty() && file.back() == '\n') file.pop_back();
            std::ifstream in(folder + "/" + file);
            all += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        pclose(list);
        return all;
    }
    std::string settingsPath() const { return dir + "/krolan-vistre/settings.ini"; }
    bool SettingsWritten() const { return access(settingsPath().c_str(), F_OK) == 0; }
    std::string dir;
};

int64_t framesAtOpen = 0;

TEST_F(SettingsPanelTest, HoldsTheGameAndLetsNothingThrough) {
    static const Step steps[] = {
        {40, KeyCodeF1, nullptr, "open"},
        {42, 0,
         [](int64_t) {
             framesAtOpen = FrameCount();
             return beside && beside->PanelOpen() && gameState.paused == 1;
         },
         "F1 opens the panel and sets the game's pause"},
        // Keys the game would take: none of them reaches it.
        {44, KeyCodeReturn, nullptr, ""},
        {46, KeyCodeEscape, nullptr, ""},  // closes the panel
        {48, 0, [](int64_t) { return beside && !beside->PanelOpen(); }, "Escape closes it"},
        {50, KeyCodeF1, nullptr, ""},
        {60, KeyCodeDown, nullptr, ""},
        {70, KeyCodeDown, nullptr, ""},
        {120, 0,
         [](int64_t) {
             // Passes ran only between the two openings; while open the
             // flow's counter stands still.
             static int64_t seen = -1;
             const int64_t now = FrameCount();
             const bool still = seen == -1 || seen == now;
             seen = now;
             return beside->PanelOpen() && still && beside->Panel().Selected() == 2;
         },
         "open again, the selection moved, the game still"},
        {200, 0, [](int64_t) { return beside->PanelOpen() && FrameCount() >= framesAtOpen; },
         "still open"},
        {202, KeyCodeF1, nullptr, ""},
        {204, 0, [](int64_t) { return !beside->PanelOpen() && headless::Extras().holdBacks == 2; },
         "F1 closes it and holds back the keys still down"},
    };
    EXPECT_EQ(Run(steps, int(std::size(steps))), 0);
    EXPECT_FALSE(SettingsWritten()) << "nothing was changed";
}

// The panel over a picture of one colour that it never draws with itself:
// around the box the picture still shows (darkened), and inside nothing of it
// does, in the margins beside the text as anywhere else, so the text reads the
// same over any scene.
constexpr uint8_t kSceneColour = 201;

bool PaintScene(int64_t) {
    for (int32_t y = 0; y < 200; ++y) std::memset(display.PixelAt(0, y), kSceneColour, 320);
    return true;
}

bool ScenePixelsAt(int32_t left, int32_t top, int32_t right, int32_t bottom, int* count) {
    const std::vector<uint8_t>& frame = headless::PresentedFrame();
    if (frame.size() < 320u * 200u) return false;
    *count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) *count += frame[size_t(y * 320 + x)] == kSceneColour;
    return true;
}

TEST_F(SettingsPanelTest, TheBoxHidesTheSceneBehindItWholly) {
    static const Step steps[] = {
        {40, KeyCodeF1, PaintScene, "the scene painted just before the panel opens"},
        {44, 0,
         [](int64_t) {
             int inside = -1, leftMargin = -1, rightMargin = -1, above = -1;
             return beside->PanelOpen() && ScenePixelsAt(21, 5, 299, 195, &inside) &&
                    ScenePixelsAt(21, 5, 27, 195, &leftMargin) &&
                    ScenePixelsAt(292, 5, 299, 195, &rightMargin) &&
                    ScenePixelsAt(0, 0, 320, 4, &above) && inside == 0 && leftMargin == 0 &&
                    rightMargin == 0 && above > 0;
         },
         "the scene shows around the box and never inside it"},
        {46, KeyCodeEscape, nullptr, ""},
    };
    EXPECT_EQ(Run(steps, int(std::size(steps))), 0);
}

// The panel over the stage at its busiest: the recorded clear of the stage
// played to the first moment with this many actors at once (the boss's last
// explosions), then F1. The box is as solid there as anywhere; around it the
// scene shows. With KROLAN_PANEL_SHOT=FILE the frame is written as a PNG
// (docs/screenshots/f1-busiest.png is one, at twice the size).
constexpr int kBusyActors = 100;

int CountActors() {
    int n = 0;
    for (const Actor* a = actorList.head; a != nullptr; a = a->next) ++n;
    return n;
}

bool WriteShot(const char* path) {
    const std::vector<uint8_t>& frame = headless::PresentedFrame();
    const auto& palette = headless::ShownPalette();
    uint8_t colours[768];
    for (int i = 0; i < 256; ++i) {
        colours[i * 3] = palette[size_t(i)].red;
        colours[i * 3 + 1] = palette[size_t(i)].green;
        colours[i * 3 + 2] = palette[size_t(i)].blue;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = platform::portable::WriteIndexedPng(file, 320, 200, frame.data(), colours);
    return std::fclose(file) == 0 && written;
}

TEST_F(SettingsPanelTest, ReadsOverTheBusiestMomentOfTheStage) {
    std::ifstream in(KROLAN_SOURCE_DIR "/tests/replays/clear.keys");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KeyTimeline timeline;
    std::string error;
    ASSERT_TRUE(timeline.Parse(text, &error)) << error;
    const int code =
        testing_support::RunInChild([&] {
            if (chdir(KROLAN_DATA_DIR) != 0) return 99;
            PlayerSetup setup;
            headless::ResetExtras();
            headless::SetAdvancePerRead(1);
            size_t cursor = 0;
            int64_t openedAt = -1;
            uint64_t flipsAtOpen = 0;
            int result = 1;  // no busy moment came
            headless::SetIdleHook([&] {
                if (!beside) return;
                if (openedAt < 0) {
                    const int64_t next = beside->Passes() + 1;
                    while (cursor < timeline.lines.size() && timeline.lines[cursor].pass <= next) {
                        headless::ReleaseAllKeys();
                        for (int key : timeline.lines[cursor++].keys) headless::SetKey(key, true);
                    }
                    if (CountActors() >= kBusyActors) {
                        headless::ReleaseAllKeys();
                        headless::QueueMessage(platform::kMsgKeyDown, KeyCodeF1, 0);
                        openedAt = beside->Passes();
                        flipsAtOpen = headless::FlipCount();
                    } else if (cursor == timeline.lines.size() && beside->Passes() > 30000) {
                        headless::QueueMessage(platform::kMsgClose);
                    }
                    return;
                }
                if (headless::FlipCount() < flipsAtOpen + 3) return;
                const std::vector<uint8_t>& frame = headless::PresentedFrame();
                int margins = 0, around = 0;
                for (int32_t y = 5; y < 195; ++y) {
                    for (int32_t x = 21; x < 27; ++x) margins += frame[size_t(y * 320 + x)] != 15;
                    for (int32_t x = 292; x < 299; ++x) margins += frame[size_t(y * 320 + x)] != 15;
                }
                for (int32_t y = 0; y < 200; ++y)
                    for (int32_t x = 0; x < 20; ++x) around += frame[size_t(y * 320 + x)] != 15;
                result = beside->PanelOpen() && margins == 0 && around > 0 ? 0 : 2;
                if (const char* shot = std::getenv("KROLAN_PANEL_SHOT"); shot && !WriteShot(shot))
                    result = 3;
                headless::QueueMessage(platform::kMsgClose);
            });
            RunGame(setup);
            return result;
        }).exitCode;
    EXPECT_EQ(code, 0) << "1: no moment with " << kBusyActors
                       << " actors; 2: the box lets the scene through; 3: the shot was not written";
}

TEST_F(SettingsPanelTest, VolumesAndKeysReachTheBackendAndAreWritten) {
    static const Step steps[] = {
        {40, KeyCodeF1, nullptr, ""},
        {42, KeyCodeLeft, nullptr, ""},  // music 100 -> 95
        {44, KeyCodeLeft, nullptr, ""},  // -> 90
        {46, KeyCodeDown, nullptr, ""},
        {48, KeyCodeLeft, nullptr, ""},  // effects -> 95
        {50, 0,
         [](int64_t) {
             return headless::Extras().sound.musicVolume == 90 &&
                    headless::Extras().sound.effectsVolume == 95;
         },
         "the volumes reach the backend at once"},
        // Down to Fire (rows: music, effects, display, left, right, up, down, fire).
        {52, KeyCodeDown, nullptr, ""},
        {54, KeyCodeDown, nullptr, ""},
        {56, KeyCodeDown, nullptr, ""},
        {58, KeyCodeDown, nullptr, ""},
        {60, KeyCodeDown, nullptr, ""},
        {62, KeyCodeDown, nullptr, ""},
        {64, KeyCodeReturn, nullptr, ""},
        {66, KeyCodeF12, nullptr, ""},  // not bindable: still waiting
        {68, 0, [](int64_t) { return beside->Panel().Remapping(); }, "waiting for a key"},
        {70, KeyCodeShift, nullptr, ""},  // the weapon's key: swapped
        {72, 0,
         [](int64_t) {
             const auto& keys = headless::Extras().keys;
             return keys.key[ActionFire] == KeyCodeShift &&
                    keys.key[ActionWeapon] == KeyCodeControl;
         },
         "fire and weapon swapped"},
        // Remap again and cancel.
        {74, KeyCodeReturn, nullptr, ""},
        {76, KeyCodeEscape, nullptr, ""},
        {78, 0,
         [](int64_t) {
             const auto& keys = headless::Extras().keys;
             return beside->PanelOpen() && !beside->Panel().Remapping() &&
                    keys.key[ActionFire] == KeyCodeShift;
         },
         "Escape cancels the remap, the panel stays"},
        {80, KeyCodeEscape, nullptr, ""},
        {82, 0, [](int64_t) { return !beside->PanelOpen(); }, "closed"},
    };
    EXPECT_EQ(Run(steps, int(std::size(steps))), 0);
    ASSERT_TRUE(SettingsWritten());
    std::vector<std::string> warnings;
    const Settings s = ReadSettingsFile(settingsPath(), &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(s.musicVolume, 90);
    EXPECT_EQ(s.effectsVolume, 95);
    EXPECT_EQ(s.keys.key[ActionFire], KeyCodeShift);
    EXPECT_EQ(s.keys.key[ActionWeapon], KeyCodeControl);
}

// The Practice page: the weapon levels and ships picked there are what the
// boss practice starts with, a little before the boss, and what its replay
// and its own recording name.
int64_t practicePass = -1;

TEST_F(SettingsPanelTest, PracticePagesChoiceStartsTheBossPractice) {
    static const Step steps[] = {
        {40, KeyCodeF1, nullptr, ""},
        // Up from the first row wraps to Close, then Best scores, then Boss practice.
        {42, KeyCodeUp, nullptr, ""},
        {44, KeyCodeUp, nullptr, ""},
        {46, KeyCodeUp, nullptr, ""},
        {48, KeyCodeReturn, nullptr, ""},
        {50, 0,
         [](int64_t) {
             return beside->Panel().ShownPage() == SettingsPanel::PagePractice &&
                    beside->Panel().Selected() == SettingsPanel::PracticeRowStart;
         },
         "Enter opens the Practice page at its start"},
        // Up to the front cannon: 3 -> 2, and a step below 1 is refused.
        {52, KeyCodeUp, nullptr, ""},
        {54, KeyCodeUp, nullptr, ""},
        {56, KeyCodeUp, nullptr, ""},
        {58, KeyCodeUp, nullptr, ""},
        {60, KeyCodeLeft, nullptr, ""},
        {62, KeyCodeDown, nullptr, ""},  // the spread gun: 3 -> 0, and no lower
        {64, KeyCodeLeft, nullptr, ""},
        {66, KeyCodeLeft, nullptr, ""},
        {68, KeyCodeLeft, nullptr, ""},
        {70, KeyCodeLeft, nullptr, ""},
        {72, KeyCodeDown, nullptr, ""},  // the laser: 3 -> 1 and no lower
        {74, KeyCodeLeft, nullptr, ""},
        {76, KeyCodeLeft, nullptr, ""},
        {78, KeyCodeLeft, nullptr, ""},
        {80, KeyCodeDown, nullptr, ""},  // the ships: the usual -> 0 -> 1
        {82, KeyCodeRight, nullptr, ""},
        {84, KeyCodeRight, nullptr, ""},
        {86, 0,
         [](int64_t) {
             const PracticeChoice& c = beside->Panel().Practice();
             return c.weaponLevel[0] == 2 && c.weaponLevel[1] == 0 && c.weaponLevel[2] == 1 &&
                    c.ships == 1;
         },
         "the page holds the choice, within the weapons' bounds"},
        {88, KeyCodeDown, nullptr, ""},
        {90, KeyCodeReturn, nullptr, ""},
        {92, 0,
         [](int64_t) {
             // The practice's first pass has run: the choice is in the game.
             practicePass = beside->TakeOverPass();
             const int64_t into = beside->Passes() - practicePass;
             return !beside->PanelOpen() && practicePass > 1000 && into >= 0 && into < 5 &&
                    activeFlow->scene == SceneStage && gameState.weaponLevel[0] == 2 &&
                    gameState.weaponLevel[1] == 0 && gameState.weaponLevel[2] == 1 &&
                    gameState.currentWeapon != 1 && gameState.lives == 1 &&
                    gameState.playState == PlayStateRunning;
         },
         "Start closes the panel and the practice begins with the levels and ships chosen"},
    };
    ASSERT_EQ(Run(steps, int(std::size(steps)), true), 0);
    // Its replay names the choice and the pass it was made at, so it plays
    // again the same; the recording of the player's part says it too.
    const std::string replays = FilesIn("replays");
    EXPECT_NE(std::string::npos, replays.find("practice.weapons=2,0,1")) << replays.substr(0, 600);
    EXPECT_NE(std::string::npos, replays.find("practice.ships=1")) << replays.substr(0, 600);
    const std::string practice = FilesIn("practice");
    EXPECT_NE(std::string::npos, practice.find("--weapons 2,0,1 --ships 1")) << practice;
}

}  // namespace
}  // namespace krolan
