// WriteScenery: the opening pictures, credits, large letters, logo, both tile
// layers and the stage script.
#include "stage/scenery.h"

#include <cstdio>

#include "common/files.h"
#include "modules.h"

namespace data {

using namespace scenery;

namespace {

// Keeps the order of the pictures, so a picture's position in the vector becomes its frame number
// in the bank.
std::vector<BankFrame> Frames(const std::vector<Picture>& pictures) {
    std::vector<BankFrame> frames;
    for (const Picture& p : pictures) frames.push_back(MakeFrame(p.canvas, p.offsetX, p.offsetY));
    return frames;
}

// Hands `ok` back unchanged, so a write can be reported and chained in one expression.
bool Report(bool ok, const std::string& path) {
    if (!ok) std::fprintf(stderr, "krolan-data: cannot write %s\n", path.c_str());
    return ok;
}

bool WriteLayer(const std::string& dir, const char* name, bool front) {
    TileSet layer;
    // A failed build returns before either file is written, and without Report, because the
    // builders give their own message.
    if (!(front ? BuildFrontLayer(layer) : BuildBackLayer(layer))) return false;
    std::string base = dir + "/" + name;
    bool ok = Report(WriteFile(base + ".tle", EncodeTiles(layer)), base + ".tle");
    // Report stands left of `&& ok` so the map is still written when the tiles failed; swapping
    // them would skip it.
    return Report(WriteFile(base + ".map", EncodeMap(layer)), base + ".map") && ok;
}

}  // namespace

// Tries every output even after a failure, so one run reports all the files that fail; the result
// is true only if all succeeded.
bool WriteScenery(const std::string& dir) {
    bool ok = true;
    ok = Report(WriteBank(dir + "/staff.spr", Frames(StaffPictures())), "staff.spr") && ok;
    ok = Report(WriteBank(dir + "/lchar.spr", Frames(LargeLetters())), "lchar.spr") && ok;
    ok = Report(WriteBank(dir + "/logo.spr", Frames(LogoPictures())), "logo.spr") && ok;
    std::vector<BankFrame> opening;
    // Opening pictures are bare canvases with no offsets, so they bypass Frames.
    for (const Canvas& c : OpeningPictures()) opening.push_back(MakeRawFrame(c));
    ok = Report(WriteBank(dir + "/opening.img", opening), "opening.img") && ok;
    ok = WriteLayer(dir, "stage1_1", true) && ok;
    ok = WriteLayer(dir, "stage1_2", false) && ok;
    ok = Report(WriteFile(dir + "/stage1.stg", EncodeScript(StageScript())), "stage1.stg") && ok;
    return ok;
}

bool WriteScenerySheets(const std::string& dir) {
    return WriteSceneSheets(dir);
}

}  // namespace data
