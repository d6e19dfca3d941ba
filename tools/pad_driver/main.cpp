// krolan-pad-driver: the real game (the SDL build) with one of SDL's virtual
// joysticks as its controller, driven from standard input, so the whole
// controller path can be tested without a device:
//
//   krolan-pad-driver [--settings FILE] [--record FILE]   (in the data folder)
//
// Lines on standard input, each done at once: "attach", "detach",
// "button NAME 0|1" (a, b, x, y, back, guide, start, left_stick, right_stick,
// left_shoulder, right_shoulder, dpad_up, ...), "axis leftx|lefty VALUE",
// "quit" (closes the window). The game runs windowed with the settings file
// given (nothing is written back) and records a demo of what it polled.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/bindings.h"
#include "settings/settings.h"
#include "shell/entry.h"

namespace {

int VirtualIndex() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) return i;
    return -1;
}

void Drive() {
    SDL_Joystick* pad = nullptr;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, name;
        int value = 0;
        words >> command;
        if (command == "attach" && !pad) {
            const int index =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (!pad) std::fprintf(stderr, "pad-driver: attach failed: %s\n", SDL_GetError());
        } else if (command == "detach" && pad) {
            SDL_JoystickClose(pad);
            pad = nullptr;
            const int index = VirtualIndex();
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        } else if (command == "button" && pad && words >> name >> value) {
            const int button = krolan::PadButtonOfName(name.c_str(), int(name.size()));
            if (button >= 0) SDL_JoystickSetVirtualButton(pad, button, Uint8(value != 0));
        } else if (command == "axis" && pad && words >> name >> value) {
            const int axis = name == "leftx" ? SDL_CONTROLLER_AXIS_LEFTX
                                             : (name == "lefty" ? SDL_CONTROLLER_AXIS_LEFTY : -1);
            if (axis >= 0) SDL_JoystickSetVirtualAxis(pad, axis, Sint16(value));
        } else if (command == "quit") {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else if (!command.empty()) {
            std::fprintf(stderr, "pad-driver: cannot do '%s'\n", line.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    krolan::PlayerSetup setup;
    std::string settingsFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--settings") settingsFile = argv[i + 1];
        if (option == "--record") setup.run.recordFile = argv[i + 1];
    }
    std::vector<std::string> warnings;
    if (!settingsFile.empty()) setup.file = krolan::ReadSettingsFile(settingsFile, &warnings);
    krolan::PrintWarnings(warnings, stderr);
    setup.run = krolan::MergeSettings(setup.file, krolan::CommandLine{});
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--record") setup.run.recordFile = argv[i + 1];
    setup.run.settings.fullScreen = false;
    std::thread driver(Drive);
    driver.detach();  // it ends with the process; standard input may stay open
    return krolan::GameMain(setup);
}
