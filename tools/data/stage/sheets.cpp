// Contact sheets of the scenery, and composites that show pictures where the
// game puts them: the logo and title screens, the opening, the ending column,
// views of the two layers, and the stage script as a time line.
#include <algorithm>
#include <string>

#include "common/files.h"
#include "common/palette.h"
#include "stage/pixel_font.h"
#include "stage/scenery.h"

namespace data::scenery {

namespace {

constexpr uint8_t kInk = kHighlight;  // white labels
constexpr uint8_t kGutter = kClear;

// Draws a frame the way BlitSprite places it.
void Blit(Canvas& c, const Picture& p, int x, int y) {
    // x and y are the picture's anchor point, not its top left corner; the frame's own offset
    // moves it from there.
    c.Paste(p.canvas, x + p.offsetX, y + p.offsetY);
}

// Frames in a grid on checkerboard cells (index 0), each numbered.
Canvas BankSheet(const std::vector<Picture>& frames, int columns) {
    int cw = 0, ch = 0;
    for (const Picture& p : frames) {
        cw = std::max(cw, p.canvas.Width());
        ch = std::max(ch, p.canvas.Height());
    }
    // The cell is the largest width and the largest height of the frames, plus 4 px on each side;
    // the paste at x + 4 below counts on that margin.
    cw += 8;
    ch += 8;
    // Rounds up, so a part-filled last row still gets its space: 10 frames in 3 columns make (10 +
    // 2) / 3 = 4 rows.
    int rows = (int(frames.size()) + columns - 1) / columns;
    const int label = 12;
    Canvas sheet(columns * (cw + 4) + 4, rows * (ch + label + 4) + 4, kGutter);
    for (size_t i = 0; i < frames.size(); ++i) {
        int x = 4 + int(i) % columns * (cw + 4), y = 4 + int(i) / columns * (ch + label + 4);
        DrawPixelText(sheet, x, y + 1,
                      std::to_string(i) + "  " + std::to_string(frames[i].canvas.Width()) + "x" +
                          std::to_string(frames[i].canvas.Height()),
                      kInk);
        sheet.FillRect(x, y + label, cw, ch, 0);
        sheet.Paste(frames[i].canvas, x + 4, y + label + 4);
    }
    return sheet;
}

// Puts the parts under each other, left-aligned, with the gap around and between them. Two parts
// 200 high with a gap of 4 give 2 * 204 + 4 = 412 rows. Pixels are copied whatever their index.
Canvas Stack(const std::vector<Canvas>& parts, int gap) {
    int w = 0, h = 0;
    for (const Canvas& p : parts) {
        w = std::max(w, p.Width());
        h += p.Height() + gap;
    }
    Canvas out(w + 2 * gap, h + gap, kGutter);
    int y = gap;
    for (const Canvas& p : parts) {
        for (int j = 0; j < p.Height(); ++j)
            for (int i = 0; i < p.Width(); ++i) out.Set(gap + i, y + j, p.Get(i, j));
        y += p.Height() + gap;
    }
    return out;
}

// One screen of play: the back layer opaque, the front layer by attribute,
// with the scroll rules the stage uses for camera (cx, cy).
Canvas LayerView(const TileSet& back, const Canvas& backPic, const TileSet& front,
                 const Canvas& frontPic, int cx, int cy) {
    Canvas view(320, 200);
    // The back layer scrolls at the camera's pace across and a third of it down, the front layer
    // at three times across and one to one down. Across, both wrap before the 320 px window leaves
    // the picture, so a picture must be wider than 320; down, they stop at the last 200 rows.
    // Camera y 200 asks for back row 66.
    int bx = cx % (backPic.Width() - 320), by = std::min(cy / 3, backPic.Height() - 200);
    int fx = (3 * cx) % (frontPic.Width() - 320), fy = std::min(cy, frontPic.Height() - 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            view.Set(x, y, backPic.Get(bx + x, by + y));
            int px = fx + x, py = fy + y;
            // Cells are 16 px square and stored row by row; each holds a tile number, which picks
            // the attribute. Pixel (35, 20) is in column 2 of row 1, so cell width + 2.
            uint8_t attr = front.attributes[front.cells[size_t(py / 16) * front.width + px / 16]];
            uint8_t f = frontPic.Get(px, py);
            // Attribute 3 covers the back layer even where the pixel is 0, attribute 0 lets the
            // back show through index 0, and any other value leaves the front tile out.
            if (attr == 3 || (attr == 0 && f != 0)) view.Set(x, y, f);
        }
    (void)back;
    return view;
}

struct TypeStyle {
    int type;
    const char* name;
    uint8_t colour;
    int w, h;  // the enemy's size, for its mark
};

// The order here is the order of the legend. A script type without a row gets no mark on the time
// line, so a new type needs one.
const TypeStyle kTypes[] = {
    {6, "6 FrontCannon carrier", uint8_t(kCyan + 12), 43, 22},
    {7, "7 SpreadGun carrier", uint8_t(kGreen + 12), 43, 22},
    {8, "8 BackLaser carrier", uint8_t(kGold + 13), 43, 22},
    {9, "9 option carrier", uint8_t(kHighlight + 0), 43, 22},
    {30, "30 spread gunship", uint8_t(kMagenta + 10), 60, 22},
    {31, "31 drift fighter", uint8_t(kIce + 11), 33, 13},
    {32, "32 backtrack gunship", uint8_t(kPurple + 12), 50, 16},
    {33, "33 overtake bomber (behind)", uint8_t(kFire + 10), 71, 24},
    {34, "34 fan cruiser", uint8_t(kRed + 11), 87, 42},
    {35, "35 laser cruiser (behind)", uint8_t(kRed + 15), 82, 47},
    {36, "36 boss (behind)", uint8_t(kFire + 15), 164, 102},
};

Canvas Timeline(const std::vector<ScriptRecord>& records) {
    int last = 0;
    for (const ScriptRecord& r : records) last = std::max(last, r.trigger);
    const int scale = 10, left = 30, top = 20, worldH = 400;
    // Leaves 200 px after the last trigger, enough for the longest lifetime bar, 1850 / 10 = 185
    // px.
    int width = left + (last + 2000) / scale;
    Canvas c(width, top + worldH + 140, kGutter);
    c.FillRect(left, top, width - left, worldH, uint8_t(kNight + 1));
    for (int t = 0; t <= last + 1000; t += 1000) {
        int x = left + t / scale;
        for (int y = top; y < top + worldH; y += 2) c.Set(x, y, uint8_t(kNight + 5));
        DrawPixelText(c, x + 2, 4, std::to_string(t), kInk);
        // Counts 14 ms for each unit of the trigger, in whole seconds: 3000 gives 42s.
        DrawPixelText(c, x + 2, top + worldH + 4, std::to_string(t * 14 / 1000) + "s",
                      uint8_t(kGrey + 10));
    }
    for (int y = 0; y <= worldH; y += 100) {
        c.FillRect(left - 4, top + y, 4, 1, kInk);
        DrawPixelText(c, 2, top + y - 3, std::to_string(y), kInk);
    }
    for (const ScriptRecord& r : records) {
        const TypeStyle* s = nullptr;
        for (const TypeStyle& t : kTypes)
            if (t.type == r.type) s = &t;
        if (!s) continue;
        // The mark is the enemy's height at 1:1 and its width at the time scale
        // (at least 3 px), so overlaps in time and in space show.
        int x = left + r.trigger / scale, y = top + r.y;
        // A quarter of the width, so 164 gives 41 and the narrowest in the table, 33, gives 8.
        int w = std::max(3, s->w / 4);
        // The cruisers hold the screen for a long while: a thin bar shows about how long.
        int life = r.type == 34 ? 1200 : r.type == 35 ? 1850 : 0;
        // Drawn before the mark, which then covers the bar's start. 1200 becomes 120 px.
        if (life) c.FillRect(x, y + s->h / 2, life / scale, 1, s->colour);
        c.FillRect(x, y, w, s->h, s->colour);
        // A negative start x is what tells an entry from behind.
        if (r.x < 0) c.FillRect(x - 2, y, 2, s->h, uint8_t(kFire + 15));  // from behind
    }
    int ly = top + worldH + 20;
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        // Four entries to a row: the 11 types fill three rows, the last at 28, above the note at
        // 50. A fifth row would start at 56, below the note's top.
        int x = left + int(i % 4) * 200, y = ly + int(i / 4) * 14;
        c.FillRect(x, y, 10, 8, kTypes[i].colour);
        DrawPixelText(c, x + 14, y, kTypes[i].name, kInk);
    }
    DrawPixelText(c, left, ly + 50,
                  "x: trigger (camera x, 1 px = 10), y: world y; orange bar: enters from behind; "
                  "thin line: a cruiser's lifetime",
                  uint8_t(kGrey + 12));
    return c;
}

// The title screen as the game lays it out, with boxes for the menu texts.
Canvas TitleComposite(const std::vector<Picture>& logo) {
    Canvas c(320, 200, kClear);
    Blit(c, logo[1], 160, 86);
    Blit(c, logo[2], 240, 110);
    Blit(c, logo[3], 160, 184);
    for (int row : {140, 156}) {
        c.FillRect(116, row, 64, 8, uint8_t(kGrey + 6));
        DrawPixelText(c, 118, row, row == 140 ? "Game Start" : "Quit Game", kInk);
    }
    c.FillRect(96, 142, 14, 8, uint8_t(kCyan + 10));
    return c;
}

// Only frame 0 belongs to this screen; the title takes frames 1 to 3.
Canvas LogoComposite(const std::vector<Picture>& logo) {
    Canvas c(320, 200, kClear);
    Blit(c, logo[0], 160, 100);
    return c;
}

// A frame of the opening: the row and column of large letters with a credit.
Canvas OpeningComposite(const std::vector<Picture>& letters, const std::vector<Picture>& staff,
                        int counter, int credit) {
    // Indexes into the large letters, then each letter's distance from the start of the row and
    // its x within the column.
    static const int kRow[6] = {4, 9, 8, 0, 5, 8}, kColumn[6] = {7, 2, 6, 1, 3, 0};
    static const int kRowOff[6] = {0, 183, 342, 502, 683, 843}, kColOff[6] = {15, 12, 0, 10, 58, 1};
    Canvas c(320 + 280, 200 + 340, kClear);  // the work buffer's margins, cropped after
    // The row slides left and the column up, one pixel for every two counts. Counter 240 gives x
    // 220 and y 120; counter 1100 gives -210 and -310.
    int x = 340 - (counter + 1) / 2, y = 240 - (counter + 1) / 2;
    // Takes screen positions and shifts them by the margins, 140 across and 170 down; the crop at
    // the end must use the same two numbers.
    auto blit = [&](const Picture& p, int px, int py) {
        c.Paste(p.canvas, 140 + px + p.offsetX, 170 + py + p.offsetY);
    };
    for (int k = 0; k < 6; ++k) blit(letters[size_t(kRow[k])], x + kRowOff[k], 16);
    for (int k = 0; k < 6; ++k) blit(letters[size_t(kColumn[k])], 140 + kColOff[k], y + 180 * k);
    blit(staff[size_t(credit)], 40, 80);
    // Credits 0 to 3 go with picture 7, later ones with picture 8.
    blit(staff[credit < 4 ? 7 : 8], 50, 96);
    Canvas out(320, 200);
    for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 320; ++i) out.Set(i, j, c.Get(140 + i, 170 + j));
    return out;
}

// The ending's credit column, all 24 lines, centred as the game draws them.
Canvas EndingColumn(const std::vector<Picture>& staff) {
    // Indexes into the staff pictures, with -1 for an empty line that still takes its 20 px. The
    // highest is 17, so at least 18 pictures are needed.
    static const int kLines[24] = {0,  1,  2,  3, 7, -1, 4,  8,  -1, 6,  15, 14,
                                   13, 17, -1, 5, 9, 10, 12, 11, 16, 15, 14, 13};
    Canvas c(320, 24 * 20 + 60, kClear);
    for (int k = 0; k < 24; ++k) {
        if (kLines[k] < 0) continue;
        const Picture& p = staff[size_t(kLines[k])];
        // Centres on the canvas width, 100 px wide starting at 110, and Blit then adds the
        // picture's offset.
        Blit(c, p, (320 - p.canvas.Width()) / 2, 10 + 20 * k);
    }
    return c;
}

bool Png(const std::string& dir, const std::string& name, const Canvas& c, int background = -1) {
    return WriteCanvasPng(dir + "/" + name, c, background);
}

}  // namespace

bool WriteSceneSheets(const std::string& dir) {
    std::vector<Picture> staff = StaffPictures(), letters = LargeLetters(), logo = LogoPictures();
    bool ok = Png(dir, "staff.png", BankSheet(staff, 3));
    // The write stands before "&& ok" so that it runs even after an earlier one failed; turned
    // round, the first failure would skip the remaining sheets.
    ok = Png(dir, "lchar.png", BankSheet(letters, 5)) && ok;
    ok = Png(dir, "logo.png", BankSheet(logo, 2)) && ok;
    ok = Png(dir, "opening.png", Stack(OpeningPictures(), 4)) && ok;
    TileSet back, front;
    bool layers = BuildBackLayer(back) && BuildFrontLayer(front);
    // When a layer cannot be built, its three pictures are left out and the others still written,
    // but the result is false.
    if (layers) {
        Canvas backPic = RenderLayer(back), frontPic = RenderLayer(front);
        ok = Png(dir, "layer_back.png", backPic) && ok;
        ok = Png(dir, "layer_front.png", frontPic) && ok;
        std::vector<Canvas> views;
        for (int cx : {0, 700, 1600, 3300}) {
            std::vector<Canvas> row;
            for (int cy : {0, 100, 200})
                row.push_back(LayerView(back, backPic, front, frontPic, cx, cy));
            // Each view takes 320 px and a 4 px gutter, one strip for each camera x.
            Canvas strip(3 * 324, 200, kGutter);
            for (int k = 0; k < 3; ++k) strip.Paste(row[size_t(k)], k * 324, 0);
            views.push_back(strip);
        }
        ok = Png(dir, "layer_views.png", Stack(views, 4)) && ok;
    }
    ok = Png(dir, "stage_timeline.png", Timeline(StageScript())) && ok;
    ok = Png(dir, "title_screen.png", TitleComposite(logo)) && ok;
    ok = Png(dir, "logo_screen.png", LogoComposite(logo)) && ok;
    ok = Png(dir, "opening_frames.png",
             Stack({OpeningComposite(letters, staff, 240, 0),
                    OpeningComposite(letters, staff, 1100, 2),
                    OpeningComposite(letters, staff, 2150, 4)},
                   4)) &&
         ok;
    ok = Png(dir, "ending_column.png", EndingColumn(staff)) && ok;
    return ok && layers;
}

}  // namespace data::scenery
