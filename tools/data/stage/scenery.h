// The scenery of krolan-data: the pictures, tile layers and stage script that
// stage/ draws and composes, shared by the file writers and the contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/canvas.h"
#include "formats/tile_files.h"

namespace data::scenery {

// A sprite frame before encoding: its picture and where it sits relative to
// the point it is drawn at.
struct Picture {
    Canvas canvas;
    int offsetX = 0;
    int offsetY = 0;
};

std::vector<Picture> StaffPictures();   // staff.spr 0..17
std::vector<Picture> LargeLetters();    // lchar.spr 0..9
std::vector<Picture> LogoPictures();    // logo.spr 0..3
std::vector<Canvas> OpeningPictures();  // opening.img 0..2, 320 x 200 each

// A tile layer as the game's files hold it: 240 tiles of 16 x 16 with their
// attributes, and a map of tile numbers, row after row.
struct TileSet {
    static constexpr int kTiles = formats::kSheetTiles;
    static constexpr int kTileSize = formats::kTileSize;
    std::vector<Canvas> tiles;        // kTiles canvases
    std::vector<uint8_t> attributes;  // kTiles bytes, formats::TileAttribute
    int width = 0, height = 0;        // map size in tiles
    std::vector<uint8_t> cells;       // width * height tile numbers
    int used = 0;                     // distinct tiles the map needs
};

// Both return false (with a message) when the picture needs more tiles than a
// sheet holds.
bool BuildBackLayer(TileSet& layer);
bool BuildFrontLayer(TileSet& layer);
// The whole layer picture, pre-rendered from tiles and map as the game does.
Canvas RenderLayer(const TileSet& layer);
std::vector<uint8_t> EncodeTiles(const TileSet& layer);
std::vector<uint8_t> EncodeMap(const TileSet& layer);

struct ScriptRecord {
    int32_t type, x, y, trigger;
};
const std::vector<ScriptRecord>& StageScript();
std::vector<uint8_t> EncodeScript(const std::vector<ScriptRecord>& records);

// Contact sheets and composites for review (sheets.cpp).
bool WriteSceneSheets(const std::string& dir);

// A small deterministic generator for the drawing (never the game's own).
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }
    int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
    float Unit() { return float(Next() % 65536u) / 65536.0f; }

  private:
    uint32_t state_;
};

// A hash of a position, for texture that must repeat exactly where it repeats.
inline uint32_t Hash2(int x, int y, uint32_t salt = 0) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace data::scenery
