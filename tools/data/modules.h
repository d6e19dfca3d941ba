// The parts of krolan-data. Each writes its files into a folder and reports success.
#pragma once
#include <string>

namespace data {

// Palette, sprite banks, font, logo and HUD pictures (art/).
bool WriteSprites(const std::string& dir);
bool WriteSpriteSheets(const std::string& dir);

// Opening pictures, staff credits, large letters, logo, tile layers, stage script (stage/).
bool WriteScenery(const std::string& dir);
bool WriteScenerySheets(const std::string& dir);

// Sound effects and songs (sound/).
bool WriteSounds(const std::string& dir);
bool WriteSongs(const std::string& dir);
// Renders the songs found in dataDir to WAV files in outDir with the game's soundfont.
bool RenderSongs(const std::string& dataDir, const std::string& outDir);

// The program's icon (icon/): the window's in the data folder, and one file
// per desktop size in folders NxN/ under `dir`.
bool WriteWindowIcon(const std::string& dir);
bool WriteDesktopIcons(const std::string& dir);

}  // namespace data
