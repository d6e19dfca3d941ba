// What both of krolan-bot's players share: the keys as bits, the nine moves
// they choose from, the passes that start a game, and what they read of the
// running game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace krolan {
class PlayerShip;
}

namespace bot {

// Held keys as bits, in the order the timeline words are written.
enum KeyBit : uint8_t {
    BitEnter = 1,
    BitShift = 2,
    BitCtrl = 4,
    BitEsc = 8,
    BitLeft = 16,
    BitUp = 32,
    BitRight = 64,
    BitDown = 128,
};

// Holds exactly the keys whose bits are set.
void ApplyKeys(uint8_t keys);
// The timeline text of the keys held in passes 1, 2, ... (a line where they change).
std::string TimelineText(const std::vector<uint8_t>& held);

// The nine moves: none, the four directions and the four diagonals.
inline constexpr uint8_t kMoves[9] = {0,
                                      BitUp,
                                      BitDown,
                                      BitLeft,
                                      BitRight,
                                      BitUp | BitLeft,
                                      BitUp | BitRight,
                                      BitDown | BitLeft,
                                      BitDown | BitRight};

// The opening is skipped and the game started at fixed passes: the attract
// cycle has no randomness, so these always land on the opening and the title.
inline constexpr int64_t kSkipOpeningPass = 220;
inline constexpr int64_t kStartGamePass = 300;

// The scene the game's flow is in, -1 while no flow runs.
int32_t Scene();
// The player's ship, null while there is none.
const krolan::PlayerShip* Ship();

}  // namespace bot
