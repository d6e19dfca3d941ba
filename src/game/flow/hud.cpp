/*
 * Draws the stage's status line straight from gameState, keeping no state of its own, and adds the
 * pause menu while paused is nonzero. Several sprites share a position, so the order of the calls
 * decides which one ends up on top.
 */
#include "flow/hud.h"

#include "flow/game_flow.h"
#include "video/display.h"
#include "video/font.h"
#include "world/game_state.h"

namespace krolan {

namespace {
void DrawSystem(int32_t x, int32_t y, int32_t frame) {
    display.BlitSprite(x, y, BankFrame(BankSystem, frame));
}
constexpr int32_t kSlotX = 110;
constexpr int32_t kSlotSpacing = 18;
}  // namespace

void DrawHud() {
    const GameState& g = gameState;
    font.DrawNumberPadded(4, 2, g.score, 9);
    if (g.currentWeapon >= 0 && g.currentWeapon <= 2) {
        for (int32_t s = 0; s < 3; ++s)
            DrawSystem(kSlotX + kSlotSpacing * s, 2, s == g.currentWeapon ? 3 + s : 6 + s);
        // Four frames a weapon: weapon 1 at level 2 draws its base 13, then 15 over it.
        const int32_t gauge = 9 + 4 * g.currentWeapon;
        DrawSystem(170, 6, gauge);
        DrawSystem(170, 6, gauge + g.weaponLevel[g.currentWeapon]);
    }
    for (int32_t s = 0; s < 3; ++s) {
        // Level 0 means the weapon is not owned, so its slot gets no mark.
        if (g.weaponLevel[s] != 0) DrawSystem(kSlotX + kSlotSpacing * s, 2, s);
    }
    DrawSystem(262, 4, 21);
    font.DrawNumber(298, 2, g.lives, 10);
    if (g.paused != 0) {
        font.DrawText(120, 116, "Resume");
        font.DrawText(120, 132, "End Game");
        // ControlStep advances frameCounter even while paused, so the cursor keeps blinking.
        DrawSystem(100, g.pauseChoice == 0 ? 118 : 134, BlinkFrame(g.frameCounter));
    }
}

}  // namespace krolan
