// What the game is run with: the player's settings and choices as the
// program's command line and settings file give them, or the game alone.
#pragma once
#include <functional>
#include <string>

#include "settings/replay_file.h"
#include "settings/settings.h"
#include "shell/practice.h"

namespace krolan {

class BesideGame;

struct PlayerSetup {
    Settings file;              // as read from the settings file; written back when changed here
    std::string settingsPath;   // where it lives; empty: nowhere to write it
    RunSettings run;            // what this run plays with: the file and the command line
    std::string recordsFolder;  // where replays and scores are kept; empty: nowhere
    std::string playerName;     // as replays and the score table name the player
    PracticeChoice practice;    // --practice boss: the weapons and ships picked
    // Told of what runs beside the game once it has started, and with null
    // once it has finished: for a test, or the page, that follows it.
    std::function<void(BesideGame*)> watchBeside;
    // Told when the game of a replay played in the viewer (--playdemo) ends,
    // with the result it came to as played here: what it recorded, if it
    // verifies. Seeks and fast passes included; nothing after a take-over.
    std::function<void(const ReplayResult&)> viewedGameEnded;
    // The game alone, as the tools and the tests of the game run it: in the
    // working folder (no data folder is looked for), with nothing beside it,
    // reading no settings and writing nothing, and the devices kept for the
    // next run. Every other field is then unused.
    bool gameAlone = false;
};

inline PlayerSetup GameAlone() {
    PlayerSetup setup;
    setup.gameAlone = true;
    return setup;
}

}  // namespace krolan
