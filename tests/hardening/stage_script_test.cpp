#include <gtest/gtest.h>

#include <climits>

#include "actors/enemies/stage_actors.h"
#include "headless/headless.h"
#include "scratch_file.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

struct Record {
    int32_t type, x, y, trigger;
};

std::vector<uint8_t> Script(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes;
    PutS32(bytes, int32_t(records.size()));
    for (const Record& r : records) {
        PutS32(bytes, r.type);
        PutS32(bytes, r.x);
        PutS32(bytes, r.y);
        PutS32(bytes, r.trigger);
    }
    return bytes;
}

int CountActors() {
    int n = 0;
    for (Actor* a = actorList.head; a != nullptr; a = a->next) ++n;
    return n;
}

class SpawnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::SetLogging(false);
        actorList.Clear();
        stage.FreeScript();
        stage.SetWorld(400);
    }
    void TearDown() override {
        actorList.Clear();
        stage.FreeScript();
    }
};

// Records whose position a damaged script pushed towards the integer range
// would make every later step of the actor (and of what it fires) overflow.
TEST_F(SpawnTest, SkipsRecordsPlacedFarBeyondTheWorld) {
    ScratchFile file(Script({
        {30, INT32_MAX - 100, 120, 500},
        {31, 330, INT32_MIN + 7, 500},
        {32, -(1 << 21), 120, 500},
        {30, 330, 120, 500},
    }));
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(stage.LoadScript(file.path()));
    stage.cameraX = 500;
    stage.Spawn(CreateStageActor);
    ASSERT_EQ(CountActors(), 1);
    EXPECT_EQ(actorList.head->kind, KindSpreadGunship);
    EXPECT_EQ(actorList.head->x, 830);
    EXPECT_EQ(actorList.head->y, 120);
    for (int step = 0; step < 50; ++step) actorList.UpdateAll();
}

// The limit is far from anything a stage places: records well off the screen
// in either direction still spawn where they say.
TEST_F(SpawnTest, KeepsRecordsFarOffTheScreen) {
    ScratchFile file(Script({
        {31, 1 << 20, 120, 3},
        {31, -(1 << 20), -(1 << 20), 3},
        {31, 5000, 1 << 20, 3},
    }));
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(stage.LoadScript(file.path()));
    stage.cameraX = 3;
    stage.Spawn(CreateStageActor);
    ASSERT_EQ(CountActors(), 3);
    EXPECT_EQ(actorList.head->x, (1 << 20) + 3);
    EXPECT_EQ(actorList.tail->x, 5003);
    EXPECT_EQ(actorList.tail->y, 1 << 20);
}

}  // namespace
}  // namespace krolan::testing
