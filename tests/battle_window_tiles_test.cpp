// Composed tiles checked pixel by pixel against small picture lists whose
// every picture is one colour in one known place.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "battle/ship_overlay.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/color.h"
#include "support/recording_display.h"
#include "tools/sprite_sheets.h"
#include "unit_placement.h"

namespace {

using plat::Color;
using plat::MakeColor;

// The colour of picture i of list `tag`.
constexpr Color Pic(int tag, int i) { return MakeColor(tag, i % 256, 1 + i / 256); }

// Each tag becomes the red channel of Pic, so one pixel names the list it came from and its green
// and blue name the picture. The values must stay distinct, and none may match a colour the
// drawing code paints itself, such as navy, yellow or red.
enum Tag {
    kBg = 10, kSea = 20, kLand = 30, kJungle = 40, kSym = 50, kCorner = 60, kBadge = 70, kBadgeActed = 71,
    kBadgeComputer = 72, kSprite = 80, kSpriteComputer = 81, kPart = 90, kPartComputer = 91, kHatch = 100
};

// n pictures, each filling r with its colour; masked lists leave the rest transparent.
plat::ImageList Blocks(int n, const plat::Rect& r, int tag, bool masked, int w = 42, int h = 42) {
    // The masked flag has to agree with the Add call below: a masked list gets a picture and a
    // mask, a plain one the picture alone.
    plat::ImageList list(w, h, masked);
    for (int i = 0; i < n; ++i) {
        // White is the ground that turns transparent in a masked list, so whatever was drawn
        // earlier shows through outside r.
        plat::Bitmap b(w, h, plat::clWhite);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) b.SetPixel(x, y, Pic(tag, i));
        // The corner ends at pixel 9 and the land block starts at 10, so (2, 2) tests the green
        // and (20, 20) the land itself.
        if (tag == kLand)  // every land picture has a pure-green corner
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) b.SetPixel(x, y, plat::clGreen);
        // The picture serves as its own mask.
        if (masked) list.Add(b, b);
        else list.Add(b);
    }
    return list;
}

// The member initialisers copy the global lists at the moment of construction, so the object must
// be built before a test replaces them. A list that SetUp replaces has to appear both here and in
// Restore, or later tests would draw with coloured blocks.
struct SavedLists {
    plat::ImageList bg = GCellBackgrounds, sea = GSeaTextures, land = GLandTiles, jungle = GJungleTiles,
                    sym = GSymbolImages, corner = GCornerPieces, badge = GClassBadges, acted = GClassBadgesActed,
                    computer = GComputerClassBadges, player = GPlayerSprites, enemy = GComputerSprites,
                    parts = GPlayerShipParts, enemyParts = GComputerShipParts, hatch = GLandHatching;
    void Restore() {
        GCellBackgrounds = bg, GSeaTextures = sea, GLandTiles = land, GJungleTiles = jungle, GSymbolImages = sym;
        GCornerPieces = corner, GClassBadges = badge, GClassBadgesActed = acted, GComputerClassBadges = computer;
        GPlayerSprites = player, GComputerSprites = enemy, GPlayerShipParts = parts, GComputerShipParts = enemyParts;
        GLandHatching = hatch;
    }
};

// Puts known one-colour lists and an empty map in place of the real data, then puts the saved
// lists back. The blocks lie so that each layer has a probe point of its own: (1, 1) for the
// background, (31, 31) for the sea, (20, 20) for land or a sprite, (40, 40) for a corner piece.
class TileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the first list is assigned, since this is when the originals are
        // copied.
        saved.emplace();
        InitUnitTypes();
        ResetBattleState();
        GMapSizeX = GMapSizeY = 16;
        GCellBackgrounds = Blocks(7, {0, 0, 42, 42}, kBg, false);
        GSeaTextures = Blocks(34, {30, 30, 34, 34}, kSea, true);
        GLandTiles = Blocks(50, {10, 10, 42, 42}, kLand, true);
        GJungleTiles = Blocks(36, {0, 0, 42, 42}, kJungle, false);
        GSymbolImages = Blocks(12, {0, 20, 10, 30}, kSym, true);
        GCornerPieces = Blocks(16, {36, 36, 42, 42}, kCorner, true);
        GClassBadges = Blocks(45, {0, 0, 14, 10}, kBadge, false, 14, 10);
        GClassBadgesActed = Blocks(45, {0, 0, 14, 10}, kBadgeActed, false, 14, 10);
        GComputerClassBadges = Blocks(45, {0, 0, 14, 10}, kBadgeComputer, false, 14, 10);
        // Eight pictures per sprite row, one for each heading: the index is BMP * 8 + heading.
        // With 424 pictures the index passes 255, which is why Pic carries the overflow in blue:
        // picture 300 is (80, 44, 2).
        GPlayerSprites = Blocks(53 * 8, {18, 18, 24, 24}, kSprite, true);
        GComputerSprites = Blocks(53 * 8, {18, 18, 24, 24}, kSpriteComputer, true);
        GPlayerShipParts = Blocks(144, {30, 0, 36, 6}, kPart, true);
        GComputerShipParts = Blocks(144, {30, 0, 36, 6}, kPartComputer, true);
        GLandHatching = Blocks(3, {40, 10, 42, 12}, kHatch, true);
        GCompositeBitmap = plat::Bitmap(42, 42);
        CreateViewBuffers();
        // Clears far more than the 16 x 16 map, because cells written by an earlier test could
        // otherwise show up once a test uses a larger size.
        for (int x = 1; x <= 100; ++x)
            for (int y = 1; y <= 100; ++y) GMap(x, y) = GpM(x, y) = 0;
    }
    void TearDown() override {
        // The form goes first, while the display, the lists and the application object it was used
        // with are still in place.
        window.reset();
        InstallRecordingDisplay();
        saved->Restore();
        ResetBattleState();
        plat::App().ResetForTests();
    }

    // The strategic view needs the window's view button.
    void Strategic(int mapX = 96, int mapY = 96) {
        // The game directory is set before the form is constructed. The form is made once per
        // test, so further calls change just the map size.
        GGameDir = TALLORN_GAME_DIR;
        if (!window) window = std::make_unique<TForm1>();
        // The drawing takes its view from this button, which reads TAC while the strategic view is
        // on.
        window->sbtSTR.SetCaption("TAC");
        GMapSizeX = mapX;
        GMapSizeY = mapY;
    }

    // Reads the shared tile bitmap, which the next draw call overwrites. To compare two tiles,
    // copy the first one.
    static Color At(int x, int y) { return GTileBitmap.Pixel(x, y); }

    // Writes a unit straight into GUnits and GMap, bypassing the game's own placement. The caller
    // must pass a heading of 0 to 7 and, for a two-cell type, a bow whose stern cell is also on
    // the map.
    static std::uint16_t Place(std::uint16_t id, int type, int x, int y, int heading, int vid = 1) {
        TUnitRec& u = GUnits[id];
        u = TUnitRec{};
        u.TIP = static_cast<std::uint8_t>(type);
        u.oklop = GUnitTypes[type].Armour;
        u.PieceSet = GUnitTypes[type].CornerSet;
        u.BMP = GUnitTypes[type].SpriteRow;
        u.Heading = static_cast<std::uint8_t>(heading);
        u.VID = static_cast<std::uint8_t>(vid);
        u.Alive = 1;
        u.X = static_cast<std::uint8_t>(x);
        u.Y = static_cast<std::uint8_t>(y);
        // The cell code is saved before the id overwrites it, since it is the terrain drawn under
        // the unit.
        u.POZADINA = GMap(x, y);
        GMap(x, y) = id;
        if (IsTwoCellType(type)) {
            // Steps for headings 0 to 7, clockwise from east with y growing downwards. The stern
            // lies one step back: heading 1 with the bow at (6, 6) puts it at (5, 5).
            static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
            static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            // The stern is a record of its own, 100 slots above the bow, and uses the next sprite
            // row. Armour and piece set are filled in for the bow alone.
            TUnitRec& s = GUnits[id + 100];
            s = TUnitRec{};
            s.TIP = u.TIP;
            s.X = static_cast<std::uint8_t>(x - kDx[heading]);
            s.Y = static_cast<std::uint8_t>(y - kDy[heading]);
            s.Heading = u.Heading;
            s.VID = u.VID;
            s.Alive = 1;
            s.BMP = static_cast<std::uint16_t>(u.BMP + 1);
            s.POZADINA = GMap(s.X, s.Y);
            GMap(s.X, s.Y) = static_cast<std::uint16_t>(id + 100);
        }
        return id;
    }

    // The first two-cell type that is (or is not) one of the special ships.
    static int TwoCellType(bool special) {
        // Types without a corner set are passed over. The result is 0 when nothing fits, so
        // callers must check it.
        for (int t = 50; t <= 79; ++t)
            if (GUnitTypes[t].Defined() && GSpecialShipTypes.test(t) == special && GUnitTypes[t].CornerSet > 0) return t;
        return 0;
    }

    // Empty until SetUp fills it, which keeps the moment of copying under SetUp's control.
    std::optional<SavedLists> saved;
    std::unique_ptr<TForm1> window;
};

TEST_F(TileTest, TheBackgroundFollowsCoverageAndView) {
    // Indexed by coverage, the tens digit of a cell code: 130 is tile 1, coverage 3, no corner
    // pieces. Coverages 3 and 4 share the backgrounds of 1 and 2.
    const int tactical[5] = {0, 1, 2, 1, 2};
    const int strategic[5] = {5, 4, 3, 4, 3};
    const int strategic24[5] = {5, 6, 3, 6, 3};
    for (int cov = 0; cov <= 4; ++cov) {
        DrawMapTile(static_cast<std::uint16_t>(100 + cov * 10), 3, 3);
        EXPECT_EQ(At(1, 1), Pic(kBg, tactical[cov])) << cov;
        EXPECT_EQ(At(31, 31), Pic(kSea, 0)) << "the sea texture over it";
    }
    DrawMapTile(0, 3, 3);
    EXPECT_EQ(At(31, 31), Pic(kBg, 0)) << "code 0: the background alone";
    Strategic();
    for (int cov = 0; cov <= 4; ++cov) {
        DrawMapTile(static_cast<std::uint16_t>(100 + cov * 10), 3, 3);
        EXPECT_EQ(At(1, 1), Pic(kBg, strategic[cov])) << cov;
    }
    DrawMapTile(0, 3, 3);
    EXPECT_EQ(At(1, 1), Pic(kBg, 5));
    // On the 24-wide map coverages 1 and 3 take background 6 instead of 4; the others stay the
    // same.
    Strategic(24, 30);
    for (int cov = 0; cov <= 4; ++cov) {
        DrawMapTile(static_cast<std::uint16_t>(100 + cov * 10), 3, 3);
        EXPECT_EQ(At(1, 1), Pic(kBg, strategic24[cov])) << cov;
    }
}

TEST_F(TileTest, LandHatchingByCoverageAndViewAndSeaOverLand) {
    const std::uint16_t lowland = 370 * 100;  // land group 10, land picture 0
    DrawMapTile(lowland + 30, 3, 3);
    EXPECT_EQ(At(20, 20), Pic(kLand, 0));
    // Pixel (40, 10) lies in both the land block and the hatching block, so its colour tells
    // whether hatching was laid on top.
    EXPECT_EQ(At(40, 10), Pic(kHatch, 0));
    DrawMapTile(lowland + 20, 3, 3);
    EXPECT_EQ(At(40, 10), Pic(kLand, 0)) << "coverage 2: no hatching";
    // Land group tile 37 q + a: land picture q - 8 and sea texture a - 1, never hatched.
    DrawMapTile(static_cast<std::uint16_t>((370 + 5) * 100 + 40), 3, 3);
    // Tile 375 is 37 * 10 + 5, so q = 10 gives land picture 2 and a = 5 gives sea texture 4.
    EXPECT_EQ(At(20, 20), Pic(kLand, 2));
    EXPECT_EQ(At(31, 31), Pic(kSea, 4));
    EXPECT_EQ(At(40, 10), Pic(kLand, 2));
    Strategic();
    DrawMapTile(lowland + 40, 3, 3);
    EXPECT_EQ(At(40, 10), Pic(kHatch, 2));
    Strategic(24, 40);
    DrawMapTile(lowland + 40, 3, 3);
    EXPECT_EQ(At(40, 10), Pic(kHatch, 1));
    Strategic(40, 24);  // the width alone picks the hatching
    DrawMapTile(lowland + 40, 3, 3);
    EXPECT_EQ(At(40, 10), Pic(kHatch, 2));
}

TEST_F(TileTest, PureGreenShowsTheJungleOnlyInJunglePieces) {
    // Land picture 4 (the jungle) and 25 (a jungle shore) show the mosaic piece of their cell.
    DrawMapTile(518 * 100, 7, 8);
    // The mosaic is 6 x 6 and repeats. Adding 5 before the remainder turns the 1-based cell into a
    // 0-based column or row: cell (7, 8) gives column 0, row 1, picture 6.
    EXPECT_EQ(At(2, 2), Pic(kJungle, (7 + 5) % 6 + ((8 + 5) % 6) * 6));
    // Only the green pixels are replaced; the rest of the land picture stays.
    EXPECT_EQ(At(20, 20), Pic(kLand, 4));
    DrawMapTile(575 * 100, 1, 1);
    EXPECT_EQ(At(2, 2), Pic(kJungle, 0));
    // Any other piece keeps its green.
    DrawMapTile(370 * 100, 7, 8);
    EXPECT_EQ(At(2, 2), plat::clGreen);
    DrawMapTile(560 * 100, 7, 8);
    EXPECT_EQ(At(2, 2), plat::clGreen);
    EXPECT_TRUE(IsJunglePiece(4));
    EXPECT_TRUE(IsJunglePiece(43));
    EXPECT_TRUE(IsJunglePiece(48));
    EXPECT_FALSE(IsJunglePiece(44));
    EXPECT_FALSE(IsJunglePiece(47));
    EXPECT_FALSE(IsJunglePiece(24));
}

TEST_F(TileTest, LastSeenMarkShowsTheSilhouetteAndTheBadgeOfItsType) {
    DrawMapTile(62 * 100 + 10, 3, 3);
    EXPECT_EQ(At(1, 1), Pic(kBg, 1));
    EXPECT_EQ(At(5, 25), Pic(kSym, 11));  // picture 12, drawn as 11
    // The 14 x 10 badge starts at (15, 26), so (28, 35) is its last pixel and (29, 36) is already
    // background.
    EXPECT_EQ(At(15, 26), Pic(kBadgeComputer, GUnitTypes[73].IconIndex));
    EXPECT_EQ(At(28, 35), Pic(kBadgeComputer, GUnitTypes[73].IconIndex));
    EXPECT_EQ(At(29, 36), Pic(kBg, 1));
    EXPECT_EQ(GetLastSeenMarkImage(44).type, 2);
    EXPECT_EQ(GetLastSeenMarkImage(76).picture, 12);
    // Picture numbers count from 1 here, with 0 for no picture. Codes 43 and 77 lie just outside
    // the marks and must give nothing.
    EXPECT_EQ(GetLastSeenMarkImage(77).picture, 0);
    EXPECT_EQ(GetLastSeenMarkImage(43).type, 0);
}

TEST_F(TileTest, MoveRangeMarkerAndImpossibleCornerCounts) {
    // A tens digit of 5 is no coverage but the move-range marker: a 3 x 3 navy dot over background
    // 0.
    DrawMapTile(100 + 50, 3, 3);
    for (int x = 19; x <= 21; ++x)
        for (int y = 19; y <= 21; ++y) EXPECT_EQ(At(x, y), plat::clNavy);
    EXPECT_EQ(At(18, 18), Pic(kBg, 0));
    EXPECT_EQ(At(22, 22), Pic(kBg, 0));
    // Five or more corner pieces cannot be, but the cell is still drawn, not left as it was.
    GTileBitmap.Fill(plat::clFuchsia);
    // The fuchsia fill makes a skipped draw visible; without it the previous tile's background
    // would pass the check.
    DrawMapTile(100 + 5, 3, 3);
    EXPECT_EQ(At(1, 1), Pic(kBg, 0));
    GTileBitmap.Fill(plat::clFuchsia);
    DrawMapTile(100 + 9, 3, 3);
    EXPECT_EQ(At(1, 1), Pic(kBg, 0));
}

TEST_F(TileTest, ADiagonalShipThrowsItsCornerPiecesIntoTheCellsBesideIt) {
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) GMap(x, y) = 100;
    // Every shipped two-cell type has parts of its own; one without shows the generic pieces.
    const int plain = 53;
    // Clearing the flag makes type 53 an ordinary ship for this test, and the assertion below
    // confirms that the search now finds it first.
    GSpecialShipTypes.reset(plain);
    ASSERT_EQ(TwoCellType(false), plain);
    // Heading 1: bow (6, 6), stern (5, 5); pieces at (5, 6) corner 2 and (6, 5) corner 4.
    Place(P(1), plain, 6, 6, 1);
    // Needs the ship's record in place. It raises the units digit of the two cells beside the
    // diagonal, which is what DrawMapTile later reads to draw the pieces.
    UpdateShipOverlay(P(1), 0);
    ASSERT_EQ(CellUnits(GMap(5, 6)), 1);
    ASSERT_EQ(CellUnits(GMap(6, 5)), 1);
    const int set = GUnitTypes[plain].CornerSet;
    DrawMapTile(GMap(5, 6), 5, 6);
    // Four pictures per piece set, corners counted from 1: set 1, corner 2 is picture 5.
    EXPECT_EQ(At(40, 40), Pic(kCorner, set * 4 + 2 - 1));
    DrawMapTile(GMap(6, 5), 6, 5);
    EXPECT_EQ(At(40, 40), Pic(kCorner, set * 4 + 4 - 1));
    // Both halves of the ship itself.
    DrawUnitTile(P(1));
    // Bow and stern share the heading but use neighbouring sprite rows, so swapped halves would
    // fail here.
    EXPECT_EQ(At(20, 20), Pic(kSprite, GUnits[P(1)].BMP * 8 + 1));
    DrawUnitTile(P(101));
    EXPECT_EQ(At(20, 20), Pic(kSprite, GUnits[P(101)].BMP * 8 + 1));

    // A special ship draws its own part instead: corner 2 of (5, 6) lies by the bow at (6, 6).
    const int special = TwoCellType(true);
    ASSERT_NE(special, 0);
    Place(C(1), special, 10, 10, 1);
    GUnits[C(1)].PieceSet = GUnitTypes[special].CornerSet;
    UpdateShipOverlay(C(1), 0);
    const int group = GUnitTypes[special].SpecialGroup - 100;
    DrawMapTile(GMap(9, 10), 9, 10);
    // Each group holds eight parts, the stern's four corners first and then the bow's. For group
    // 2, corner 2 by the bow is 16 + 4 + 2 - 1 = 21, and corner 4 by the stern is 16 + 0 + 4 - 1 =
    // 19.
    EXPECT_EQ(At(32, 2), Pic(kPartComputer, group * 8 + 4 + 2 - 1));
    EXPECT_EQ(At(40, 40), Pic(kBg, 0)) << "no generic piece under the ship's own part";
    DrawMapTile(GMap(10, 9), 10, 9);
    EXPECT_EQ(At(32, 2), Pic(kPartComputer, group * 8 + 0 + 4 - 1)) << "corner 4 of (10, 9) lies by the stern";

    // A hidden ship throws no visible piece.
    Place(C(2), plain, 14, 14, 1, 0);
    UpdateShipOverlay(C(2), 0);
    DrawMapTile(GMap(13, 14), 13, 14);
    EXPECT_EQ(At(40, 40), Pic(kBg, 0));
}

TEST_F(TileTest, NeighbourReadsAtTheMapEdgeStayOnTheMap) {
    GMapSizeX = GMapSizeY = 16;
    GMap(1, 1) = 100 + 1;
    // The tens digit holds the piece set and the units digit the corner, plus 4 when visible, so
    // this is 18.
    GpM(1, 1) = 1 * 10 + 4 + 4;  // piece set 1, corner 4, visible: its neighbours are (0, 1) and (1, 2)
    EXPECT_NO_THROW(DrawMapTile(GMap(1, 1), 1, 1));
    // No ship is found beside the cell, so the generic piece is drawn: picture 7.
    EXPECT_EQ(At(40, 40), Pic(kCorner, 1 * 4 + 4 - 1));
    GMap(16, 16) = 100 + 1;
    GpM(16, 16) = 1 * 10 + 2 + 4;
    // Corner 2 looks at the cell to the right and the one above, and (17, 16) is off the map. The
    // next two calls try a cell far outside and a corner number that does not exist. False means
    // no ship part was drawn.
    EXPECT_FALSE(DrawNeighbourShipPart(16, 16, 2, 0));
    EXPECT_FALSE(DrawNeighbourShipPart(100, 100, 2, 0));
    EXPECT_FALSE(DrawNeighbourShipPart(1, 1, 7, 0));
}

// The row starts at (42 - full armour * pitch) / 2. Five pips at pitch 3 give (42 - 15) / 2 = 13,
// and ten at pitch 4 give 1. Damage therefore removes pips from the right and leaves the others
// where they were.
TEST_F(TileTest, ArmourPipsAreCentredOnTheFullArmourOfTheType) {
    // An aircraft with 5 of 5: 2-pixel pips at pitch 3 from x = 13.
    Place(P(1), 80, 3, 3, 0);
    DrawUnitTile(P(1));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(At(13 + 3 * k, 0), plat::clNavy) << k;
        EXPECT_EQ(At(14 + 3 * k, 1), plat::clNavy) << k;
        EXPECT_NE(At(15 + 3 * k, 0), plat::clNavy) << k;
    }
    EXPECT_NE(At(13, 2), plat::clNavy);
    // A battleship with 7 of 10: 3-pixel pips at pitch 4 from x = 1, red for the computer.
    Place(C(1), 63, 8, 8, 0);
    // Place fills in full armour, so the damage has to be set afterwards.
    GUnits[C(1)].oklop = 7;
    DrawUnitTile(C(1));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(At(1 + 4 * k, 0), plat::clRed) << k;
        EXPECT_EQ(At(3 + 4 * k, 1), plat::clRed) << k;
        EXPECT_NE(At(4 + 4 * k, 0), plat::clRed) << k;
    }
    // The eighth pip would start here, at 1 + 4 * 7.
    EXPECT_NE(At(29, 0), plat::clRed);
    // A cruiser heading south shows its pips on the stern, above the bow, in row 1.
    Place(P(2), 53, 12, 6, 2);
    // The pips belong on the upper cell of a vertical ship. Heading 2 has the bow at (12, 6) and
    // the stern at (12, 5), so the bow must stay bare.
    DrawUnitTile(P(2));
    EXPECT_NE(At((42 - 7 * 4) / 2, 0), plat::clNavy);
    DrawUnitTile(P(102));
    EXPECT_EQ(At((42 - 7 * 4) / 2, 1), plat::clNavy);
    EXPECT_NE(At((42 - 7 * 4) / 2, 0), plat::clNavy);
    // Heading north: row 0 on the bow.
    Place(P(3), 53, 12, 12, 6);
    DrawUnitTile(P(3));
    EXPECT_EQ(At((42 - 7 * 4) / 2, 0), plat::clNavy);
}

TEST_F(TileTest, TheBadgeSitsByHeadingAndTellsSideAndActed) {
    struct Case {
        std::uint16_t id;
        int type, heading;
        bool acted;
        // bx and by are the badge's top left pixel. The loop checks that pixel, the opposite one
        // at +13 and +9, and the pixel just left of the badge.
        int bx, by, tag;
    } cases[] = {
        {P(1), 26, 0, false, 13, 3, kBadge},
        {P(2), 26, 2, true, 28, 30, kBadgeActed},
        {C(1), 26, 1, false, 28, 8, kBadgeComputer},
        {P(91), 26, 6, false, 28, 4, kBadgeComputer},  // slots 91..98 wear the computer's badge
        {P(4), 80, 5, false, 14, 29, kBadge},
        {P(5), 53, 3, false, 24, 25, kBadge},         // a two-cell ship's (25, 26) moves to (24, 25)
        {P(6), 26, 3, false, 25, 26, kBadge},
    };
    int x = 1;
    for (const Case& c : cases) {
        // Steps of 3 keep the units apart, including the stern that the heading 3 ship puts at x +
        // 1.
        x += 3;
        Place(c.id, c.type, x, c.heading == 3 ? 3 : 8, c.heading);
        GUnits[c.id].Acted = c.acted ? 1 : 0;
        DrawUnitTile(c.id);
        const Color badge = Pic(c.tag, GUnitTypes[c.type].IconIndex);
        EXPECT_EQ(At(c.bx, c.by), badge) << c.id;
        EXPECT_EQ(At(c.bx + 13, c.by + 9), badge) << c.id;
        EXPECT_NE(At(c.bx - 1, c.by), badge) << c.id;
    }
    // An anti-submarine type gets a yellow bar under its badge.
    Place(P(7), 43, 14, 14, 0);
    DrawUnitTile(P(7));
    // At heading 0 the badge fills rows 3 to 12, so the bar begins directly below it and measures
    // 6 x 2 pixels.
    EXPECT_EQ(At(14, 13), plat::clYellow);
    EXPECT_EQ(At(19, 14), plat::clYellow);
    EXPECT_NE(At(20, 13), plat::clYellow);
    EXPECT_NE(At(14, 15), plat::clYellow);
}

TEST_F(TileTest, PicturesMarkersAndHiddenUnits) {
    // Set before Place, which stores it as the terrain under the unit.
    GMap(3, 3) = 100 + 20;
    Place(P(1), 43, 3, 3, 5);
    GUnits[P(1)].Marked = 1;
    DrawUnitTile(P(1));
    EXPECT_EQ(At(20, 20), Pic(kSprite, GUnits[P(1)].BMP * 8 + 5));
    // The mark is a 6 x 6 yellow square in the top left corner with navy drawing inside it.
    EXPECT_EQ(At(0, 0), plat::clYellow);
    EXPECT_EQ(At(5, 5), plat::clYellow);
    EXPECT_EQ(At(2, 3), plat::clNavy);
    EXPECT_NE(At(6, 6), plat::clYellow);
    // Port artillery 103: row BMP * 8 + 1 whatever the heading, no badge.
    Place(C(2), 103, 5, 5, 6);
    DrawUnitTile(C(2));
    EXPECT_EQ(At(20, 20), Pic(kSpriteComputer, GUnits[C(2)].BMP * 8 + 1));
    // This is where the badge for heading 6 would start.
    EXPECT_EQ(At(28, 4), Pic(kBg, 0));
    // A hidden computer unit draws exactly like the terrain under it.
    Place(C(3), 43, 7, 7, 0, 0);
    // Place has saved code 0 here, so the terrain is put in afterwards, with the coverage the
    // comparison tile uses.
    GUnits[C(3)].POZADINA = 100 + 20;
    DrawUnitTile(C(3));
    // A copy is needed because the next call draws into the same bitmap.
    plat::Bitmap hidden = GTileBitmap;
    DrawMapTile(100 + 20, 7, 7);
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x) ASSERT_EQ(hidden.Pixel(x, y), At(x, y));
}

TEST_F(TileTest, FieldsThatIndexTablesAreCheckedFirst) {
    Place(P(1), 43, 3, 3, 0);
    // Unchecked, BMP * 8 + 9 would pick picture 1 of the next sprite row.
    GUnits[P(1)].Heading = 9;
    GTileBitmap.Fill(plat::clFuchsia);
    EXPECT_NO_THROW(DrawUnitTile(P(1)));
    EXPECT_EQ(At(20, 20), Pic(kBg, 0)) << "no picture of another row";
    GUnits[P(1)].Heading = 0;
    GUnits[P(1)].TIP = 200;
    // For an impossible type the test asks just that nothing throws; the resulting pixels are left
    // open.
    EXPECT_NO_THROW(DrawUnitTile(P(1)));
    EXPECT_NO_THROW(DrawUnitBadge(P(1), 12));
    EXPECT_NO_THROW(DrawArmourPips(P(1)));
    EXPECT_NO_THROW(DrawUnitTile(0));
}

}  // namespace

// Runs on the real land sheet rather than the coloured blocks, so it stands outside the fixture.
// DrawMapTile swaps green for jungle in jungle pieces alone, and a green pixel in another picture
// would stay on screen as green.
TEST(JungleKeyCheck, TheLandSheetHoldsTheJungleKeyOnlyInJunglePieces) {
    plat::Bitmap sheet;
    sheet.LoadFromFile(std::string(TALLORN_GAME_DIR) + "/BMP/MR_ZEM.BMP");
    EXPECT_EQ(tools::CheckSheetContent("MR_ZEM.BMP", sheet), std::vector<std::string>{});
    plat::Bitmap jungleShore = sheet;
    // Pictures sit five to a row at a pitch of 43 pixels, so picture 25 is column 0, row 5. The
    // offset of 20 lands well inside it.
    jungleShore.SetPixel(43 * 0 + 20, 43 * 5 + 20, plat::clGreen);  // picture 25, a jungle shore
    EXPECT_EQ(tools::CheckSheetContent("MR_ZEM.BMP", jungleShore), std::vector<std::string>{});
    // 5, 24 and 44 are direct neighbours of the jungle pieces 4, 25 and 43, where a range off by
    // one would show.
    for (int k : {0, 5, 24, 44, 49}) {
        // A fresh copy each round keeps the expected list at exactly one message.
        plat::Bitmap damaged = sheet;
        damaged.SetPixel(43 * (k % 5) + 20, 43 * (k / 5) + 20, plat::clGreen);
        EXPECT_EQ(tools::CheckSheetContent("MR_ZEM.BMP", damaged),
                  std::vector<std::string>{"land picture " + std::to_string(k) + " holds pure green, the jungle's key"})
            << k;
    }
}
