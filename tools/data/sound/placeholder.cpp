// Replaced by the sounds and songs.
#include "modules.h"
namespace data {
bool WriteSounds(const std::string&) { return true; }
bool WriteSongs(const std::string&) { return true; }
bool RenderSongs(const std::string&, const std::string&) { return true; }
}  // namespace data
