// Construction order matters (and so the reverse order of tear-down at exit):
// keep these definitions in this order, in this one file.
#include "shell/services.h"

namespace krolan {

SoundBank soundBank;
MusicPlayer musicPlayer;
FrameClock frameClock;
Keyboard keyboard;
TrigTables trigTables;
Font font;
ActorList actorList;
Stage stage;
GameState gameState;
Display display;

}  // namespace krolan
