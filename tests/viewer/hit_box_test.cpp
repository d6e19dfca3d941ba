// The collision boxes drawn over the picture are the boxes the collision test
// uses: a one-pixel probe touches an actor's box exactly on and inside its
// outline, so the outline is the edge of what can hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "actors/enemies/stage_actors.h"
#include "actors/player/player_ship.h"
#include "headless/headless.h"
#include "seam/extras.h"
#include "shell/hit_box_view.h"
#include "support/real_art.h"
#include "video/display.h"
#include "viewer_run.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {
namespace {

constexpr uint8_t kPaper = 0;

// A one-pixel box at a world position, to ask the collision test with.
class Probe : public Actor {
  public:
    Probe() {
        hitCount = 1;
        SetHitBox(0, 0, 0, 1, 1);
    }
    Actor* Update() override { return next; }
    Actor* Draw() override { return next; }
};

// The screen pixels an outline must cover for one actor: for each box alone,
// the pixels a probe touches that have a neighbour it does not touch.
std::set<std::pair<int, int>> EdgesByCollision(const Actor& actor) {
    std::set<std::pair<int, int>> edges;
    Probe probe;
    for (int32_t i = 0; i < actor.hitCount && i < Actor::kMaxHitBoxes; ++i) {
        Probe alone;  // the actor with only box i
        alone.x = actor.x;
        alone.y = actor.y;
        alone.hitBoxes[0] = actor.hitBoxes[i];
        auto touches = [&](int sx, int sy) {
            probe.x = stage.ToWorldX(sx);
            probe.y = stage.ToWorldY(sy);
            int32_t own = 0, other = 0;
            return probe.CollidesWith(&alone, own, other);
        };
        for (int sy = 0; sy < display.screenHeight; ++sy) {
            for (int sx = 0; sx < display.screenWidth; ++sx) {
                if (!touches(sx, sy)) continue;
                if (!touches(sx - 1, sy) || !touches(sx + 1, sy) || !touches(sx, sy - 1) ||
                    !touches(sx, sy + 1))
                    edges.insert({sx, sy});
            }
        }
    }
    return edges;
}

std::set<std::pair<int, int>> Drawn() {
    std::set<std::pair<int, int>> drawn;
    for (int sy = 0; sy < display.screenHeight; ++sy)
        for (int sx = 0; sx < display.screenWidth; ++sx)
            if (*display.PixelAt(sx, sy) != kPaper) drawn.insert({sx, sy});
    return drawn;
}

struct BoxCase {
    const char* name;
    Actor* (*make)();
    int32_t screenX, screenY;
    int32_t cameraX, cameraY;
};

Actor* Stage(int32_t kind) {
    return CreateStageActor(kind, 0, 0);
}

const BoxCase kCases[] = {
    {"ship", [] { return static_cast<Actor*>(new PlayerShip(0, 0)); }, 100, 90, 0, 0},
    {"ship with options",
     [] {
         auto* ship = new PlayerShip(0, 0);
         ship->hasOptions = 1;
         return static_cast<Actor*>(ship);
     },
     120, 60, 3000, 150},
    {"ship half off the left edge", [] { return static_cast<Actor*>(new PlayerShip(0, 0)); }, -20,
     100, 500, 0},
    {"spread gunship", [] { return Stage(KindSpreadGunship); }, 200, 50, 1000, 0},
    {"drift fighter", [] { return Stage(KindDriftFighter); }, 240, 120, 0, 100},
    {"backtrack gunship", [] { return Stage(KindBacktrackGunship); }, 160, 80, 0, 0},
    {"overtake bomber", [] { return Stage(KindOvertakeBomber); }, 60, 140, 7000, 0},
    {"fan cruiser", [] { return Stage(KindFanCruiser); }, 250, 100, 0, 0},
    {"laser cruiser", [] { return Stage(KindLaserCruiser); }, 230, 60, 0, 0},
    {"stage boss", [] { return Stage(KindStageBoss); }, 230, 100, 22000, 200},
    {"boss past the right edge", [] { return Stage(KindStageBoss); }, 300, 120, 0, 0},
    {"enemy bullet", [] { return static_cast<Actor*>(new EnemyBullet(0, 0, 0, 2, 0)); }, 33, 44, 0,
     0},
    {"enemy laser", [] { return static_cast<Actor*>(new EnemyLaser(0, 0, 1, 0)); }, 180, 150, 0, 0},
};

class HitBoxTest : public testing_support::RealArtSuite,
                   public ::testing::WithParamInterface<BoxCase> {
  protected:
    void SetUp() override {
        headless::Reset();
        actorList.Clear();
    }
    void TearDown() override {
        actorList.Clear();
        stage.cameraX = stage.cameraY = 0;
    }
};

TEST_P(HitBoxTest, OutlinesAreTheEdgesOfWhatTheCollisionTestTouches) {
    const BoxCase& c = GetParam();
    stage.cameraX = c.cameraX;
    stage.cameraY = c.cameraY;
    Actor* actor = c.make();
    ASSERT_NE(nullptr, actor);
    actor->x = stage.ToWorldX(c.screenX);
    actor->y = stage.ToWorldY(c.screenY);
    actorList.Append(actor);
    ASSERT_GT(actor->hitCount, 0) << c.name << " has no box to draw";
    display.Clear(kPaper);
    DrawCollisionOutlines();
    const auto expected = EdgesByCollision(*actor);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, Drawn());
    EXPECT_EQ(OutlineColour(*actor),
              *display.PixelAt(expected.begin()->first, expected.begin()->second));
}

INSTANTIATE_TEST_SUITE_P(Actors, HitBoxTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The groups read apart: the ship, the enemies and their shots each in a
// colour of their own.
TEST_F(HitBoxTest, ShipEnemiesAndShotsAreOutlinedInColoursOfTheirOwn) {
    PlayerShip ship(0, 0);
    Actor* enemy = Stage(KindFanCruiser);
    EnemyBullet bullet(0, 0, 0, 2, 0);
    const uint8_t colours[] = {OutlineColour(ship), OutlineColour(*enemy), OutlineColour(bullet)};
    delete enemy;
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[0], colours[2]);
    EXPECT_NE(colours[1], colours[2]);
}

// Drawing the boxes changes nothing the game steps by: the run with them shown
// is the same run. In its crowded moments every actor's outline is still the
// edge of its boxes.
TEST(HitBoxView, ShowingTheBoxesChangesNoPass) {
    std::map<int64_t, std::string> plain, shown;
    const std::vector<int64_t> at = {300, 1500, 3000, 5000, 5200, 5900};
    int checkedActors = 0;
    for (bool on : {false, true}) {
        ShowHitBoxes(on);
        auto& dumps = on ? shown : plain;
        testing::RunViewer(
            testing::SourcePath("tests/replays/gameover.keys"), [&](BesideGame&, int64_t pass) {
                if (std::count(at.begin(), at.end(), pass)) dumps[pass] = testing::DumpNow(pass);
                if (on && pass == 5200) {
                    std::vector<uint8_t> kept(display.PixelAt(0, 0), display.PixelAt(0, 200));
                    display.Clear(kPaper);
                    DrawCollisionOutlines();
                    std::set<std::pair<int, int>> expected;
                    for (const Actor* a = actorList.head; a; a = a->next) {
                        auto edges = EdgesByCollision(*a);
                        checkedActors += !edges.empty();
                        expected.insert(edges.begin(), edges.end());
                    }
                    EXPECT_EQ(expected, Drawn());
                    std::copy(kept.begin(), kept.end(), display.PixelAt(0, 0));
                }
                return pass < at.back();
            });
    }
    EXPECT_GT(checkedActors, 10) << "the crowded pass has few actors on the screen";
    ShowHitBoxes(false);
    ASSERT_EQ(at.size(), plain.size());
    EXPECT_EQ(plain, shown);
}

}  // namespace
}  // namespace krolan

namespace krolan {
namespace {

// The setting shows the boxes from the first picture; F9 hides and shows
// them while playing.
TEST(HitBoxView, TheSettingShowsThemAndF9SwitchesThem) {
    PlayerSetup setup;
    setup.run.settings.hitBoxes = true;
    std::vector<bool> shown;
    testing::RunBeside(setup, [&](BesideGame&, int64_t pass) {
        if (pass == 1 || pass == 3 || pass == 5) shown.push_back(HitBoxesShown());
        if (pass == 2 || pass == 4) headless::QueueMessage(platform::kMsgKeyDown, kHitBoxKey, 0);
        return pass < 5;
    });
    EXPECT_EQ((std::vector<bool>{true, false, true}), shown);
    EXPECT_FALSE(HitBoxesShown()) << "still shown after the game";
}

}  // namespace
}  // namespace krolan
