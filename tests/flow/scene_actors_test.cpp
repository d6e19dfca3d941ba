/*
 * Checks the actors that make up the logo, opening, ending, stage caption, game over text and
 * fades by updating them a set number of times and reading their fields or what they draw. FakeArt
 * gives frames and glyphs their own colours, so a drawn pixel tells both which picture it came
 * from and where it was put. Most actors are appended to the global actorList, and leaving that
 * list is how an actor ends. Some tests call Update on one actor, others run the whole list
 * through UpdateAll, as removal and order of calls matter there.
 */
#include <cstring>
#include <string>

#include "fake_art.h"
#include "flow/ending_actor.h"
#include "flow/fade_actor.h"
#include "flow/game_over_text.h"
#include "flow/logo_actor.h"
#include "flow/opening_actor.h"
#include "flow/stage_caption.h"
#include "flow_fixture.h"
#include "video/display.h"
#include "video/font.h"
#include "world/actor.h"
#include "world/game_state.h"

namespace krolan::testing {
namespace {

// Shares the fake art and the helpers that add an actor to the global list, look for it there and
// draw it alone.
class SceneActorTest : public FlowTest {
  protected:
    FakeArt art;

    // Creates the actor and appends it to actorList, which the actor may later leave by itself.
    // The returned pointer may be used only while the actor is known to be listed.
    template <class T, class... Args>
    T* Add(Args... args) {
        T* actor = new T(args...);
        actorList.Append(actor);
        return actor;
    }
    // Compares addresses and never reads through the given pointer, so it can also be asked about
    // an actor that has already left the list.
    static bool InList(const Actor* actor) {
        for (Actor* a = actorList.head; a != nullptr; a = a->next)
            if (a == actor) return true;
        return false;
    }
    // Blanks the screen and calls this actor's own Draw, so other actors in the list add no pixels
    // to the result.
    static std::vector<FakeArt::Pixel> DrawOnly(Actor* actor) {
        FakeArt::Blank();
        actor->Draw();
        return FakeArt::Drawn();
    }
};

TEST_F(SceneActorTest, EveryOneIsAPropThatNeverCollides) {
    // Braces evaluate the Add calls from left to right; the order must match the kinds below,
    // which are compared by index.
    Actor* actors[] = {Add<LogoActor>(),    Add<OpeningActor>(), Add<EndingActor>(),
                       Add<StageCaption>(), Add<GameOverText>(), Add<FadeActor>(0, 100, 2)};
    const int32_t kinds[] = {7700, 7701, 7702, 7703, 7704, 7705};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actors[i]->kind, kinds[i]);
        EXPECT_EQ(actors[i]->group, GroupProp);
        EXPECT_EQ(actors[i]->hitCount, 0);
    }
}

TEST_F(SceneActorTest, LogoIsDrawnAtTheCentre) {
    LogoActor* logo = Add<LogoActor>();
    std::vector<FakeArt::Pixel> drawn = DrawOnly(logo);
    // The fake logo is a single pixel, so that pixel's place is the drawing position itself.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 160);
    EXPECT_EQ(drawn[0].y, 100);
    EXPECT_EQ(drawn[0].colour, kLogoBase);
}

TEST_F(SceneActorTest, GameOverLettersSettleOnALineAfter342Updates) {
    GameOverText* text = Add<GameOverText>();
    for (int i = 0; i < 342; ++i) text->Update();
    EXPECT_EQ(text->angle, 0);
    EXPECT_EQ(text->radius, 1016);
    std::vector<FakeArt::Pixel> drawn = DrawOnly(text);
    std::vector<int32_t> xs;
    std::string letters;
    for (const FakeArt::Pixel& p : drawn) {
        EXPECT_EQ(p.y, 90);
        xs.push_back(p.x);
        // Glyph colours count from the space character, code 32: G has code 71 and so the colour
        // kGlyphBase + 39. Pixels come in drawing order, which makes the letters spell the text.
        letters.push_back(char(p.colour - kGlyphBase + 32));
    }
    // The letters stand 16 apart, except for the gap of 31 between GAME and OVER.
    EXPECT_EQ(xs, (std::vector<int32_t>{86, 102, 118, 134, 165, 181, 197, 213}));
    EXPECT_EQ(letters, "GAMEOVER");
    // They stay there.
    for (int i = 0; i < 300; ++i) text->Update();
    // 342 + 300 = 642 updates, still short of the 702nd, in which the text removes itself.
    EXPECT_EQ(text->radius, 1016);
    EXPECT_EQ(text->angle, 0);
}

TEST_F(SceneActorTest, GameOverLettersStartFarOffAndPassThroughTheCentre) {
    GameOverText* text = Add<GameOverText>();
    text->Update();
    EXPECT_EQ(text->radius, 8112);
    EXPECT_EQ(text->angle, 1024);
    for (int i = 1; i < 128; ++i) text->Update();
    // The first update left 8112, so the 127 after it cover 8112 + 2048 = 10160, or 80 each on
    // average.
    EXPECT_EQ(text->radius, -2048);  // mirrored: the letters crossed the centre
    EXPECT_EQ(text->angle, 0);
    for (int i = 0; i < 128; ++i) text->Update();
    // This stretch is slower: 4096 over 128 updates, 32 each on average. The remaining 86 updates
    // up to the 342nd bring the radius from 2048 down to 1016.
    EXPECT_EQ(text->radius, 2048);
    EXPECT_EQ(text->angle, 0);
}

TEST_F(SceneActorTest, GameOverTextRemovesItselfInIts702ndUpdate) {
    GameOverText* text = Add<GameOverText>();
    for (int i = 0; i < 701; ++i) text->Update();
    ASSERT_TRUE(InList(text));
    // A null result goes with the removal. The text must not be touched after this call, so the
    // list is checked instead.
    EXPECT_EQ(text->Update(), nullptr);
    EXPECT_EQ(actorList.head, nullptr);
}

TEST_F(SceneActorTest, EndingRisesOnePixelEverySevenStepsAndRestsAtMinus516) {
    EndingActor* ending = Add<EndingActor>();
    EXPECT_EQ(ending->y, 210);
    for (int i = 0; i < 6; ++i) ending->Update();
    EXPECT_EQ(ending->y, 210);
    ending->Update();
    EXPECT_EQ(ending->y, 209);
    // Brings the total to 5081 updates. 5081 / 7 is 725 with 6 left over, so y is 210 - 725 =
    // -515, and the next update completes the 726th pixel.
    for (int i = 7; i < 5081; ++i) ending->Update();
    EXPECT_EQ(ending->y, -515);
    ending->Update();
    EXPECT_EQ(ending->y, -516);
    for (int i = 0; i < 3000; ++i) ending->Update();
    EXPECT_EQ(ending->y, -516);
}

TEST_F(SceneActorTest, EndingAtRestShowsOnlyTheClosingLines) {
    EndingActor* ending = Add<EndingActor>();
    // Sets the resting position directly instead of running the 5082 updates that lead to it.
    ending->y = -516;
    FakeArt::Blank();
    ending->Draw();
    std::vector<FakeArt::Pixel> onScreen;
    // Draw also puts out credit lines that have scrolled off the top, so just the pixels inside
    // the 320 by 200 screen are kept.
    for (const FakeArt::Pixel& p : FakeArt::Drawn())
        if (p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 200) onScreen.push_back(p);
    // One pixel per glyph of the stand-in font: 21 and 23 characters.
    ASSERT_EQ(onScreen.size(), 21u + 23u);
    EXPECT_TRUE(FakeArt::HasAt(onScreen, 60, 80, GlyphColour('T')));
    // The last of the 21 characters stands at 60 + 20 = 80. In the line below, the last of 23
    // stands at 50 + 22 = 72.
    EXPECT_TRUE(FakeArt::HasAt(onScreen, 80, 80, GlyphColour('g')));
    EXPECT_TRUE(FakeArt::HasAt(onScreen, 50, 100, GlyphColour('K')));
    EXPECT_TRUE(FakeArt::HasAt(onScreen, 72, 100, GlyphColour('.')));
}

TEST_F(SceneActorTest, EndingCentresEachCreditLineAndSkipsEmptyOnes) {
    EndingActor* ending = Add<EndingActor>();
    ending->y = 0;
    std::vector<FakeArt::Pixel> drawn = DrawOnly(ending);
    // Line 4 is frame 7, eight pixels wide: (320 - 8) / 2 = 156; line 5 is empty.
    EXPECT_TRUE(FakeArt::HasAt(drawn, 156, 80, kStaffBase + 7));
    // The last of the frame's eight pixels: 156 + 7 = 163.
    EXPECT_TRUE(FakeArt::HasAt(drawn, 163, 80, kStaffBase + 7));
    for (const FakeArt::Pixel& p : drawn) EXPECT_NE(p.y, 100);
    // Line 0 is frame 0, one pixel wide: (320 - 1) / 2 truncates to 159.
    EXPECT_TRUE(FakeArt::HasAt(drawn, 159, 0, kStaffBase));
}

TEST_F(SceneActorTest, FadesRunFromStartToTarget) {
    struct Case {
        int32_t start, target, delta;
        int32_t firstLevel, lastLevel, updatesListed;
    };
    // A fade may stop short of its target: 100 to 200 by 3 reaches 199 after 33 updates, and the
    // next step would give 202, so it leaves the list instead. Where the steps fit, the target
    // itself is shown for one update.
    const Case cases[] = {
        {0, 100, 2, 2, 100, 50},       {100, 0, -2, 98, 0, 50},      {100, 200, 3, 103, 199, 33},
        {200, 100, -1, 199, 100, 100}, {100, 200, 1, 101, 200, 100}, {200, 100, -2, 198, 100, 50},
    };
    for (const Case& c : cases) {
        // Empties the list so that the loop below updates this case's fade alone.
        actorList.Clear();
        FadeActor* fade = Add<FadeActor>(c.start, c.target, c.delta);
        std::vector<int32_t> levels;
        while (InList(fade)) {
            actorList.UpdateAll();
            // Looked up again after the update because the fade may have just left the list, and
            // its level must not be read then.
            if (InList(fade)) levels.push_back(fade->level);
            // Ends the loop with a failure if a fade never leaves the list.
            ASSERT_LT(levels.size(), 1000u);
        }
        // front and back need at least one level.
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.front(), c.firstLevel) << c.start << " to " << c.target;
        EXPECT_EQ(levels.back(), c.lastLevel) << c.start << " to " << c.target;
        EXPECT_EQ(int32_t(levels.size()), c.updatesListed) << c.start << " to " << c.target;
    }
}

TEST_F(SceneActorTest, FadeAppliesItsLevelWhenDrawn) {
    FadeActor* fade = Add<FadeActor>(0, 100, 2);
    fade->Update();
    fade->Draw();
    EXPECT_EQ(display.fadeLevel, 2);
}

TEST_F(SceneActorTest, CaptionShowsThePlaceAndDateOfTheFirstPass) {
    // Has to be set before the caption is created, since the constructor picks the texts from it.
    gameState.stagePass = 1;
    StageCaption* caption = Add<StageCaption>();
    EXPECT_STREQ(caption->dateText, "September 13, 2018");
    EXPECT_STREQ(caption->placeText, "PM 5:35    Runed City");
    std::vector<FakeArt::Pixel> drawn = DrawOnly(caption);
    EXPECT_TRUE(FakeArt::HasAt(drawn, 80, 74, GlyphColour('S')));
    EXPECT_TRUE(FakeArt::HasAt(drawn, 63, 97, GlyphColour('P')));
    // Spaces count as well: each character of both lines leaves one pixel.
    EXPECT_EQ(drawn.size(),
              std::strlen("September 13, 2018") + std::strlen("PM 5:35    Runed City"));
}

TEST_F(SceneActorTest, CaptionLinesFollowTheStagePass) {
    const char* places[] = {"PM 5:35    Runed City", "    The Jungle", "    Abyss",
                            "    Abondoned Mine"};
    const char* dates[] = {"September 13, 2018", "September 14, 2018", "September 15, 2018",
                           "September 16, 2018"};
    for (int32_t pass = 1; pass <= 4; ++pass) {
        gameState.stagePass = pass;
        // A new caption for each pass, because its texts are chosen at construction. It lives on
        // the stack and is never put into actorList.
        StageCaption caption;
        EXPECT_STREQ(caption.placeText, places[pass - 1]);
        EXPECT_STREQ(caption.dateText, dates[pass - 1]);
    }
}

TEST_F(SceneActorTest, CaptionForAPassBeyondTheTableIsEmpty) {
    // 0 and 5 lie just outside the valid passes 1 to 4; the other two are far beyond either end.
    for (int32_t pass : {0, 5, -3, 1000000}) {
        gameState.stagePass = pass;
        StageCaption caption;
        EXPECT_STREQ(caption.placeText, "") << pass;
        EXPECT_STREQ(caption.dateText, "") << pass;
    }
}

TEST_F(SceneActorTest, CaptionIsGoneInIts301stUpdate) {
    StageCaption* caption = Add<StageCaption>();
    // The caption must survive 300 updates and be gone after one more.
    for (int i = 0; i < 300; ++i) actorList.UpdateAll();
    ASSERT_TRUE(InList(caption));
    actorList.UpdateAll();
    EXPECT_EQ(actorList.head, nullptr);
}

// What the opening draws at each of its 2660 steps.
struct OpeningFrame {
    // Records whether any large letter was drawn in a step; credit and picture are indexed by
    // frame number.
    bool letters = false;
    bool credit[5] = {};
    bool picture[3] = {};
};

TEST_F(SceneActorTest, OpeningShowsEachEventForItsStepsAndNoLettersUnderPictures) {
    OpeningActor* opening = Add<OpeningActor>();
    // The unused entry at index 0 lets a step number serve directly as index.
    std::vector<OpeningFrame> frames(1);  // index = counter
    for (int32_t step = 1; step <= 2660; ++step) {
        opening->Update();
        std::vector<FakeArt::Pixel> drawn = DrawOnly(opening);
        OpeningFrame f;
        for (const FakeArt::Pixel& p : drawn) {
            // Each kind of art has its own colour range, ten letters, five credits and three
            // pictures here, and the offset from its base is the frame number.
            if (p.colour >= kLargeCharsBase && p.colour < kLargeCharsBase + 10) f.letters = true;
            if (p.colour >= kStaffBase && p.colour < kStaffBase + 5)
                f.credit[p.colour - kStaffBase] = true;
            if (p.colour >= kOpeningBase && p.colour < kOpeningBase + 3)
                f.picture[p.colour - kOpeningBase] = true;
        }
        frames.push_back(f);
    }
    const int32_t creditStarts[] = {230, 700, 1070, 1670, 2140};
    const int32_t pictureStarts[] = {470, 1430, 1900};
    for (int32_t step = 1; step <= 2660; ++step) {
        const OpeningFrame& f = frames[step];
        bool anyPicture = false;
        for (int i = 0; i < 3; ++i) {
            // The end is exclusive: picture 0 shows in steps 470 to 518, which is 49 steps.
            bool expected = step >= pictureStarts[i] && step < pictureStarts[i] + 49;
            EXPECT_EQ(f.picture[i], expected) << "picture " << i << " at step " << step;
            anyPicture = anyPicture || expected;
        }
        for (int i = 0; i < 5; ++i) {
            // Likewise credit 0 shows in steps 230 to 408, 179 in all.
            bool expected = step >= creditStarts[i] && step < creditStarts[i] + 179;
            EXPECT_EQ(f.credit[i], expected) << "credit " << i << " at step " << step;
        }
        if (anyPicture) {
            EXPECT_FALSE(f.letters) << "step " << step;
        }
    }
    // Without this, an opening that never draws letters would pass the check above.
    EXPECT_TRUE(frames[1].letters);
}

TEST_F(SceneActorTest, OpeningLettersDriftHalfAPixelPerStep) {
    OpeningActor* opening = Add<OpeningActor>();
    opening->Update();
    // The drift takes a pixel on odd steps and rests on even ones: 340 becomes 339 in step 1 and
    // stays there in step 2.
    EXPECT_EQ(opening->x, 339);
    EXPECT_EQ(opening->y, 239);
    opening->Update();
    EXPECT_EQ(opening->x, 339);
    std::vector<FakeArt::Pixel> drawn = DrawOnly(opening);
    // Row letter 0 (frame 4) at (x, 16); column letter 0 (frame 7) at (155, y).
    EXPECT_TRUE(FakeArt::HasAt(drawn, 339, 16, kLargeCharsBase + 4));
    EXPECT_TRUE(FakeArt::HasAt(drawn, 155, 239, kLargeCharsBase + 7));
    // By the opening's last step the last row letter stands at 843 - 990 = -147.
    for (int i = 2; i < 2660; ++i) opening->Update();
    // 2660 steps at half a pixel each are 1330 pixels, which gives -990.
    EXPECT_EQ(opening->x, 340 - 1330);
}

}  // namespace
}  // namespace krolan::testing
