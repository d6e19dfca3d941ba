// The stage script: records that create actors when the camera reaches their
// trigger x, which, since the camera moves one pixel per running frame, is
// also the frame of the game they fire in.
#include <new>
#include <vector>

#include "actors/enemies/stage_actors.h"
#include "shell/services.h"
#include "video/byte_reader.h"
#include "video/stage.h"

namespace krolan {

namespace {
constexpr size_t kRecordSize = 16;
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
    ByteReader reader(bytes);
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

void Stage::Spawn() {
    for (int32_t i = 0; i < eventCount; ++i) {
        const StageEvent& e = events[i];
        if (e.triggerX != cameraX) continue;
        // A record placed absurdly far from the world (a damaged script) is
        // skipped: the actors' motion assumes positions far from the int range.
        if (e.screenX < -kFarthestRecord || e.screenX > kFarthestRecord ||
            e.worldY < -kFarthestRecord || e.worldY > kFarthestRecord) {
            continue;
        }
        Actor* actor = CreateStageActor(e.type, ToWorldX(e.screenX), e.worldY);
        if (actor != nullptr) actorList.Append(actor);
    }
}

}  // namespace krolan
