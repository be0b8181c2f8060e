/*
 * Checks how the packed numbers in map and overlay cells are taken apart and how the map layers
 * are first laid out. The decoding tests write a cell through GMap or GpM, decode it and read the
 * shared records GCellInfo or GOverlayInfo. The next decode overwrites those records, so
 * expectations must follow the call they check.
 */
#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/map_model.h"

class MapModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBattleState(); }
};

TEST_F(MapModelTest, DecodesCellCodes) {
    struct Case {
        // The last digit is the corner count, the digit before it is the coverage plus 5 when the
        // marker is set, and the rest is the tile. So 4471 gives tile 44, marker 1 with coverage 2
        // (7 = 5 + 2) and corner 1.
        std::uint16_t value;
        int tile, coverage, portKind, marker, corner, land;
    } cases[] = {
        {3952, 39, 0, 3, 1, 2, 0},   // port of side 1 in the move range with two corner pieces
        {0, 0, 0, 0, 0, 0, 0},       // open sea
        {37040, 370, 4, 0, 0, 0, 1}, // land with full coverage
        {3700, 37, 0, 1, 0, 0, 0},
        {4000, 40, 0, 4, 0, 0, 0},
        {36900, 369, 0, 0, 0, 0, 0}, // last tile before land
        {59900, 599, 0, 0, 0, 0, 1},
        {4471, 44, 2, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        GMap(5, 6) = c.value;
        DecodeMapCell(5, 6);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GCellInfo.Tile, c.tile);
        EXPECT_EQ(GCellInfo.Coverage, c.coverage);
        EXPECT_EQ(GCellInfo.PortKind, c.portKind);
        EXPECT_EQ(GCellInfo.Marker, c.marker);
        EXPECT_EQ(GCellInfo.Corner, c.corner);
        EXPECT_EQ(GCellInfo.Land, c.land);
    }
}

TEST_F(MapModelTest, AUnitsCellDecodesTheCodeUnderIt) {
    // Read as a plain code, 60005 would give tile 600, so tile 370 shows that the value came from
    // POZADINA.
    GUnits[60005].POZADINA = 37032;
    GMap(2, 2) = 60005;
    DecodeMapCell(2, 2);
    EXPECT_EQ(GCellInfo.Tile, 370);
    EXPECT_EQ(GCellInfo.Coverage, 3);
    EXPECT_EQ(GCellInfo.Corner, 2);
    EXPECT_EQ(GCellInfo.Land, 1);
}

TEST_F(MapModelTest, ValuesAboveTheLastUnitIdAreNoUnits) {
    GMap(2, 2) = 60401;
    EXPECT_NO_THROW(DecodeMapCell(2, 2));
    EXPECT_EQ(GCellInfo.Tile, 604);
}

TEST_F(MapModelTest, DecodesOverlayEntries) {
    GpM(1, 1) = 1705;
    DecodeOverlayCell(1, 1);
    EXPECT_EQ(GOverlayInfo[1].Value, 17);
    EXPECT_EQ(GOverlayInfo[1].Tens, 1);
    EXPECT_EQ(GOverlayInfo[1].Units, 3);
    EXPECT_EQ(GOverlayInfo[1].Computer, 0);
    EXPECT_EQ(GOverlayInfo[1].Hidden, 0);
    EXPECT_EQ(GOverlayInfo[2].Value, 5);
    EXPECT_EQ(GOverlayInfo[2].Tens, 0);
    EXPECT_EQ(GOverlayInfo[2].Units, 1);
    EXPECT_EQ(GOverlayInfo[2].Hidden, 0);

    // The low half of 6300 is 0, yet its entry is hidden too: the high half sets that flag for
    // both.
    GpM(1, 1) = 6300;
    DecodeOverlayCell(1, 1);
    EXPECT_EQ(GOverlayInfo[1].Tens, 1);
    EXPECT_EQ(GOverlayInfo[1].Units, 3);
    EXPECT_EQ(GOverlayInfo[1].Computer, 1);
    EXPECT_EQ(GOverlayInfo[1].Hidden, 1);
    EXPECT_EQ(GOverlayInfo[2].Value, 0);
    EXPECT_EQ(GOverlayInfo[2].Hidden, 1);

    GpM(1, 1) = 0;
    DecodeOverlayCell(1, 1);
    EXPECT_EQ(GOverlayInfo[1].Hidden, 0);
    EXPECT_EQ(GOverlayInfo[2].Hidden, 0);
}

TEST_F(MapModelTest, CornerPieceCountNeverBorrowsFromCoverage) {
    // Only the last digit may change: 4230 - 1 would be 4229 and lower the coverage digit, 4239 +
    // 1 would be 4240 and raise it.
    EXPECT_EQ(RemoveCornerPiece(4230), 4230);
    EXPECT_EQ(RemoveCornerPiece(4231), 4230);
    EXPECT_EQ(AddCornerPiece(4230), 4231);
    EXPECT_EQ(AddCornerPiece(4239), 4239);
}

TEST_F(MapModelTest, InitLaysTheSectorGrid) {
    GMapSizeX = 42;
    GMapSizeY = 42;
    GMap(50, 50) = 1234;  // outside the played size: kept
    GMap(3, 3) = 555;
    InitMapLayers();
    int columns = 0, rows = 0, crossings = 0;
    for (int x = 1; x <= 42; ++x)
        for (int y = 1; y <= 42; ++y) {
            columns += GMap(x, y) == 4100;
            rows += GMap(x, y) == 4200;
            crossings += GMap(x, y) == 4300;
        }
    // Five lines of 42 cells each way meet in 25 crossing cells, which leaves 210 - 25 = 185 plain
    // cells per direction.
    EXPECT_EQ(crossings, 25);
    EXPECT_EQ(columns, 5 * 42 - 25);
    EXPECT_EQ(rows, 5 * 42 - 25);
    EXPECT_EQ(GMap(8, 1), 4100);
    EXPECT_EQ(GMap(1, 40), 4200);
    EXPECT_EQ(GMap(40, 40), 4300);
    EXPECT_EQ(GMap(3, 3), 0);
    EXPECT_EQ(GMap(50, 50), 1234);
}
