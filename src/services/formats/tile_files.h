// The tile files of a stage layer.
//
// Tile sheet (.tle): 240 tiles of 16 x 16 palette indices, row after row
// (256 bytes each, 61440 in all), then one attribute byte per tile (240).
//
// Map (.map), little-endian:
//   u16 width, u16 height   in tiles
//   width x height bytes    tile numbers, row after row, each below 240
// A map holds at most 8192 cells.
//
// The attribute of a tile tells the layer drawers how to draw it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr int kTileSize = 16;  // pixels on a side
inline constexpr int kTileBytes = kTileSize * kTileSize;
inline constexpr int kSheetTiles = 240;
inline constexpr size_t kSheetFileSize = size_t(kTileBytes + 1) * kSheetTiles;  // 61680 bytes
inline constexpr size_t kMapHeaderSize = 4;
inline constexpr int kMapMaxCells = 8192;

enum TileAttribute : uint8_t {
    // Drawn with index 0 transparent (front layer) or as it is (back layer).
    TileAttributeMixed = 0,
    // No transparent pixel: the front layer copies it whole.
    TileAttributeOpaque = 3,
    // Nothing to draw; map cells beyond the map read as this too.
    TileAttributeEmpty = 7,
};

}  // namespace formats
