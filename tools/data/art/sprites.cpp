// Writes the palette and the sprite banks, and their contact sheets.
#include <algorithm>
#include <type_traits>

#include "art/art.h"
#include "art/sheet.h"
#include "common/files.h"
#include "common/palette.h"
#include "formats/palette_file.h"
#include "modules.h"

namespace data {

namespace art {

// WriteSprites and WriteSpriteSheets both loop over this list, so a bank added here gets both its
// game file and its contact sheet.
std::vector<Bank> AllBanks() {
    std::vector<Bank> banks;
    banks.push_back(PlayerBank());
    banks.push_back(OptionBank());
    banks.push_back(ItemBank());
    banks.push_back(EnemyBank());
    banks.push_back(FrontCannonBank());
    banks.push_back(BackLaserBank());
    banks.push_back(SpreadShotBank());
    banks.push_back(BallBank());
    banks.push_back(LaserBank());
    banks.push_back(ExplosionBank());
    banks.push_back(DamageBank());
    banks.push_back(BrokenBank());
    banks.push_back(SystemBank());
    banks.push_back(FontBank());
    return banks;
}

}  // namespace art

namespace {

bool WritePalette(const std::string& path) {
    ByteWriter w;
    // The layout is in formats/palette_file.h: three 6-bit levels an entry.
    static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(Palette())>> ==
                  formats::kPaletteEntries);
    // Bytes go out in red, green, blue order, so 256 entries make 768 bytes with no header.
    for (const Rgb6& c : Palette()) {
        w.U8(c.r);
        w.U8(c.g);
        w.U8(c.b);
    }
    return WriteFile(path, w.Data());
}

}  // namespace

bool WriteSprites(const std::string& dir) {
    bool ok = WritePalette(dir + "/krolan.pal");
    for (const art::Bank& bank : art::AllBanks()) {
        std::vector<BankFrame> frames;
        for (const art::Sprite& s : bank.frames)
            frames.push_back(MakeFrame(s.canvas, s.offsetX, s.offsetY));
        // WriteBank stands before `&& ok` so that one failed bank does not stop the rest from
        // being written; the failure still sticks in the result.
        ok = WriteBank(dir + "/" + bank.fileName, frames) && ok;
    }
    return ok;
}

bool WriteSpriteSheets(const std::string& dir) {
    bool ok = art::WritePaletteSheet(dir + "/palette.png");
    for (const art::Bank& bank : art::AllBanks()) {
        // The name is cut at the first dot; without one, find returns npos and substr keeps the
        // whole name.
        std::string name = bank.fileName.substr(0, bank.fileName.find('.'));
        int widest = 0;
        for (const art::Sprite& s : bank.frames) widest = std::max(widest, s.canvas.Width());
        // Small sprites are enlarged more: a widest frame of 24 gets factor 6 (144 pixels), 48
        // gets 4 (192) and 49 gets 3 (147). A bank without frames leaves `widest` at 0 and takes
        // 6.
        int scale = widest <= 24 ? 6 : widest <= 48 ? 4 : 3;
        ok = art::WriteBankSheet(dir + "/sprites_" + name + ".png", bank, scale) && ok;
    }
    ok = art::WriteCompositeSheet(dir + "/sprites_composite.png") && ok;
    return ok;
}

}  // namespace data
