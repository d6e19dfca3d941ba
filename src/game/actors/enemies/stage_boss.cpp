/*
 * Drives the boss through entry, dash, choice of attack and attack, then back to a dash. The
 * choice comes from a table indexed by the player's zone and the damage phase. After every state's
 * work PhaseStep compares the hit points with the phase's threshold; a loss changes the phase,
 * sprite and hit boxes together and cuts short whatever was running. The phase also decides which
 * hit box lets damage through.
 */
#include "actors/enemies/stage_boss.h"

#include "actors/effects/debris.h"
#include "audio/sound_bank.h"
#include "world/append_new.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan {

namespace {

constexpr int32_t kHitPoints = 9999;
constexpr int32_t kScore = 70000;
constexpr int32_t kFirstFrame = 5;
// Must match the box numbers in SetPhaseBoxes: box 1 is the lower pod in phase 0 and the right
// section in phase 1.
constexpr int32_t kWeakPoint = 1;  // in the first two phases
constexpr int32_t kLongestDash = 250;
// Limits for the boss's middle: it always stays on the screen.
constexpr DashLimits kDashLimits = {80, 310, 10, 190};

// Where the player stands, as rows of the attack table.
enum PlayerZone : int32_t {
    // The order of these values is the order of the rows in kAttackTable, so the two must change
    // together.
    PlayerZoneCloseLevel,  // close to the boss's front at its middle height
    PlayerZoneCloseOther,
    PlayerZoneMiddleNear,  // over the boss, within its reach
    PlayerZoneMiddleFar,
    PlayerZoneBehindLevel,  // right of the boss at laser height
    PlayerZoneBehindFar,
    PlayerZoneBehindNear,
};

// The attack state by zone and phase.
constexpr int32_t kAttackTable[7][3] = {
    {StageBoss::StateLeftLaser, StageBoss::StateAimedBurst, StageBoss::StateLeftFans},
    {StageBoss::StateAimedSpread, StageBoss::StateAimedSpread, StageBoss::StateAimedBurst},
    {StageBoss::StateAimedBurst, StageBoss::StateAimedBurst, StageBoss::StateAimedBurst},
    {StageBoss::StateSpray, StageBoss::StateSpray, StageBoss::StateSpray},
    {StageBoss::StateRightLaserLow, StageBoss::StateRightLaserHigh, StageBoss::StateRightFans},
    {StageBoss::StateAimedBurst, StageBoss::StateAimedBurst, StageBoss::StateAimedBurst},
    {StageBoss::StateSpray, StageBoss::StateSpray, StageBoss::StateSpray},
};

// Takes the player's centre relative to the boss's x and y. Each test relies on the earlier ones
// having failed, and a player left of the boss has a negative px and falls under the first. At
// (30, 100) the zone is CloseLevel, which in phase 0 selects the left laser.
int32_t ZoneOf(int32_t px, int32_t py) {
    if (px < 50) return py > 54 && py < 145 ? PlayerZoneCloseLevel : PlayerZoneCloseOther;
    if (px < 121) return py >= -50 && py <= 158 ? PlayerZoneMiddleNear : PlayerZoneMiddleFar;
    if (py > -7 && py < 132) return PlayerZoneBehindLevel;
    return px > 211 ? PlayerZoneBehindFar : PlayerZoneBehindNear;
}

// What breaks off when the hit points fall below a phase's threshold, and
// where the wreckage flies from (relative to x, y).
struct SectionLoss {
    int32_t threshold;
    int32_t explosions;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t sound;
    int32_t soundOffset;
};

// Indexed by bossPhase. A section goes when the hit points are below its threshold, so the first
// breaks at 6999 and the last at 0 or less.
constexpr SectionLoss kSectionLosses[3] = {
    {7000, 9, 6, 58, 78, 44, SoundBossSection, 45},     // the lower pod
    {3500, 14, 84, 17, 79, 66, SoundBossSection, 124},  // the right section
    {1, 18, 6, 17, 104, 66, SoundBossDeath, 58},        // the core: the boss is destroyed
};

// Attacks end after this many steps, by state.
constexpr int32_t AttackLength(int32_t state) {
    // Each length leaves time after the last volley: the left fans fire last at t = 90 and end
    // after 110. Shortening one below its last firing step in Attack would drop shots.
    switch (state) {
        case StageBoss::StateRightFans:
            return 150;
        case StageBoss::StateAimedSpread:
            return 60;
        case StageBoss::StateLeftFans:
            return 110;
        case StageBoss::StateSpray:
            return 320;
        case StageBoss::StateAimedBurst:
            return 120;
        case StageBoss::StateRightLaserHigh:
            return 370;
        default:
            return 270;  // the other two lasers
    }
}

}  // namespace

StageBoss::StageBoss(int32_t worldX, int32_t worldY)
    : DashingEnemy(KindStageBoss, worldX, worldY, kHitPoints, kScore, kFirstFrame) {
    // bossPhase already holds its initial 0 here, so this sets the three boxes of the intact ship.
    SetPhaseBoxes();
    soundBank.PlayPanned(SoundBossArrives, false, stage.PanAt(x + 85));
}

void StageBoss::SetPhaseBoxes() {
    switch (bossPhase) {
        case 0:
            hitCount = 3;
            SetHitBox(0, 6, 17, 84, 57);
            SetHitBox(1, 6, 58, 84, 102);  // the lower pod
            SetHitBox(2, 84, 17, 163, 83);
            break;
        case 1:
            hitCount = 2;
            SetHitBox(0, 6, 17, 84, 83);
            SetHitBox(1, 84, 17, 163, 83);  // the right section
            break;
        default:
            hitCount = 1;
            SetHitBox(0, 6, 17, 110, 83);  // the bare core
            break;
    }
}

int32_t StageBoss::OnHit(int32_t ownBox, int32_t otherBox, Actor* other) {
    // In the last phase the single box is number 0, so the weak-point test has to be skipped or
    // the core could not be hurt.
    if (bossPhase < kLastPhase && ownBox != kWeakPoint) return 0;
    return LargeEnemy::OnHit(ownBox, otherBox, other);
}

int32_t StageBoss::AttackFor(int32_t px, int32_t py, int32_t phase) {
    return kAttackTable[ZoneOf(px, py)][phase];
}

Actor* StageBoss::Update() {
    int32_t t = NextStep();
    switch (state) {
        case StateEnter:
            // Moves 4, then 3, then 2 pixels a step.
            x += 1 + (t < 50 ? 3 : t < 80 ? 2 : 1);
            if (t > 90) EnterState(StateChooseDash);
            break;
        case StateChooseDash:
            ChooseDash(MiddleX(), MiddleY(), 160, 100, BossQuadrantAngles, 128);
            EnterState(StateDash);
            break;
        case StateDash:
            MoveOnDash(1);
            if (t > kLongestDash || DashOver(MiddleX(), MiddleY(), kDashLimits)) {
                // The state is set directly; the next update picks the attack without looking at
                // t.
                state = StateChooseAttack;
            }
            break;
        case StateChooseAttack:
            EnterState(
                AttackFor(gameState.playerCenterX - x, gameState.playerCenterY - y, bossPhase));
            break;
        default:
            // Attack runs before the length test, so the step where t equals the length can still
            // fire, as the spray does at 320.
            Attack(t);
            x += 1;
            if (t > AttackLength(state)) EnterState(StateChooseDash);
            break;
    }
    // Runs whatever the state, so a section can also break off during the entry or a dash.
    return PhaseStep();
}

void StageBoss::Attack(int32_t t) {
    switch (state) {
        case StateRightFans:
            // Volleys come 35 steps apart, at t = 20, 55, 90 and 125, alternating between angle 0
            // and the pair -25 and 25.
            if (t == 20 || t == 90) FireFanPairs(x + 75, y + 56, 0, 0, t == 20 ? 5 : 4, 2, 0);
            if (t == 55 || t == 125) FireFanPairs(x + 75, y + 56, -25, 25, 4, 2, 0);
            break;
        case StateAimedSpread:
            // Fires at t = 15, 18 and so on to 39: nine volleys of eight bullets. The aim is taken
            // once per volley, so its bullets scatter around one direction.
            if (t > 12 && t < 40 && t % 3 == 0) {
                int32_t aim = AimFrom(x, y + 25);
                for (int32_t i = 0; i < 8; ++i) {
                    // Drawn in separate statements because the evaluation order of function
                    // arguments is not fixed, and it would decide which draw became the angle.
                    int32_t spread = gameState.Jitter(20);
                    int32_t offsetY = gameState.Jitter(40);
                    FireBullet(x, y + 25 + offsetY, aim - 10 + spread, 2, 5);
                }
            }
            break;
        case StateLeftFans:
            // Mirrors the right fans about 512, half of the 1024-unit turn; 487 and 537 lie 25 to
            // either side.
            if (t == 20 || t == 90) FireFanPairs(x - 8, y + 45, 512, 512, t == 20 ? 5 : 4, 2, 1);
            if (t == 55) FireFanPairs(x - 8, y + 45, 487, 537, 4, 2, 1);
            break;
        case StateSpray:
            // A spray cut short by a lost section leaves the angle partway round, so each one
            // starts again from 0.
            if (t == 1) sprayAngle = 0;
            if (t % 10 == 0) {
                FireBullet(x + 75, y + 55, sprayAngle, 2, 0);
                // Sixteen bullets make a full turn of 1024, so the 32 fired from t = 10 to 320 go
                // round twice.
                sprayAngle += 64;
                if (sprayAngle >= 1024) sprayAngle -= 1024;
            }
            break;
        case StateAimedBurst:
            // Nineteen volleys of four, from t = 15 to 105, each with a fresh aim.
            if (t > 12 && t < 110 && t % 5 == 0) {
                int32_t aim = AimFrom(x + 60, y + 57);
                for (int32_t i = 0; i < 4; ++i) {
                    int32_t spread = gameState.Jitter(20);
                    int32_t offsetX = gameState.Jitter(30);
                    FireBullet(x + 34 + offsetX, y + 57, aim - 10 + spread, 2, 4);
                }
            }
            break;
        default:
            // The lasers: the boss first sinks 4 pixels to bring its guns to bear.
            if (t < 30 && t % 7 == 0) y += 1;
            // The high laser fires 28 times, from t = 154 to 343; the other two fire nine times,
            // from 160 to 240.
            if (state == StateRightLaserHigh) {
                if (t > 150 && t < 350 && t % 7 == 0) FireLaser(x + 150, y + 43, 10, 2);
            } else if (t > 150 && t < 250 && t % 10 == 0) {
                if (state == StateLeftLaser) {
                    FireLaser(x - 60, y + 74, -10, 1);
                } else {
                    FireLaser(x + 150, y + 62, 10, 1);
                }
            }
            break;
    }
}

void StageBoss::ScatterDebris(int32_t left, int32_t top, int32_t width, int32_t height) {
    for (int32_t piece = 0; piece < DebrisPieceTable::kPieceCount; ++piece) {
        for (int32_t i = 0; i < 2; ++i) {
            int32_t period = DrawDebrisPeriod();
            // Both sizes must be nonzero, as they are divisors here; every row of kSectionLosses
            // meets this.
            int32_t offsetY = Rand() % height;
            int32_t offsetX = Rand() % width;
            AppendNew<Debris>(x + left + offsetX, y + top + offsetY, piece, period);
        }
    }
}

Actor* StageBoss::PhaseStep() {
    const SectionLoss& loss = kSectionLosses[bossPhase];
    // At most one section goes per update. If the hit points fell from 7100 to 3000 at once, the
    // pod would break now and the right section on the next update.
    if (hitPoints >= loss.threshold) return next;

    ScatterExplosions(loss.explosions, loss.left, loss.top, loss.width, loss.height);
    ScatterDebris(loss.left, loss.top, loss.width, loss.height);
    if (bossPhase == kLastPhase) {
        gameState.bossDefeated = 1;
        return Perish(loss.sound, x + loss.soundOffset);
    }
    soundBank.PlayPanned(loss.sound, false, stage.PanAt(x + loss.soundOffset));
    // The remaining sections fight on from a fresh dash.
    bossPhase += 1;
    // Sprite and boxes must follow the new phase: SetPhaseBoxes reads bossPhase, so calling it
    // before the increment would keep the lost section's boxes.
    spriteFrame += 1;
    SetPhaseBoxes();
    EnterState(StateChooseDash);
    return next;
}

}  // namespace krolan
