// The stage's two tile layers. Each is painted as one large picture from
// pieces that keep to the 16-pixel grid and repeat exactly, then cut into
// tiles; equal tiles share one number, so the sheet stays within 240 tiles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/files.h"
#include "common/palette.h"
#include "formats/tile_files.h"
#include "stage/lettering.h"
#include "stage/scenery.h"

namespace data::scenery {

namespace {

constexpr int kT = TileSet::kTileSize;

Canvas TileAt(const Canvas& pic, int col, int row) {
    Canvas t(kT, kT);
    for (int y = 0; y < kT; ++y)
        for (int x = 0; x < kT; ++x) t.Set(x, y, pic.Get(col * kT + x, row * kT + y));
    return t;
}

uint8_t AttributeOf(const Canvas& tile) {
    int clear = 0;
    for (uint8_t p : tile.Pixels()) clear += p == 0;
    if (clear == kT * kT) return formats::TileAttributeEmpty;
    return clear == 0 ? formats::TileAttributeOpaque : formats::TileAttributeMixed;
}

// Cuts `pic` (bodyCols wide) into tiles, then repeats its first `wrapCols`
// columns at the end so the layer's last 320 pixels equal its first 320.
bool CutTiles(const Canvas& pic, int bodyCols, int wrapCols, bool front, TileSet& layer,
              const char* name) {
    layer.width = bodyCols + wrapCols;
    layer.height = pic.Height() / kT;
    layer.tiles.assign(TileSet::kTiles, Canvas(kT, kT));
    layer.attributes.assign(TileSet::kTiles,
                            front ? formats::TileAttributeEmpty : formats::TileAttributeOpaque);
    layer.cells.assign(size_t(layer.width) * layer.height, 0);
    std::map<std::vector<uint8_t>, int> known;
    int next = 0;
    if (front) {
        known[Canvas(kT, kT).Pixels()] = 0;  // tile 0: the empty tile
        next = 1;
    }
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < bodyCols; ++col) {
            Canvas tile = TileAt(pic, col, row);
            auto it = known.find(tile.Pixels());
            int id;
            if (it != known.end()) {
                id = it->second;
            } else {
                id = next++;
                known[tile.Pixels()] = id;
                if (id < TileSet::kTiles) {
                    layer.tiles[id] = tile;
                    layer.attributes[id] =
                        front ? AttributeOf(tile) : uint8_t(formats::TileAttributeOpaque);
                }
            }
            layer.cells[size_t(row) * layer.width + col] = uint8_t(std::min(id, 255));
        }
        for (int col = 0; col < wrapCols; ++col)
            layer.cells[size_t(row) * layer.width + bodyCols + col] =
                layer.cells[size_t(row) * layer.width + col];
    }
    layer.used = next;
    if (next > TileSet::kTiles) {
        std::fprintf(stderr, "krolan-data: %s needs %d tiles, a sheet holds %d\n", name, next,
                     TileSet::kTiles);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- back layer

constexpr int kBackBody =
    113;  // columns before the wrap copy (its period must not divide the front's)
constexpr int kBackRows = 17;

float SkyStep(int y) {
    float t = std::clamp(float(y) / 240.0f, 0.0f, 1.0f);
    return 0.4f + 15.0f * std::pow(t, 1.35f);
}

void PaintSky(Canvas& pic) {
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) pic.Set(x, y, DitherStep(kDusk, SkyStep(y), x, y));
}

// Thin cloud streaks, lit from below by the low sun. Only the first and last
// tiles taper, so the middle of every streak repeats one tile.
void PaintStreak(Canvas& pic, int col0, int cols, int y, int thick) {
    int x0 = col0 * kT, x1 = (col0 + cols) * kT;
    for (int x = x0; x < x1; ++x) {
        int lx = x & 15;
        int taper = thick;
        if (x < x0 + kT) taper = std::min(thick, lx / 3);
        if (x >= x1 - kT) taper = std::min(thick, (15 - lx) / 3);
        for (int k = 0; k < taper; ++k) {
            int py = y + k;
            float lit = SkyStep(py) + 2.5f + (k == taper - 1 ? 1.5f : 0.0f);
            if (Bayer4(x, py) < 6 + k * 3) pic.Set(x, py, DitherStep(kDusk, lit, x, py));
        }
    }
}

// Distant blocks: a low wall of silhouettes across the horizon.
void PaintFarBlocks(Canvas& pic, Dice& dice) {
    static const int kShapes[5][4] = {
        {26, 18, 30, 12}, {8, 22, 22, 34}, {14, 14, 28, 20}, {30, 24, 10, 16}, {20, 36, 18, 12}};
    const int base = 12 * kT + 4;  // top of the wall's lowest blocks
    for (int col = 0; col < kBackBody;) {
        int shape = dice.Below(5);
        for (int k = 0; k < 4 && col < kBackBody; ++k, ++col) {
            int top = base - kShapes[shape][k];
            for (int y = top; y < pic.Height(); ++y)
                for (int x = col * kT; x < col * kT + kT; ++x) {
                    int lx = x & 15;
                    float v = 2.2f + (lx < 2 ? 0.8f : 0.0f) - (y >= base + 20 ? 0.4f : 0.0f);
                    uint8_t c = DitherStep(kPurple, v, x, y);
                    // A few far lights, in a fixed pattern per block.
                    if ((y & 7) == 4 && (lx == 5 || lx == 11) &&
                        Hash2(k + shape * 4, y >> 3, 5) % 5 == 0)
                        c = uint8_t(kGold + 9);
                    pic.Set(x, y, c);
                }
        }
    }
}

// A near tower with a window grid and a broken crown.
void PaintBackTower(Canvas& pic, int col, int width, int topRow, int crown) {
    Dice shape(uint32_t(100 + crown * 7 + width));
    int x0 = col * kT, x1 = (col + width) * kT;
    std::vector<int> top(size_t(x1 - x0));
    int h = 0;
    for (int i = 0; i < x1 - x0; ++i) {
        if (crown == 0)
            h = (i < 3 || i > x1 - x0 - 4) ? 2 : 0;  // flat roof with a rim
        else if (crown == 1)
            h = (i / 8) % 2 ? 3 : 0;  // battlements
        else if (i % 4 == 0)
            h = std::clamp(h + shape.Range(-7, 6) + (i * 12) / (x1 - x0) / 3, 0,
                           26);  // torn off, one side lower
        top[size_t(i)] = topRow * kT + 2 + (crown == 0 ? 2 - h : h);
    }
    for (int x = x0; x < x1; ++x) {
        int lx = x & 15, i = x - x0;
        for (int y = top[size_t(i)]; y < pic.Height(); ++y) {
            int ly = y & 15;
            float v = 3.0f;
            if (i < 2) v += 1.2f;
            if (i >= x1 - x0 - 2) v -= 0.8f;
            uint8_t c = DitherStep(kNight, v, x, y);
            bool window = (ly % 8 >= 3 && ly % 8 <= 5) && (lx % 4 == 1 || lx % 4 == 2) && i > 2 &&
                          i < x1 - x0 - 3;
            if (window) {
                // Two window patterns, alternating like a checkerboard of tiles.
                uint32_t hsh = Hash2(lx / 4 + ((x >> 4) & 3) * 4, ly / 8 + ((y >> 4) & 1) * 2, 9);
                c = hsh % 11 == 0 ? uint8_t(kGold + 9 + hsh % 4) : uint8_t(kNight + 1);
            }
            if (y == top[size_t(i)]) c = uint8_t(kNight + 5);
            pic.Set(x, y, c);
        }
    }
    if (crown == 0 && width >= 3) {  // an antenna mast on the flat roofs
        int mx = x0 + kT + 7;
        for (int y = topRow * kT - 12; y < topRow * kT + 4; ++y)
            pic.Set(mx, y, uint8_t(kNight + 3));
        pic.Set(mx, topRow * kT - 13, uint8_t(kRed + 13));
    }
}

}  // namespace

bool BuildBackLayer(TileSet& layer) {
    Canvas pic(kBackBody * kT, kBackRows * kT);
    Dice dice(5);
    PaintSky(pic);
    // Streaks: column, length, y, thickness (three heights, so their tiles repeat).
    static const int kStreaks[][4] = {{3, 9, 36, 4},  {18, 6, 68, 3},  {30, 12, 100, 4},
                                      {47, 8, 36, 4}, {60, 10, 68, 3}, {78, 7, 100, 4},
                                      {86, 9, 68, 3}};
    for (const auto& s : kStreaks) PaintStreak(pic, s[0], s[1], s[2], s[3]);
    PaintFarBlocks(pic, dice);
    // Towers: column, width, top row, crown.
    static const int kTowers[][4] = {{2, 3, 8, 0},  {9, 2, 10, 2}, {14, 4, 7, 2},  {22, 2, 9, 1},
                                     {29, 3, 9, 2}, {36, 3, 6, 0}, {44, 2, 10, 1}, {50, 4, 8, 2},
                                     {58, 2, 7, 2}, {64, 3, 9, 0}, {71, 2, 8, 2},  {76, 4, 10, 1},
                                     {84, 3, 7, 2}, {91, 2, 9, 2}, {97, 3, 10, 2}, {103, 2, 8, 0},
                                     {108, 3, 9, 2}};
    for (const auto& t : kTowers) PaintBackTower(pic, t[0], t[1], t[2], t[3]);
    // The picture must be 20 columns longer than it repeats: the screen's width.
    return CutTiles(pic, kBackBody, 20, false, layer, "stage1_2");
}

namespace {

// --------------------------------------------------------------- front layer

constexpr int kFrontBody = 300;
constexpr int kFrontRows = 25;

uint8_t Ruin(float v, int x, int y) {
    return DitherStep(kRuin, v, x, y);
}

// Rubble: irregular chunks of concrete and rusted metal. Each pixel belongs
// to the nearest of a few seeds placed on a 16 x 16 torus, so a filled tile
// repeats seamlessly; chunks are lit on the side toward the upper left.
uint8_t Rubble(int x, int y, int variant, float base) {
    struct Seed {
        int x, y;
    };
    static Seed seeds[3][7];
    static bool ready = false;
    if (!ready) {
        for (int v = 0; v < 3; ++v) {
            Dice d(uint32_t(61 + v));
            for (Seed& sd : seeds[v]) sd = {d.Below(16), d.Below(16)};
        }
        ready = true;
    }
    int lx = x & 15, ly = y & 15;
    int best = 1 << 20, second = 1 << 20, id = 0, dxBest = 0, dyBest = 0;
    for (int k = 0; k < 7; ++k) {
        int dx = lx - seeds[variant % 3][k].x, dy = ly - seeds[variant % 3][k].y;
        if (dx > 8) dx -= 16;
        if (dx < -8) dx += 16;
        if (dy > 8) dy -= 16;
        if (dy < -8) dy += 16;
        int d2 = dx * dx + dy * dy * 2;
        if (d2 < best) {
            second = best;
            best = d2;
            id = k;
            dxBest = dx;
            dyBest = dy;
        } else if (d2 < second) {
            second = d2;
        }
    }
    if (second - best < 5) return uint8_t(kRuin + 1);  // the crack between chunks
    float v =
        base + float(int(Hash2(id, variant, 17) % 5) - 2) * 0.7f - float(dxBest + dyBest) * 0.25f;
    uint32_t kind = Hash2(id, variant, 23) % 8;
    if (kind == 0) return DitherStep(kEmber, v - 1.0f, x, y);  // rusted metal among the concrete
    if (kind < 3) return DitherStep(kEmber, v - 2.5f, x, y);   // brick and sand
    return Ruin(v, x, y);
}

struct FrontPainter {
    Canvas pic{kFrontBody * kT, kFrontRows* kT};
    std::vector<int> ground;  // surface y per pixel column
    // Columns whose surface stays plain, so what stands on it repeats.
    std::vector<bool> calm = std::vector<bool>(kFrontBody, false);
    void Calm(int col0, int cols) {
        for (int c = std::max(0, col0); c < std::min(kFrontBody, col0 + cols); ++c)
            calm[size_t(c)] = true;
    }

    // A dark rim around every shape; left and right neighbours wrap, since the
    // layer's end joins its start.
    void Outline() {
        Canvas copy = pic;
        const int w = pic.Width();
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < w; ++x)
                if (!copy.Get(x, y) && (copy.Get((x + 1) % w, y) || copy.Get((x + w - 1) % w, y) ||
                                        copy.Get(x, y + 1) || copy.Get(x, y - 1)))
                    pic.Set(x, y, uint8_t(kRuin + 0));
    }

    // Ground: a tile-row height per column, bumpy surfaces that meet at the
    // tile edges, and slopes where the height changes.
    void PaintGround(const std::vector<int>& rows) {
        static float bumps[4][17];
        for (int v = 0; v < 4; ++v) {
            Dice d(uint32_t(300 + v));
            for (int i = 0; i <= 16; ++i)
                bumps[v][i] = (i == 0 || i == 16) ? 0 : float(d.Range(-4, 3));
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 1; i < 16; ++i)
                    bumps[v][i] = (bumps[v][i - 1] + 2 * bumps[v][i] + bumps[v][i + 1]) / 4;
        }
        ground.assign(size_t(pic.Width()), 0);
        int cols = int(rows.size());
        for (int col = 0; col < cols; ++col) {
            int here = rows[size_t(col)] * kT + 6;
            int there = rows[size_t((col + 1) % cols)] * kT + 6;
            int variant = calm[size_t(col)] ? 0 : int(Hash2(col, 7, 3) % 4);
            for (int lx = 0; lx < kT; ++lx) {
                int x = col * kT + lx;
                float g = here == there ? float(here) + bumps[variant][lx]
                                        : float(here) + float(there - here) * float(lx) / kT;
                ground[size_t(x)] = int(std::lround(g));
            }
        }
        for (int x = 0; x < pic.Width(); ++x) {
            int g = ground[size_t(x)];
            int surfaceRow = rows[size_t(x / kT)];
            for (int y = g; y < pic.Height(); ++y) {
                // Darker by whole tile rows below the surface row; three chunk
                // patterns picked per tile, so the ground does not tile visibly.
                int band = std::clamp(y / kT - surfaceRow, 0, 3);
                int variant = int(Hash2(x >> 4, y >> 4, 29) % 3);
                uint8_t c = Rubble(x, y, variant, 6.0f - float(band) * 1.1f);
                if (y == g) c = Ruin(9.0f, x, y);
                pic.Set(x, y, c);
            }
        }
    }

    // A broken tower standing on the ground: concrete floors, dark window
    // recesses, blown-out holes onto the sky, a torn crown with bent rebar.
    void PaintTower(int col, int width, int topRow, int style) {
        Dice d(uint32_t(700 + style));
        Calm(col - 1, width + 2);
        int x0 = col * kT, w = width * kT;
        std::vector<int> top(static_cast<size_t>(w), 0);
        // The crown: a few straight breaks between sharp corners.
        int px = 0, py = topRow * kT + d.Range(-6, 10);
        while (px < w) {
            int nx = std::min(w, px + d.Range(5, 14));
            int ny = topRow * kT + d.Range(-14, 14);
            for (int i = px; i < nx; ++i)
                top[size_t(i)] = py + (ny - py) * (i - px) / std::max(1, nx - px);
            px = nx;
            py = ny;
        }
        for (int i = 0; i < w; ++i) {
            int x = x0 + i, lx = i & 15;
            for (int y = top[size_t(i)]; y < pic.Height(); ++y) {
                int ly = y & 15;
                // Two bays per tile: a floor slab, pillars, a sill under each window.
                bool slab = ly < 4 || ly >= 14;
                bool pillar = (lx & 7) < 3;
                // The side toward the light is paler; the far side in shade.
                float side = i < 3 ? 2.0f : (i >= w - 3 ? -1.8f : 0.0f);
                uint8_t c;
                if (slab || pillar) {
                    float v = 5.0f + side;
                    if (ly == 0 || (lx & 7) == 0) v += 2.0f;
                    if (ly == 3 || (lx & 7) == 2) v -= 1.2f;
                    if (ly >= 14 && (lx & 7) >= 4 && (lx & 7) <= 6)
                        v -= 1.5f;  // rain streaks under the sill
                    c = Ruin(v, x, y);
                } else {
                    // Window bays: a few blown through to the sky, most dark.
                    uint32_t k =
                        Hash2((i >> 3) & 1, ((i >> 4) + (y >> 4)) % 3, 11 + uint32_t(style)) % 4;
                    if (k == 0)
                        c = 0;
                    else
                        c = ly == 4 || (lx & 7) == 3 ? uint8_t(kRuin + 1)
                                                     : uint8_t(kRuin + 2 + (k == 3));
                }
                pic.Set(x, y, c);
            }
            // The torn edge catches the light.
            pic.Set(x, top[size_t(i)], uint8_t(kRuin + 11));
        }
        for (int r = 0; r < width * 2; ++r) {
            int i = d.Range(2, w - 3);
            int len = d.Range(5, 14), lean = d.Range(-1, 1);
            for (int k = 0; k < len; ++k)
                pic.Set(x0 + i + (k * lean) / 4 + (k > len - 3 ? lean : 0), top[size_t(i)] - k,
                        uint8_t(kEmber + 9 - k / 3));
        }
    }

    // A truss lying along a row: two chords with a zigzag web between.
    void PaintTrussRow(int col0, int cols, int row) {
        for (int x = col0 * kT; x < (col0 + cols) * kT; ++x) {
            int lx = x & 15;
            int web = lx < 8 ? 13 - lx * 10 / 8 : 3 + (lx - 8) * 10 / 8;
            for (int ly = 0; ly < kT; ++ly) {
                int y = row * kT + ly;
                bool chord = (ly >= 1 && ly <= 3) || (ly >= 12 && ly <= 14);
                bool w = std::abs(ly - web) <= 1 && ly > 3 && ly < 12;
                bool post = lx <= 1 && ly > 3 && ly < 12;
                if (!(chord || w || post)) continue;
                float v = 8.0f;
                if (ly == 1 || ly == 12) v = 12;
                if (ly == 3 || ly == 14) v = 4;
                pic.Set(x, y, DitherStep(kEmber, v, x, y));
            }
        }
    }

    // The torn end of a truss: bent rods past a jagged cut.
    void TearEnd(int col, int row, bool right) {
        Dice d(uint32_t(right ? 41 : 42));
        for (int ly = 0; ly < kT; ++ly) {
            int cut = d.Range(2, 12);
            for (int lx = 0; lx < kT; ++lx) {
                int off = right ? lx : kT - 1 - lx;
                if (off >= cut) pic.Set(col * kT + lx, row * kT + ly, 0);
            }
        }
    }

    // A truss fallen at 45 degrees, rising to the right (up) or to the left.
    void PaintDiagonal(int col, int row, int len, bool rising) {
        // Drawn tile by tile so each tile of the run is the same picture.
        for (int k = 0; k < len; ++k) {
            int tc = rising ? col + k : col - k, tr = row - k;
            for (int ly = -kT; ly < 2 * kT; ++ly) {
                for (int lx = 0; lx < kT; ++lx) {
                    int ax = rising ? lx : kT - 1 - lx;
                    int along = ax + (kT - 1 - ly);   // grows along the truss
                    int across = (kT - 1 - ly) - ax;  // 0 on its centre line
                    if (across < -8 || across > 8) continue;
                    if (ly < 0 && k == len - 1) continue;
                    if (ly >= kT && k == 0) continue;
                    bool upper = across <= -6, lower = across >= 6;
                    int phase = ((along % 16) + 16) % 16;
                    bool web =
                        std::abs(std::abs(phase - 8) - (across + 8) / 2) <= 0 && !upper && !lower;
                    if (!upper && !lower && !web) continue;
                    float v = upper   ? (across == -8 ? 13.0f : 10.0f)
                              : lower ? (across == 8 ? 3.5f : 6.0f)
                                      : 8.0f;
                    int x = tc * kT + lx, y = tr * kT + ly;
                    if (x >= 0 && x < pic.Width()) pic.Set(x, y, DitherStep(kEmber, v, x, y));
                }
            }
        }
    }

    // A fallen overpass across the top rows: a thick deck over a ribbed
    // beam, its underside torn, rods hanging from it, broken ends.
    void PaintOverpass(int col0, int cols) {
        int x0 = col0 * kT, x1 = (col0 + cols) * kT;
        for (int x = x0; x < x1; ++x) {
            int lx = x & 15;
            // Underside: ribs under every tile edge, torn concrete between.
            int under = lx < 3 || lx > 12 ? 30 : 24 + int(Hash2(lx, (x >> 4) & 1, 31) % 4);
            int fromL = x - x0, fromR = x1 - 1 - x;
            int endCut = std::min(fromL, fromR);
            for (int y = 0; y < under; ++y) {
                // The broken ends: a ragged slant, the same at every overpass.
                if (endCut < 14 && y > 2 + endCut * 2 + int(Hash2(y, fromL < fromR ? 0 : 1, 4) % 5))
                    continue;
                float v;
                // Kept dark: the score line is drawn over the deck.
                if (y < 2)
                    v = 3;  // the deck's upper edge, in shade
                else if (y < 13)
                    v = 5.0f - float(y - 2) * 0.1f;  // the deck's face
                else if (y < 15)
                    v = 2;  // the joint between deck and beam
                else
                    v = 5.0f;
                bool rib = lx < 3 || lx > 12;
                if (rib && y >= 15) v = lx < 2 || lx == 15 ? 8.5f : 5.5f;
                uint8_t c = (!rib && y >= 20) ? Rubble(x, y, 1, 4.5f) : Ruin(v, x, y);
                if (y == 5 && lx % 8 < 5) c = uint8_t(kRuin + 7);  // a rail along the deck
                pic.Set(x, y, c);
            }
        }
        // Rods hanging from the underside, in a fixed pattern per tile pair.
        for (int col = col0 + 1; col < col0 + cols - 1; col += 2) {
            int x = col * kT + 6;
            for (int y = 26; y < 42; ++y) pic.Set(x + (y > 37 ? 1 : 0), y, uint8_t(kEmber + 7));
            int x2 = col * kT + 10;
            for (int y = 26; y < 33; ++y) pic.Set(x2, y, uint8_t(kEmber + 5));
        }
    }

    // A truss hanging from the overpass, one tile wide, torn at the bottom.
    void PaintHangingTruss(int col, int rows) {
        for (int y = 2 * kT; y < (2 + rows) * kT; ++y) {
            int ly = y & 15;
            int web = ly < 8 ? 13 - ly * 10 / 8 : 3 + (ly - 8) * 10 / 8;
            for (int lx = 0; lx < kT; ++lx) {
                bool chord = (lx >= 2 && lx <= 4) || (lx >= 11 && lx <= 13);
                bool w = std::abs(lx - web) <= 1 && lx > 4 && lx < 11;
                if (!chord && !w) continue;
                float v = lx == 2 || lx == 11 ? 12.0f : (lx == 4 || lx == 13 ? 4.0f : 8.0f);
                int x = col * kT + lx;
                pic.Set(x, y, DitherStep(kEmber, v, x, y));
            }
        }
        TearEndVertical(col, 1 + rows);
    }

    void TearEndVertical(int col, int row) {
        Dice d(43);
        for (int lx = 0; lx < kT; ++lx) {
            int cut = d.Range(3, 12);
            for (int ly = cut; ly < kT; ++ly) pic.Set(col * kT + lx, row * kT + ly, 0);
        }
    }

    // A slab of concrete fallen onto the rubble, tilted, rods sticking out.
    void PaintSlab(int col, bool large) {
        int x0 = col * kT, base = ground[size_t(x0 + kT)] + 4;
        std::vector<Point> p = large ? std::vector<Point>{{2, 0}, {40, -30}, {46, -24}, {12, 4}}
                                     : std::vector<Point>{{0, 0}, {6, -18}, {28, -16}, {30, 2}};
        for (Point& q : p) {
            q.x += float(x0);
            q.y += float(base);
        }
        Canvas m(pic.Width(), pic.Height());
        m.FillPolygon(p, 1);
        for (int y = base - 34; y <= base + 6; ++y)
            for (int x = x0; x < x0 + 3 * kT; ++x) {
                if (!m.Get(x, y)) continue;
                bool litEdge = !m.Get(x - 1, y - 1);
                bool darkEdge = !m.Get(x + 1, y + 1);
                float v = litEdge ? 10.0f : darkEdge ? 3.0f : 6.5f;
                pic.Set(x, y, Ruin(v, x, y));
            }
        // Rebar out of the broken top.
        Point tip = p[1];
        for (int k = 0; k < 8; ++k)
            pic.Set(int(tip.x) + 2 + k / 3, int(tip.y) - k, uint8_t(kEmber + 8));
    }
};

}  // namespace

bool BuildFrontLayer(TileSet& layer) {
    FrontPainter p;
    // Ground height (top tile row of the rubble) by column: long runs with
    // rises and dips; the last column meets the first for the wrap.
    std::vector<int> rows(kFrontBody, 21);
    static const int kHills[][3] = {{8, 14, 20},    {30, 38, 22},   {52, 64, 20},   {70, 74, 22},
                                    {96, 110, 20},  {140, 150, 22}, {166, 178, 20}, {192, 200, 22},
                                    {214, 230, 20}, {246, 252, 22}, {262, 276, 20}};
    for (const auto& h : kHills)
        for (int c = h[0]; c < h[1]; ++c) rows[size_t(c)] = h[2];
    // Towers first, so the rubble buries their feet: column, width, top row, style.
    static const int kTowers[][4] = {{18, 4, 9, 0},   {44, 3, 13, 1},  {82, 5, 7, 2},
                                     {126, 3, 11, 0}, {158, 4, 14, 1}, {184, 3, 8, 2},
                                     {236, 4, 10, 0}, {284, 3, 12, 1}};
    for (const auto& t : kTowers) p.PaintTower(t[0], t[1], t[2], t[3]);
    // Girders standing out of towers, torn at their free ends.
    p.PaintTrussRow(22, 5, 12);
    p.TearEnd(26, 12, true);
    p.PaintTrussRow(77, 5, 10);
    p.TearEnd(77, 10, false);
    p.PaintTrussRow(187, 6, 11);
    p.TearEnd(192, 11, true);
    p.PaintTrussRow(240, 4, 13);
    p.TearEnd(243, 13, true);
    static const int kBoulders[] = {5, 34, 68, 104, 132, 170, 198, 222, 256, 292};
    for (int col : kBoulders) p.Calm(col, 3);
    p.PaintGround(rows);
    // Trusses fallen against the rubble.
    p.PaintDiagonal(58, 19, 4, true);
    p.PaintDiagonal(138, 20, 5, false);
    p.PaintDiagonal(206, 19, 3, true);
    p.PaintDiagonal(272, 19, 5, false);
    for (int col : kBoulders) p.PaintSlab(col, col % 3 == 0);
    // Wreckage hanging from above.
    p.PaintOverpass(0, 14);
    p.PaintHangingTruss(4, 3);
    p.PaintOverpass(50, 20);
    p.PaintHangingTruss(56, 2);
    p.PaintHangingTruss(63, 4);
    p.PaintOverpass(110, 16);
    p.PaintHangingTruss(117, 3);
    p.PaintOverpass(196, 26);
    p.PaintHangingTruss(203, 2);
    p.PaintHangingTruss(214, 3);
    p.PaintOverpass(262, 38);
    p.PaintHangingTruss(270, 3);
    p.PaintHangingTruss(288, 2);
    p.Outline();
    return CutTiles(p.pic, kFrontBody, 20, true, layer, "stage1_1");
}

Canvas RenderLayer(const TileSet& layer) {
    Canvas pic(layer.width * kT, layer.height * kT);
    for (int row = 0; row < layer.height; ++row)
        for (int col = 0; col < layer.width; ++col) {
            const Canvas& tile = layer.tiles[layer.cells[size_t(row) * layer.width + col]];
            for (int y = 0; y < kT; ++y)
                for (int x = 0; x < kT; ++x) pic.Set(col * kT + x, row * kT + y, tile.Get(x, y));
        }
    return pic;
}

std::vector<uint8_t> EncodeTiles(const TileSet& layer) {
    ByteWriter w;
    for (const Canvas& t : layer.tiles) w.Bytes(t.Pixels());
    w.Bytes(layer.attributes);
    return w.Data();
}

std::vector<uint8_t> EncodeMap(const TileSet& layer) {
    ByteWriter w;
    w.U16(uint16_t(layer.width));
    w.U16(uint16_t(layer.height));
    w.Bytes(layer.cells);
    return w.Data();
}

}  // namespace data::scenery
