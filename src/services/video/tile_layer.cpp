#include "video/tile_layer.h"

#include <cstring>
#include <vector>

#include "formats/byte_reader.h"

namespace krolan {

namespace {
constexpr int32_t kViewWidth = 320;
constexpr int32_t kViewHeight = 200;
}  // namespace

TileLayer::TileLayer() {
    cells = new uint8_t[kMaxCells]();
    picture = new uint8_t[size_t(tileBytes) * kMaxCells]();
    attributes = new uint8_t[kTileCount]();
    tiles = new uint8_t[size_t(tileBytes) * kTileCount]();
}

TileLayer::~TileLayer() {
    delete[] cells;
    delete[] picture;
    delete[] attributes;
    delete[] tiles;
}

bool TileLayer::LoadTiles(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    return ParseTiles(bytes.data(), bytes.size());
}

bool TileLayer::ParseTiles(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    const uint8_t* sheet;
    const uint8_t* sheetAttributes;
    if (!reader.Bytes(size_t(tileBytes) * kTileCount, &sheet) ||
        !reader.Bytes(kTileCount, &sheetAttributes)) {
        return false;
    }
    std::memcpy(tiles, sheet, size_t(tileBytes) * kTileCount);
    std::memcpy(attributes, sheetAttributes, kTileCount);
    return true;
}

bool TileLayer::LoadMap(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    return ParseMap(bytes.data(), bytes.size());
}

bool TileLayer::ParseMap(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    uint16_t width, height;
    if (!reader.U16(&width) || !reader.U16(&height)) return false;
    // Two 16-bit sizes multiply past the int range: check the product wide.
    const int64_t cellCount = int64_t(width) * height;
    if (cellCount > kMaxCells) return false;
    const int32_t count = int32_t(cellCount);
    const uint8_t* mapCells;
    if (!reader.Bytes(size_t(count), &mapCells)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (mapCells[i] >= kTileCount) return false;
    }

    mapWidth = width;
    mapHeight = height;
    scrollX = scrollY = 0;
    pictureWidth = tileSize * width;
    pictureHeight = tileSize * height;
    std::memcpy(cells, mapCells, size_t(count));
    for (int32_t row = 0; row < mapHeight; ++row) {
        for (int32_t column = 0; column < mapWidth; ++column) {
            const uint8_t* tile = tiles + tileBytes * cells[row * mapWidth + column];
            uint8_t* dest = picture + size_t(row) * tileSize * pictureWidth + column * tileSize;
            for (int32_t y = 0; y < tileSize; ++y) {
                std::memcpy(dest, tile, size_t(tileSize));
                tile += tileSize;
                dest += pictureWidth;
            }
        }
    }
    return true;
}

void TileLayer::ScrollBy(int32_t dx) {
    if (wraps != 0) {
        // A picture no wider than the screen (its map missing or damaged) has
        // no period to wrap over: it stays put instead of running off for ever.
        if (pictureWidth <= kViewWidth) return;
        // The period is the picture less one screen: the map's last 320 columns
        // repeat its first ones, so the jump back does not show.
        scrollX += dx;
        if (scrollX < 0) scrollX = pictureWidth + scrollX - kViewWidth;
        if (scrollX + kViewWidth > pictureWidth) scrollX = scrollX - pictureWidth + kViewWidth;
        return;
    }
    if (scrollX + dx < 0) dx = -scrollX;
    if (scrollX + dx + kViewWidth > pictureWidth) dx = pictureWidth - scrollX - kViewWidth;
    scrollX += dx;
}

void TileLayer::SetScrollY(int32_t y) {
    scrollY = y;
    if (scrollY < 0) scrollY = 0;
    if (scrollY + kViewHeight > pictureHeight) scrollY = pictureHeight - kViewHeight;
}

uint8_t TileLayer::CellAttribute(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= mapWidth || row >= mapHeight) {
        return kOutsideAttribute;
    }
    return attributes[cells[row * mapWidth + column]];
}

bool TileLayer::TileAttributeIs(int32_t dx, int32_t dy, uint8_t value) const {
    // Truncating division, as the cells are found everywhere in the game.
    const int32_t column = (scrollX + dx) / tileSize;
    const int32_t row = (scrollY + dy) / tileSize;
    return CellAttribute(column, row) == value;
}

}  // namespace krolan
