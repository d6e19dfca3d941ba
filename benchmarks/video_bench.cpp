// Speed of the video work of a frame: our run-length blit beside SDL's own
// run-length colour-key blit of the same frames into the same 8-bit buffer,
// the two layer drawers, and the conversion and upload that a flip does.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "portable/palette_lookup.h"
#include "portable/picture_scale.h"
#include "seam/display.h"
#include "video/display.h"
#include "video/sprite_bank.h"
#include "video/tile_layer.h"
#include "world/stage.h"

namespace {

using krolan::SpriteFrame;

std::string DataPath(const char* name) {
    return std::string(KROLAN_DATA_DIR) + "/" + name;
}

// A frame and the storage behind it (its codes and its list of runs, as a
// loaded bank has them), from the game's data when it is there.
struct BenchFrame {
    SpriteFrame frame;
    std::vector<uint8_t> codes;
    std::vector<krolan::SpriteRun> runs;
    std::string source;

    // Points the frame at this object's own codes and runs.
    void Own(const SpriteFrame& from) {
        codes.assign(from.data, from.data + from.dataSize);
        if (from.runs) runs.assign(from.runs, from.runs + from.runCount);
        frame = from;
        frame.data = codes.data();
        frame.runs = runs.empty() ? nullptr : runs.data();
    }
};

// A w x h ellipse with a dithered fill and transparent corners, coded as runs.
BenchFrame SyntheticFrame(int w, int h) {
    std::vector<uint8_t> codes;
    for (int y = 0; y < h; ++y) {
        std::vector<int> row(size_t(w), -1);
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy <= 1.0) row[size_t(x)] = 16 + (x * 7 + y * 3) % 40;
        }
        for (int x = 0; x < w;) {
            int run = 0;
            bool clear = row[size_t(x)] < 0;
            while (x + run < w && (row[size_t(x + run)] < 0) == clear && run < 255) ++run;
            codes.push_back(clear ? 0 : uint8_t(run));
            if (clear)
                codes.push_back(uint8_t(run));
            else
                for (int i = 0; i < run; ++i) codes.push_back(uint8_t(row[size_t(x + i)]));
            x += run;
        }
    }
    SpriteFrame coded;
    coded.width = w;
    coded.height = h;
    coded.dataSize = int32_t(codes.size());
    coded.data = codes.data();
    coded.runs = krolan::ListSpriteRuns(coded, &coded.runCount);
    BenchFrame out;
    out.Own(coded);
    delete[] coded.runs;
    out.source = "synthetic";
    return out;
}

// The frame of `file` closest in size to w x h, or a synthetic one.
BenchFrame PickFrame(const char* file, int w, int h) {
    int32_t count = 0;
    SpriteFrame* frames = krolan::LoadSpriteBank(DataPath(file).c_str(), &count);
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        if (frames[i].width == 0) continue;
        long score = labs(frames[i].width - w) + labs(frames[i].height - h);
        if (best < 0 || score < bestScore) best = i, bestScore = score;
    }
    BenchFrame out;
    if (best < 0 || bestScore > (w + h) / 4) {
        out = SyntheticFrame(w, h);
    } else {
        out.Own(frames[best]);
        out.frame.offsetX = out.frame.offsetY = 0;
        out.source = std::string(file) + " frame " + std::to_string(best);
    }
    krolan::FreeSpriteBank(frames, count);
    return out;
}

const BenchFrame& Bullet() {
    static BenchFrame f = PickFrame("ball.spr", 8, 8);
    return f;
}
const BenchFrame& Ship() {
    static BenchFrame f = PickFrame("player.spr", 33, 14);
    return f;
}
const BenchFrame& Boss() {
    static BenchFrame f = PickFrame("enemy.spr", 163, 102);
    return f;
}

krolan::Display& WorkDisplay() {
    static krolan::Display d;
    static bool cleared =
        (std::memset(d.bufferBase, 15, size_t(d.bufferPitch) * d.bufferHeight), true);
    (void)cleared;
    return d;
}

// Destination positions spread over the window, so the caches see what a
// frame of play gives them, not one hot spot.
constexpr int kSpots = 16;
int SpotX(int i) {
    return 10 + (i * 37) % 140;
}
int SpotY(int i) {
    return 10 + (i * 23) % 80;
}

void BlitOurs(benchmark::State& state, const BenchFrame& f) {
    krolan::Display& d = WorkDisplay();
    int i = 0;
    for (auto _ : state) {
        d.BlitSprite(SpotX(i), SpotY(i), f.frame);
        i = (i + 1) % kSpots;
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.source + " " + std::to_string(f.frame.width) + "x" +
                   std::to_string(f.frame.height));
}

// SDL's path: the decoded frame as an 8-bit surface whose transparent pixels
// hold a colour key, run-length accelerated, blitted onto the work buffer.
void BlitSdl(benchmark::State& state, const BenchFrame& f) {
    krolan::Display& d = WorkDisplay();
    const int w = f.frame.width, h = f.frame.height;
    std::vector<uint8_t> used(256, 0);
    std::vector<int> pixels(size_t(w) * h, -1);
    const uint8_t* p = f.frame.data;
    for (int y = 0; y < h; ++y) {
        for (int n = 0; n < w;) {
            int code = *p++;
            if (code == 0) {
                n += *p++;
                continue;
            }
            for (int k = 0; k < code; ++k, ++n) pixels[size_t(y) * w + n] = *p, used[*p++] = 1;
        }
    }
    int key = 0;
    while (key < 255 && used[size_t(key)]) ++key;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(
        d.bufferBase, d.bufferPitch, d.bufferHeight, 8, d.bufferPitch, SDL_PIXELFORMAT_INDEX8);
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 255};
    SDL_SetPaletteColors(palette, colours, 0, 256);
    SDL_SetSurfacePalette(src, palette);
    SDL_SetSurfacePalette(dst, palette);  // the same palette: an identity copy
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < w; ++x) {
            int v = pixels[size_t(y) * w + x];
            row[x] = uint8_t(v < 0 ? key : v);
        }
    }
    SDL_SetColorKey(src, SDL_TRUE, uint32_t(key));
    SDL_SetSurfaceRLE(src, 1);
    SDL_Rect at{krolan::Display::kMarginX + SpotX(0), krolan::Display::kMarginY + SpotY(0), 0, 0};
    SDL_BlitSurface(src, nullptr, dst, &at);  // encodes the runs once, outside the timing
    int i = 0;
    for (auto _ : state) {
        SDL_Rect r{krolan::Display::kMarginX + SpotX(i), krolan::Display::kMarginY + SpotY(i), 0,
                   0};
        SDL_BlitSurface(src, nullptr, dst, &r);
        i = (i + 1) % kSpots;
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.source + " " + std::to_string(w) + "x" + std::to_string(h));
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    SDL_FreePalette(palette);
}

BENCHMARK_CAPTURE(BlitOurs, bullet, Bullet())->Name("Blit/bullet/ours");
BENCHMARK_CAPTURE(BlitSdl, bullet, Bullet())->Name("Blit/bullet/sdl");
BENCHMARK_CAPTURE(BlitOurs, ship, Ship())->Name("Blit/ship/ours");
BENCHMARK_CAPTURE(BlitSdl, ship, Ship())->Name("Blit/ship/sdl");
BENCHMARK_CAPTURE(BlitOurs, boss, Boss())->Name("Blit/boss/ours");
BENCHMARK_CAPTURE(BlitSdl, boss, Boss())->Name("Blit/boss/sdl");

// The stage's own layers when the data is there, else a synthetic pair: a
// front map with empty middle rows, opaque and transparent tiles above and below.
struct Layers {
    krolan::TileLayer front, back;
    std::string source = "stage1";
    Layers() {
        bool loaded = front.LoadTiles(DataPath("stage1_1.tle").c_str()) &&
                      front.LoadMap(DataPath("stage1_1.map").c_str()) &&
                      back.LoadTiles(DataPath("stage1_2.tle").c_str()) &&
                      back.LoadMap(DataPath("stage1_2.map").c_str());
        if (!loaded) Synthesize();
        front.SetWraps(1);
        back.SetWraps(1);
        front.ScrollBy(37);
        front.SetScrollY(100);
        back.ScrollBy(13);
        back.SetScrollY(33);
    }
    void Synthesize() {
        source = "synthetic";
        for (krolan::TileLayer* layer : {&front, &back}) {
            for (int t = 0; t < 240; ++t) {
                std::memset(layer->tiles + 256 * t, t % 3 == 0 ? 0 : 16 + t % 64, 256);
                layer->tiles[256 * t + 17] = uint8_t(t);
                layer->attributes[t] = uint8_t(t % 3 == 0 ? 0 : t % 3 == 1 ? 3 : 7);
            }
            layer->mapWidth = 80;
            layer->mapHeight = 25;
            layer->pictureWidth = 1280;
            layer->pictureHeight = 400;
            for (int c = 0; c < 80 * 25; ++c) {
                int row = c / 80;
                bool middle = row > 3 && row < 20;
                layer->cells[c] = uint8_t(middle ? 2 : (c * 7) % 240);
            }
            for (int r = 0; r < 25; ++r)
                for (int c = 0; c < 80; ++c)
                    for (int y = 0; y < 16; ++y)
                        std::memcpy(layer->picture + (r * 16 + y) * 1280 + c * 16,
                                    layer->tiles + 256 * layer->cells[r * 80 + c] + 16 * y, 16);
        }
    }
};

Layers& StageLayers() {
    static Layers layers;
    return layers;
}

void DrawLayerTiles(benchmark::State& state) {
    krolan::Display& d = WorkDisplay();
    Layers& l = StageLayers();
    for (auto _ : state) {
        d.DrawLayerTiles(l.front);
        benchmark::ClobberMemory();
    }
    state.SetLabel(l.source);
}
BENCHMARK(DrawLayerTiles);

void DrawLayerOpaque(benchmark::State& state) {
    krolan::Display& d = WorkDisplay();
    Layers& l = StageLayers();
    for (auto _ : state) {
        d.DrawLayerOpaque(l.back);
        benchmark::ClobberMemory();
    }
    state.SetLabel(l.source);
}
BENCHMARK(DrawLayerOpaque);

// Present's own work in the SDL device: the palette lookup of the 320 x 200
// picture into a locked streaming texture, and its upload at the unlock (the
// GL renderer hands the texels to the driver there). The renderer's scaling to
// the screen is not part of it. Accelerated: a hidden window's renderer, when a
// video driver is there; software: a renderer drawing into memory.
void PresentConvertUpload(benchmark::State& state, bool accelerated) {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    if (accelerated) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
            if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
    } else {
        target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    if (!renderer) {
        state.SkipWithError("no renderer of this kind here");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, 320, 200);
    platform::PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 0};
    uint32_t lookup[256];
    platform::portable::BuildLookup(entries, lookup);
    std::vector<uint8_t> picture(320 * 200);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 31 + i / 320);
    for (auto _ : state) {
        void* texels;
        int pitch;
        SDL_LockTexture(texture, nullptr, &texels, &pitch);
        platform::portable::ConvertIndexed(picture.data(), 320, lookup, texels, pitch, 320, 200);
        SDL_UnlockTexture(texture);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string("renderer ") + (info.name ? info.name : "?"));
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
}
BENCHMARK_CAPTURE(PresentConvertUpload, accelerated, true)
    ->Name("Present/convert_upload/accelerated")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PresentConvertUpload, software, false)
    ->Name("Present/convert_upload/software")
    ->Unit(benchmark::kMicrosecond);

// The palette lookup alone.
void PresentConvert(benchmark::State& state) {
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i) lookup[i] = 0xFF000000u | uint32_t(i * 0x010101);
    std::vector<uint8_t> picture(320 * 200);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 31 + i / 320);
    std::vector<uint32_t> out(320 * 200);
    for (auto _ : state) {
        platform::portable::ConvertIndexed(picture.data(), 320, lookup, out.data(), 1280, 320, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PresentConvert)->Name("Present/convert")->Unit(benchmark::kMicrosecond);

// The whole present's picture work where GL is drawn by the processor: the
// palette lookup and the two-pass scale done in one, into the 4:3 box of a
// 640 x 480 and of a 1280 x 1024 window.
void PresentScaleOnProcessor(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i) lookup[i] = 0xFF000000u | uint32_t(i * 0x010203);
    std::vector<uint8_t> picture(320 * 200);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 31 + i / 320);
    std::vector<uint32_t> out(size_t(width) * height);
    platform::portable::PictureScaler scaler;
    for (auto _ : state) {
        scaler.Scale(picture.data(), lookup, out.data(), width * 4, width, height);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PresentScaleOnProcessor)
    ->Name("Present/scale_on_processor")
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
