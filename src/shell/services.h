// The game's global services, one object each. They are defined together in
// services.cpp, in this order, so they are constructed in this order and
// destroyed in the reverse one.
#pragma once

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "flow/game_state.h"
#include "shell/frame_clock.h"
#include "shell/keyboard.h"
#include "video/display.h"
#include "video/font.h"
#include "video/stage.h"
#include "world/actor.h"
#include "world/trig_tables.h"

namespace krolan {

extern SoundBank soundBank;
extern MusicPlayer musicPlayer;
extern FrameClock frameClock;
extern Keyboard keyboard;
extern TrigTables trigTables;
extern Font font;
extern ActorList actorList;
extern Stage stage;
extern GameState gameState;
extern Display display;

}  // namespace krolan
