// Replaced by the sprite art.
#include "modules.h"
namespace data {
bool WriteSprites(const std::string&) { return true; }
bool WriteSpriteSheets(const std::string&) { return true; }
}  // namespace data
