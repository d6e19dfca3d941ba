// Placeholder: the game-state rules are filled in with the game flow.
#include "flow/game_state.h"

namespace krolan {
void GameState::NewGame() {}
void GameState::Pause() {}
void GameState::ShipDestroyed() {}
void GameState::CycleWeapon() {}
bool GameState::RaiseWeapon(int32_t) { return false; }
int32_t GameState::Jitter(int32_t) { return 0; }
}  // namespace krolan
