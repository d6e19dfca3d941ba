// The collision boxes drawn over the picture: each actor's boxes as the
// collision test uses them (the first hitCount of them, from the actor's
// position, right and bottom edges outside the box), as one-pixel outlines in
// a colour by the actor's group. It only draws; no step of the game changes.
#pragma once
#include <cstdint>
#include <vector>

namespace krolan {

class Actor;

// One box on the screen: its first pixel and one past its last, and the
// palette index it is outlined in.
struct BoxOutline {
    int32_t left, top, right, bottom;
    uint8_t colour;
};

// The outlines of every actor with boxes, in list order, in screen
// coordinates (unclipped).
std::vector<BoxOutline> CollisionOutlines();
// Draws them into the work buffer, clipped to the screen.
void DrawCollisionOutlines();
// The colour an actor's boxes are drawn in: the palette entry nearest to the
// group's colour in the palette loaded.
uint8_t OutlineColour(const Actor& actor);

// On: the outlines are drawn into every picture before it is shown.
void ShowHitBoxes(bool on);
bool HitBoxesShown();

}  // namespace krolan
