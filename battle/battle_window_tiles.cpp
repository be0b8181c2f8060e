// Tiles and unit pictures: every cell of the map views is composed in the one
// 42 x 42 work bitmap before it is drawn or stretched into a view.
#include <cstddef>

#include "battle/battle_window.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/color.h"

namespace {

// Cell backgrounds by coverage level: tactical, strategic, strategic on a 24-cell map.
constexpr int kBackground[3][5] = {{0, 1, 2, 1, 2}, {5, 4, 3, 4, 3}, {5, 6, 3, 6, 3}};

struct TBadgePos {
    int x, y;
};
// Both tables are indexed by heading, 0 to 7, and give the badge's upper left corner within the
// 42-pixel tile. DrawUnitBadge checks the heading before it reads them.
constexpr TBadgePos kAirBadge[8] = {{0, 29}, {0, 0}, {0, 29}, {0, 0}, {0, 0}, {14, 29}, {0, 29}, {14, 29}};
constexpr TBadgePos kShipBadge[8] = {{13, 3}, {28, 8}, {28, 30}, {25, 26}, {13, 3}, {28, 8}, {28, 4}, {25, 26}};

// The unit type of a record, or nullptr when its type id lies outside the table.
const TUnitType* TypeOf(const TUnitRec& u) {
    if (!GUnitTypes.InRange(u.TIP)) return nullptr;
    return &GUnitTypes[u.TIP];
}

// A map value, or 0 for a cell off the played map.
std::uint16_t MapValueAt(int x, int y) {
    return OnMap(x, y) ? GMap(x, y) : 0;
}

// Cell (1, 1) takes piece 0 and so does (7, 1); cell (3, 2) takes 2 + 1 * 6 = 8. The extra + 6
// keeps the remainder from going negative for coordinates below the map.
void ShowJungle(int x, int y) {
    // The jungle mosaic lines up across neighbouring cells in blocks of 6 x 6.
    const int piece = ((x + 5) % 6 + 6) % 6 + (((y + 5) % 6 + 6) % 6) * 6;
    plat::Canvas& composite = GCompositeBitmap.Canvas();
    if (GCompositeBitmap.Width() != TileSize || GCompositeBitmap.Height() != TileSize)
        GCompositeBitmap = plat::Bitmap(TileSize, TileSize);
    GJungleTiles.Draw(composite, 0, 0, piece);
    const std::size_t n = static_cast<std::size_t>(TileSize) * TileSize;
    plat::Color* tile = GTileBitmap.Pixels();
    const plat::Color* jungle = GCompositeBitmap.Pixels();
    // Just the pixels of exactly clGreen are replaced, so sea, coast lines and pieces already
    // drawn in other colours stay visible. Both bitmaps must hold TileSize * TileSize pixels for
    // this loop.
    for (std::size_t i = 0; i < n; ++i)
        if (tile[i] == plat::clGreen) tile[i] = jungle[i];
}

// Unlike a bare Rectangle call this puts the canvas's pen and brush back, so it can be used in the
// middle of composing a tile.
void FilledBox(plat::Canvas& c, int x1, int y1, int x2, int y2, plat::Color pen, plat::Color brush) {
    const plat::Pen oldPen = c.pen;
    const plat::Brush oldBrush = c.brush;
    c.pen.color = pen;
    c.pen.mode = plat::PenMode::Copy;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.color = brush;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(x1, y1, x2, y2);
    c.pen = oldPen;
    c.brush = oldBrush;
}

}  // namespace

// The jungle, its coast and corner pieces, and the atoll with its palm grove.
bool IsJunglePiece(int landImage) { return landImage == 4 || (landImage >= 25 && landImage <= 43) || landImage == 48; }

bool IsBowId(std::uint16_t id) {
    return (id > PlayerUnitBase && id < PlayerUnitBase + 100) || (id > ComputerUnitBase && id < ComputerUnitBase + 100);
}

TLastSeenImage GetLastSeenMarkImage(std::uint16_t tile) {
    static constexpr TLastSeenImage kMarks[33] = {
        {8, 2},   {8, 3},   {8, 6},   {9, 10},  {9, 13},  {9, 16},  {10, 20}, {10, 30}, {10, 40}, {10, 43}, {10, 46},
        {11, 50}, {11, 53}, {11, 56}, {11, 60}, {11, 63}, {11, 66}, {12, 70}, {12, 73}, {12, 76}, {12, 71}, {12, 72},
        {12, 78}, {11, 51}, {11, 52}, {10, 23}, {10, 26}, {9, 18},  {11, 68}, {11, 58}, {11, 54}, {10, 48}, {12, 74}};
    // The table has 33 entries, so the two tile limits must not span more than that. Tiles outside
    // them get an empty result.
    if (tile < kTileFirstLastSeen || tile > kTileLastLastSeen) return {};
    return kMarks[tile - kTileFirstLastSeen];
}

// The layers go on from the bottom up: background, land or sea, hatching, overlay pieces, jungle,
// marker. Each may cover the one before, so their order decides what is seen. The result stays in
// GTileBitmap.
void DrawMapTile(std::uint16_t code, int x, int y) {
    plat::Canvas& c = GTileBitmap.Canvas();
    const plat::Color pen = c.pen.color;
    const bool strategic = StrategicViewShown();
    if (code == 0) {
        GCellBackgrounds.Draw(c, 0, 0, strategic ? 5 : 0);
        return;
    }
    const int z = CellTile(code);
    const int tens = CellTens(code);
    // The tens digit packs two values: 7 means coverage 2 with marker 1.
    const int coverage = tens % 5;
    const int marker = tens / 5;
    // A count of five or more corner pieces cannot be right, but the cell is
    // still drawn: the overlay layer says which pieces there are.
    const int pieces = CellUnits(code);
    GCellBackgrounds.Draw(c, 0, 0, kBackground[strategic ? (Map24() ? 2 : 1) : 0][coverage]);

    const int q = z / 37;
    bool hatching = false;
    bool jungle = false;
    if (q == 0) {
        if (z >= 1) GSeaTextures.Draw(c, 0, 0, z - 1);
    } else if (z >= 37 && z <= 43) {
        GSymbolImages.Draw(c, 0, 0, z - 37);
    } else if (z >= kTileFirstLastSeen && z <= kTileLastLastSeen) {
        const TLastSeenImage mark = GetLastSeenMarkImage(static_cast<std::uint16_t>(z));
        GSymbolImages.Draw(c, 0, 0, mark.picture - 1);
        if (GUnitTypes.InRange(mark.type)) GComputerClassBadges.Draw(c, 15, 26, GUnitTypes[mark.type].IconIndex);
    } else if (q >= 10 && q <= 14) {
        const int a = z - 37 * q;
        // Steps of 37 pair a land picture with a sea texture. z = 372 gives q = 10 and a = 2, so
        // land picture 2 with sea texture 1 over it; z = 407 gives q = 11 and a = 0, so land
        // picture 1 alone, open to hatching.
        const int image = a == 0 ? q - 10 : q - 8;
        GLandTiles.Draw(c, 0, 0, image);
        jungle = IsJunglePiece(image);
        if (a == 0) hatching = true;
        else GSeaTextures.Draw(c, 0, 0, a - 1);
    } else if (q == 15 || q == 16) {
        GLandTiles.Draw(c, 0, 0, z - 550);
        jungle = IsJunglePiece(z - 550);
        hatching = true;
    }
    if (hatching && coverage >= 3) GLandHatching.Draw(c, 0, 0, !strategic ? 0 : (GMapSizeX == 24 ? 1 : 2));

    if (pieces != 0 && TMapLayer::InRange(x, y)) {
        DecodeOverlayCell(x, y);
        for (int i = 1; i <= 2; ++i) {
            const TOverlayPart p = GOverlayInfo[i];
            if (p.Value == 0 || p.Hidden != 0) continue;
            // The plain corner piece is drawn when no neighbouring ship supplies its own part:
            // Tens = 2 and Units = 3 give piece 2 * 4 + 3 - 1 = 10.
            if (!DrawNeighbourShipPart(x, y, p.Units, p.Computer)) GCornerPieces.Draw(c, 0, 0, p.Tens * 4 + p.Units - 1);
        }
    }
    if (jungle) ShowJungle(x, y);
    if (marker == 1) FilledBox(c, 19, 19, 22, 22, plat::clNavy, plat::clNavy);
    c.pen.color = pen;
}

bool DrawNeighbourShipPart(int x, int y, int corner, int computer) {
    static constexpr int kFirst[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr int kSecond[5][2] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    if (corner < 1 || corner > 4) return false;
    // Two of the four adjoining cells can own this corner. For corner 1 the cell above is asked
    // first, and the one to the left when no unit stands there.
    std::uint16_t n = MapValueAt(x + kFirst[corner][0], y + kFirst[corner][1]);
    if (!IsUnitId(n)) n = MapValueAt(x + kSecond[corner][0], y + kSecond[corner][1]);
    if (!IsUnitId(n)) return false;
    const TUnitType* type = TypeOf(GUnits[n]);
    if (!type || !GSpecialShipTypes.test(GUnits[n].TIP) || type->SpecialGroup < 100) return false;
    const int half = IsBowId(n) ? 4 : 0;
    const plat::ImageList& parts = computer == 0 ? GPlayerShipParts : GComputerShipParts;
    // Eight pictures per group, four for the stern and then four for the bow: group 102, bow,
    // corner 3 gives 2 * 8 + 4 + 2 = 22.
    parts.Draw(GTileBitmap.Canvas(), 0, 0, (type->SpecialGroup - 100) * 8 + half + corner - 1);
    return true;
}

void DrawUnitBadge(std::uint16_t id, int heading) {
    if (!IsUnitId(id) || heading < 0 || heading > 7) return;
    const TUnitRec& u = GUnits[id];
    const TUnitType* type = TypeOf(u);
    if (!type) return;
    TBadgePos pos = IsAircraftType(u.TIP) ? kAirBadge[heading] : kShipBadge[heading];
    if (IsTwoCellType(u.TIP) && pos.x == 25 && pos.y == 26) pos = {24, 25};
    // Units PlayerUnitBase + 91 to + 98 carry the computer's badge although their ids lie in the
    // player's range.
    const bool computerBadge = id > ComputerUnitBase || (id >= PlayerUnitBase + 91 && id <= PlayerUnitBase + 98);
    const plat::ImageList& list = computerBadge ? GComputerClassBadges : (u.Acted != 0 ? GClassBadgesActed : GClassBadges);
    plat::Canvas& c = GTileBitmap.Canvas();
    list.Draw(c, pos.x, pos.y, type->IconIndex);
    if (GAntiSubTypes.test(u.TIP))
        FilledBox(c, pos.x + 1, pos.y + 10, pos.x + 7, pos.y + 12, plat::clYellow, plat::clYellow);
}

void DrawArmourPips(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    const TUnitType* type = TypeOf(u);
    if (!type) return;
    const bool air = IsAircraftType(u.TIP);
    const int w = air ? 2 : 3;
    const int pitch = air ? 3 : 4;
    const bool stern = (id >= PlayerUnitBase + 101 && id <= PlayerUnitBase + 199) || id >= ComputerUnitBase + 101;
    int count = 0;
    int row = 0;
    // A two-cell ship shows its pips on one cell: the stern's for headings 1, 2 and 3, the bow's
    // otherwise. The strength is read from the bow's record in both cases, which for a stern is id
    // - 100.
    if (stern) {
        count = GUnits[id - 100].oklop;
        if (u.Heading != 1 && u.Heading != 2 && u.Heading != 3) return;
        row = u.Heading == 2 ? 1 : 5;
    } else {
        count = u.oklop;
        const bool twoCell = IsTwoCellType(u.TIP);
        if (twoCell && (u.Heading == 1 || u.Heading == 2 || u.Heading == 3)) return;
        row = twoCell && (u.Heading == 5 || u.Heading == 7) ? 3 : 0;
    }
    // Centred by the type's full armour, not by what is left, so the row loses pips at its right
    // end without shifting. Armour 5 with pitch 4 starts at (42 - 20) / 2 = 11.
    const int left = (TileSize - type->Armour * pitch) / 2;
    const plat::Color colour = IsPlayerUnitId(id) ? plat::clNavy : plat::clRed;
    plat::Canvas& c = GTileBitmap.Canvas();
    for (int k = 1; k <= count; ++k) {
        const int px = left + (k - 1) * pitch;
        FilledBox(c, px, row, px + w, row + 2, colour, colour);
    }
}

void DrawUnitTile(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    DrawMapTile(u.POZADINA, u.X, u.Y);
    if (u.VID != 1) return;
    plat::Canvas& c = GTileBitmap.Canvas();
    const bool artillery = IsPortArtilleryType(u.TIP);
    // The badge goes on before the unit's picture, which may therefore cover part of it. Sterns
    // get none, so a long ship shows a single badge.
    if (IsBowId(id) && !artillery) DrawUnitBadge(id, u.Heading);
    const int row = u.BMP * 8;
    if (artillery) {
        // For port artillery the type picks the picture within the row and the heading is ignored.
        if (u.TIP == 100) GComputerSprites.Draw(c, 0, 0, row + 2);
        else if (u.TIP == 103) GComputerSprites.Draw(c, 0, 0, row + 1);
        else if (u.TIP == 106) GComputerSprites.Draw(c, 0, 0, row);
    } else if (u.Heading <= 7) {
        // A heading outside 0..7 would show the next picture row's unit.
        (id > ComputerUnitBase ? GComputerSprites : GPlayerSprites).Draw(c, 0, 0, row + u.Heading);
    }
    DrawArmourPips(id);
    if (u.Marked == 1 || u.Marked == 2) FilledBox(c, 0, 0, 6, 6, plat::clYellow, plat::clNavy);
}

// Returns false for a value of 59901 or more that is no unit. Nothing has been composed then and
// GTileBitmap still holds the previous cell, so the caller must not draw it.
bool ComposeViewCell(int x, int y) {
    const std::uint16_t v = MapValueAt(x, y);
    if (v < 59901) {
        DrawMapTile(v, x, y);
        return true;
    }
    if (!IsUnitId(v)) return false;
    if (GUnits[v].VID > 0) DrawUnitTile(v);
    else DrawMapTile(GUnits[v].POZADINA, x, y);
    return true;
}
