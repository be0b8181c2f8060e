// The battle's sprite sheets, drawn by our own code: every sheet the game cuts
// into image lists at start-up, at the geometry the loader expects.
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "data/unit_types.h"
#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/error.h"
#include "tools/builders.h"
#include "tools/sprite_misc.h"
#include "tools/sprite_raster.h"
#include "tools/sprite_sheets.h"
#include "tools/sprite_terrain.h"
#include "tools/sprite_units.h"

namespace tools {

namespace fs = std::filesystem;
using namespace spr;

static_assert(kJungle == plat::clGreen, "the jungle key is the drawing layer's pure green");
static_assert(kWhite == plat::clWhite, "masked lists key on pure white");

namespace {

// Edge of one cell in pixels. The single-cell sheets place cells 43 apart, which leaves a
// one-pixel line between them.
constexpr int T = 42;

// Where a two-cell ship's picture lies in its group: (column, row) of the bow
// and the stern per heading, as the loader cuts them.
constexpr int kBowCell[8][2] = {{3, 0}, {7, 1}, {1, 1}, {8, 1}, {2, 1}, {10, 0}, {0, 0}, {5, 0}};
constexpr int kSternCell[8][2] = {{2, 0}, {6, 0}, {1, 0}, {9, 0}, {3, 1}, {11, 1}, {0, 1}, {4, 1}};

// Integer division adds one pixel after every second column: columns 0 to 3 start at 0, 42, 85 and
// 127. The two columns of a pair touch, and a gap separates the pairs.
int GroupCellX(int col) { return 42 * col + col / 2; }
// A group is two touching rows of 42 pixels plus one pixel of gap, hence the step of 85.
int GroupCellY(int group, int row) { return 85 * group + 42 * row; }

Img Crop(const Img& src, int x, int y, int w, int h) {
    Img out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int X = x + i, Y = y + j;
            // The rectangle may reach past the source; those pixels keep what the new Img started
            // with.
            if (X < 0 || Y < 0 || X >= src.w || Y >= src.h) continue;
            out.rgb[std::size_t(j) * w + i] = src.rgb[std::size_t(Y) * src.w + X];
            out.a[std::size_t(j) * w + i] = src.a[std::size_t(Y) * src.w + X];
        }
    return out;
}

// The type whose pictures fill a picture row: the two-cell type (bow or
// stern) when the row belongs to one with its own group, else the type that
// uses the row.
struct RowOwner {
    int type = 0;
    bool twoCell = false;
    bool stern = false;
};

RowOwner OwnerOfRow(int p) {
    for (int t = 50; t <= 109; ++t) {
        const TUnitType& u = GUnitTypes[t];
        if (!u.Defined()) continue;
        // A two-cell type uses two successive rows, the bow at SpriteRow and the stern at the row
        // below it.
        if (u.SpriteRow == p || u.SpriteRow + 1 == p) {
            if (GSpecialShipTypes.test(std::size_t(t))) return {t, true, u.SpriteRow + 1 == p};
            // The first defined type that touches the row decides. If it is not in
            // GSpecialShipTypes, higher numbers are not tried and the search below takes over.
            break;
        }
    }
    for (int t = 1; t <= 109; ++t)
        if (GUnitTypes[t].Defined() && GUnitTypes[t].SpriteRow == p && !IsTwoCellType(t)) return {t, false, false};
    // Type 0 means that nobody uses the row, and BuildUnitSheet then leaves it white.
    return {};
}

int TypeOfGroup(int g) {
    // The table stores group g as 100 + g, so group 3 belongs to the type whose SpecialGroup is
    // 103. The search starts at 50, which leaves 0 free to mean none.
    for (int t = 50; t <= 79; ++t)
        if (GUnitTypes[t].Defined() && GUnitTypes[t].SpecialGroup == 100 + g) return t;
    return 0;
}

// The whole ship at one heading on a 2 x 2 cell canvas, centred where its cells meet.
Img WholeShip(int type, int heading, Side side) {
    Canvas c(2 * T, 2 * T, 4);
    DrawUnit(c, type, heading, side, T, T);
    return c.Resolve();
}

// The bow or stern cell of a ship picture drawn by WholeShip.
Img ShipCell(const Img& whole, int heading, bool stern) {
    const int* cell = stern ? kSternCell[heading] : kBowCell[heading];
    if (heading % 2 == 1) {
        // base is the first column of the heading's 2 x 2 block in the group, so subtracting it
        // turns a sheet column into a canvas column. For heading 1 the bow cell (7, 1) becomes (1,
        // 1), the lower right quarter, and the stern cell (6, 0) the upper left.
        int base = heading == 7 ? 4 : heading == 1 ? 6 : heading == 3 ? 8 : 10;
        return Crop(whole, (cell[0] - base) * T, cell[1] * T, T, T);
    }
    // Straight headings: the ship lies across the middle of the canvas.
    bool horizontal = heading == 0 || heading == 4;
    // firstHalf means left or top. The bow therefore lies right for heading 0, below for 2, left
    // for 4 and above for 6.
    bool firstHalf = heading == 0 ? stern : heading == 4 ? !stern : heading == 2 ? stern : !stern;
    // The ship is centred at 42 on an 84-pixel canvas, so starting at T / 2 = 21 takes the middle
    // 42 pixels across it.
    if (horizontal) return Crop(whole, firstHalf ? 0 : T, T / 2, T, T);
    return Crop(whole, T / 2, firstHalf ? 0 : T, T, T);
}

Sheet BuildTwoCellSheet(Side side) {
    // The width comes to 467 + 42 = 509 and must agree with the 42 * 12 + 5 in SpriteSheetSpecs.
    // The last group has no gap below it, hence the - 1.
    Sheet s(GroupCellX(11) + T, 85 * 18 - 1, kWhite);
    for (int g = 0; g < 18; ++g) {
        int type = TypeOfGroup(g);
        // A group without a type keeps its place and stays white, so the groups after it do not
        // move.
        if (type == 0) continue;
        for (int h = 0; h < 8; ++h) {
            // Drawn once per heading and then cut, so the pieces fit together. Four straight
            // headings give two cells each and four diagonal ones give four, which fills the 24
            // cells of a group.
            Img whole = WholeShip(type, h, side);
            if (h % 2 == 0) {
                for (bool stern : {false, true}) {
                    const int* cell = stern ? kSternCell[h] : kBowCell[h];
                    PutMasked(s, ShipCell(whole, h, stern), GroupCellX(cell[0]), GroupCellY(g, cell[1]));
                }
            } else {
                // all four cells of the diagonal block: bow, stern and the two
                // pieces that reach into the neighbour cells
                int base = h == 7 ? 4 : h == 1 ? 6 : h == 3 ? 8 : 10;
                for (int qy = 0; qy < 2; ++qy)
                    for (int qx = 0; qx < 2; ++qx)
                        PutMasked(s, Crop(whole, qx * T, qy * T, T, T), GroupCellX(base + qx), GroupCellY(g, qy));
            }
        }
    }
    return s;
}

Img SingleUnit(int type, int heading, Side side) {
    Canvas c(T, T, 4);
    if (IsPortArtilleryType(type)) {
        // the game shows a fixed picture per gun class: columns 0, 1, 2 hold
        // the heavy, standard and light emplacements
        static const int kByColumn[8] = {106, 103, 100, 106, 103, 100, 103, 106};
        // For port guns the heading serves as a column number. Columns 0 to 2 are drawn at -45
        // degrees, later ones at 45 degrees times the column, so column 3 is at 135. The type
        // passed in does not affect the picture.
        DrawPortGun(c, kByColumn[heading], heading < 3 ? -45.0 : heading * 45.0, side, 21, 21);
    } else {
        DrawUnit(c, type, heading, side, 21, 21);
    }
    return c.Resolve();
}

// One of the single-cell unit sheets: `rows` picture rows starting at `first`.
Sheet BuildUnitSheet(int first, int rows, Side side) {
    Sheet s(8 * 43 - 1, rows * 43 - 1, kWhite);
    for (int r = 0; r < rows; ++r) {
        // first shifts the sheet's rows into the overall row numbering. The three sheets of a side
        // start at 0, 16 and 33 with 16, 17 and 8 rows, so they cover rows 0 to 40 without
        // overlap.
        RowOwner o = OwnerOfRow(first + r);
        if (o.type == 0) continue;
        for (int h = 0; h < 8; ++h) {
            // Rows of two-cell ships come from the two-cell sheet; the same
            // pictures stand here as placeholders.
            Img img = o.twoCell ? ShipCell(WholeShip(o.type, h, side), h, o.stern) : SingleUnit(o.type, h, side);
            PutMasked(s, img, 43 * h, 43 * r);
        }
    }
    return s;
}

// Side views by picture index (the purchase window's mapping, one type each).
constexpr int kSideViewType[39] = {76, 73, 70, 16, 13, 10, 56, 53, 50, 46, 43, 40, 80, 82, 86, 30, 20, 23, 66, 63,
                                   60, 6,  3,  2,  106, 103, 100, 71, 51, 87, 48, 84, 88, 78, 18, 58, 81, 68, 0};

Sheet BuildSideViewSheet() {
    Sheet s(121 * 8 - 1, 102 + 34 * 2 + 33, 0x808080);
    for (int i = 0; i < 39; ++i) {
        // Pictures run down columns of three, with 24 in the upper band and the rest in the lower.
        // Picture 30 has j = 6, which puts it at x = 242 and y = 102.
        int band = i < 24 ? 0 : 1, j = i < 24 ? i : i - 24;
        int x = 121 * (j / 3), y = 102 * band + 34 * (j % 3);
        PutBlended(s, RenderSideView(kSideViewType[i]), x, y);
    }
    return s;
}

void BadgeCodes(std::string (&codes)[45]) {
    for (auto& c : codes) c.clear();
    for (int t = 1; t <= 109; ++t) {
        const TUnitType& u = GUnitTypes[t];
        if (!u.Defined() || IsPortArtilleryType(t)) continue;
        // The lowest type number wins when several share an icon, because a filled slot is not
        // replaced. Icon numbers from 45 up have no slot and are skipped.
        if (u.IconIndex < 45 && codes[u.IconIndex].empty()) codes[u.IconIndex] = u.Code.Str();
    }
}

// The folder must already exist; BuildSpriteContent creates it before the first call.
void Save(const Sheet& s, const std::string& dir, const std::string& name) {
    plat::Bitmap b(s.w, s.h);
    for (int y = 0; y < s.h; ++y) {
        plat::Color* row = b.Row(y);
        for (int x = 0; x < s.w; ++x) row[x] = s.At(x, y);
    }
    b.SaveToFile(dir + "/" + name, 24);
}

}  // namespace

// States the sizes and names apart from the builders, so a changed sheet has to be changed here as
// well or ValidateSpriteContent reports it. The list is built on the first call and the reference
// stays valid afterwards.
const std::vector<SheetSpec>& SpriteSheetSpecs() {
    static const std::vector<SheetSpec> specs{
        {"0.BMP", 42, 42, false},
        {"MR_POZ.BMP", 7 * 43 - 1, 42, true},
        {"MR_SIM.BMP", 12 * 43 - 1, 42, true},
        {"MR_COSAK.BMP", 4 * 43 - 1, 4 * 43 - 1, true},
        {"MR_ZEM.BMP", 5 * 43 - 1, 10 * 43 - 1, true},
        {"ZASTAVE.BMP", 4 * 53 - 1, 33, false},
        {"MR_OZN.BMP", 3 * 15 - 1, 15 * 11 - 1, false},
        {"MR_OZN2.BMP", 3 * 15 - 1, 15 * 11 - 1, false},
        {"MR_OZNpc.BMP", 3 * 15 - 1, 15 * 11 - 1, false},
        {"MR_OBJ.BMP", 8 * 43 - 1, 16 * 43 - 1, true},
        {"MR_OBJ2.BMP", 8 * 43 - 1, 17 * 43 - 1, true},
        {"MR_OBJ3.BMP", 8 * 43 - 1, 8 * 43 - 1, true},
        {"MR_new.BMP", 42 * 12 + 5, 85 * 18 - 1, true},
        {"MR_OBJpc.BMP", 8 * 43 - 1, 16 * 43 - 1, true},
        {"MR_OBJ2pc.BMP", 8 * 43 - 1, 17 * 43 - 1, true},
        {"MR_OBJ3pc.BMP", 8 * 43 - 1, 8 * 43 - 1, true},
        {"MR_newPC.BMP", 42 * 12 + 5, 85 * 18 - 1, true},
        {"MR_SARA.BMP", 3 * 43 - 1, 42, true},
        {"VELIKA.BMP", 121 * 8 - 1, 102 + 34 * 2 + 33, false},
        {"MR_BUM.BMP", 4 * 43 - 1, 3 * 43 - 1, true},
        {"jungleMEGA.BMP", 6 * 42, 6 * 42, false},
        {"MR_STETA.BMP", 4 * 18 - 1, 17, false},
        {"MR_TEX.BMP", 17 * 85 - 1, kTheatres * 43 - 1, true},
        {"BRUSH2.BMP", 7, 7, false},
    };
    return specs;
}

std::vector<std::pair<std::string, Sheet>> RenderSpriteSheets() {
    // Has to come before BadgeCodes and before the threads start, since both read GUnitTypes.
    InitUnitTypes();
    std::string codes[45];
    BadgeCodes(codes);
    // The badge jobs hold codes by reference. It stays alive long enough because parts is declared
    // later and so destroyed first, and the destructor of a future from std::async waits for its
    // thread, even when an exception leaves this function.
    std::vector<std::pair<std::string, std::function<Sheet()>>> jobs{
        {"0.BMP", [] { return BuildWorkTile(); }},
        {"MR_POZ.BMP", [] { return BuildBackgroundSheet(); }},
        {"MR_SIM.BMP", [] { return BuildSymbolSheet(); }},
        {"MR_COSAK.BMP", [] { return BuildCornerSheet(); }},
        {"MR_ZEM.BMP", [] { return BuildLandSheet(); }},
        {"ZASTAVE.BMP", [] { return BuildFlagSheet(); }},
        {"MR_OZN.BMP", [&] { return BuildBadgeSheet(BadgeKind::Ready, codes); }},
        {"MR_OZN2.BMP", [&] { return BuildBadgeSheet(BadgeKind::Acted, codes); }},
        {"MR_OZNpc.BMP", [&] { return BuildBadgeSheet(BadgeKind::Computer, codes); }},
        {"MR_OBJ.BMP", [] { return BuildUnitSheet(0, 16, Side::Player); }},
        {"MR_OBJ2.BMP", [] { return BuildUnitSheet(16, 17, Side::Player); }},
        {"MR_OBJ3.BMP", [] { return BuildUnitSheet(33, 8, Side::Player); }},
        {"MR_new.BMP", [] { return BuildTwoCellSheet(Side::Player); }},
        {"MR_OBJpc.BMP", [] { return BuildUnitSheet(0, 16, Side::Computer); }},
        {"MR_OBJ2pc.BMP", [] { return BuildUnitSheet(16, 17, Side::Computer); }},
        {"MR_OBJ3pc.BMP", [] { return BuildUnitSheet(33, 8, Side::Computer); }},
        {"MR_newPC.BMP", [] { return BuildTwoCellSheet(Side::Computer); }},
        {"MR_SARA.BMP", [] { return BuildHatchSheet(); }},
        {"VELIKA.BMP", [] { return BuildSideViewSheet(); }},
        {"MR_BUM.BMP", [] { return BuildExplosionSheet(); }},
        {"jungleMEGA.BMP", [] { return BuildJungleSheet(); }},
        {"MR_STETA.BMP", [] { return BuildHitBadgeSheet(); }},
        {"MR_TEX.BMP", [] { return BuildTextureSheet(); }},
        {"BRUSH2.BMP", [] { return BuildBrush(); }},
    };
    // The sheets are independent pictures: draw them side by side.
    std::vector<std::future<Sheet>> parts;
    // launch::async makes the jobs run at once on their own threads; the default policy could put
    // a job off until get() is called.
    for (auto& job : jobs) parts.push_back(std::async(std::launch::async, job.second));
    std::vector<std::pair<std::string, Sheet>> out;
    // Collecting in list order keeps the result in that order, whichever sheet is finished first.
    // get() also throws again whatever its job threw.
    for (std::size_t k = 0; k < jobs.size(); ++k) out.emplace_back(jobs[k].first, parts[k].get());
    return out;
}

void BuildSpriteContent(const std::string&, const std::string& dataDir) {
    const std::string dir = dataDir + "/BMP";
    fs::create_directories(dir);
    // All sheets are drawn before the first is saved, so a failure in drawing leaves existing
    // sheet files untouched.
    for (const auto& [name, sheet] : RenderSpriteSheets()) Save(sheet, dir, name);
}

void ValidateSpriteContent(const std::string& dataDir, std::vector<std::string>& problems) {
    const std::string dir = dataDir + "/BMP";
    auto problem = [&](const std::string& name, const std::string& what) { problems.push_back("BMP/" + name + ": " + what); };
    for (const SheetSpec& spec : SpriteSheetSpecs()) {
        const std::string path = dir + "/" + spec.name;
        if (!fs::is_regular_file(path)) {
            problem(spec.name, "missing");
            continue;
        }
        plat::Bitmap b;
        try {
            b.LoadFromFile(path);
        } catch (const plat::GameError& e) {
            problem(spec.name, std::string("unreadable: ") + e.what());
            // A sheet that cannot be loaded, or has the wrong size, gets one problem and skips the
            // content check, which therefore sees only bitmaps of the expected size.
            continue;
        }
        if (b.Width() != spec.width || b.Height() != spec.height) {
            problem(spec.name, "is " + std::to_string(b.Width()) + " x " + std::to_string(b.Height()) + ", expected " +
                                   std::to_string(spec.width) + " x " + std::to_string(spec.height));
            continue;
        }
        for (const std::string& p : CheckSheetContent(spec.name, b)) problem(spec.name, p);
    }
}

}  // namespace tools
