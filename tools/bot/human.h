// A human-like player for krolan-bot --human MS: it sees the game MS
// milliseconds late, never looks ahead with copies of the game, holds fire
// all the time and steers by what it saw, guessing where things have gone
// since from how they moved, and where its own ship is from the keys it has
// held since. It plays one game to its end and tells how far it got.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "bot/game_view.h"
#include "common/pass_counter.h"

namespace bot {

struct HumanOptions {
    int delayMs = 250;
    uint32_t seed = 1;
    std::string out;        // the timeline played; empty: not written
    int64_t limit = 60000;  // passes before giving up
};

class HumanPlayer {
  public:
    explicit HumanPlayer(const HumanOptions& options);
    void Install();
    // Prints the summary; the process exit code (0 when the boss was reached).
    int Finish(const char* how);

  private:
    struct Thing {
        const void* id;
        int32_t kind;
        int32_t screenX, worldY;           // of the actor's position
        int32_t left, top, right, bottom;  // union of its boxes, relative to the position
        bool shot;                         // an enemy bullet or laser piece
    };
    struct Snapshot {
        int64_t pass = 0;
        bool ship = false;
        int32_t shipScreenX = 0, shipWorldY = 0;
        int32_t cameraY = 0;
        std::vector<Thing> things;
        int32_t targetY = -1;  // where the bot wants its ship's centre, as seen
        bool powerUp = false;
    };

    void OnIdle();
    uint8_t Decide(int64_t pass);
    uint8_t Steer(int64_t pass);
    Snapshot Look() const;
    uint32_t Random();

    HumanOptions options_;
    tools::PassCounter passes_;
    std::vector<uint8_t> held_;
    std::deque<Snapshot> seen_;    // the last snapshots, oldest first
    std::deque<uint8_t> myMoves_;  // the moves held in the last passes, oldest first
    uint32_t rng_;
    uint8_t move_ = 0;
    int64_t nextDecision_ = 0;

    // What is reported.
    int64_t stageStart_ = 0, bossSeen_ = 0, bossDown_ = 0, logoPass_ = 0;
    int32_t furthestCamera_ = 0, shipsLost_ = 0;
    bool hadShip_ = false;
    std::vector<int64_t> losses_;
    int64_t emptyRun_ = 0, longestEmpty_ = 0, emptyPasses_ = 0, scrollPasses_ = 0;
    // Stretches with no enemy but carriers on screen, after the stage's first
    // 8 seconds (quiet on purpose).
    int64_t lateEmptyRun_ = 0, longestLateEmpty_ = 0;
    int32_t longestLateEmptyEnd_ = 0;
    // Passes with the laser cruiser on screen, and ships lost while it was.
    int64_t laserCruiserPasses_ = 0;
    int32_t lossesBesideLaserCruiser_ = 0;
    bool laserCruiserOnScreen_ = false;
    int32_t longestEmptyEnd_ = 0;
};

}  // namespace bot
