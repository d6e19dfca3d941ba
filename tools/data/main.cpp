// krolan-data: writes every data file the game reads, deterministically.
//   krolan-data --out DIR      the game's data files
//   krolan-data --sheets DIR   PNG contact sheets of the pictures, layers and script
//   krolan-data --render DIR   the songs rendered to WAV (reads them from --out, default ".")
//   krolan-data --icons DIR    the program's icon at the sizes desktops use (DIR/NxN/)
//   krolan-data --ogg DIR      the songs rendered to Ogg Vorbis (reads them from --out, default
//   ".")

#include <cstdio>
#include <cstring>
#include <string>

#include "common/paths.h"
#include "modules.h"
#include "sound/ogg.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: krolan-data [--out DIR] [--sheets DIR] [--render DIR] [--icons DIR] [--ogg DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheets, render, icons, ogg;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--out")
            out = argv[++i];
        else if (arg == "--sheets")
            sheets = argv[++i];
        else if (arg == "--render")
            render = argv[++i];
        else if (arg == "--icons")
            icons = argv[++i];
        else if (arg == "--ogg")
            ogg = argv[++i];
        else
            return Usage();
    }
    if (out.empty() && sheets.empty() && render.empty() && icons.empty() && ogg.empty())
        return Usage();

    bool ok = true;
    if (!out.empty()) {
        if (!tools::MakeDirs(out)) {
            std::fprintf(stderr, "krolan-data: cannot create %s\n", out.c_str());
            return 1;
        }
        ok = data::WriteSprites(out) && ok;
        ok = data::WriteScenery(out) && ok;
        ok = data::WriteSounds(out) && ok;
        ok = data::WriteSongs(out) && ok;
        ok = data::WriteWindowIcon(out) && ok;
    }
    if (!sheets.empty()) {
        if (!tools::MakeDirs(sheets)) return 1;
        ok = data::WriteSpriteSheets(sheets) && ok;
        ok = data::WriteScenerySheets(sheets) && ok;
    }
    if (!render.empty()) {
        if (!tools::MakeDirs(render)) return 1;
        ok = data::RenderSongs(out.empty() ? "." : out, render) && ok;
    }
    if (!icons.empty()) {
        if (!tools::MakeDirs(icons)) return 1;
        ok = data::WriteDesktopIcons(icons) && ok;
    }
    if (!ogg.empty()) {
        if (!tools::MakeDirs(ogg)) return 1;
        ok = data::WriteOggSongs(out.empty() ? "." : out, ogg) && ok;
    }
    if (!ok) std::fprintf(stderr, "krolan-data: some files could not be written\n");
    return ok ? 0 : 1;
}
