/*
 * Checks the rules of GameState by calling its methods directly, with no control step in between:
 * new game, weapon choice and levels, ship loss, jitter and the assists. Most tests work on the
 * global gameState that the fixture resets, because weapon cycling reads the global keyboard and a
 * ship loss can change the global music player. Those on NewGame and Jitter use a record of their
 * own. The assist tests also write the global assists, which must be set before NewGame, since
 * that is where a game takes them over.
 */
#include "world/game_state.h"

#include "audio/music_player.h"
#include "flow_fixture.h"
#include "timing/frame_clock.h"
#include "world/assists.h"

namespace krolan::testing {
namespace {

using GameStateTest = FlowTest;

// The fields are spoilt first, so the values checked must come from NewGame and not from
// construction. Weapon 1 starts at level 0, which means not owned; the other two start at 1.
TEST_F(GameStateTest, NewGameGivesShipsWeaponsAndAClearScore) {
    GameState g;
    EXPECT_EQ(g.startLives, 5);
    EXPECT_EQ(g.jitterCount, 0);
    g.score = 777;
    g.lives = 1;
    g.currentWeapon = 2;
    g.weaponLevel[0] = 3;
    g.weaponLevel[1] = 2;
    g.weaponLevel[2] = 3;
    g.NewGame();
    EXPECT_EQ(g.lives, 5);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.currentWeapon, 0);
    EXPECT_EQ(g.weaponLevel[0], 1);
    EXPECT_EQ(g.weaponLevel[1], 0);
    EXPECT_EQ(g.weaponLevel[2], 1);
}

TEST_F(GameStateTest, PauseOpensTheMenuOnResumeAndLeavesTheSongAlone) {
    musicPlayer.state = MusicStatePlaying;
    gameState.pauseChoice = 1;
    gameState.Pause();
    EXPECT_EQ(gameState.paused, 1);
    EXPECT_EQ(gameState.pauseChoice, 0);
    EXPECT_EQ(musicPlayer.state, MusicStatePlaying);
}

// A weapon at level 0 is passed over: without weapon 1 the cycle is 0, 2, 0, and with it 0, 1, 2,
// 0.
TEST_F(GameStateTest, ShiftCyclesThroughOwnedWeaponsOnly) {
    struct Case {
        int32_t spreadGunLevel;
        std::vector<int32_t> weapons;  // after each Shift press, from weapon 0
    };
    const Case cases[] = {
        {0, {2, 0, 2, 0}},
        {1, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        gameState.NewGame();
        gameState.weaponLevel[1] = c.spreadGunLevel;
        for (int32_t expected : c.weapons) {
            // Each tap leaves one latched press and CycleWeapon uses it up, so one tap moves the
            // choice by one owned weapon.
            Tap(KeyShift);
            gameState.CycleWeapon();
            EXPECT_EQ(gameState.currentWeapon, expected) << "spread gun level " << c.spreadGunLevel;
        }
    }
}

// The first call goes from 0 to 2, as weapon 1 is not owned in a new game.
TEST_F(GameStateTest, CycleWeaponWithoutANewPressChangesNothing) {
    Hold({KeyShift});
    gameState.CycleWeapon();
    ASSERT_EQ(gameState.currentWeapon, 2);
    // Hold releases and presses the key again before its single poll, so the poll sees it down
    // twice running and sets no new latch.
    Hold({KeyShift});  // still held: no new press
    gameState.CycleWeapon();
    gameState.CycleWeapon();
    EXPECT_EQ(gameState.currentWeapon, 2);
}

// Only the weapon in use falls back, and to its new-game level rather than by one: 1 for weapons 0
// and 2, 0 for weapon 1, which is thereby lost. The choice then returns to weapon 0.
TEST_F(GameStateTest, ShipDestroyedRestoresOnlyTheCurrentWeapon) {
    struct Case {
        int32_t current;
        int32_t before[3];
        int32_t after[3];
    };
    const Case cases[] = {
        {2, {3, 2, 3}, {3, 2, 1}},
        {1, {2, 3, 2}, {2, 0, 2}},
        {0, {3, 1, 3}, {1, 1, 3}},
    };
    for (const Case& c : cases) {
        gameState.NewGame();
        gameState.currentWeapon = c.current;
        for (int i = 0; i < 3; ++i) gameState.weaponLevel[i] = c.before[i];
        gameState.ShipDestroyed();
        EXPECT_EQ(gameState.currentWeapon, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gameState.weaponLevel[i], c.after[i]) << "weapon " << i;
        EXPECT_EQ(gameState.lives, 4);
        EXPECT_EQ(gameState.respawnDelay, 50);
        EXPECT_EQ(gameState.countdown, 0);
    }
}

// With no reserve left, lives stays at 0 instead of going negative, and the respawn delay stays at
// 0 so that no ship comes during the game over. The outcome, song and repeat flag are given other
// values first to make the change visible.
TEST_F(GameStateTest, LosingTheLastShipStartsTheGameOverCountdown) {
    gameState.lives = 0;
    gameState.nextPlayState = PlayStateRunning;
    musicPlayer.current = SongStage;
    musicPlayer.repeat = true;
    gameState.ShipDestroyed();
    EXPECT_EQ(gameState.lives, 0);
    EXPECT_EQ(gameState.respawnDelay, 0);
    EXPECT_EQ(gameState.countdown, 630);
    EXPECT_EQ(gameState.nextPlayState, PlayStateQuit);
    EXPECT_EQ(musicPlayer.current, SongGameOver);
    EXPECT_FALSE(musicPlayer.repeat);
    EXPECT_EQ(musicPlayer.state, MusicStatePlaying);
}

// A stage already won stays won: the countdown, its outcome and the song are kept, yet no
// replacement ship is scheduled either.
TEST_F(GameStateTest, LosingTheLastShipWhileClearingTheStageChangesNoCountdown) {
    gameState.lives = 0;
    gameState.countdown = 200;
    gameState.nextPlayState = PlayStateCleared;
    musicPlayer.current = SongStage;
    gameState.ShipDestroyed();
    EXPECT_EQ(gameState.countdown, 200);
    EXPECT_EQ(gameState.nextPlayState, PlayStateCleared);
    EXPECT_EQ(musicPlayer.current, SongStage);
    EXPECT_EQ(gameState.respawnDelay, 0);
}

// The result tells whether the level rose, so a caller can tell a weapon already at 3 from one
// that was improved.
TEST_F(GameStateTest, RaiseWeaponStopsAtThree) {
    gameState.weaponLevel[1] = 0;
    EXPECT_TRUE(gameState.RaiseWeapon(1));
    EXPECT_EQ(gameState.weaponLevel[1], 1);
    gameState.weaponLevel[2] = 3;
    EXPECT_FALSE(gameState.RaiseWeapon(2));
    EXPECT_EQ(gameState.weaponLevel[2], 3);
    EXPECT_TRUE(gameState.RaiseWeapon(0));
    EXPECT_EQ(gameState.weaponLevel[0], 2);
}

// The count goes up before it picks the formula, and the choice repeats every four calls, so count
// 5 uses the first formula again. With these values the results are 152 % 20 = 12, 78 % 20 = 18,
// 5, 140 % 20 = 0 and 152 % 256 = 152.
TEST_F(GameStateTest, JitterCyclesThroughItsFourFormulas) {
    GameState g;
    g.playerCenterX = 107;
    g.playerCenterY = 33;
    g.frameCounter = 45;
    // count 1: (frame + x) % n, 2: (frame + y) % n, 3: frame % n, 4: (x + y) % n
    EXPECT_EQ(g.Jitter(20), (45 + 107) % 20);
    EXPECT_EQ(g.Jitter(20), (45 + 33) % 20);
    EXPECT_EQ(g.Jitter(20), 5);
    EXPECT_EQ(g.Jitter(20), (107 + 33) % 20);
    EXPECT_EQ(g.jitterCount, 4);
    EXPECT_EQ(g.Jitter(256), (45 + 107) % 256);
    EXPECT_EQ(g.jitterCount, 5);
}

// The C++ remainder takes the sign of the dividend: -26 % 20 is -6, not 14. Code that uses the
// result as an index or an offset must allow for values below zero.
TEST_F(GameStateTest, JitterOfANegativeSumIsNegative) {
    GameState g;
    g.playerCenterX = -30;
    g.playerCenterY = 4;
    g.frameCounter = 3;
    // Makes the next call count 4, the formula that adds the two coordinates.
    g.jitterCount = 3;
    EXPECT_EQ(g.Jitter(20), -6);  // count 4: (-30 + 4) % 20
    EXPECT_EQ(g.Jitter(20), -7);  // count 5: (3 - 30) % 20
}

// Records no rule of the game produces must not be read or written out of bounds
// nor hang the game.
TEST_F(GameStateTest, RecordsOutsideTheRulesAreHandledSafely) {
    gameState.weaponLevel[0] = gameState.weaponLevel[1] = gameState.weaponLevel[2] = 0;
    Hold({KeyShift});
    gameState.CycleWeapon();  // nothing owned: must return
    EXPECT_EQ(gameState.currentWeapon, 0);
    gameState.NewGame();
    // One index below the range, the first above it and one further out. Lives is set to 1 each
    // round so that the loss is an ordinary one and takes it to 0 without starting a game over.
    for (int32_t bad : {-1, 3, 7}) {
        EXPECT_FALSE(gameState.RaiseWeapon(bad)) << bad;
        gameState.currentWeapon = bad;
        gameState.lives = 1;
        gameState.ShipDestroyed();
        EXPECT_EQ(gameState.currentWeapon, 0) << bad;
        EXPECT_EQ(gameState.lives, 0) << bad;
    }
    // The new-game levels must be intact, as no bad index may change a neighbouring weapon.
    EXPECT_EQ(gameState.weaponLevel[0], 1);
    EXPECT_EQ(gameState.weaponLevel[1], 0);
    EXPECT_EQ(gameState.weaponLevel[2], 1);
    // A range of 0 gives 0 instead of a division by zero, and the call still counts towards the
    // formula cycle.
    gameState.jitterCount = 0;
    EXPECT_EQ(gameState.Jitter(0), 0);
    EXPECT_EQ(gameState.jitterCount, 1);
}

// The ships assist as a game sees it from its start: the reserve each loss
// leaves, and whether the loss that empties it ends the game. Every loss
// still costs its weapon level and waits its 50 steps for the next ship.
TEST_F(GameStateTest, TheShipsAssistSetsTheReserveAndUnlimitedNeverEndsTheGame) {
    // A reserve of n lasts for n losses, and the one after them ends the game: 5 ships give 6, 9
    // give 10. Unlimited starts with 5 like the default, but goes on at 0.
    const struct {
        AssistShipsChoice ships;
        int32_t startShips;
        int lossesToGameOver;  // 0: never, within the losses tried
    } cases[] = {
        {ShipsFive, 5, 6},
        {ShipsNine, 9, 10},
        {ShipsUnlimited, 5, 0},
    };
    // The choice is stored before NewGame, which sets both lives and startLives from it.
    for (const auto& c : cases) {
        assists = Assists{};
        assists.ships = c.ships;
        gameState = GameState();
        gameState.NewGame();
        gameState.nextPlayState = PlayStateRunning;
        EXPECT_EQ(gameState.lives, c.startShips) << c.startShips;
        EXPECT_EQ(gameState.startLives, c.startShips) << c.startShips;
        int gameOverAt = 0;
        // Stops at the first game over; 40 losses are far more than the 10 that the largest
        // limited reserve needs.
        for (int loss = 1; loss <= 40 && gameOverAt == 0; ++loss) {
            // The delay and the level are set anew before each loss, so that the 50 and the drop
            // from 3 to 1 are known to come from this loss and not an earlier one.
            gameState.respawnDelay = 0;
            gameState.weaponLevel[0] = 3;
            gameState.ShipDestroyed();
            EXPECT_EQ(gameState.weaponLevel[0], 1) << "loss " << loss;
            if (gameState.nextPlayState == PlayStateQuit) {
                gameOverAt = loss;
                EXPECT_EQ(gameState.respawnDelay, 0);
            } else {
                EXPECT_EQ(gameState.respawnDelay, 50) << "loss " << loss;
                // Unlimited ships still use up the reserve, which then rests at 0: loss 5 leaves 0
                // and so does loss 7.
                EXPECT_EQ(gameState.lives, std::max(0, c.startShips - loss)) << "loss " << loss;
            }
        }
        EXPECT_EQ(gameOverAt, c.lossesToGameOver) << "ships " << c.startShips;
    }
    // The fixture does not reset assists, so the defaults are put back here for the tests that
    // follow.
    assists = Assists{};
}

// A game keeps the speed and ships it started with whatever the panel says
// meanwhile; the next new game takes the new ones.
TEST_F(GameStateTest, AGameKeepsTheAssistsItStartedWith) {
    // NewGame copies the choices into played and sets the frame clock's speed from them. Both must
    // survive the reset of assists to its defaults in mid-game, and even the game over.
    assists = Assists{};
    assists.speed = 60;
    assists.ships = ShipsNine;
    gameState.NewGame();
    EXPECT_EQ(frameClock.speedPercent, 60);
    assists = Assists{};
    gameState.lives = 0;
    gameState.nextPlayState = PlayStateRunning;
    gameState.ShipDestroyed();
    EXPECT_EQ(gameState.nextPlayState, PlayStateQuit);
    EXPECT_EQ(gameState.played.ships, ShipsNine);
    EXPECT_EQ(frameClock.speedPercent, 60);
    // Only this call takes up the defaults: 5 ships and full speed. It also leaves the shared
    // frame clock at 100 again.
    gameState.NewGame();
    EXPECT_EQ(gameState.lives, 5);
    EXPECT_EQ(frameClock.speedPercent, 100);
    EXPECT_FALSE(gameState.played.ChangePlay());
}

}  // namespace
}  // namespace krolan::testing
