/*
 * Supplies the fan cruiser's table, its attacks and the choice between them on top of Cruiser.
 * ChooseAttack counts a dash and enters an attack or StateLeave; AttackStep then plays that state
 * by its step count and hands over to StateChooseDash when an attack is done.
 */
#include "actors/enemies/fan_cruiser.h"

#include "audio/sound_bank.h"
#include "world/game_state.h"

namespace krolan {

namespace {
constexpr int32_t kBurstPieces[] = {6, 7};
constexpr int32_t kDashes = 6;

constexpr CruiserTable kTable = {.kind = KindFanCruiser,
                                 .hitPoints = 400,
                                 .score = 1200,
                                 .frame = 3,
                                 .width = 87,
                                 .height = 42,
                                 .soundX = 43,
                                 .enterSound = SoundFreak12,
                                 .deathSound = SoundExplode2,
                                 .burstPieces = kBurstPieces,
                                 .course = {.enterSign = -1,
                                            .splitX = 220,
                                            .splitY = 80,
                                            .limits = {190, 210, 10, 130},
                                            .settleGlide = 30,
                                            .settleSteps = 60,
                                            .states = CourseStatesOf<FanCruiser>()}};
// Twelve bullets run from 205 to 205 + 51 * 11 = 766, nearly straight up.
constexpr int32_t kFanFirst = 205;  // nearly straight down, then round through left
constexpr int32_t kFanStep = 51;
}  // namespace

FanCruiser::FanCruiser(int32_t worldX, int32_t worldY) : Cruiser(kTable, worldX, worldY) {}

// Returns false only when LeaveStep reports true; states without a case here fall through to true.
bool FanCruiser::AttackStep(int32_t t) {
    switch (state) {
        case StateFan:
            // A single chance: if the cruiser is outside the window on step 12, this fan is
            // skipped, not postponed.
            if (t == 12 && InFiringWindow(-42)) {
                for (int32_t k = 0; k < 12; ++k) {
                    FireBullet(x + 8, y + 20, kFanFirst + kFanStep * k, 2, 3);
                }
            }
            x += 1;
            if (t > 32) EnterState(StateChooseDash);
            break;
        case StateBurst:
            // Fires on steps 15, 20 and so on to 75: 13 volleys of three, 39 bullets at most.
            if (t > 12 && t < 80 && t % 5 == 0 && InFiringWindow(-42)) {
                for (int32_t i = 0; i < 3; ++i) {
                    // Drawn in separate statements so that the order of the random draws stays
                    // fixed: direction, then height.
                    int32_t direction = 502 + gameState.Jitter(20);
                    int32_t offsetY = gameState.Jitter(20);
                    FireBullet(x, y + 8 + offsetY, direction, 3, 3);
                }
            }
            x += 1;
            if (t > 100) EnterState(StateChooseDash);
            break;
        case StateLeave:
            if (LeaveStep(t)) return false;
            break;
    }
    return true;
}

void FanCruiser::ChooseAttack() {
    dashCount += 1;
    // The count is raised first, so the call that brings it to 6 leaves without another attack.
    if (dashCount >= kDashes) {
        EnterState(StateLeave);
    } else if (gameState.playerCenterX > x - 30 || ScreenX() > 220) {
        // The fan covers a player close by or behind; the bursts reach far.
        EnterState(StateFan);
    } else {
        // Reached only with the player's centre at least 30 pixels left of x and screen x at most
        // 220.
        EnterState(StateBurst);
    }
}

}  // namespace krolan
