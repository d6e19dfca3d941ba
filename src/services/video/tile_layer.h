// A scrolling background layer: a tile sheet and a map, pre-rendered at load
// time into one picture as large as the map.
#pragma once
#include <cstddef>
#include <cstdint>

#include "formats/tile_files.h"

namespace krolan {

class TileLayer {
  public:
    static constexpr int32_t kMaxCells = formats::kMapMaxCells;
    static constexpr int32_t kTileCount = formats::kSheetTiles;
    // What map cells beyond the map's last column or row (or before its first)
    // read as: empty, nothing drawn.
    static constexpr uint8_t kOutsideAttribute = formats::TileAttributeEmpty;

    // The stores are allocated here, once; loading never allocates them again.
    TileLayer();
    ~TileLayer();
    TileLayer(const TileLayer&) = delete;
    TileLayer& operator=(const TileLayer&) = delete;

    // Both loaders fail, changing nothing, when the file cannot be opened or
    // does not hold all it must: a tile sheet of 240 tiles and 240 attributes; a
    // map of at most 8192 cells, all of them present and below 240.
    bool LoadTiles(const char* fileName);
    bool LoadMap(const char* fileName);
    // The same from the files' bytes (the layouts are in formats/tile_files.h).
    bool ParseTiles(const uint8_t* data, size_t size);
    bool ParseMap(const uint8_t* data, size_t size);
    void SetWraps(int32_t flag) { wraps = flag; }
    void ScrollBy(int32_t dx);
    void SetScrollY(int32_t y);
    const uint8_t* PixelAt(int32_t dx, int32_t dy) const {
        return picture + (scrollY + dy) * pictureWidth + (scrollX + dx);
    }
    bool TileAttributeIs(int32_t dx, int32_t dy, uint8_t value) const;
    // The attribute of the tile in map cell (column, row).
    uint8_t CellAttribute(int32_t column, int32_t row) const;

    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    uint8_t* cells = nullptr;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    uint8_t* picture = nullptr;
    int32_t wraps = 0;
    int32_t tileBytes = formats::kTileBytes;
    int32_t tileSize = formats::kTileSize;
    uint8_t* tiles = nullptr;
    uint8_t* attributes = nullptr;
};

}  // namespace krolan
