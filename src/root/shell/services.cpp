// The composition root: every global service of the game is defined here, in
// this one file and in this order, so they are constructed in this order
// before the entry runs and destroyed in the reverse one after it returns.
// Each is declared beside its class; the layers below use them through those
// declarations and never include this root.
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "input/keyboard.h"
#include "timing/frame_clock.h"
#include "video/display.h"
#include "video/font.h"
#include "world/actor.h"
#include "world/assists.h"
#include "world/game_state.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {

SoundBank soundBank;
MusicPlayer musicPlayer;
FrameClock frameClock;
Keyboard keyboard;
TrigTables trigTables;
Font font;
ActorList actorList;
Stage stage;
Assists assists;
GameState gameState;
Display display;

}  // namespace krolan
