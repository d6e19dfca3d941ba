// The stage script loads through the game's Stage and describes a stage that
// can be played through: known records inside the world, weapons that can be
// raised to the top, the cruisers and the boss alone and in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "scenery_files.h"
#include "world/stage.h"

namespace scenery_test {
namespace {

struct Kind {
    int32_t type;
    int height;   // of its hit box, to keep it inside the world
    bool behind;  // enters from the left, moving right
};

// Every record type the spawner knows.
const Kind kKinds[] = {
    {6, 22, false},  {7, 22, false},  {8, 22, false},  {9, 22, false},
    {30, 22, false}, {31, 13, false}, {32, 16, false}, {33, 24, true},
    {34, 42, false}, {35, 47, true},  {36, 102, true},
};

const Kind* KindOf(int32_t type) {
    for (const Kind& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

class Script : public ::testing::Test {
  protected:
    void SetUp() override {
        stage_ = std::make_unique<krolan::Stage>();
        ASSERT_TRUE(stage_->LoadScript(DataPath("stage1.stg").c_str()));
        events_.assign(stage_->events, stage_->events + stage_->eventCount);
        ASSERT_FALSE(events_.empty());
    }
    int Count(int32_t type) const {
        return int(std::count_if(events_.begin(), events_.end(),
                                 [&](const auto& e) { return e.type == type; }));
    }
    int32_t FirstTrigger(int32_t type) const {
        for (const auto& e : events_)
            if (e.type == type) return e.triggerX;
        return -1;
    }
    std::unique_ptr<krolan::Stage> stage_;
    std::vector<krolan::StageEvent> events_;
};

TEST_F(Script, FileHoldsExactlyItsRecords) {
    EXPECT_EQ(ReadBytes(DataPath("stage1.stg")).size(), 4 + 16 * events_.size());
}

TEST_F(Script, RecordsAreKnownAndPlacedInsideTheWorld) {
    for (size_t i = 0; i < events_.size(); ++i) {
        const auto& e = events_[i];
        const Kind* k = KindOf(e.type);
        ASSERT_NE(k, nullptr) << "record " << i << " type " << e.type;
        EXPECT_GE(e.worldY, 0) << i;
        EXPECT_LE(e.worldY + k->height, 400) << i;
        if (k->behind) {
            EXPECT_GE(e.screenX, -180) << i;
            EXPECT_LE(e.screenX, -80) << i;
        } else {
            EXPECT_GE(e.screenX, 330) << i;
            EXPECT_LE(e.screenX, 360) << i;
        }
        EXPECT_GE(e.triggerX, 0) << i;
        if (i > 0) {
            EXPECT_GE(e.triggerX, events_[i - 1].triggerX) << "records out of order at " << i;
        }
    }
}

TEST_F(Script, EveryTypeAppearsAndTheBossOnceAndLast) {
    for (const Kind& k : kKinds) EXPECT_GT(Count(k.type), 0) << "type " << k.type;
    EXPECT_EQ(Count(36), 1);
    const auto& last = events_.back();
    EXPECT_EQ(last.type, 36);
    EXPECT_GE(last.triggerX, 11000);
    EXPECT_LE(last.triggerX, 16000);
    for (size_t i = 0; i + 1 < events_.size(); ++i) EXPECT_LT(events_[i].triggerX, last.triggerX);
}

TEST_F(Script, CarriersCanRaiseEveryWeaponToTheTop) {
    // A game starts with levels 1, 0, 1; a carrier raises one level.
    EXPECT_GE(Count(7), 3);
    EXPECT_GE(Count(8), 2);
    EXPECT_GE(Count(6), 2);
    // The options come before the first cruiser.
    int32_t option = FirstTrigger(9), firstCruiser = std::min(FirstTrigger(34), FirstTrigger(35));
    EXPECT_LT(option, firstCruiser);
}

// Roughly how long each cruiser keeps the screen busy when it is not shot down.
const std::map<int32_t, int32_t> kCruiserBusy = {{34, 1200}, {35, 1850}};

TEST_F(Script, CruisersFightWithOnlyLightFightersAndCarriersBesideThem) {
    for (const auto& e : events_) {
        auto it = kCruiserBusy.find(e.type);
        if (it == kCruiserBusy.end()) continue;
        for (const auto& other : events_) {
            bool company = other.type >= 30 && other.type != 31 && &other != &e;
            if (company && other.triggerX > e.triggerX && other.triggerX < e.triggerX + it->second)
                ADD_FAILURE() << "type " << other.type << " at " << other.triggerX
                              << " joins the cruiser of " << e.triggerX;
        }
    }
    // A breather before the boss: in the 900 steps before it only carriers and
    // at most two light fighters.
    const auto& boss = events_.back();
    int fighters = 0;
    for (const auto& e : events_) {
        if (e.type == 36 || e.triggerX < boss.triggerX - 900) continue;
        EXPECT_TRUE(e.type <= 9 || e.type == 31) << "type " << e.type << " at " << e.triggerX;
        fighters += e.type == 31;
    }
    EXPECT_LE(fighters, 2);
}

// The laser cruiser is the stage's hardest enemy: it comes after a quiet
// moment with a carrier in it, has the sky to itself at first, and then only
// single light fighters join it, on a beat that goes on whether it still
// fights or went down early, so the stretch is never empty.
TEST_F(Script, TheLaserCruiserIsEasedInAndItsStretchNeverEmpties) {
    const int32_t laser = FirstTrigger(35);
    ASSERT_GT(laser, 0);
    const int32_t busyEnd = laser + kCruiserBusy.at(35);
    bool carrierBefore = false;
    std::vector<int32_t> hostile;  // what comes to fight from its arrival on
    for (const auto& e : events_) {
        const bool carrier = e.type >= 6 && e.type <= 9;
        if (e.triggerX >= laser - 250 && e.triggerX < laser) {
            EXPECT_TRUE(carrier) << "type " << e.type << " at " << e.triggerX
                                 << " just before the laser cruiser";
            carrierBefore = carrierBefore || carrier;
        }
        if (e.triggerX > laser && e.triggerX < laser + 800) {
            EXPECT_TRUE(carrier) << "type " << e.type << " at " << e.triggerX
                                 << " joins the laser cruiser as it arrives";
        }
        if (!carrier && e.type != 35 && e.triggerX > laser && e.triggerX <= busyEnd + 400)
            hostile.push_back(e.triggerX);
    }
    EXPECT_TRUE(carrierBefore) << "no carrier before the laser cruiser";
    ASSERT_FALSE(hostile.empty());
    // Once a quick player could have shot it down (about 900 steps), something
    // hostile comes at least every 400 steps, one at a time.
    EXPECT_LE(hostile.front(), laser + 900 + 400);
    for (size_t i = 1; i < hostile.size(); ++i) {
        EXPECT_LE(hostile[i] - hostile[i - 1], 400) << "a lull after " << hostile[i - 1];
        if (hostile[i] <= busyEnd) {
            EXPECT_GE(hostile[i] - hostile[i - 1], 100) << "two at once at " << hostile[i];
        }
    }
    EXPECT_GT(hostile.back(), busyEnd) << "nothing hostile follows the cruiser's stretch";
}

// Before the boss the breather's two fighters come one at a time, so the sky
// is not empty for long while the carriers are shot.
TEST_F(Script, TheBreathersFightersComeApart) {
    const int32_t boss = FirstTrigger(36);
    std::vector<int32_t> fighters;
    for (const auto& e : events_)
        if (e.type == 31 && e.triggerX >= boss - 900) fighters.push_back(e.triggerX);
    ASSERT_EQ(fighters.size(), 2u);
    EXPECT_GE(fighters[1] - fighters[0], 250);
    EXPECT_LE(boss - fighters[1], 400);
}

// The first 15 seconds (1072 steps) teach: no enemy that aims at the ship
// fires in them, and no bomber drops its bullets across the screen's middle.
TEST_F(Script, NoAimedFireInTheFirstFifteenSeconds) {
    // Steps from a record's trigger to its first aimed shot, at the earliest.
    const std::map<int32_t, int32_t> firstAim = {{30, 101}, {31, 40}, {33, 25},
                                                 {34, 91},  {35, 91}, {36, 91}};
    for (const auto& e : events_) {
        auto it = firstAim.find(e.type);
        if (it != firstAim.end())
            EXPECT_GE(e.triggerX + it->second, 1072) << "type " << e.type << " at " << e.triggerX;
    }
    // Something to learn on: straight-firing gunships and a carrier come first.
    EXPECT_LT(FirstTrigger(32), 300);
    EXPECT_LT(std::min({FirstTrigger(6), FirstTrigger(7), FirstTrigger(8)}), 600);
}

// Something to shoot comes on at least every 500 steps (7 s) until the boss;
// a cruiser is itself a target for longer: even a quick player needs about
// 900 steps to bring one down.
TEST_F(Script, NoLongStretchWithNothingToShoot) {
    std::vector<std::pair<int32_t, int32_t>> targets;  // trigger, type
    for (const auto& e : events_)
        if ((e.type >= 6 && e.type <= 9) || (e.type >= 30 && e.type <= 35))
            targets.push_back({e.triggerX, e.type});
    std::sort(targets.begin(), targets.end());
    ASSERT_FALSE(targets.empty());
    EXPECT_LE(targets.front().first, 200);
    for (size_t i = 1; i < targets.size(); ++i) {
        const bool cruiser = kCruiserBusy.count(targets[i - 1].second) > 0;
        EXPECT_LE(targets[i].first - targets[i - 1].first, cruiser ? 900 : 500)
            << "nothing new from " << targets[i - 1].first << " to " << targets[i].first;
    }
    EXPECT_LE(FirstTrigger(36) - targets.back().first, 500);
}

// A ship lost in a hard stretch takes its weapon's levels with it: carriers
// come soon after each cruiser, and at least two weapon carriers in every
// stretch between two hard ones.
TEST_F(Script, CarriersFollowEveryHardStretch) {
    std::vector<std::pair<int32_t, int32_t>> hard;  // start, end
    for (const auto& e : events_) {
        auto it = kCruiserBusy.find(e.type);
        if (it != kCruiserBusy.end()) hard.push_back({e.triggerX, e.triggerX + it->second});
    }
    ASSERT_EQ(hard.size(), 2u);
    hard.push_back({FirstTrigger(36), FirstTrigger(36)});
    int32_t from = 1072;
    for (const auto& [start, end] : hard) {
        int carriers = 0;
        for (const auto& e : events_)
            carriers += e.type >= 6 && e.type <= 8 && e.triggerX >= from && e.triggerX < start;
        EXPECT_GE(carriers, 2) << "before the hard stretch at " << start;
        from = end;
    }
    for (size_t h = 0; h + 1 < hard.size(); ++h) {
        bool soon = false;
        for (const auto& e : events_)
            soon = soon || (e.type >= 6 && e.type <= 9 && e.triggerX >= hard[h].second - 200 &&
                            e.triggerX <= hard[h].second + 600);
        EXPECT_TRUE(soon) << "no carrier after the hard stretch at " << hard[h].first;
    }
}

TEST_F(Script, GetsHarderAsTheStageGoesOn) {
    // The weight of a wave is the hit points it brings.
    const std::map<int32_t, int> hitPoints = {{30, 28}, {31, 4}, {32, 16}, {33, 35}};
    auto load = [&](int32_t from, int32_t to) {
        int sum = 0;
        for (const auto& e : events_) {
            auto it = hitPoints.find(e.type);
            if (it != hitPoints.end() && e.triggerX >= from && e.triggerX < to) sum += it->second;
        }
        return sum;
    };
    // Hit points per thousand steps: the first waves, the waves between the two
    // cruisers, and the waves after the laser cruiser up to the breather.
    int32_t fan = FirstTrigger(34), laser = FirstTrigger(35), boss = FirstTrigger(36);
    ASSERT_LT(fan, laser);
    ASSERT_LT(laser, boss);
    auto density = [&](int32_t from, int32_t to) {
        return 1000.0 * load(from, to) / double(to - from);
    };
    double first = density(1072, fan), middle = density(fan + 1200, laser),
           late = density(laser + 1850, boss - 900);
    EXPECT_GT(middle, first * 1.2) << first << " then " << middle;
    EXPECT_GT(late, middle * 1.2) << middle << " then " << late;
}

}  // namespace
}  // namespace scenery_test
