/*
 * Moves a camera through a world and scrolls two tile layers behind it at their own rates.
 * Horizontally each layer adds its own speed per Advance; vertically its position is derived from
 * the camera through a divisor. Draw puts both on the display.
 */
#include "video/stage.h"

#include "shell/services.h"

namespace krolan {

namespace {
constexpr int32_t kViewHeight = 200;

// A divisor below 1 would stop the division; such a layer moves with the camera.
int32_t Divided(int32_t value, int32_t divisor) { return divisor >= 1 ? value / divisor : value; }
}  // namespace

void Stage::SetWorld(int32_t height) {
    worldHeight = height;
    cameraX = 0;
    cameraY = 0;
}

void Stage::LoadFrontLayer(const char* mapFile, const char* tileFile, int32_t speedX,
                           int32_t divisorY) {
    frontSpeedX = speedX;
    frontDivisorY = divisorY;
    // Tiles come before the map, because loading the map renders the layer's picture from the
    // sheet held at that moment.
    front.LoadTiles(tileFile);
    front.LoadMap(mapFile);
    front.SetWraps(1);
}

void Stage::LoadBackLayer(const char* mapFile, const char* tileFile, int32_t speedX,
                          int32_t divisorY) {
    backSpeedX = speedX;
    backDivisorY = divisorY;
    back.LoadTiles(tileFile);
    back.LoadMap(mapFile);
    back.SetWraps(1);
}

void Stage::Advance() {
    cameraX += 1;
    front.ScrollBy(frontSpeedX);
    back.ScrollBy(backSpeedX);
}

void Stage::ScrollVertically(int32_t dy) {
    if (cameraY + dy < 0) dy = -cameraY;
    // With a world of 400 and the camera at 190, a dy of 20 is cut to 10, which stops the camera
    // at 200.
    if (cameraY + dy + kViewHeight > worldHeight) dy = worldHeight - cameraY - kViewHeight;
    cameraY += dy;
    front.SetScrollY(Divided(cameraY, frontDivisorY));
    back.SetScrollY(Divided(cameraY, backDivisorY));
}

void Stage::Draw() {
    // The opaque back layer goes first, as it would cover the front one.
    display.DrawLayerOpaque(back);
    display.DrawLayerTiles(front);
}

}  // namespace krolan
