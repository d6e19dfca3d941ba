// Placeholder: the stage script loader and spawner come with the game flow.
#include "video/stage.h"

namespace krolan {
bool Stage::LoadScript(const char*) { return false; }
void Stage::FreeScript() {}
void Stage::Spawn() {}
}  // namespace krolan
