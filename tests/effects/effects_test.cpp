/*
 * Checks the short-lived effect actors frame by frame: the explosion, the hit spark and the debris
 * piece. A test adds an actor to the shared actor list, moves it on with Step, and reads its
 * picture, visibility or position until Listed says it is gone. HitSparkTest sets up two voices
 * first, since a spark starts its sound before its first update. Where the debris tests need a
 * fixed flight, they overwrite the randomly drawn fields after construction.
 */
#include <gtest/gtest.h>

#include "actors/effects/debris.h"
#include "actors/effects/explosion.h"
#include "actors/effects/hit_spark.h"
#include "audio/sound_bank.h"
#include "player/actor_fixture.h"
#include "world/actor.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::ActorTest;

class ExplosionTest : public ActorTest {};

TEST_F(ExplosionTest, WithoutDelayShowsEachFrameForThreeTicksAndEndsOnTick45) {
    Explosion* e = Add(new Explosion(50, 60));
    EXPECT_EQ(GroupProp, e->group);
    EXPECT_EQ(0, e->hitCount);
    std::vector<int32_t> shown;
    for (int update = 1; update <= 44; ++update) {
        Step();
        ASSERT_TRUE(Listed(e)) << update;
        ASSERT_TRUE(e->Visible());
        shown.push_back(e->frame);
    }
    // Entry i is the picture after update i + 1, and the checks fit update / 3: update 2 still
    // shows 0, update 3 shows 1, update 41 shows 13 and update 44 shows 14.
    EXPECT_EQ(0, shown[0]);
    EXPECT_EQ(0, shown[1]);
    EXPECT_EQ(1, shown[2]);
    EXPECT_EQ(14, shown[43]);
    EXPECT_EQ(13, shown[40]);
    Step();
    EXPECT_EQ(nullptr, actorList.head);
}

TEST_F(ExplosionTest, DelayedExplosionAppearsAfterItsDelayWithFrameZeroForThreeFrames) {
    Explosion* e = Add(new Explosion(50, 60, 24));
    for (int update = 1; update <= 23; ++update) {
        Step();
        EXPECT_FALSE(e->Visible()) << update;
    }
    for (int update = 24; update <= 26; ++update) {
        Step();
        EXPECT_TRUE(e->Visible());
        EXPECT_EQ(0, e->frame) << update;
    }
    Step();
    EXPECT_EQ(1, e->frame);
    // Delay plus 45 frames in all.
    for (int update = 28; update < 24 + 45; ++update) Step();
    // 23 + 3 + 1 + 41 = 68 updates have run by now; the 69th, 24 + 45, takes the explosion off the
    // list.
    EXPECT_TRUE(Listed(e));
    Step();
    EXPECT_FALSE(Listed(e));
}

TEST_F(ExplosionTest, NegativeDelayMeansNoDelay) {
    Explosion* e = Add(new Explosion(0, 0, -5));
    EXPECT_TRUE(e->Visible());
    for (int update = 0; update < 45; ++update) Step();
    EXPECT_FALSE(Listed(e));
}

class HitSparkTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        // Give the two hit sounds a voice each so their starts can be told apart.
        ASSERT_TRUE(platform::SoundCreate());
        soundBank.device = true;
        static const uint8_t samples[64] = {128};
        platform::VoiceFormat format{1, 11025, 8};
        for (int32_t slot : {SoundHit, SoundDeflect}) {
            soundBank.slots[slot].voices[0] = platform::SoundCreateVoice(format, samples, 64);
            ASSERT_NE(0, soundBank.slots[slot].voices[0]);
        }
        headless::ClearEffectStarts();
    }
    void TearDown() override {
        for (int32_t slot : {SoundHit, SoundDeflect}) {
            platform::SoundReleaseVoice(soundBank.slots[slot].voices[0]);
            // The sound bank outlives the test, so the handle of the released voice must not stay
            // in it.
            soundBank.slots[slot].voices[0] = 0;
        }
        soundBank.device = false;
        ActorTest::TearDown();
    }
};

TEST_F(HitSparkTest, CountedAndUncountedSparksShowTheirFramesAndSounds) {
    struct Case {
        int32_t counted;
        int32_t firstFrame;
        SoundSlotId sound;
    };
    // Counts of 1 and 7 both give frames from 0 and the hit sound; 0 gives frames from 4 and the
    // deflect sound.
    for (Case c : {Case{1, 0, SoundHit}, Case{7, 0, SoundHit}, Case{0, 4, SoundDeflect}}) {
        SCOPED_TRACE(c.counted);
        headless::StopAllVoices();
        headless::ClearEffectStarts();
        HitSpark* s = Add(new HitSpark(stage.cameraX + 160, 50, c.counted));
        ASSERT_EQ(1u, headless::EffectStarts().size());
        EXPECT_EQ(soundBank.slots[c.sound].voices[0], headless::EffectStarts()[0].original);
        EXPECT_EQ(0, headless::EffectStarts()[0].pan);  // centre of the screen

        // Frame 0 for the first two frames, the others for three each.
        const int32_t expected[11] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
        for (int update = 0; update < 11; ++update) {
            Step();
            ASSERT_TRUE(Listed(s));
            // A counted spark runs through frames 0 to 3, an uncounted one through 4 to 7; the
            // twelfth step removes it.
            EXPECT_EQ(c.firstFrame + expected[update], s->DrawnFrame()) << update;
        }
        Step();
        EXPECT_FALSE(Listed(s));
    }
}

TEST_F(HitSparkTest, SoundIsPannedAtTheSparksScreenPosition) {
    stage.cameraX = 1000;
    // World x 1240 under camera 1000 is screen x 240, 80 right of the centre; that gives pan 5000,
    // where the centre gives 0.
    Add(new HitSpark(1000 + 240, 50, 1));
    ASSERT_EQ(1u, headless::EffectStarts().size());
    EXPECT_EQ(5000, headless::EffectStarts()[0].pan);
}

class DebrisTest : public ActorTest {};

TEST_F(DebrisTest, PieceTableCoversTheBankContiguously) {
    int32_t nextFrame = 0;
    for (int32_t piece = 0; piece < DebrisPieceTable::kPieceCount; ++piece) {
        EXPECT_EQ(nextFrame, DebrisPieceTable::firstFrame[piece]) << piece;
        nextFrame += DebrisPieceTable::frameCount[piece];
    }
    EXPECT_EQ(85, nextFrame);
}

TEST_F(DebrisTest, DrawsVelocitiesThenLifetimeInThatOrder) {
    for (uint32_t seed : {1u, 12345u, 0xDEADBEEFu}) {
        SetRandSeed(seed);
        // Separate declarators are evaluated left to right, so r1 is the first draw. The same seed
        // then gives the constructor the same three: 200, 7 and 47 would make velocityX 5,
        // velocityY -1 and lifetime 27.
        int32_t r1 = Rand(), r2 = Rand(), r3 = Rand();
        SetRandSeed(seed);
        Debris d(10, 20, 3, 4);
        EXPECT_EQ(r1 % 130 - 65, d.velocityX);
        EXPECT_EQ(1 - r2 % 5, d.velocityY);
        EXPECT_EQ(r3 % 40 + 20, d.lifetime);
        EXPECT_EQ(17, d.firstFrame);
        EXPECT_EQ(6, d.frameCount);
        EXPECT_EQ(4, d.animPeriod);
        EXPECT_EQ(10, d.originX);
    }
}

TEST_F(DebrisTest, RisesThreeThenTwoFromItsEighthFrameAndFallsFromItsThirtySecond) {
    Debris* d = Add(new Debris(100, 200, 0, 3));
    // Replaces the random draws; a lifetime of 100 outlasts the 39 frames.
    d->velocityX = 0;
    d->velocityY = -3;
    d->lifetime = 100;
    for (int frame = 1; frame <= 39; ++frame) {
        int32_t before = d->y;
        Step();
        int32_t dy = d->y - before;
        // The speed gains 1 on every eighth frame, so the first stretch has 7 frames and the
        // others 8. In all y changes by -21 - 16 - 8 + 0 + 8 = -37.
        int32_t expected = frame < 8 ? -3 : frame < 16 ? -2 : frame < 24 ? -1 : frame < 32 ? 0 : 1;
        EXPECT_EQ(expected, dy) << frame;
    }
}

TEST_F(DebrisTest, HorizontalFlightIsMeasuredOnTheScreenInSixteenths) {
    // The way flown is velocity times frames, shifted once: adding up ten rounded steps of -5
    // would give -50, not -41.
    Debris* d = Add(new Debris(100, 50, 0, 3));
    d->velocityX = -65;
    d->lifetime = 100;
    Step();
    EXPECT_EQ(100 - 5, d->x);  // -65 >> 4 rounds down
    for (int frame = 2; frame <= 10; ++frame) Step();
    // After ten frames: the origin rode nine camera pixels; -650 >> 4 = -41.
    EXPECT_EQ(100 + 9 - 41, d->x);
}

TEST_F(DebrisTest, AnimationCyclesThroughItsPieceAndBlinks) {
    Debris* d = Add(new Debris(0, 0, 16, 1));
    d->lifetime = 100;
    std::vector<int32_t> frames;
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        // The picture moves on before it is first shown, so 79, the piece's first frame, comes
        // third.
        frames.push_back(d->DrawnFrame());
        EXPECT_EQ(frame % 2 == 0, d->Visible()) << frame;
    }
    EXPECT_EQ((std::vector<int32_t>{80, 81, 79, 80, 81, 79}), frames);
}

TEST_F(DebrisTest, RemovedAfterLifetimePlusOneFrames) {
    Debris* d = Add(new Debris(0, 0, 5, 3));
    int32_t lifetime = d->lifetime;
    EXPECT_GE(lifetime, 20);
    EXPECT_LE(lifetime, 59);
    for (int frame = 1; frame <= lifetime; ++frame) Step();
    EXPECT_TRUE(Listed(d));
    Step();
    EXPECT_FALSE(Listed(d));
}

TEST_F(DebrisTest, OutOfRangePieceAndPeriodStayUsable) {
    // Piece 40 is held at frame 82, where the piece after 16 begins, and piece -1 at frame 0;
    // periods below 1 become 1.
    Debris high(0, 0, 40, 0);
    EXPECT_EQ(82, high.firstFrame);
    EXPECT_EQ(1, high.animPeriod);
    Debris low(0, 0, -1, -3);
    EXPECT_EQ(0, low.firstFrame);
    EXPECT_EQ(1, low.animPeriod);
}

}  // namespace
}  // namespace krolan
