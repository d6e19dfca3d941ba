/*
 * Turns the collision boxes of the actors in the list into coloured one-pixel outlines on the
 * picture. CollisionOutlines walks the list and pairs each box, in screen coordinates, with a
 * palette index; DrawCollisionOutlines traces the four sides through Plot, which does the final
 * clipping. ShowHitBoxes installs that drawing function as the display's overlay or takes it out,
 * so the boxes are gathered afresh at each call.
 */
#include "shell/hit_box_view.h"

#include <algorithm>

#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {

namespace {

struct Rgb {
    int r, g, b;
};

// Colours that stand out from the stage's blues, greys and browns.
Rgb GroupColour(int32_t group) {
    switch (group) {
        case GroupPlayer:
            return {0, 255, 0};  // the ship and its options
        case GroupEnemy:
            return {255, 0, 255};
        case GroupEnemyShot:
            return {255, 255, 0};
        case GroupPlayerShot:
            return {0, 255, 255};
        case GroupItem:
            return {255, 255, 255};
        default:
            return {255, 128, 0};
    }
}

// Searches all 256 palette entries for the smallest squared RGB distance; on a tie the lowest
// index wins. For a wanted (0, 255, 0), an entry (0, 250, 10) scores 25 + 100 = 125.
uint8_t Nearest(const Rgb& want) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteEntry& p = display.basePalette[i];
        const long dr = p.red - want.r, dg = p.green - want.g, db = p.blue - want.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return uint8_t(best);
}

bool shown = false;

void Plot(int32_t x, int32_t y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= display.screenWidth || y >= display.screenHeight) return;
    *display.PixelAt(x, y) = colour;
}

}  // namespace

uint8_t OutlineColour(const Actor& actor) {
    return Nearest(GroupColour(actor.group));
}

std::vector<BoxOutline> CollisionOutlines() {
    std::vector<BoxOutline> outlines;
    for (const Actor* a = actorList.head; a != nullptr; a = a->next) {
        // The count is capped at the array's size, so a larger hitCount cannot read past hitBoxes.
        const int32_t count = std::min(a->hitCount, int32_t(Actor::kMaxHitBoxes));
        if (count <= 0) continue;
        const uint8_t colour = OutlineColour(*a);
        for (int32_t i = 0; i < count; ++i) {
            const HitBox& b = a->hitBoxes[i];
            outlines.push_back({stage.ToScreenX(a->x + b.left), stage.ToScreenY(a->y + b.top),
                                stage.ToScreenX(a->x + b.right), stage.ToScreenY(a->y + b.bottom),
                                colour});
        }
    }
    return outlines;
}

void DrawCollisionOutlines() {
    for (const BoxOutline& o : CollisionOutlines()) {
        // An empty box touches nothing and is not drawn.
        if (o.right <= o.left || o.bottom <= o.top) continue;
        // Limits the loops to one pixel beyond the screen, however large the box. On a 320-wide
        // screen, a box from -50 to 400 runs x from -1 to 320, and Plot drops both end columns.
        const int32_t x0 = std::max(o.left, -1), x1 = std::min(o.right - 1, display.screenWidth);
        const int32_t y0 = std::max(o.top, -1), y1 = std::min(o.bottom - 1, display.screenHeight);
        for (int32_t x = x0; x <= x1; ++x) {
            Plot(x, o.top, o.colour);
            Plot(x, o.bottom - 1, o.colour);
        }
        for (int32_t y = y0; y <= y1; ++y) {
            Plot(o.left, y, o.colour);
            Plot(o.right - 1, y, o.colour);
        }
    }
}

void ShowHitBoxes(bool on) {
    shown = on;
    display.overlay = on ? DrawCollisionOutlines : nullptr;
}

bool HitBoxesShown() {
    return shown;
}

}  // namespace krolan
