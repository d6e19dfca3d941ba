// The one record of a game in progress.
#pragma once
#include <cstdint>

#include "settings/assists.h"

namespace krolan {

enum PlayState : int32_t {
    PlayStateQuit = 10,
    PlayStateRunning = 11,
    PlayStateCleared = 12,
};

class GameState {
  public:
    GameState() = default;

    void NewGame();
    // The play control as a stage begins: running and unpaused, a ship to
    // place, no boss down, its steps counted from zero.
    void BeginStagePlay();
    void Pause();
    void ShipDestroyed();
    void CycleWeapon();
    bool RaiseWeapon(int32_t weapon);
    int32_t Jitter(int32_t n);

    int32_t startLives = 5;
    int32_t paused = 0;
    int32_t pauseChoice = 0;
    int32_t respawnDelay = 0;
    int32_t jitterCount = 0;
    int32_t shipPending = 0;
    int32_t bossDefeated = 0;
    int32_t score = 0;
    int32_t lives = 0;
    int32_t playerCenterX = 0;
    int32_t playerCenterY = 0;
    int32_t stagePass = 0;
    int32_t startLevel[3] = {1, 0, 1};
    int32_t weaponLevel[3] = {0, 0, 0};
    int32_t currentWeapon = 0;
    int32_t playState = 0;
    int32_t countdown = 0;
    int32_t nextPlayState = 0;
    int32_t frameCounter = 0;
    // The assists this game started with: those that change play (speed,
    // ships) hold from one new game to the next, whatever the F1 panel says
    // meanwhile, so a game is either assisted throughout or not at all.
    Assists played;
};

// The global object, defined with the others in the composition root.
extern GameState gameState;

}  // namespace krolan
