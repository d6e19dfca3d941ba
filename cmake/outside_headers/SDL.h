// Only the platform's backends and portable/ use the system's SDL.h: the
// services, the game and the root reach what it offers through the seam
// (src/platform/seam). This file is first on their include path, so an
// include of it there stops the build with this message.
#error "SDL.h is the platform's: include a seam header (seam/...) instead"
