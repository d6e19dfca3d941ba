// The stage: the camera, the two tile layers with their scroll rules, the world
// size and the stage script, all in one place.
#pragma once
#include <cstddef>
#include <cstdint>

#include "video/tile_layer.h"

namespace krolan {

class Actor;

// Makes the actor of a script record (its type, at a world position), or
// null; the game maps the record types to actors (actors/enemies/stage_actors.cpp).
using StageActorMaker = Actor* (*)(int32_t type, int32_t worldX, int32_t worldY);

struct StageEvent {
    int32_t type = 0;
    int32_t screenX = 0;
    int32_t worldY = 0;
    int32_t triggerX = 0;
};

class Stage {
  public:
    Stage() = default;
    ~Stage() { FreeScript(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void SetWorld(int32_t height);
    void LoadFrontLayer(const char* mapFile, const char* tileFile, int32_t speedX,
                        int32_t divisorY);
    void LoadBackLayer(const char* mapFile, const char* tileFile, int32_t speedX, int32_t divisorY);
    void Advance();
    void ScrollVertically(int32_t dy);
    void Draw();

    int32_t ToScreenX(int32_t worldX) const { return worldX - cameraX; }
    int32_t ToScreenY(int32_t worldY) const { return worldY - cameraY; }
    int32_t ToWorldX(int32_t screenX) const { return screenX + cameraX; }
    int32_t ToWorldY(int32_t screenY) const { return screenY + cameraY; }

    // The stage script (records fired when the camera reaches their trigger).
    bool LoadScript(const char* fileName);
    // The same from the file's bytes (the layout is in formats/script_file.h).
    bool ParseScript(const uint8_t* data, size_t size);
    void FreeScript();
    // Appends the actors of the records whose trigger is the camera's x.
    void Spawn(StageActorMaker make);

    // The pan of a sound made at a world x: from full left at the screen's
    // left edge to full right at its right edge, centred in the middle.
    int32_t PanAt(int32_t worldX) const;

    int32_t cameraX = 0;
    int32_t cameraY = 0;
    int32_t frontSpeedX = 3;
    int32_t frontDivisorY = 1;
    int32_t backSpeedX = 1;
    int32_t backDivisorY = 3;
    int32_t eventCount = 0;
    TileLayer front;
    TileLayer back;
    StageEvent* events = nullptr;
    int32_t worldHeight = 400;
};

// The global object, defined with the others in the composition root.
extern Stage stage;

}  // namespace krolan
