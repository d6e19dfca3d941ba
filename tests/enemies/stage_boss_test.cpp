// The stage boss: its armour, its phases, its dashes and its choice of attack.
#include "actors/enemies/stage_boss.h"

#include <gtest/gtest.h>

#include "actors/effects/debris.h"
#include "actors/effects/hit_spark.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "actors/player/straight_shot.h"
#include "audio/sound_bank.h"
#include "enemy_fixture.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::EnemyTest;

class StageBossTest : public EnemyTest {
  protected:
    // Gives a boss at a known screen place, in its first phase and listed. Tests then set its
    // state and timer directly to skip the arrival.
    StageBoss* Boss(int32_t screenX = 100, int32_t screenY = 40) {
        StageBoss* boss = Add(new StageBoss(0, 0));
        PlaceOnScreen(boss, screenX, screenY);
        headless::ClearEffectStarts();  // past its arrival sound
        return boss;
    }
    static void Run(Actor* actor, int n) {
        for (int i = 0; i < n; ++i) actor->Update();
    }
};

// The boss comes in from the left and slows down: 147 + 60 + 12 = 219 pixels in 49 + 30 + 12 = 91
// frames, from -200 to 19. The last of these frames already hands over to the choice of a dash.
TEST_F(StageBossTest, ArrivesWithItsSoundAndThreeBoxes) {
    StageBoss* boss = Add(new StageBoss(stage.ToWorldX(-200), 100));
    EXPECT_EQ(std::vector<int32_t>{SoundBossArrives}, SoundsPlayed());
    EXPECT_EQ(KindStageBoss, boss->kind);
    EXPECT_EQ(3, boss->hitCount);
    EXPECT_EQ(9999, boss->hitPoints);
    EXPECT_EQ(5, boss->spriteFrame);
    for (int frame = 1; frame <= 91; ++frame) Step();
    // 49 x 3 + 30 x 2 + 12 x 1 on the screen.
    EXPECT_EQ(-200 + 147 + 60 + 12, stage.ToScreenX(boss->x));
    EXPECT_EQ(StageBoss::StateChooseDash, boss->state);
}

// A result of 0 means the hit did not count: nothing is lost and nothing flashes. Box 1 is the
// weak point, and the shot's 3 takes 9999 to 9996.
TEST_F(StageBossTest, InPhaseZeroOnlyTheLowerPodTakesHits) {
    StraightShot shot(0, 0, 4, 0, shotFrame, 3);
    struct Case {
        int32_t box;
        int32_t result;
        int32_t hitPoints;
        int32_t flash;
    };
    for (Case c : {Case{0, 0, 9999, 0}, Case{2, 0, 9999, 0}, Case{1, 1, 9996, 1}}) {
        SCOPED_TRACE(c.box);
        StageBoss boss(0, 0);
        EXPECT_EQ(c.result, boss.OnHit(c.box, 0, &shot));
        EXPECT_EQ(c.hitPoints, boss.hitPoints);
        EXPECT_EQ(c.flash, boss.flashPending);
    }
}

// Box 1 stays the weak point after the first section is lost, though it then covers another part
// of the boss. Once only the core is left, box 0 takes damage. Two counted hits of 3 on the same
// boss leave 9993.
TEST_F(StageBossTest, OnlyTheRightSectionTakesHitsInPhaseOneAndAnyBoxInPhaseTwo) {
    StraightShot shot(0, 0, 4, 0, shotFrame, 3);
    StageBoss boss(0, 0);
    boss.bossPhase = 1;
    EXPECT_EQ(0, boss.OnHit(0, 0, &shot));
    EXPECT_EQ(1, boss.OnHit(1, 0, &shot));
    boss.bossPhase = 2;
    EXPECT_EQ(1, boss.OnHit(0, 0, &shot));
    EXPECT_EQ(9999 - 6, boss.hitPoints);
}

// On the weak point the hit counts whatever the attacker is, but a kind without a damage value
// changes neither hit points nor flash.
TEST_F(StageBossTest, UnknownAttackerOnTheWeakPointCountsButDoesNothing) {
    StageBoss boss(0, 0);
    HitSpark stranger(0, 0, 1);
    EXPECT_EQ(1, boss.OnHit(1, 0, &stranger));
    EXPECT_EQ(9999, boss.hitPoints);
    EXPECT_EQ(0, boss.flashPending);
}

// The shot is removed whether or not its hit counts; only the spark's base frame and the boss's
// hit points tell the two apart.
TEST_F(StageBossTest, ShotOnTheArmourIsUsedUpWithTheSparkOfAnUncountedHit) {
    StageBoss* boss = Boss(100, 40);
    boss->state = StageBoss::StateSpray;  // riding only, no turning
    boss->stateTimer = 2;
    // Into box 0, the upper hull, well clear of the lower pod.
    Add(new StraightShot(boss->x + 30, boss->y + 25, 4, 0, shotFrame, 3));
    Step();
    std::vector<HitSpark*> sparks = OfKind<HitSpark>(KindHitSpark);
    ASSERT_EQ(1u, sparks.size());
    EXPECT_EQ(HitSpark::kUncountedBaseFrame, sparks[0]->baseFrame);
    EXPECT_TRUE(OfKind(KindStraightShot).empty());
    EXPECT_EQ(9999, boss->hitPoints);

    // At y + 75 the shot meets the lower pod, box 1. The first spark is still listed, so the new
    // one is the second.
    Add(new StraightShot(boss->x + 30, boss->y + 75, 4, 0, shotFrame, 3));
    Step();
    sparks = OfKind<HitSpark>(KindHitSpark);
    ASSERT_EQ(2u, sparks.size());
    EXPECT_EQ(0, sparks[1]->baseFrame);
    EXPECT_EQ(9996, boss->hitPoints);
}

// The test is strictly below: 7000 and 3500 still hold, 6999 and 3499 break. In the last phase
// there is no further threshold, and 1 hit point keeps the boss alive.
TEST_F(StageBossTest, SectionsBreakOffExactlyBelowTheirThresholds) {
    struct Case {
        int32_t phase;
        int32_t hitPoints;
        int32_t phaseAfter;
    };
    for (Case c :
         {Case{0, 7000, 0}, Case{0, 6999, 1}, Case{1, 3500, 1}, Case{1, 3499, 2}, Case{2, 1, 2}}) {
        SCOPED_TRACE(c.phase * 100000 + c.hitPoints);
        actorList.Clear();
        StageBoss* boss = Boss();
        boss->bossPhase = c.phase;
        boss->spriteFrame = 5 + c.phase;
        boss->hitPoints = c.hitPoints;
        boss->Update();
        ASSERT_TRUE(Listed(boss));
        EXPECT_EQ(c.phaseAfter, boss->bossPhase);
        EXPECT_EQ(5 + c.phaseAfter, boss->spriteFrame);
        if (c.phaseAfter != c.phase) {
            // Each lost section takes one hit box with it: 3 boxes in phase 0, 2 in phase 1, 1 in
            // phase 2.
            EXPECT_EQ(3 - c.phaseAfter, boss->hitCount);
        }
    }
}

// 5000 is under the first threshold and over the second, so one section goes. An attack under way
// is cut short, with the timer at 0 for the new dash, and no points are given.
TEST_F(StageBossTest, SectionLossRestartsTheCycleWithItsBurstAndSound) {
    StageBoss* boss = Boss();
    boss->state = StageBoss::StateAimedBurst;
    boss->stateTimer = 40;
    boss->hitPoints = 5000;
    boss->Update();
    EXPECT_EQ(1, boss->bossPhase);
    EXPECT_EQ(StageBoss::StateChooseDash, boss->state);
    EXPECT_EQ(0, boss->stateTimer);
    EXPECT_EQ(9u, OfKind(KindExplosion).size());
    EXPECT_EQ(36u, OfKind(KindDebris).size());
    EXPECT_EQ(std::vector<int32_t>{SoundBossSection}, SoundsPlayed());
    EXPECT_EQ(0, gameState.score);
    // The right section is the weak point now.
    EXPECT_EQ(84, boss->hitBoxes[1].left);
    // With the pod gone the hull box ends at 83, so shots that pass below it no longer touch the
    // boss.
    EXPECT_EQ(83, boss->hitBoxes[0].bottom);
}

// One update takes off at most one section, however far the hit points have fallen. From 3000 the
// boss needs two updates to reach phase 2.
TEST_F(StageBossTest, FallPastSeveralThresholdsChangesPhaseOnSuccessiveFrames) {
    StageBoss* boss = Boss();
    boss->hitPoints = 3000;
    boss->Update();
    EXPECT_EQ(1, boss->bossPhase);
    boss->Update();
    EXPECT_EQ(2, boss->bossPhase);
    EXPECT_EQ(1, boss->hitCount);

    actorList.Clear();
    boss = Boss();
    // Even below 0 the boss cannot die before phase 2: two updates shed the sections, and only the
    // third destroys it and sets bossDefeated.
    boss->hitPoints = -50;
    boss->Update();
    EXPECT_EQ(1, boss->bossPhase);
    boss->Update();
    EXPECT_EQ(2, boss->bossPhase);
    EXPECT_EQ(0, gameState.bossDefeated);
    boss->Update();
    EXPECT_FALSE(Listed(boss));
    EXPECT_EQ(1, gameState.bossDefeated);
}

TEST_F(StageBossTest, DestroyedBossScoresAndEndsTheStage) {
    StageBoss* boss = Boss(120, 60);
    // The last phase is entered by hand, so sprite, box count and box 0 must be set to match it.
    // Left at three boxes, the boss would still have the shape of phase 0.
    boss->bossPhase = 2;
    boss->spriteFrame = 7;
    boss->hitCount = 1;
    boss->SetHitBox(0, 6, 17, 110, 83);
    boss->hitPoints = 2;
    boss->state = StageBoss::StateSpray;
    boss->stateTimer = 2;
    headless::ClearEffectStarts();
    // A shot brings it to 0; it goes in its own next Update.
    Add(new StraightShot(boss->x + 40, boss->y + 40, 4, 0, shotFrame, 2));
    Step();
    EXPECT_TRUE(Listed(boss));
    EXPECT_EQ(0, boss->hitPoints);
    Step();
    EXPECT_FALSE(Listed(boss));
    EXPECT_EQ(1, gameState.bossDefeated);
    EXPECT_EQ(70000, gameState.score);
    EXPECT_EQ(18u, OfKind(KindExplosion).size());
    EXPECT_EQ(36u, OfKind(KindDebris).size());
    std::vector<int32_t> sounds = SoundsPlayed();
    ASSERT_FALSE(sounds.empty());
    // The hit may have started sounds of its own, so only the last one is compared.
    EXPECT_EQ(SoundBossDeath, sounds.back());
}

// The random numbers are shared, so the order of draws is part of the behaviour: first the
// explosions, then for the debris its period, y and x. A changed order would scatter the pieces
// differently from the same seed.
TEST_F(StageBossTest, WreckageDrawsPeriodThenYThenX) {
    SetRandSeed(4242);
    // Nine explosions with three draws each come before the first piece, so 27 numbers are passed
    // over.
    for (int i = 0; i < 9 * 3; ++i) Rand();  // the section's explosions
    int32_t period = 3 + Rand() % 7;
    int32_t offsetY = Rand() % 44;
    int32_t offsetX = Rand() % 78;
    // Placed before the boss is made, so making and placing it must not use up any draws.
    SetRandSeed(4242);
    StageBoss* boss = Boss();
    boss->state = StageBoss::StateSpray;
    boss->stateTimer = 2;
    boss->hitPoints = 6999;
    int32_t x = boss->x + 1;  // it rides before the section breaks
    int32_t y = boss->y;
    boss->Update();
    std::vector<Debris*> debris = OfKind<Debris>(KindDebris);
    ASSERT_EQ(36u, debris.size());
    EXPECT_EQ(period, debris[0]->animPeriod);
    // The pieces start inside the lost pod: for draws that are not negative, x offsets run from 6
    // to 83 and y offsets from 58 to 101.
    EXPECT_EQ(x + 6 + offsetX, debris[0]->x);
    EXPECT_EQ(y + 58 + offsetY, debris[0]->y);
    // The table is read from entry 0 for the second piece and entry 1 for the third.
    EXPECT_EQ(DebrisPieceTable::firstFrame[0], debris[1]->firstFrame);
    EXPECT_EQ(DebrisPieceTable::firstFrame[1], debris[2]->firstFrame);
}

TEST_F(StageBossTest, DashEndsAfter250FramesWithoutReachingItsLimit) {
    StageBoss* boss = Boss(100, 40);  // middle (185, 82): upper right
    boss->state = StageBoss::StateDash;
    // The next update brings the timer to 250 and still dashes; the one after it ends the dash by
    // time alone.
    boss->stateTimer = 249;
    // Setting StateDash directly skips the choice that fills in quadrant and angle, so the dash
    // values are given here, with the boss's present place as the origin.
    boss->dashQuadrant = DashQuadrantUpperRight;
    boss->dashAngle = 0;
    boss->dashDistance = 0;
    boss->dashOriginX = boss->x;
    boss->dashOriginY = boss->y;
    boss->Update();
    EXPECT_EQ(StageBoss::StateDash, boss->state);
    boss->Update();
    EXPECT_EQ(StageBoss::StateChooseAttack, boss->state);
}

// The middle at (185, 82) lies in the upper right, so the dash goes left and down: 384 is the
// diagonal and 512 would be straight left. It ends once the middle is left of 80 or below 190, or
// when the time runs out.
TEST_F(StageBossTest, DashEndsWhenItsMiddlePassesTheQuartersLimit) {
    StageBoss* boss = Boss(100, 40);
    boss->state = StageBoss::StateChooseDash;
    boss->Update();
    EXPECT_EQ(DashQuadrantUpperRight, boss->dashQuadrant);
    EXPECT_GE(boss->dashAngle, 384);
    EXPECT_LT(boss->dashAngle, 512);
    int frames = 0;
    // The cap of 300 stops the loop if the dash never ends, and the check below then fails.
    while (boss->state == StageBoss::StateDash && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 251);
    int32_t middleX = stage.ToScreenX(boss->x) + 85;
    int32_t middleY = stage.ToScreenY(boss->y) + 42;
    EXPECT_TRUE(middleX < 80 || middleY > 190 || frames == 251);
}

// AttackFor needs no boss: it takes the player's offset from the boss's corner and the phase. The
// rows sit on both sides of the borders, such as x 49 and 50, 120 and 121, or 211 and 212, where
// one pixel changes the answer.
TEST_F(StageBossTest, AttackChoiceByWhereThePlayerStands) {
    struct Case {
        int32_t px;
        int32_t py;
        int32_t attacks[3];
    };
    using S = StageBoss;
    // The three attacks of a row are for phases 0, 1 and 2. At (49, 100) the left laser of phase 0
    // gives way to an aimed burst and then to fans.
    const Case cases[] = {
        {49, 100, {S::StateLeftLaser, S::StateAimedBurst, S::StateLeftFans}},
        {49, 54, {S::StateAimedSpread, S::StateAimedSpread, S::StateAimedBurst}},
        {49, 145, {S::StateAimedSpread, S::StateAimedSpread, S::StateAimedBurst}},
        {50, 158, {S::StateAimedBurst, S::StateAimedBurst, S::StateAimedBurst}},
        {120, -51, {S::StateSpray, S::StateSpray, S::StateSpray}},
        {121, 131, {S::StateRightLaserLow, S::StateRightLaserHigh, S::StateRightFans}},
        {121, 132, {S::StateSpray, S::StateSpray, S::StateSpray}},
        {211, -7, {S::StateSpray, S::StateSpray, S::StateSpray}},
        {212, -7, {S::StateAimedBurst, S::StateAimedBurst, S::StateAimedBurst}},
    };
    for (const Case& c : cases) {
        for (int32_t phase = 0; phase < 3; ++phase) {
            EXPECT_EQ(c.attacks[phase], StageBoss::AttackFor(c.px, c.py, phase))
                << c.px << "," << c.py << " phase " << phase;
        }
    }
}

TEST_F(StageBossTest, ChoosingAnAttackMeasuresThePlayerFromTheBoss) {
    StageBoss* boss = Boss(100, 40);
    boss->state = StageBoss::StateChooseAttack;
    boss->stateTimer = 77;
    // An offset of (49, 100) in phase 0 is the first row of the table above, the left laser. World
    // coordinates passed without taking off the boss's place would select by the wrong area.
    gameState.playerCenterX = boss->x + 49;
    gameState.playerCenterY = boss->y + 100;
    boss->Update();
    EXPECT_EQ(StageBoss::StateLeftLaser, boss->state);
    EXPECT_EQ(0, boss->stateTimer);
}

// The totals are those fired over the whole attack, from a timer of 0 up to its last frame.
struct AttackCase {
    int32_t state;
    int32_t phase;
    int32_t length;  // frames until it turns to a new dash
    size_t bullets;
    size_t lasers;
};

// Reuses the boss helpers and runs the test body once for each AttackCase.
class StageBossAttackTest : public StageBossTest,
                            public ::testing::WithParamInterface<AttackCase> {};

TEST_P(StageBossAttackTest, EachAttackFiresItsVolleysAndEndsOnTime) {
    const AttackCase& c = GetParam();
    StageBoss* boss = Boss(100, 40);
    boss->bossPhase = c.phase;
    boss->state = c.state;
    gameState.playerCenterX = boss->x - 100;
    gameState.playerCenterY = boss->y + 60;
    int32_t x = boss->x;
    // Only the boss is updated, so bullets and lasers stay listed where they were fired and can be
    // counted at the end. The camera stands still, and the ride shows as one world pixel for each
    // update.
    Run(boss, c.length);
    EXPECT_EQ(c.state, boss->state);
    EXPECT_EQ(c.bullets, OfKind(KindEnemyBullet).size());
    EXPECT_EQ(c.lasers, OfKind(KindEnemyLaser).size());
    EXPECT_EQ(x + c.length, boss->x);  // riding only
    // The attack must still be running after length updates and be over on the next, which fixes
    // its duration to the frame.
    boss->Update();
    EXPECT_EQ(StageBoss::StateChooseDash, boss->state);
}

// Sums and products show the volleys: the right fans give 10 + 8 + 8 + 8 = 34 bullets, the aimed
// spread 9 x 8 = 72 and the aimed burst 19 x 4 = 76. The laser attacks fire no bullets, and the
// high right laser runs 100 frames longer than the others.
INSTANTIATE_TEST_SUITE_P(
    Attacks, StageBossAttackTest,
    ::testing::Values(AttackCase{StageBoss::StateRightFans, 2, 150, 10 + 8 + 8 + 8, 0},
                      AttackCase{StageBoss::StateAimedSpread, 0, 60, 9 * 8, 0},
                      AttackCase{StageBoss::StateLeftFans, 2, 110, 10 + 8 + 8, 0},
                      AttackCase{StageBoss::StateSpray, 0, 320, 32, 0},
                      AttackCase{StageBoss::StateAimedBurst, 1, 120, 19 * 4, 0},
                      AttackCase{StageBoss::StateLeftLaser, 0, 270, 0, 9},
                      AttackCase{StageBoss::StateRightLaserLow, 0, 270, 0, 9},
                      AttackCase{StageBoss::StateRightLaserHigh, 1, 370, 0, 28}));

// 32 bullets in 320 frames, 64 apart in direction. Sixteen of them make a full turn of 1024, so
// the 17th points the way of the first again.
TEST_F(StageBossTest, SprayTurnsTwiceRoundInSixteenthsOfATurn) {
    StageBoss* boss = Boss();
    boss->state = StageBoss::StateSpray;
    boss->sprayAngle = 500;  // whatever was left: the spray starts from 0
    Run(boss, 320);
    std::vector<EnemyBullet*> bullets = OfKind<EnemyBullet>(KindEnemyBullet);
    ASSERT_EQ(32u, bullets.size());
    for (int i = 0; i < 32; ++i) EXPECT_EQ((64 * i) % 1024, bullets[i]->direction) << i;
}

// The boss sinks by 4 pixels in all and holds that height. 160 updates are enough for the first
// laser but not for a second.
TEST_F(StageBossTest, LaserAttacksSinkFourPixelsFirst) {
    StageBoss* boss = Boss();
    boss->state = StageBoss::StateLeftLaser;
    int32_t y = boss->y;
    Run(boss, 160);
    EXPECT_EQ(y + 4, boss->y);
    std::vector<EnemyLaser*> lasers = OfKind<EnemyLaser>(KindEnemyLaser);
    ASSERT_EQ(1u, lasers.size());
    // The negative step sends the laser to the left.
    EXPECT_EQ(-10, lasers[0]->step);
    // The laser starts 60 pixels left of the boss, and the 1 takes back the ride added after
    // firing. These values fit only because the 160th update is the one that fires.
    EXPECT_EQ(boss->x - 1 - 60, lasers[0]->x);  // fired before the frame's ride
    EXPECT_EQ(boss->y + 74, lasers[0]->y);
}

}  // namespace
}  // namespace krolan
