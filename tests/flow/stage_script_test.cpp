/*
 * Builds small stage scripts in a temporary file, loads them into the global stage and checks what
 * was kept and which actors come out. Write turns records into bytes, stage.LoadScript reads them
 * back by path, and stage.Spawn, called directly or through RunFrames, puts the due actors into
 * the global actorList. The camera position decides when a record is due, so tests that fire
 * records step or set stage.cameraX first. Because stage and actorList are shared, assertions
 * depend on the exact number of frames run before them.
 */
#include <unistd.h>

#include <cstdio>
#include <string>

#include "actors/enemies/stage_actors.h"
#include "flow/game_flow.h"
#include "flow_fixture.h"
#include "input/keyboard.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan::testing {
namespace {

struct Record {
    int32_t type, x, y, trigger;
};

// Little-endian, lowest byte first: 500 is 0x1F4 and becomes F4 01 00 00. The value is shifted as
// unsigned so that negative numbers keep their bit pattern; -1 becomes four FF bytes.
void PutS32(std::string& bytes, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(v) >> (8 * i) & 0xFF));
}

class StageScriptTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // mkstemp writes the final name over the X's, so this has to be a writable array and is
        // copied to path only afterwards.
        char name[] = "/tmp/krolan-stg-XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        // Only the reserved name is needed; Write opens the file again by path.
        close(fd);
        path = name;
    }
    void TearDown() override {
        std::remove(path.c_str());
        FlowTest::TearDown();
    }

    // Writes a script; `count` is the record count the file claims.
    void Write(const std::vector<Record>& records, int32_t count, size_t cut = 0) {
        std::string bytes;
        PutS32(bytes, count);
        for (const Record& r : records) {
            PutS32(bytes, r.type);
            PutS32(bytes, r.x);
            PutS32(bytes, r.y);
            PutS32(bytes, r.trigger);
        }
        // Drops `cut` bytes from the end to imitate a truncated file. It must not exceed the bytes
        // built so far, or the unsigned subtraction wraps.
        bytes.resize(bytes.size() - cut);
        // Mode "wb" empties the file first, so a shorter second script leaves no tail of the first
        // one.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void Write(const std::vector<Record>& records) { Write(records, int32_t(records.size())); }

    // Running frames as the stage scene does them: spawn, then one pixel.
    static void RunFrames(int n) {
        // Continues from the current cameraX. Starting at 0, the nth frame spawns at camera x n -
        // 1, because the move comes after the spawn.
        for (int i = 0; i < n; ++i) {
            stage.Spawn(CreateStageActor);
            stage.cameraX += 1;
        }
    }

    std::string path;
};

TEST_F(StageScriptTest, LoadsEveryFieldInFileOrder) {
    // Negative values show that fields are read as signed, and 0x12345678 has four different
    // bytes, so a wrong byte order would show.
    Write({{30, 330, 120, 500}, {-7, -100, 0x12345678, -1}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    ASSERT_EQ(stage.eventCount, 2);
    EXPECT_EQ(stage.events[0].type, 30);
    EXPECT_EQ(stage.events[0].screenX, 330);
    EXPECT_EQ(stage.events[0].worldY, 120);
    EXPECT_EQ(stage.events[0].triggerX, 500);
    EXPECT_EQ(stage.events[1].type, -7);
    EXPECT_EQ(stage.events[1].screenX, -100);
    EXPECT_EQ(stage.events[1].worldY, 0x12345678);
    EXPECT_EQ(stage.events[1].triggerX, -1);
}

TEST_F(StageScriptTest, AnEmptyScriptLoads) {
    Write({});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    EXPECT_EQ(stage.eventCount, 0);
    RunFrames(3);
    EXPECT_EQ(actorList.head, nullptr);
}

TEST_F(StageScriptTest, AFileThatCannotBackItsCountIsTreatedAsMissing) {
    // A good one-record script of type 31 is held first. The bad files below use type 30, so a
    // partly applied load would be noticed.
    Write({{31, 0, 0, 0}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    struct Case {
        const char* what;
        int32_t count;
        size_t cut;
        int records;
    };
    // Two records take 4 + 2 * 16 = 36 bytes. A count of 3 needs 52, and a cut of 1 leaves 35. The
    // huge count times 16 no longer fits in 32 bits.
    const Case cases[] = {
        {"claims one more record", 3, 0, 2}, {"last record cut short", 2, 1, 2},
        {"negative count", -1, 0, 0},        {"huge count", 0x7FFFFFFF, 0, 1},
        {"count cut short", 0, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<Record> records(size_t(c.records), Record{30, 1, 2, 3});
        Write(records, c.count, c.cut);
        EXPECT_FALSE(stage.LoadScript(path.c_str())) << c.what;
        // The script held before stays.
        ASSERT_EQ(stage.eventCount, 1) << c.what;
        EXPECT_EQ(stage.events[0].type, 31) << c.what;
    }
    EXPECT_FALSE(stage.LoadScript("/nonexistent/stage1.stg"));
    EXPECT_EQ(stage.eventCount, 1);
}

TEST_F(StageScriptTest, TrailingBytesAfterTheRecordsAreIgnored) {
    Write({{31, 0, 0, 0}, {32, 0, 0, 0}}, 1);
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    EXPECT_EQ(stage.eventCount, 1);
}

TEST_F(StageScriptTest, RecordsFireInTheFrameAfterTheirTriggerOfScrolling) {
    // The triggers are out of file order on purpose: the second record fires first, so a waiting
    // record does not hold up those behind it.
    Write({{31, 340, 60, 100}, {31, 340, 80, 0}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    RunFrames(1);
    ASSERT_EQ(Count(KindDriftFighter), 1);
    EXPECT_EQ(actorList.head->y, 80);
    EXPECT_EQ(actorList.head->x, 340);  // fired at camera x 0
    // These 99 frames spawn at camera x 1 to 99 and leave the camera at 100, one frame short of
    // firing.
    RunFrames(99);
    EXPECT_EQ(Count(KindDriftFighter), 1);
    RunFrames(1);  // the 101st running frame, camera x 100 before it moves
    ASSERT_EQ(Count(KindDriftFighter), 2);
    EXPECT_EQ(actorList.tail->x, 440);
    EXPECT_EQ(actorList.tail->y, 60);
    RunFrames(500);
    EXPECT_EQ(Count(KindDriftFighter), 2);
}

TEST_F(StageScriptTest, WorldXIsTheRecordXPlusTheCameraAtFiring) {
    Write({{30, 330, 120, 500}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    stage.cameraX = 500;
    stage.Spawn(CreateStageActor);
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{KindSpreadGunship}));
    EXPECT_EQ(actorList.head->x, 830);
    EXPECT_EQ(actorList.head->y, 120);
}

TEST_F(StageScriptTest, SameTriggerFiresTogetherInFileOrderAndUnknownTypesAreSkipped) {
    // Types 7, 29, 37, 0 and -1 are due with the others but yield no actor. The last record's
    // trigger lies behind the starting camera.
    Write({{7, 350, 100, 5},
           {10, 350, 100, 5},
           {32, 350, 100, 5},
           {29, 350, 100, 5},
           {37, 350, 100, 5},
           {31, 350, 100, 6},
           {33, -100, 100, 5},
           {0, 350, 100, 5},
           {-1, 350, 100, 5},
           {31, 350, 100, -1}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    // Five frames spawn at camera x 0 to 4, just before trigger 5.
    RunFrames(5);
    EXPECT_EQ(actorList.head, nullptr);
    RunFrames(1);
    EXPECT_EQ(Kinds(),
              (std::vector<int32_t>{KindItemCarrier, KindBacktrackGunship, KindOvertakeBomber}));
    RunFrames(1);
    // One fighter, from trigger 6. A second would mean the record with trigger -1 had fired
    // although the camera was never there.
    EXPECT_EQ(Count(KindDriftFighter), 1);
}

TEST_F(StageScriptTest, ReloadingReplacesTheScript) {
    Write({{31, 0, 0, 0}, {31, 0, 0, 0}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    Write({{32, 0, 0, 0}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    stage.Spawn(CreateStageActor);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{KindBacktrackGunship}));
    stage.FreeScript();
    EXPECT_EQ(stage.events, nullptr);
    EXPECT_EQ(stage.eventCount, 0);
}

// Through the play control: a paused frame stops the script with the camera.
TEST_F(StageScriptTest, NothingFiresWhilePaused) {
    Write({{31, 340, 60, 3}});
    ASSERT_TRUE(stage.LoadScript(path.c_str()));
    stage.SetWorld(400);
    GameFlow flow;
    actorList.Clear();
    gameState.playState = PlayStateRunning;
    gameState.nextPlayState = PlayStateRunning;
    gameState.shipPending = 0;
    // ControlStep decides whether spawning and scrolling happen at all, so both stop or run
    // together.
    auto runningStep = [&] {
        keyboard.Poll();
        if (flow.ControlStep()) {
            stage.Spawn(CreateStageActor);
            stage.Advance();
        }
    };
    // Spawns at camera x 0, 1 and 2 and stops at 3, so the pause begins exactly when the record is
    // due.
    for (int i = 0; i < 3; ++i) runningStep();
    ASSERT_EQ(stage.cameraX, 3);
    gameState.paused = 1;
    for (int i = 0; i < 20; ++i) runningStep();
    EXPECT_EQ(stage.cameraX, 3);
    EXPECT_EQ(Count(KindDriftFighter), 0);
    gameState.paused = 0;
    // The first step after the pause spawns at camera x 3, then moves to 4: the record was
    // delayed, not lost.
    runningStep();
    EXPECT_EQ(Count(KindDriftFighter), 1);
    EXPECT_EQ(stage.cameraX, 4);
}

}  // namespace
}  // namespace krolan::testing
