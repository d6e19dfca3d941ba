/*
 * Drives a cruiser from its table row: each update steps the shared course, and the derived class
 * takes over through ChooseAttack once it has settled and AttackStep while it is outside the
 * course. Death is checked after the movement and ends in the burst.
 */
#include "actors/enemies/cruiser.h"

#include "audio/sound_bank.h"
#include "world/stage.h"

namespace krolan {

Cruiser::Cruiser(const CruiserTable& table, int32_t worldX, int32_t worldY)
    : DashingEnemy(table.kind, worldX, worldY, table.hitPoints, table.score, table.frame),
      table_(table) {
    hitCount = 1;
    SetHitBox(0, 0, 0, table.width, table.height);
    soundBank.PlayPanned(table.enterSound, false, stage.PanAt(x + table.soundX));
}

Actor* Cruiser::Update() {
    const int32_t t = NextStep();
    const CourseStep course = StepCourse(t);
    // ChooseAttack has to move on to another state, or the settled course asks for an attack again
    // on the next step.
    if (course == CourseStep::Attack) ChooseAttack();
    // Leaving returns before the death check, so a cruiser that has left neither bursts nor
    // sounds.
    if (course == CourseStep::Elsewhere && !AttackStep(t)) return RemoveSilently();
    if (Alive()) return next;

    Burst();
    return Perish(table_.deathSound, x + table_.soundX);
}

CourseStep Cruiser::StepCourse(int32_t t) {
    const CruiserCourse& course = table_.course;
    if (state == course.states.enter) {
        // With enterSign -1, step 10 adds 1 - 3 = -2 to the world x, three pixels left on the
        // screen; from step 80 it just rides the scroll.
        x += 1 + course.enterSign * (t < 30 ? 3 : t < 50 ? 2 : t < 80 ? 1 : 0);
        if (t > 90) EnterState(course.states.chooseDash);
    } else if (state == course.states.chooseDash) {
        // The one step that does not ride: the cruiser falls a pixel behind.
        ChooseDash(ScreenX(), ScreenY(), course.splitX, course.splitY, kCruiserQuadrantAngles, 256);
        EnterState(course.states.dash);
    } else if (state == course.states.dash) {
        MoveOnDash(2);
        if (DashOver(ScreenX(), ScreenY(), course.limits)) EnterState(course.states.settle);
    } else if (state == course.states.settle) {
        MoveOnDash(t < course.settleGlide ? 1 : 0);
        if (t > course.settleSteps) return CourseStep::Attack;
    } else {
        return CourseStep::Elsewhere;
    }
    return CourseStep::Moved;
}

bool Cruiser::LeaveStep(int32_t t) {
    // The 1 is the scroll, so the screen speed grows from 1 to 4 pixels leftwards.
    x += 1 - (t < 20 ? 1 : t < 60 ? 2 : t < 100 ? 3 : 4);
    return ScreenX() < -100;
}

void Cruiser::Burst() {
    ScatterExplosions(9, 0, 0, 87, 55);
    // i / 3 throws each of the pieces 0 to 9 three times.
    for (int32_t i = 0; i < 30; ++i) ThrowDebris(x + 30, y + 10, i / 3);
    for (int32_t round = 0; round < 10; ++round)
        ThrowDebris(x + 30, y + 10, table_.burstPieces.data(), int32_t(table_.burstPieces.size()));
    for (int32_t piece = 14; piece <= 17; ++piece) ThrowDebris(x + 30, y + 10, piece);
}

}  // namespace krolan
