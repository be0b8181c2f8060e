/*
 * Checks which cells a unit can reach, in two forms. ComputeMoveRange fills GReachGrid, indexed by
 * the offset from the unit, while ShowMoveRange writes marks into the cell codes and removes them
 * again. The two differ on purpose where a hidden enemy stands, so several tests run both on the
 * same position.
 */
#include <map>

#include "tests/rules_fixture.h"

namespace {

class MoveRangeTest : public RulesFixture {
protected:
    // The mark lives in the tens digit of the cell code. Coverage in these tests is 0 to 4, so 5
    // or more means marked.
    int MarkedCells() const {
        int n = 0;
        for (int x = 1; x <= GMapSizeX; ++x)
            for (int y = 1; y <= GMapSizeY; ++y)
                if (CellTens(CellCode(x, y)) >= 5) ++n;
        return n;
    }
    // Adds up the grid values, which gives a count because a reachable cell holds 1.
    int FlaggedCells() const {
        int n = 0;
        for (int dx = -10; dx <= 10; ++dx)
            for (int dy = -10; dy <= 10; ++dy) n += GReachGrid(dx, dy);
        return n;
    }
    static bool Marked(int x, int y) { return CellTens(CellCode(x, y)) >= 5; }
};

TEST_F(MoveRangeTest, PortArtilleryReachesNothingAndTheOwnCellIsNeverTaken) {
    Place(P(1), 103, 8, 8);
    ShowMoveRange(P(1), true);
    EXPECT_EQ(MarkedCells(), 0);
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    EXPECT_EQ(FlaggedCells(), 0);

    // From (4, 4) the square spans 1 to 7 both ways, so the map edge cuts nothing off: 49 - 1 =
    // 48.
    Place(P(2), 43, 4, 4);  // speed 3 on open sea: a 7 x 7 square less its own cell
    ComputeMoveRange(P(2), MoveRangeMode::Compute);
    EXPECT_EQ(FlaggedCells(), 48);
    EXPECT_EQ(GReachGrid(0, 0), 0);
    ShowMoveRange(P(2), true);
    EXPECT_EQ(MarkedCells(), 48);
    EXPECT_EQ(GUnits[P(2)].POZADINA, 0);
}

TEST_F(MoveRangeTest, LandStopsShipsButNotAircraft) {
    // The wall fills the whole column, so no ship can go round it to reach offset 2.
    for (int y = 1; y <= 16; ++y) GMap(6, y) = kLand;
    Place(P(1), 43, 5, 8);
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    for (int dy = -3; dy <= 3; ++dy) {
        EXPECT_EQ(GReachGrid(1, dy), 0);
        EXPECT_EQ(GReachGrid(2, dy), 0);
    }
    ShowMoveRange(P(1), true);
    EXPECT_FALSE(Marked(6, 8));
    // Marks are stored in the map itself, so they are taken out before the next unit is placed.
    ShowMoveRange(P(1), false);

    Place(P(2), 80, 5, 3);
    ComputeMoveRange(P(2), MoveRangeMode::Compute);
    EXPECT_EQ(GReachGrid(1, 0), 1);
    EXPECT_EQ(GReachGrid(4, 0), 1);
}

TEST_F(MoveRangeTest, HiddenEnemyIsPassedOnlyOnTheDisplay) {
    // A corridor along row 8 with the hidden enemy in its way.
    for (int x = 1; x <= 16; ++x) GMap(x, 7) = GMap(x, 9) = kLand;
    Place(P(1), 43, 2, 8);
    Place(C(1), 43, 3, 8, 0, 0);
    ShowMoveRange(P(1), true);
    EXPECT_EQ(CellTens(GUnits[C(1)].POZADINA), 5);  // the mark sits under the enemy
    // The map cell still holds the enemy's id; the tile code, and with it the mark, is kept in the
    // unit's POZADINA.
    EXPECT_EQ(GMap(3, 8), C(1));
    EXPECT_TRUE(Marked(4, 8));
    EXPECT_TRUE(Marked(5, 8));
    ShowMoveRange(P(1), false);
    EXPECT_EQ(GUnits[C(1)].POZADINA, 0);

    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    // The real calculation stops at the hidden enemy although the display ran on through it to (5,
    // 8).
    EXPECT_EQ(GReachGrid(1, 0), 0);
    EXPECT_EQ(GReachGrid(2, 0), 0);
    EXPECT_EQ(FlaggedCells(), 1);  // only (1, 8) behind it

    GUnits[C(1)].VID = 1;  // a visible enemy blocks the display as well
    ShowMoveRange(P(1), true);
    EXPECT_FALSE(Marked(3, 8));
    EXPECT_FALSE(Marked(4, 8));
}

TEST_F(MoveRangeTest, DiagonalShipBlocksTheCornerBetweenItsCells) {
    // A computer cruiser on heading 1: bow (6, 6), stern (5, 5), pieces in (5, 6) and (6, 5).
    Place(C(1), 53, 6, 6, 1, 1);
    Place(P(1), 43, 5, 6);
    // Speed 1 leaves just the direct diagonal step from (5, 6) to (6, 5), with no detour that
    // could reach the cell another way.
    GUnits[P(1)].Speed = 1;
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    EXPECT_EQ(GReachGrid(1, -1), 0);  // (6, 5) across the ship's corner
    EXPECT_EQ(GReachGrid(-1, -1), 1);
    ShowMoveRange(P(1), true);
    EXPECT_FALSE(Marked(6, 5));
    ShowMoveRange(P(1), false);

    // Once the ship is hidden its pieces no longer stop the display.
    GUnits[C(1)].VID = GUnits[C(1) + 100].VID = 0;
    // Both halves are set hidden first, then the overlay is refreshed so that its pieces follow.
    UpdateShipOverlay(C(1), 0);
    ShowMoveRange(P(1), true);
    EXPECT_TRUE(Marked(6, 5));
    ShowMoveRange(P(1), false);
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    EXPECT_EQ(GReachGrid(1, -1), 0);
}

TEST_F(MoveRangeTest, ShowThenClearRestoresEveryCellExactly) {
    // Gives the cells varied codes so that a wrong restore shows up. At (1, 1) the tile is 10 % 20
    // + 1 = 11 and the coverage 2, which makes 1120.
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) GMap(x, y) = static_cast<std::uint16_t>(((x * 7 + y * 3) % 20 + 1) * 100 + (x + y) % 5 * 10);
    for (int y = 3; y <= 12; ++y) GMap(10, y) = static_cast<std::uint16_t>(kLand + (y % 5) * 10);
    Place(C(1), 53, 5, 12, 1, 0);  // hidden diagonal ship: corner digits and hidden pieces
    Place(C(2), 43, 9, 9, 0, 0);
    Place(P(2), 43, 6, 9);
    Place(P(1), 48, 7, 8);  // speed 4
    std::map<std::pair<int, int>, std::uint16_t> before;
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) before[{x, y}] = CellCode(x, y);
    // The map is compared as well as the cell codes, because under a unit the two differ.
    const auto mapBefore = GMap;

    ShowMoveRange(P(1), true);
    // Makes sure that marks were really written, one of them under the hidden ship on (9, 9);
    // otherwise the comparison below would pass without testing anything.
    EXPECT_GT(MarkedCells(), 30);
    EXPECT_TRUE(Marked(9, 9));
    ShowMoveRange(P(1), false);

    EXPECT_EQ(MarkedCells(), 0);
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) {
            EXPECT_EQ(CellCode(x, y), (before[{x, y}])) << x << "," << y;
            EXPECT_EQ(GMap(x, y), mapBefore(x, y)) << x << "," << y;
        }
}

}  // namespace
