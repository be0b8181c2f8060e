/*
 * Cuts rectangles out of sprite sheets and appends them to image lists, so the order of cutting is
 * the index used in drawing. Each cut passes through a work picture whose size sets the size of
 * the cut. Unit rows come from a side's own sheets or from its two-cell sheet, as GUnitTypes and
 * GSpecialShipTypes decide, so both must be set up first. The helpers share the work pictures and
 * the two-cell sheet, which LoadGameBitmaps releases when it completes; theatre textures use
 * cached sheets and their own work tile.
 */
#include "data/sprites.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "data/game_state.h"
#include "data/unit_types.h"
#include "platform/error.h"
#include "platform/file_cache.h"
#include "platform/paths.h"

plat::ImageList GBackgroundSheet;
plat::ImageList GCellBackgrounds;
plat::ImageList GSymbolImages;
plat::ImageList GCornerPieces;
plat::ImageList GLandTiles;
plat::ImageList GNavyFlags;
plat::ImageList GClassBadges;
plat::ImageList GClassBadgesActed;
plat::ImageList GComputerClassBadges;
plat::ImageList GPlayerSprites;
plat::ImageList GComputerSprites;
plat::ImageList GPlayerShipParts;
plat::ImageList GComputerShipParts;
plat::ImageList GLandHatching;
plat::ImageList GUnitPictures;
plat::ImageList GExplosionImages;
plat::ImageList GJungleTiles;
plat::ImageList GHitBadges;
plat::ImageList GSeaTextures;
plat::Bitmap GBrushBitmap;
plat::Bitmap GCompositeBitmap;

namespace {

struct TCell {
    int column;
    int row;
};
// Cells of a two-cell picture group by heading 0..7.
constexpr TCell kBowCells[8] = {{3, 0}, {7, 1}, {1, 1}, {8, 1}, {2, 1}, {10, 0}, {0, 0}, {5, 0}};
// Must match kBowCells heading by heading: for heading 0 the stern in column 2 lies left of the
// bow in column 3, for heading 4 the bow in column 2 lies left of the stern in column 3.
constexpr TCell kSternCells[8] = {{2, 0}, {6, 0}, {1, 0}, {9, 0}, {3, 1}, {11, 1}, {0, 1}, {4, 1}};
// Neighbour-cell parts: the stern's for corners 1..4, then the bow's.
constexpr TCell kPartCells[8] = {{9, 1}, {10, 1}, {4, 0}, {7, 0}, {5, 1}, {6, 1}, {8, 0}, {11, 0}};

struct TSheet {
    plat::Bitmap bitmap;
    std::string name;
};

// The two-cell sheet of the side being loaded.
TSheet gTwoCellSheet;

// Work pictures, one per picture size, based on "0.BMP" for the tiles.
plat::Bitmap gWorkTile;
plat::Bitmap gWorkPicture;
plat::Bitmap gWorkBadge;
plat::Bitmap gWorkFlag;
plat::Bitmap gWorkHitBadge;

TSheet LoadSheet(const char* relative) {
    TSheet s;
    s.name = relative;
    s.bitmap.LoadFromFile(plat::GamePath(GGameDir, relative));
    return s;
}

// Copies a w x h rectangle of the sheet into the work picture. A cell that
// does not lie wholly inside the sheet is an error, never a read past it.
void Cut(const TSheet& sheet, int x, int y, plat::Bitmap& work) {
    const int w = work.Width();
    const int h = work.Height();
    if (x < 0 || y < 0 || x + w > sheet.bitmap.Width() || y + h > sheet.bitmap.Height()) {
        throw plat::FileError("Picture at " + std::to_string(x) + "," + std::to_string(y) + " lies outside " +
                              sheet.name + " (" + std::to_string(sheet.bitmap.Width()) + " x " +
                              std::to_string(sheet.bitmap.Height()) + ")");
    }
    for (int row = 0; row < h; ++row) {
        const plat::Color* src = sheet.bitmap.Row(y + row) + x;
        plat::Color* dst = work.Row(row);
        for (int col = 0; col < w; ++col) dst[col] = src[col];
    }
}

void CutInto(plat::ImageList& list, const TSheet& sheet, int x, int y, plat::Bitmap& work) {
    Cut(sheet, x, y, work);
    // A masked list gets the picture as its own mask.
    if (list.Masked()) list.Add(work, work);
    else list.Add(work);
}

// Columns 0..columns-1 of rows 0..rows-1, row by row, at the given pitch.
void CutGrid(plat::ImageList& list, const TSheet& sheet, int rows, int columns, int pitchX, int pitchY,
             plat::Bitmap& work) {
    // Picture (r, c) gets index columns * r + c in an empty list: with 5 columns, row 2 and column
    // 3 make 13.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) CutInto(list, sheet, pitchX * c, pitchY * r, work);
}

void CutTiles(plat::ImageList& list, const char* relative, int rows, int columns) {
    CutGrid(list, LoadSheet(relative), rows, columns, TileSize + 1, TileSize + 1, gWorkTile);
}

plat::ImageList& SideSprites(int side) { return side == 0 ? GPlayerSprites : GComputerSprites; }

// Cells stand in pairs of 84 pixels with one pixel between pairs: columns 0 to 4 start at 0, 42,
// 85, 127 and 170.
int TwoCellX(int column) { return 42 * column + column / 2; }
// A group is two rows of 42 plus one spare line, so group 3, row 1 starts at 297.
int TwoCellY(int group, int row) { return 85 * group + 42 * row; }

// A sheet of unit pictures: each row is either a two-cell type's (from the
// two-cell sheet) or the sheet's own 8 headings.
void CutUnitRows(const TSheet& sheet, int rows, int side, int& p) {
    for (int r = 0; r < rows; ++r) {
        // When the two-cell sheet supplies row p, row r of this sheet is passed over; p still
        // advances once per row, so it stays level with SpriteRow from sheet to sheet.
        if (!TryAddSpecialShipRow(p, side)) {
            for (int c = 0; c < 8; ++c) CutInto(SideSprites(side), sheet, (TileSize + 1) * c, (TileSize + 1) * r, gWorkTile);
        }
        ++p;
    }
}

void CutShipParts(plat::ImageList& list) {
    for (int g = 0; g < GSpecialShipGroups; ++g)
        for (const TCell& cell : kPartCells)
            CutInto(list, gTwoCellSheet, TwoCellX(cell.column), TwoCellY(g, cell.row), gWorkTile);
}

// Empties the list that was being filled when a sheet failed, so no later
// draw finds it half-filled.
class TFilling {
public:
    explicit TFilling(plat::ImageList& list) : list_(&list) {}
    // Also runs while an exception unwinds; after Done list_ is null and the finished list is
    // kept.
    ~TFilling() {
        if (list_) list_->Clear();
    }
    void Done() { list_ = nullptr; }
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

private:
    plat::ImageList* list_;
};

template <class F>
void Fill(plat::ImageList& list, F&& body) {
    TFilling guard(list);
    body();
    // Reached only when body returns; if it throws, the guard clears the list and the error goes
    // on to the caller.
    guard.Done();
}

void LoadUnitSprites(int side, const char* twoCell, const char* obj, const char* obj2, const char* obj3,
                     const TLoadProgress& step, int firstStep) {
    // Counts picture rows across the three sheets: 0 to 15, 16 to 32, 33 to 40, then the extra
    // ones. Drawing uses p * 8 + heading as the index, so the sheets must be cut in this order.
    int p = 0;
    gTwoCellSheet = LoadSheet(twoCell);
    step(firstStep);
    CutUnitRows(LoadSheet(obj), 16, side, p);
    if (side == 1) step(firstStep + 1);
    const TSheet sheet2 = LoadSheet(obj2);
    if (side == 0) step(firstStep + 1);
    CutUnitRows(sheet2, 17, side, p);
    const TSheet sheet3 = LoadSheet(obj3);
    step(firstStep + 2);
    CutUnitRows(sheet3, 8, side, p);
    // Past the three sheets, rows can come from the two-cell sheet alone, two for each extra type:
    // bow and stern.
    for (int k = 0; k < 2 * GExtraSpecialTypes; ++k) {
        TryAddSpecialShipRow(p, side);
        ++p;
    }
}

}  // namespace

// The first defined type from 50 up that owns row p decides. SpriteRow 20 makes p = 20 its bow
// (part 1) and p = 21 its stern (part 2). On false nothing was added, so CutUnitRows cuts the row
// from its own sheet.
bool TryAddSpecialShipRow(int p, int side) {
    for (int t = 50; t <= MaxUnitTypeId; ++t) {
        const TUnitType& type = GUnitTypes[t];
        if (!type.Defined()) continue;
        if (type.SpriteRow != p && type.SpriteRow != p - 1) continue;
        if (!GSpecialShipTypes.test(static_cast<std::size_t>(t))) return false;
        // SpecialGroup is stored with 100 added: 103 means group 3 on the sheet.
        AddSpecialShipSprites(type.SpecialGroup - 100, type.SpriteRow == p ? 1 : 2, side);
        return true;
    }
    return false;
}

void AddSpecialShipSprites(int g, int part, int side) {
    const TCell* cells = part == 1 ? kBowCells : kSternCells;
    if (gWorkTile.Width() != TileSize || gWorkTile.Height() != TileSize) gWorkTile = plat::Bitmap(TileSize, TileSize);
    for (int heading = 0; heading < 8; ++heading) {
        CutInto(SideSprites(side), gTwoCellSheet, TwoCellX(cells[heading].column), TwoCellY(g, cells[heading].row),
                gWorkTile);
    }
}

void LoadGameBitmaps(const TLoadProgress& progress) {
    const auto step = [&progress](int n) {
        // An empty std::function would throw when called.
        if (progress) progress(n);
    };

    plat::Bitmap brush;
    brush.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\BRUSH2.BMP"));
    // Moved in only after the load worked, so a bad file leaves the old brush.
    GBrushBitmap = std::move(brush);
    GCompositeBitmap = plat::Bitmap(TileSize, TileSize);
    gWorkTile = plat::Bitmap(TileSize, TileSize);
    gWorkPicture = plat::Bitmap(120, 33);
    gWorkBadge = plat::Bitmap(14, 10);
    gWorkFlag = plat::Bitmap(52, 33);
    gWorkHitBadge = plat::Bitmap(17, 17);

    // These lists are all made anew before the first sheet is cut, so a failure further down
    // leaves the later ones empty instead of holding old pictures.
    GBackgroundSheet = plat::ImageList(TileSize, TileSize, true);
    GCellBackgrounds = plat::ImageList(TileSize, TileSize, true);
    GSymbolImages = plat::ImageList(TileSize, TileSize, true);
    GCornerPieces = plat::ImageList(TileSize, TileSize, true);
    GLandTiles = plat::ImageList(TileSize, TileSize, true);
    GNavyFlags = plat::ImageList(52, 33, false);
    GClassBadges = plat::ImageList(14, 10, false);
    GClassBadgesActed = plat::ImageList(14, 10, false);
    GComputerClassBadges = plat::ImageList(14, 10, false);
    GPlayerSprites = plat::ImageList(TileSize, TileSize, true);
    GComputerSprites = plat::ImageList(TileSize, TileSize, true);
    GPlayerShipParts = plat::ImageList(TileSize, TileSize, true);
    GComputerShipParts = plat::ImageList(TileSize, TileSize, true);
    GLandHatching = plat::ImageList(TileSize, TileSize, true);
    GUnitPictures = plat::ImageList(120, 33, false);
    GExplosionImages = plat::ImageList(TileSize, TileSize, true);
    GJungleTiles = plat::ImageList(TileSize, TileSize, false);
    GHitBadges = plat::ImageList(17, 17, false);

    gWorkTile.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\0.BMP"));
    // Cut copies as many pixels as the work tile has, so it must be exactly one tile.
    if (gWorkTile.Width() != TileSize || gWorkTile.Height() != TileSize) gWorkTile.SetSize(TileSize, TileSize);
    step(1);

    Fill(GBackgroundSheet, [] { CutTiles(GBackgroundSheet, "\\BMP\\MR_POZ.BMP", 1, 7); });
    step(2);
    Fill(GSymbolImages, [] { CutTiles(GSymbolImages, "\\BMP\\MR_SIM.BMP", 1, 12); });
    step(3);
    Fill(GCornerPieces, [] { CutTiles(GCornerPieces, "\\BMP\\MR_COSAK.BMP", 4, 4); });
    step(4);
    Fill(GLandTiles, [] { CutTiles(GLandTiles, "\\BMP\\MR_ZEM.BMP", 10, 5); });
    Fill(GNavyFlags, [] { CutGrid(GNavyFlags, LoadSheet("\\BMP\\ZASTAVE.BMP"), 1, 4, 53, 0, gWorkFlag); });
    step(5);
    Fill(GClassBadges, [] { CutGrid(GClassBadges, LoadSheet("\\BMP\\MR_OZN.BMP"), 15, 3, 15, 11, gWorkBadge); });
    step(6);
    Fill(GClassBadgesActed,
         [] { CutGrid(GClassBadgesActed, LoadSheet("\\BMP\\MR_OZN2.BMP"), 15, 3, 15, 11, gWorkBadge); });
    step(7);
    Fill(GComputerClassBadges,
         [] { CutGrid(GComputerClassBadges, LoadSheet("\\BMP\\MR_OZNpc.BMP"), 15, 3, 15, 11, gWorkBadge); });

    Fill(GPlayerSprites, [&] {
        LoadUnitSprites(0, "\\BMP\\MR_new.BMP", "\\BMP\\MR_OBJ.BMP", "\\BMP\\MR_OBJ2.BMP", "\\BMP\\MR_OBJ3.BMP", step, 8);
    });
    Fill(GComputerSprites, [&] {
        LoadUnitSprites(1, "\\BMP\\MR_newPC.BMP", "\\BMP\\MR_OBJpc.BMP", "\\BMP\\MR_OBJ2pc.BMP",
                        "\\BMP\\MR_OBJ3pc.BMP", step, 11);
    });

    Fill(GLandHatching, [] { CutTiles(GLandHatching, "\\BMP\\MR_SARA.BMP", 1, 3); });
    step(14);
    Fill(GUnitPictures, [] {
        const TSheet sheet = LoadSheet("\\BMP\\VELIKA.BMP");
        // Two bands of 8 and 5 columns with 3 pictures each make 39. They are taken down each
        // column before moving right, and the second band starts at index 24 and y = 102.
        const int columns[2] = {8, 5};
        for (int band = 0; band < 2; ++band)
            for (int c = 1; c <= columns[band]; ++c)
                for (int r = 1; r <= 3; ++r)
                    CutInto(GUnitPictures, sheet, 121 * (c - 1), 102 * band + 34 * (r - 1), gWorkPicture);
    });
    step(15);
    Fill(GExplosionImages, [] { CutTiles(GExplosionImages, "\\BMP\\MR_BUM.BMP", 3, 4); });
    Fill(GJungleTiles,
         [] { CutGrid(GJungleTiles, LoadSheet("\\BMP\\jungleMEGA.BMP"), 6, 6, TileSize, TileSize, gWorkTile); });
    step(16);
    // The last step is reported before the hit badges and ship parts are cut, so it does not mark
    // the end of loading.
    step(17);
    Fill(GHitBadges, [] { CutGrid(GHitBadges, LoadSheet("\\BMP\\MR_STETA.BMP"), 1, 4, 18, 0, gWorkHitBadge); });

    Fill(GPlayerShipParts, [] {
        // The computer's sheet was left in gTwoCellSheet by the sprites above, so the player's is
        // read again.
        gTwoCellSheet = LoadSheet("\\BMP\\MR_new.BMP");
        CutShipParts(GPlayerShipParts);
    });
    Fill(GComputerShipParts, [] {
        gTwoCellSheet = LoadSheet("\\BMP\\MR_newPC.BMP");
        CutShipParts(GComputerShipParts);
    });

    gWorkTile = plat::Bitmap();
    gWorkPicture = plat::Bitmap();
    gWorkBadge = plat::Bitmap();
    gWorkFlag = plat::Bitmap();
    gWorkHitBadge = plat::Bitmap();
    gTwoCellSheet = TSheet{};
}

namespace {

// The texture sheet and its blank tile stay decoded between mission set-ups.
plat::FileCache<TSheet> gSheetCache(2);

const TSheet& CachedSheet(const char* relative) {
    return gSheetCache.Get(plat::GamePath(GGameDir, relative), [relative](const std::string& path) {
        TSheet fresh;
        fresh.name = relative;
        fresh.bitmap.LoadFromFile(path);  // FileError when missing or damaged
        return fresh;
    });
}

}  // namespace

plat::ImageList CutTheatreTextures(std::uint8_t t) {
    // A copy, because the cuts overwrite it and the cached tile must stay as read.
    plat::Bitmap work = CachedSheet("\\BMP\\0.BMP").bitmap;
    work.SetSize(TileSize, TileSize);
    const TSheet& sheet = CachedSheet("\\BMP\\MR_TEX.BMP");
    const int y = (TileSize + 1) * (t - 1);
    // Rows lie 43 pixels apart, so theatre 3 starts at y = 86. Theatre 0 gives y = -43 and is
    // refused by the test on t.
    if (t < 1 || y + TileSize > sheet.bitmap.Height()) {
        throw plat::FileError("No sea textures for theatre " + std::to_string(t) + " in " + sheet.name);
    }
    plat::ImageList list(TileSize, TileSize, true);
    for (int k = 0; k < kSeaTextureCount / 2; ++k) {
        // Textures lie in touching pairs 85 pixels apart: k = 2 cuts x = 170 and 212 as indexes 4
        // and 5.
        CutInto(list, sheet, 85 * k, y, work);
        CutInto(list, sheet, 85 * k + TileSize, y, work);
    }
    return list;
}

void LoadTheatreTextures(std::uint8_t t) {
    // Emptied first so that a failing cut cannot leave the previous theatre's textures in place.
    GSeaTextures = plat::ImageList(TileSize, TileSize, true);
    GSeaTextures = CutTheatreTextures(t);
}
