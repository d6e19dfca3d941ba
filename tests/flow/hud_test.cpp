#include "flow/hud.h"

#include "fake_art.h"
#include "flow_fixture.h"
#include "world/game_state.h"

namespace krolan::testing {
namespace {

class HudTest : public FlowTest {
  protected:
    FakeArt art;
    std::vector<FakeArt::Pixel> Draw() {
        FakeArt::Blank();
        DrawHud();
        return FakeArt::Drawn();
    }
    // The characters drawn on row y in 10-pixel cells from x, one-pixel glyphs
    // landing at the cell's middle.
    static std::string CellText(const std::vector<FakeArt::Pixel>& drawn, int32_t x, int32_t y,
                                int cells) {
        std::string text;
        for (int k = 0; k < cells; ++k) {
            char found = '?';
            for (const FakeArt::Pixel& p : drawn)
                if (p.y == y && p.x == x + 10 * k + 4 && p.colour >= kGlyphBase)
                    found = char(p.colour - kGlyphBase + 32);
            text.push_back(found);
        }
        return text;
    }
};

TEST_F(HudTest, ScoreIsNineDigitsZeroPaddedOrAllItsDigits) {
    gameState.score = 1234;
    EXPECT_EQ(CellText(Draw(), 4, 2, 9), "000001234");
    gameState.score = 1234567890;
    EXPECT_EQ(CellText(Draw(), 4, 2, 10), "1234567890");
}

TEST_F(HudTest, WeaponSlotsGaugeAndIcons) {
    gameState.currentWeapon = 2;
    gameState.weaponLevel[0] = 1;
    gameState.weaponLevel[1] = 0;
    gameState.weaponLevel[2] = 3;
    std::vector<FakeArt::Pixel> drawn = Draw();
    // System frame f is drawn f + 1 pixels wide in colour kSystemBase + f.
    auto at = [&](int32_t x, int32_t y, int32_t frame) {
        return FakeArt::HasAt(drawn, x, y, uint8_t(kSystemBase + frame));
    };
    EXPECT_TRUE(at(110, 2, 0));   // icon of weapon 0 over its slot
    EXPECT_TRUE(at(116, 2, 6));   // the slot (frame 6) shows beyond the icon
    EXPECT_TRUE(at(128, 2, 7));   // weapon 1: unowned, no icon
    EXPECT_TRUE(at(146, 2, 2));   // icon of weapon 2
    EXPECT_TRUE(at(151, 2, 5));   // current slot frame 5 around it
    EXPECT_TRUE(at(170, 6, 20));  // gauge of weapon 2 at level 3
    EXPECT_FALSE(FakeArt::Has(drawn, kSystemBase + 3));
    EXPECT_FALSE(FakeArt::Has(drawn, kSystemBase + 1));
    EXPECT_TRUE(at(262, 4, 21));  // ship icon
    EXPECT_EQ(CellText(drawn, 298, 2, 1), "5");
}

TEST_F(HudTest, GaugeShowsTheCurrentWeaponsLevel) {
    const struct {
        int32_t weapon, level, frame;
    } cases[] = {{0, 1, 10}, {0, 3, 12}, {1, 2, 15}, {2, 1, 18}};
    for (const auto& c : cases) {
        gameState.currentWeapon = c.weapon;
        gameState.weaponLevel[c.weapon] = c.level;
        std::vector<FakeArt::Pixel> drawn = Draw();
        EXPECT_TRUE(FakeArt::HasAt(drawn, 170, 6, uint8_t(kSystemBase + c.frame)))
            << c.weapon << "/" << c.level;
        // The gauge's empty frame lies under it, one pixel narrower than the filled one.
        EXPECT_FALSE(FakeArt::Has(drawn, uint8_t(kSystemBase + 9 + 4 * c.weapon)));
    }
}

TEST_F(HudTest, NoWeaponOutsideTheThreeDrawsNoSlotsOrGauge) {
    gameState.currentWeapon = 3;
    std::vector<FakeArt::Pixel> drawn = Draw();
    for (int32_t frame = 3; frame <= 20; ++frame)
        EXPECT_FALSE(FakeArt::Has(drawn, uint8_t(kSystemBase + frame))) << frame;
    EXPECT_TRUE(FakeArt::HasAt(drawn, 110, 2, kSystemBase + 0));
}

TEST_F(HudTest, PauseMenuWithItsBlinkingCursor) {
    EXPECT_FALSE(FakeArt::Has(Draw(), GlyphColour('R')));
    gameState.paused = 1;
    const struct {
        int32_t choice, frameCounter, cursorY, frame;
    } cases[] = {{0, 0, 118, 22},  {0, 7, 118, 24},  {1, 14, 134, 26}, {1, 17, 134, 26},
                 {0, 29, 118, 22}, {1, 30, 134, 22}, {0, 24, 118, 23}};
    for (const auto& c : cases) {
        gameState.pauseChoice = c.choice;
        gameState.frameCounter = c.frameCounter;
        std::vector<FakeArt::Pixel> drawn = Draw();
        EXPECT_TRUE(FakeArt::HasAt(drawn, 120, 116, GlyphColour('R')));
        EXPECT_TRUE(FakeArt::HasAt(drawn, 120, 132, GlyphColour('E')));
        EXPECT_TRUE(FakeArt::HasAt(drawn, 100, c.cursorY, uint8_t(kSystemBase + c.frame)))
            << c.frameCounter;
        int32_t otherY = c.cursorY == 118 ? 134 : 118;
        for (const FakeArt::Pixel& p : drawn) EXPECT_FALSE(p.x == 100 && p.y == otherY);
    }
}

}  // namespace
}  // namespace krolan::testing
