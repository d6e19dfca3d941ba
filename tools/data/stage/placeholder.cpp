// Replaced by the scenery.
#include "modules.h"
namespace data {
bool WriteScenery(const std::string&) { return true; }
bool WriteScenerySheets(const std::string&) { return true; }
}  // namespace data
