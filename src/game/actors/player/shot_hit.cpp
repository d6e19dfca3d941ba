/*
 * Gives the player's shots their two endings, a hit or leaving the screen. The sweep stops at the
 * first match in list order, so one call hits one target at most.
 */
#include "actors/player/shot_hit.h"

#include "actors/effects/hit_spark.h"
#include "world/actor.h"
#include "world/append_new.h"
#include "world/stage.h"

namespace krolan {

namespace {
constexpr int32_t kMarginLeft = -20;
constexpr int32_t kMarginRight = 320;
constexpr int32_t kMarginTop = -10;
constexpr int32_t kMarginBottom = 200;
}  // namespace

bool SweepShotHit(Actor* shot, bool withSpark) {
    for (Actor* target = actorList.head; target != nullptr; target = target->next) {
        // Item carriers are matched by kind, whatever their group.
        if (target->group != GroupEnemy && target->kind != KindItemCarrier) continue;
        int32_t shotBox = 0;
        int32_t targetBox = 0;
        if (!shot->CollidesWith(target, shotBox, targetBox)) continue;
        int32_t counted = target->OnHit(targetBox, shotBox, shot);
        if (withSpark) AppendNew<HitSpark>(shot->x, shot->y, counted);
        return true;
    }
    return false;
}

bool ShotOutsideScreen(int32_t x, int32_t y) {
    int32_t sx = stage.ToScreenX(x);
    int32_t sy = stage.ToScreenY(y);
    // The limits themselves still count as inside: -20 stays, -21 is out.
    return sx < kMarginLeft || sx > kMarginRight || sy < kMarginTop || sy > kMarginBottom;
}

}  // namespace krolan
