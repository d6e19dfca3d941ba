// Contact sheets: pictures a person can look at to review the art.
#pragma once
#include <string>

#include "art/art.h"

namespace data::art {

// Every frame of a bank on a checkerboard, numbered, with its hit boxes
// outlined and its drawing point marked, scaled up.
bool WriteBankSheet(const std::string& path, const Bank& bank, int scale);
// The palette as a 16 x 16 swatch grid, one ramp per row.
bool WritePaletteSheet(const std::string& path);
// A few sprites over the dusk sky and over ruin grey, with the HUD and a menu,
// at the size the game shows them (doubled).
bool WriteCompositeSheet(const std::string& path);

}  // namespace data::art
