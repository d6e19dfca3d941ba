// The top of the game: a state machine over the scenes, driven one pass at a
// time by the main loop.
#pragma once
#include <cstdint>

namespace krolan {

enum Scene : int32_t {
    SceneLogo = 0,
    SceneOpening = 1,
    SceneTitle = 2,
    SceneStage = 3,
    SceneEnding = 5,
};

class GameFlow {
public:
    GameFlow();
    void Pass();

    int32_t frameCount = 0;
    int32_t scene = SceneLogo;
    int32_t menuChoice = 1;
    int32_t running = 1;
};

}  // namespace krolan
