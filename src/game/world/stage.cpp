#include "world/stage.h"

#include <new>
#include <vector>

#include "audio/sound_bank.h"
#include "formats/byte_reader.h"
#include "formats/data_file_report.h"
#include "formats/script_file.h"
#include "video/display.h"
#include "world/actor.h"

namespace krolan {

namespace {
constexpr int32_t kViewHeight = 200;
constexpr int32_t kViewCentreX = 160;

// A divisor below 1 would stop the division; such a layer moves with the camera.
int32_t Divided(int32_t value, int32_t divisor) {
    return divisor >= 1 ? value / divisor : value;
}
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
    if (!front.LoadTiles(tileFile)) ReportDataFile(tileFile, "not a tile sheet the game can read");
    if (!front.LoadMap(mapFile)) ReportDataFile(mapFile, "not a tile map the game can read");
    front.SetWraps(1);
}

void Stage::LoadBackLayer(const char* mapFile, const char* tileFile, int32_t speedX,
                          int32_t divisorY) {
    backSpeedX = speedX;
    backDivisorY = divisorY;
    if (!back.LoadTiles(tileFile)) ReportDataFile(tileFile, "not a tile sheet the game can read");
    if (!back.LoadMap(mapFile)) ReportDataFile(mapFile, "not a tile map the game can read");
    back.SetWraps(1);
}

void Stage::Advance() {
    cameraX += 1;
    front.ScrollBy(frontSpeedX);
    back.ScrollBy(backSpeedX);
}

void Stage::ScrollVertically(int32_t dy) {
    if (cameraY + dy < 0) dy = -cameraY;
    if (cameraY + dy + kViewHeight > worldHeight) dy = worldHeight - cameraY - kViewHeight;
    cameraY += dy;
    front.SetScrollY(Divided(cameraY, frontDivisorY));
    back.SetScrollY(Divided(cameraY, backDivisorY));
}

int32_t Stage::PanAt(int32_t worldX) const {
    int64_t screenX = int64_t(worldX) - cameraX;
    int64_t pan =
        (screenX - kViewCentreX) * SoundBank::kPanRight / kViewCentreX;  // truncates toward zero
    if (pan < SoundBank::kPanLeft) return SoundBank::kPanLeft;
    if (pan > SoundBank::kPanRight) return SoundBank::kPanRight;
    return int32_t(pan);
}

void Stage::Draw() {
    display.DrawLayerOpaque(back);
    display.DrawLayerTiles(front);
}

// The stage script --------------------------------------------------------

namespace {
// The stage script: records that create actors when the camera reaches their
// trigger x, which, since the camera moves one pixel per running step, is
// also the step of the game they fire in.
constexpr size_t kRecordSize = formats::kScriptRecordSize;
// About three thousand screens beyond the world in every direction.
constexpr int32_t kFarthestRecord = 1 << 20;

bool ReadS32(ByteReader& reader, int32_t* out) {
    uint32_t v;
    if (!reader.U32(&v)) return false;
    *out = int32_t(v);
    return true;
}
}  // namespace

bool Stage::LoadScript(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    return ParseScript(bytes.data(), bytes.size());
}

bool Stage::ParseScript(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    int32_t count;
    // A count that the file cannot back up is treated like a missing file:
    // the script held so far stays.
    if (!ReadS32(reader, &count) || count < 0 || reader.Remaining() / kRecordSize < size_t(count))
        return false;
    StageEvent* loaded = nullptr;
    if (count > 0) {
        loaded = new (std::nothrow) StageEvent[count];
        if (loaded == nullptr) return false;
        for (int32_t i = 0; i < count; ++i) {
            StageEvent& e = loaded[i];
            ReadS32(reader, &e.type);
            ReadS32(reader, &e.screenX);
            ReadS32(reader, &e.worldY);
            ReadS32(reader, &e.triggerX);
        }
    }
    FreeScript();
    events = loaded;
    eventCount = count;
    return true;
}

void Stage::FreeScript() {
    delete[] events;
    events = nullptr;
    eventCount = 0;
}

void Stage::Spawn(StageActorMaker make) {
    for (int32_t i = 0; i < eventCount; ++i) {
        const StageEvent& e = events[i];
        if (e.triggerX != cameraX) continue;
        // A record placed absurdly far from the world (a damaged script) is
        // skipped: the actors' motion assumes positions far from the int range.
        if (e.screenX < -kFarthestRecord || e.screenX > kFarthestRecord ||
            e.worldY < -kFarthestRecord || e.worldY > kFarthestRecord) {
            continue;
        }
        Actor* actor = make(e.type, ToWorldX(e.screenX), e.worldY);
        if (actor != nullptr) actorList.Append(actor);
    }
}

}  // namespace krolan
