// The drawing tool's own file helpers (the run-length decoder), compiled into
// the tests so written files can be decoded independently of the game.
#include "common/canvas.cpp"
#include "common/files.cpp"
#include "common/palette.cpp"
