// The record of a game in progress and the small rules the actors call on it.
#include "world/game_state.h"

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "input/keyboard.h"
#include "timing/frame_clock.h"
#include "world/assists.h"

namespace krolan {

void GameState::NewGame() {
    played = assists;
    startLives = played.StartShips();
    frameClock.speedPercent = played.speed;
    for (int i = 0; i < 3; ++i) weaponLevel[i] = startLevel[i];
    lives = startLives;
    score = 0;
    currentWeapon = 0;
}

void GameState::BeginStagePlay() {
    paused = 0;
    // A ship lost in the last steps of the previous pass must not be replaced
    // in this one, beside the ship placed at its start.
    respawnDelay = 0;
    shipPending = 1;
    bossDefeated = 0;
    playState = PlayStateRunning;
    countdown = 0;
    nextPlayState = PlayStateRunning;
    frameCounter = 0;
}

// Opening the menu does not pause the song; only losing focus does that.
void GameState::Pause() {
    paused = 1;
    pauseChoice = 0;
    soundBank.Play(SoundMenu, false);
}

void GameState::ShipDestroyed() {
    if (currentWeapon >= 0 && currentWeapon < 3)
        weaponLevel[currentWeapon] = startLevel[currentWeapon];
    currentWeapon = 0;
    if (lives != 0) {
        respawnDelay = 50;
        lives -= 1;
        return;
    }
    // With unlimited ships the last one comes back as every other one does.
    if (played.ships == ShipsUnlimited) {
        respawnDelay = 50;
        return;
    }
    // A stage already being cleared is not lost by the last ship going down.
    if (nextPlayState == PlayStateCleared) return;
    countdown = 630;
    nextPlayState = PlayStateQuit;
    musicPlayer.Play(SongGameOver, false);
}

void GameState::CycleWeapon() {
    if (!keyboard.WasPressed(KeyShift)) return;
    soundBank.Play(SoundWeaponSelect, false);
    // Weapons 0 and 2 are always owned, so this always ends on a new weapon;
    // the bound only keeps a record with nothing owned from spinning forever.
    for (int tries = 0; tries < 3; ++tries) {
        currentWeapon = currentWeapon >= 2 || currentWeapon < 0 ? 0 : currentWeapon + 1;
        if (weaponLevel[currentWeapon] != 0) break;
    }
}

bool GameState::RaiseWeapon(int32_t weapon) {
    if (weapon < 0 || weapon >= 3 || weaponLevel[weapon] == 3) return false;
    weaponLevel[weapon] += 1;
    return true;
}

// A cheap spread that changes from call to call without drawing from the
// random generator, so it leaves the enemies' random sequence alone.
int32_t GameState::Jitter(int32_t n) {
    jitterCount += 1;
    if (n == 0) return 0;  // no spread asked for; never divide by it
    switch (jitterCount % 4) {
        case 0:
            return (playerCenterX + playerCenterY) % n;
        case 1:
            return (frameCounter + playerCenterX) % n;
        case 2:
            return (frameCounter + playerCenterY) % n;
        default:
            return frameCounter % n;
    }
}

}  // namespace krolan
