// The F1 panel with the game around it, on the headless platform: the game
// is held while it is open (no pass runs, the stage's pause is set, the song
// paused) and nothing reaches it; volumes and keys changed there reach the
// backend at once and the settings file is written only when something
// changed.
#include "shell/settings_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/music_player.h"
#include "flow/game_flow.h"
#include "headless/extras_state.h"
#include "headless/headless.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "shell/beside_game.h"
#include "shell/entry.h"
#include "support/child_process.h"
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

int RunSteps(const std::string& settingsPath, const Step* steps, int count) {
    PlayerSetup setup;
    setup.settingsPath = settingsPath;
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
    GameMain(setup);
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
    int Run(const Step* steps, int count) {
        const std::string path = settingsPath();
        return testing_support::RunInChild([&] {
                   if (chdir(KROLAN_DATA_DIR) != 0) return 99;
                   return RunSteps(path, steps, count);
               })
            .exitCode;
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
             return besideGame && besideGame->PanelOpen() && gameState.paused == 1;
         },
         "F1 opens the panel and sets the game's pause"},
        // Keys the game would take: none of them reaches it.
        {44, KeyCodeReturn, nullptr, ""},
        {46, KeyCodeEscape, nullptr, ""},  // closes the panel
        {48, 0, [](int64_t) { return besideGame && !besideGame->PanelOpen(); }, "Escape closes it"},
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
             return besideGame->PanelOpen() && still && besideGame->Panel().Selected() == 2;
         },
         "open again, the selection moved, the game still"},
        {200, 0, [](int64_t) { return besideGame->PanelOpen() && FrameCount() >= framesAtOpen; },
         "still open"},
        {202, KeyCodeF1, nullptr, ""},
        {204, 0,
         [](int64_t) { return !besideGame->PanelOpen() && headless::Extras().holdBacks == 2; },
         "F1 closes it and holds back the keys still down"},
    };
    EXPECT_EQ(Run(steps, int(std::size(steps))), 0);
    EXPECT_FALSE(SettingsWritten()) << "nothing was changed";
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
             return headless::Extras().musicVolume == 90 && headless::Extras().effectsVolume == 95;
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
        {68, 0, [](int64_t) { return besideGame->Panel().Remapping(); }, "waiting for a key"},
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
             return besideGame->PanelOpen() && !besideGame->Panel().Remapping() &&
                    keys.key[ActionFire] == KeyCodeShift;
         },
         "Escape cancels the remap, the panel stays"},
        {80, KeyCodeEscape, nullptr, ""},
        {82, 0, [](int64_t) { return !besideGame->PanelOpen(); }, "closed"},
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

}  // namespace
}  // namespace krolan
