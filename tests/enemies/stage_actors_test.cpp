/*
 * Checks the factory that turns a stage record's type number and place into an actor. Types 6 to 9
 * become carriers holding that item, types 30 to 36 become enemies whose kind equals the type, and
 * the other numbers tried give null. The actor comes back outside the list, so each test owns and
 * frees it; making some of them also starts a sound.
 */
#include "actors/enemies/stage_actors.h"

#include <gtest/gtest.h>

#include <memory>

#include "actors/enemies/item_carrier.h"
#include "audio/sound_bank.h"
#include "enemy_fixture.h"

namespace krolan {
namespace {

using testing::EnemyTest;

class StageActorsTest : public EnemyTest {};

TEST_F(StageActorsTest, EveryRecordTypeMakesItsActorAtTheGivenPlace) {
    for (int32_t type : {6, 7, 8, 9, 30, 31, 32, 33, 34, 35, 36}) {
        SCOPED_TRACE(type);
        std::unique_ptr<Actor> actor(CreateStageActor(type, 830, 120));
        ASSERT_NE(nullptr, actor);
        EXPECT_EQ(GroupEnemy, actor->group);
        EXPECT_EQ(830, actor->x);
        EXPECT_EQ(120, actor->y);
        EXPECT_GT(actor->hitCount, 0);
        if (type < 10) {
            EXPECT_EQ(KindItemCarrier, actor->kind);
            // The type is kept as the item to release, so a record of type 8 makes a carrier with
            // itemKind 8.
            EXPECT_EQ(type, static_cast<ItemCarrier*>(actor.get())->itemKind);
        } else {
            EXPECT_EQ(type, actor->kind);
        }
    }
}

TEST_F(StageActorsTest, OtherTypesMakeNothing) {
    for (int32_t type : {-1, 0, 1, 5, 10, 29, 37, 70, 7700}) {
        EXPECT_EQ(nullptr, CreateStageActor(type, 0, 0)) << type;
    }
}

TEST_F(StageActorsTest, CruisersAndTheBossAnnounceThemselvesPannedAtTheirMiddles) {
    struct Case {
        int32_t type;
        int32_t sound;
        int32_t middle;
    };
    for (Case c :
         {Case{34, SoundFreak12, 43}, Case{35, SoundFreak16, 45}, Case{36, SoundBossArrives, 85}}) {
        SCOPED_TRACE(c.type);
        headless::StopAllVoices();
        headless::ClearEffectStarts();
        // Placed so that the middle is at the screen's centre: the sound is centred.
        std::unique_ptr<Actor> actor(CreateStageActor(c.type, 160 - c.middle, 100));
        EXPECT_EQ(std::vector<int32_t>{c.sound}, SoundsPlayed());
        ASSERT_EQ(1u, headless::EffectStarts().size());
        EXPECT_EQ(0, headless::EffectStarts()[0].pan);
    }
    headless::ClearEffectStarts();
    for (int32_t type : {6, 30, 31, 32, 33}) {
        std::unique_ptr<Actor> actor(CreateStageActor(type, 100, 100));
    }
    EXPECT_TRUE(SoundsPlayed().empty());
}

}  // namespace
}  // namespace krolan
