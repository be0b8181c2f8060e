/*
 * Takes a move apart into its stages and checks each one: pulling in the wanted destination,
 * filling the reach grid, routing through it, stepping bow and stern, and the follow-up work once
 * a unit has arrived. The stages share globals: the destination waits in the unit's X2 and Y2,
 * GReachGrid holds reachable cells as offsets from the start, and a map cell holds a unit's id
 * while the code it covers is kept in POZADINA. A route can therefore be found only after the grid
 * is filled for the same start cell. The MoveUnit tests set just the destination and modes, then
 * read the results.
 */
#include "tests/rules_fixture.h"

namespace {

class MovementTest : public RulesFixture {};

TEST_F(MovementTest, DestinationOutsideTheBoxIsPulledHalfwayToItsEdge) {
    GMapSizeX = GMapSizeY = 96;
    struct Case {
        int x2, y2, wantX, wantY;
    };
    // An axis that leaves the box ends three cells from the unit, and the other offset is halved
    // toward zero. From (50, 50), (60, 52) has offsets 10 and 2, which become 3 and 1 and give
    // (53, 51); offsets of 1 and -1 shrink to 0. (52, 51) lies inside and must stay untouched.
    for (const Case c : {Case{60, 52, 53, 51}, Case{60, 49, 53, 50}, Case{51, 30, 50, 47}, Case{52, 51, 52, 51},
                         Case{40, 50, 47, 50}}) {
        GMap.Fill(0);
        Place(P(1), 43, 50, 50);
        GUnits[P(1)].X2 = static_cast<std::uint8_t>(c.x2);
        GUnits[P(1)].Y2 = static_cast<std::uint8_t>(c.y2);
        LimitDestinationToRange(P(1));
        EXPECT_EQ(GUnits[P(1)].X2, c.wantX) << c.x2 << "," << c.y2;
        EXPECT_EQ(GUnits[P(1)].Y2, c.wantY) << c.x2 << "," << c.y2;
    }
}

TEST_F(MovementTest, NearestReachableCellSkipsBlockedCellsAndReportsItsRing) {
    for (int y = 1; y <= 16; ++y) GMap(9, y) = kLand;
    Place(P(1), 43, 6, 8);
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    // The target itself is land, so the search moves out to ring 1. The wall fills column 9 and
    // cuts off column 10, which leaves column 8, and its upper cell (8, 7) is taken before (8, 8).
    const TReachableCell c = FindNearestReachableCell(P(1), 9, 8);
    EXPECT_EQ(c.x, 8);
    EXPECT_EQ(c.y, 7);
    EXPECT_EQ(c.ring, 1);
    GReachGrid.Fill(0);
    const TReachableCell none = FindNearestReachableCell(P(1), 9, 8);
    // Map cells count from 1, so a column of 0 means that nothing was found.
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.ring, 0);
}

TEST_F(MovementTest, RouteTakesOrthogonalSuccessorsOfALevelFirst) {
    Place(P(1), 26, 10, 10);
    GUnits[P(1)].Speed = 2;
    ComputeMoveRange(P(1), MoveRangeMode::Compute);
    // Two steps can go by (11, 10) or (11, 11). The second is expected because its last step is
    // orthogonal. Each entry holds the heading by which its cell was entered; entry 0 holds that
    // of the first step, and a zero column ends the route.
    const TRoute r = FindRoute(10, 10, 12, 11, 2);
    EXPECT_EQ(r[0].x, 10);
    EXPECT_EQ(r[0].heading, 1);
    EXPECT_EQ(r[1].x, 11);
    EXPECT_EQ(r[1].y, 11);
    EXPECT_EQ(r[1].heading, 1);
    EXPECT_EQ(r[2].x, 12);
    EXPECT_EQ(r[2].y, 11);
    EXPECT_EQ(r[2].heading, 0);
    EXPECT_EQ(r[3].x, 0);

    const TRoute north = FindRoute(10, 10, 10, 8, 2);
    EXPECT_EQ(north[1].heading, 6);
    EXPECT_EQ(north[2].heading, 6);
    EXPECT_EQ(FindRoute(10, 10, 13, 10, 2)[1].x, 0);  // too far for two levels
    EXPECT_EQ(FindRoute(10, 10, 13, 10, 2)[0].x, 0);  // no route: entry 0 stays empty too

    // The start is the first node at its own cell: no steps, entry 0 the start.
    const TRoute here = FindRoute(10, 10, 10, 10, 2);
    EXPECT_EQ(here[0].x, 10);
    EXPECT_EQ(here[0].y, 10);
    EXPECT_EQ(here[0].heading, 0);
    EXPECT_EQ(here[1].x, 0);
}

TEST_F(MovementTest, RouteRefusesADiagonalEntryThroughAnyCornerPiece) {
    // Hidden computer cruiser, heading 1: bow (8, 8), stern (7, 7); (7, 8) holds a hidden piece at corner 2.
    Place(C(1), 53, 8, 8, 1, 0);
    GReachGrid.Fill(0);
    GReachGrid(-1, 1) = 1;  // (7, 8) seen from (8, 7)
    EXPECT_EQ(FindRoute(8, 7, 7, 8, 1)[1].x, 0);
    // Only the corner piece differs between the two calls, and the reach grid admits the cell both
    // times. The piece alone blocks the diagonal, even though its ship is hidden.
    GpM(7, 8) = 0;
    EXPECT_EQ(FindRoute(8, 7, 7, 8, 1)[1].x, 7);
}

TEST_F(MovementTest, CruiserSternFollowsIntoTheCellItsBowLeft) {
    // Three different codes show which cell each half of the ship has covered and given back.
    GMap(4, 5) = Code(3);
    GMap(5, 5) = Code(4);
    GMap(6, 5) = Code(5, 1);
    Place(P(1), 53, 5, 5, 0);
    GUnits[P(1)].X2 = 8;
    GUnits[P(1)].Y2 = 5;
    LimitDestinationToRange(P(1));
    const TRoute r = FindRoute(5, 5, 8, 5, 3);
    // The bow has to step first: it frees (5, 5), which the stern then enters. The stern's target
    // is route entry 0, the bow's old cell, but its heading is that of the bow's step.
    StepUnit(P(1), 5, 5, r[1].x, r[1].y, r[1].heading, false);
    StepUnit(P(1) + 100, 4, 5, r[0].x, r[0].y, r[1].heading, true);
    EXPECT_EQ(GUnits[P(1) + 100].X, 5);
    EXPECT_EQ(GMap(5, 5), P(1) + 100);
    EXPECT_EQ(GMap(4, 5), Code(3));
    EXPECT_EQ(GUnits[P(1)].POZADINA, Code(5, 1));

    Place(P(2), 53, 5, 10, 0);
    GUnits[P(2)].X2 = 8;
    GUnits[P(2)].Y2 = 10;
    GGroupMode = 1;
    MoveUnit(P(2));
    EXPECT_EQ(GUnits[P(2)].X, 8);
    EXPECT_EQ(GUnits[P(2) + 100].X, 7);
    EXPECT_EQ(GMap(8, 10), P(2));
    EXPECT_EQ(GMap(7, 10), P(2) + 100);
    // Values below PlayerUnitBase are terrain codes, so no bow or stern id was left behind on the
    // way.
    for (int x = 4; x <= 6; ++x) EXPECT_LT(GMap(x, 10), PlayerUnitBase) << x;
    EXPECT_EQ(GUnits[P(2)].X2, 0);
    EXPECT_EQ(GUnits[P(2)].Acted, 1);
}

TEST_F(MovementTest, DiagonalMovesRewriteTheCornerPiecesAroundTheBow) {
    Place(P(1), 53, 5, 5, 1);  // stern (4, 4); pieces in (4, 5) corner 2 and (5, 4) corner 4
    EXPECT_EQ(GpM(4, 5), 2600);
    EXPECT_EQ(GpM(5, 4), 2800);
    EXPECT_EQ(CellUnits(GMap(4, 5)), 1);
    GUnits[P(1)].X2 = 7;
    GUnits[P(1)].Y2 = 7;
    GGroupMode = 1;
    MoveUnit(P(1));
    EXPECT_EQ(GUnits[P(1)].X, 7);
    EXPECT_EQ(GUnits[P(1)].Heading, 1);
    EXPECT_EQ(GUnits[P(1) + 100].X, 6);
    EXPECT_EQ(GUnits[P(1) + 100].Y, 6);
    // Two pairs must vanish: the one from the start, and (5, 6) with (6, 5), which belongs to the
    // halfway position with the bow on (6, 6).
    for (auto [x, y] : {std::pair{4, 5}, {5, 4}, {5, 6}, {6, 5}}) {
        EXPECT_EQ(GpM(x, y), 0) << x << "," << y;
        EXPECT_EQ(CellUnits(CellCode(x, y)), 0) << x << "," << y;
    }
    EXPECT_EQ(GpM(6, 7), 2600);
    EXPECT_EQ(GpM(7, 6), 2800);
    EXPECT_EQ(CellUnits(GMap(6, 7)), 1);
    EXPECT_EQ(CellUnits(GMap(7, 6)), 1);
}

TEST_F(MovementTest, SpacingRuleKeepsComputerShipsApart) {
    Place(C(1), 43, 8, 8);
    Place(C(2), 53, 5, 5, 0);  // stern (4, 5)
    struct Case {
        std::uint16_t id;
        int type, order, x, y;
        bool passes;
    };
    // Touching another computer ship fails, corners included: (9, 9) is next to (8, 8), while (10,
    // 10) is clear. Types 20 and 30, order 12 and player units are exempt. C(2) ignores its own
    // bow and stern, so (6, 6) and (3, 5) pass, but (7, 7) touches C(1).
    const Case cases[] = {
        {C(3), 43, 0, 9, 9, false},  {C(3), 43, 0, 10, 10, true}, {C(3), 20, 0, 9, 9, true},
        {C(3), 30, 0, 9, 9, true},   {C(3), 43, 12, 9, 9, true},  {P(3), 43, 0, 9, 9, true},
        {C(2), 53, 0, 6, 6, true},   {C(2), 53, 0, 3, 5, true},   {C(2), 53, 0, 7, 7, false},
    };
    for (const Case& c : cases) {
        // C(2) keeps the record it was placed with. The others are never put on the map; the rule
        // works from their record and the coordinates passed in.
        if (c.id != C(2)) {
            GUnits[c.id] = TUnitRec{};
            GUnits[c.id].TIP = static_cast<std::uint8_t>(c.type);
            GUnits[c.id].STANJE = static_cast<std::uint8_t>(c.order);
        }
        EXPECT_EQ(PassesSpacingRule(c.id, c.x, c.y), c.passes) << c.id << " " << c.type << " " << c.x;
    }
}

TEST_F(MovementTest, ComputerDestroyerEndsItsMoveClearOfOtherComputerShips) {
    Place(C(1), 43, 10, 8);
    Place(C(2), 43, 6, 8);
    GUnits[C(2)].X2 = 9;
    GUnits[C(2)].Y2 = 8;
    MoveUnit(C(2));
    // The wanted cell (9, 8) touches C(1) on (10, 8). The ship settles for (8, 7), a neighbour of
    // that cell which leaves one column free between the two.
    EXPECT_EQ(GUnits[C(2)].X, 8);
    EXPECT_EQ(GUnits[C(2)].Y, 7);
}

TEST_F(MovementTest, StandsAndUnitsThatNeverMoveStillActAndScan) {
    struct Case {
        int type, order, x2, y2;
    };
    // Five ways to stay put: the destination is the unit's own cell, either coordinate is zero,
    // the type does not move, or the order holds it.
    for (const Case c : {Case{43, 0, 5, 5}, Case{43, 0, 0, 9}, Case{43, 0, 9, 0}, Case{103, 0, 8, 8},
                         Case{43, 20, 8, 8}}) {
        GMap.Fill(0);
        const std::uint16_t id = Place(P(1), c.type, 5, 5);
        Place(P(2), 43, 12, 12);
        GUnits[id].STANJE = static_cast<std::uint8_t>(c.order);
        GUnits[id].X2 = static_cast<std::uint8_t>(c.x2);
        GUnits[id].Y2 = static_cast<std::uint8_t>(c.y2);
        GMARKobj = id;
        MoveUnit(id);
        EXPECT_EQ(GUnits[id].X, 5) << c.type << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(GUnits[id].Y, 5);
        EXPECT_EQ(GUnits[id].Acted, 1);
        EXPECT_EQ(GUnits[id].X2, 0);
        // The tens digit carries coverage from 0 to 4, plus five while a move range is shown; the
        // remainder drops that mark.
        EXPECT_EQ(CellTens(GUnits[id].POZADINA) % 5, c.type == 103 ? 1 : 2);  // it scanned
        EXPECT_EQ(GMARKobj, P(2));  // and the selection moved on
    }
}

TEST_F(MovementTest, ComputerAircraftScansAroundItsPatrolPointAndStays) {
    RecordPauses();
    Place(P(1), 43, 12, 12);
    GUnits[P(1)].PALJBA = 0;
    Place(C(1), 80, 3, 3);
    GUnits[C(1)].X3 = 11;
    GUnits[C(1)].Y3 = 11;
    GUnits[C(1)].PALJBA = 0;
    GUnits[C(1)].X2 = 8;
    GUnits[C(1)].Y2 = 8;
    MoveUnit(C(1));
    EXPECT_EQ(GUnits[C(1)].X, 3);
    EXPECT_EQ(GUnits[C(1)].X2, 8);  // keeps its destination
    EXPECT_EQ(GUnits[C(1)].VID, 1);
    EXPECT_EQ(GUnits[C(1)].Acted, 1);
    ASSERT_EQ(pauses.size(), 2u);
    // Delay sleeps fifteen milliseconds less than asked, so these stand for pauses of 200 and 900.
    EXPECT_EQ(pauses[0].ms, 185u);
    EXPECT_EQ(pauses[1].ms, 885u);
    // P(1) is nine cells from the aircraft but next to (11, 11), so only a scan around the patrol
    // point can have found it.
    EXPECT_EQ(AGONIC[1], P(1));
}

TEST_F(MovementTest, PlayerMoveHidesTheRangeSelectsTheNextUnitButNotInGroupMode) {
    Place(P(1), 43, 3, 3);
    Place(P(2), 43, 12, 12);
    GMARKobj = P(1);
    ShowMoveRange(P(1), true);
    GUnits[P(1)].X2 = 5;
    GUnits[P(1)].Y2 = 3;
    MoveUnit(P(1));
    EXPECT_EQ(GUnits[P(1)].X, 5);
    EXPECT_EQ(GMARKobj, P(2));
    EXPECT_FALSE(CellTens(GMap(2, 2)) >= 5);
    EXPECT_EQ(CellTens(GMap(11, 11)), 5);  // the next unit's range

    // Takes the range of the newly selected unit off the map before the second move. With a group
    // mode set, the selection must then stay on the unit that moved.
    ShowMoveRange(P(2), false);
    GGroupMode = 2;
    GUnits[P(2)].X2 = 10;
    GUnits[P(2)].Y2 = 12;
    MoveUnit(P(2));
    EXPECT_EQ(GUnits[P(2)].X, 10);
    EXPECT_EQ(GMARKobj, P(2));
}

TEST_F(MovementTest, OnlyThePlayersRealMovesSoundTheirSiren) {
    GGroupMode = 1;
    Place(P(1), 63, 5, 5, 0);
    Place(C(1), 43, 12, 12);
    GUnits[P(1)].X2 = 5;
    GUnits[P(1)].Y2 = 5;
    MoveUnit(P(1));  // a stand
    GUnits[C(1)].X2 = 10;
    GUnits[C(1)].Y2 = 12;
    MoveUnit(C(1));
    // Checked after both moves, so it covers the player's stand and the computer's real move
    // together.
    EXPECT_TRUE(plat::PlayedSounds().empty());
    GUnits[P(1)].X2 = 7;
    GUnits[P(1)].Y2 = 5;
    MoveUnit(P(1));
    ASSERT_EQ(plat::PlayedSounds().size(), 1u);
    EXPECT_NE(plat::PlayedSounds()[0].find("SIR30.WAV"), std::string::npos);
}

TEST_F(MovementTest, PlayerAircraftRemembersWhereItsMoveBegan) {
    Place(P(1), 80, 4, 4);
    GUnits[P(1)].X2 = 8;
    GUnits[P(1)].Y2 = 6;
    GGroupMode = 1;
    MoveUnit(P(1));
    // X3 and Y3 are also the cell to which the end of the turn flies a player aircraft back, so
    // the start must be stored before X and Y change.
    EXPECT_EQ(GUnits[P(1)].X3, 4);
    EXPECT_EQ(GUnits[P(1)].Y3, 4);
    EXPECT_EQ(GUnits[P(1)].X, 8);
}

TEST_F(MovementTest, ViewAndMapHelpers) {
    GScrollX = 10;
    GScrollY = 20;
    EXPECT_TRUE(IsCellInView(10, 20));
    // The view spans fifteen cells each way from the scroll position: columns 10 to 24 and rows 20
    // to 34.
    EXPECT_TRUE(IsCellInView(24, 34));
    EXPECT_FALSE(IsCellInView(25, 30));
    EXPECT_FALSE(IsCellInView(15, 19));
    EXPECT_EQ(ClampMapX(0), 1);
    EXPECT_EQ(ClampMapX(-3), 1);
    EXPECT_EQ(ClampMapX(17), 16);
    EXPECT_EQ(ClampMapY(16), 16);
}

}  // namespace
