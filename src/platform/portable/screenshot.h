// F12 screenshots: the presented frame, enlarged to 1600 x 1200 (5 x 6 per
// pixel, the picture's 4:3 shape with every pixel the same size), saved as the
// next free krolan-vistre-NNNN.png in the user's pictures folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::portable {

constexpr int kShotScaleX = 5, kShotScaleY = 6;

struct PictureEnvironment {
    const char* picturesDir = nullptr;  // $XDG_PICTURES_DIR
    const char* configHome = nullptr;   // $XDG_CONFIG_HOME
    const char* home = nullptr;         // $HOME
};

// The pictures folder named in the text of user-dirs.dirs, "$HOME" expanded;
// empty when it names none, or only the home folder itself (which means the
// user turned it off).
std::string UserDirsPictures(const std::string& userDirsText, const std::string& home);

// The user-dirs.dirs file: $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/.
std::string UserDirsFile(const PictureEnvironment& env);

// Folders to try in order: $XDG_PICTURES_DIR, the one user-dirs.dirs names,
// ~/Pictures, the home folder, and last the working folder.
std::vector<std::string> ScreenshotFolders(const PictureEnvironment& env,
                                           const std::string& userDirsText);

std::string ScreenshotFileName(int number);  // krolan-vistre-0001.png for 1

// Saves a 320 x 200 picture of palette indices through `lookup` (0xAARRGGBB);
// the path written goes to `savedPath`. Reads the environment.
bool SaveScreenshot(const uint8_t* picture, const uint32_t lookup[256], std::string* savedPath);

}  // namespace platform::portable
