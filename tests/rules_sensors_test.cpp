/*
 * Checks what a sensor scan finds and what it leaves behind: the contact list, the coverage levels
 * on the map, the computer's memory of spotted units and the silhouettes of hidden ships. A scan
 * writes its contacts to AODSTREL with the count in element 0; sorting and remembering then work
 * on that list, and AGONIC has the same layout. Coverage and silhouettes live in the cell codes,
 * or in a unit's POZADINA where one stands on the cell. Hiding must therefore record the covered
 * tile in GLastSeenMarks, from which the clearing step restores it.
 */
#include "tests/rules_fixture.h"

namespace {

class SensorsTest : public RulesFixture {};

// Who sees whom is who may attack whom: one table for the scan and CanAttack.
TEST_F(SensorsTest, ClassRulesDecideBothSightAndAttack) {
    struct Case {
        int scanner, target;
        bool allowed;
    };
    // The rules go by exact type, not by tens: 52 may engage 13 but 53 may not, and 82 may engage
    // 80 but 84 may not.
    const Case cases[] = {
        {43, 13, true},  {53, 13, false}, {52, 13, true},   {54, 10, true},  {13, 103, false},
        {43, 103, true}, {72, 80, true},  {82, 80, true},   {84, 80, false}, {80, 81, true},
        {53, 80, false}, {43, 63, true},  {13, 63, true},   {63, 2, true},   {40, 18, true},
    };
    for (const Case& c : cases) {
        // Every case needs an empty map and fresh lists, so the fixture is set up and torn down
        // inside the loop, in addition to the framework's own calls.
        SetUp();
        Place(P(1), c.scanner, 8, 8);
        GUnits[P(1)].PALJBA = 0;  // no fire-target wait
        GUnits[P(1)].Range = 1;
        Place(C(1), c.target, 9, 8, 0, 0);
        ScanSensorRange(P(1), ScanMode::Mark);
        EXPECT_EQ(AODSTREL[0] == 1, c.allowed) << c.scanner << " sees " << c.target;
        EXPECT_EQ(CanAttack(P(1), C(1)), c.allowed) << c.scanner << " attacks " << c.target;
        EXPECT_EQ(ClassRulesAllow(c.scanner, c.target), c.allowed);
        TearDown();
    }
}

TEST_F(SensorsTest, TwoCellEnemyIsOneContactUnderItsBowInTheOrderMet) {
    Place(P(1), 63, 8, 8);  // range class 3
    GUnits[P(1)].PALJBA = 0;
    Place(C(1), 53, 10, 7, 0, 0);  // stern on (9, 7), met before the bow
    Place(C(2), 43, 9, 6, 0, 0);   // a row higher: met first
    Place(C(3), 43, 7, 7, 0, 0);
    // Rows are read from the top and each from left to right. Row 7 gives C(3) at column 7, then
    // the stern at column 9, which is listed as C(1); the bow at column 10 adds no second entry.
    ScanSensorRange(P(1), ScanMode::Mark);
    ASSERT_EQ(AODSTREL[0], 3);
    EXPECT_EQ(AODSTREL[1], C(2));
    EXPECT_EQ(AODSTREL[2], C(3));
    EXPECT_EQ(AODSTREL[3], C(1));
    EXPECT_EQ(GUnits[C(1)].VID, 1);  // revealed with its stern
    EXPECT_EQ(GUnits[C(1) + 100].VID, 1);
    EXPECT_EQ(GRadarCircleShown, 1);
}

TEST_F(SensorsTest, SidesOfTheIdsThatCountAsContacts) {
    Place(P(1), 43, 8, 8);
    GUnits[P(1)].PALJBA = 0;
    Place(P(91), 43, 9, 8);  // the player's high slots count as enemies to a player scan
    Place(P(2), 43, 7, 8);
    ScanSensorRange(P(1), ScanMode::Mark);
    ASSERT_EQ(AODSTREL[0], 1);
    EXPECT_EQ(AODSTREL[1], P(91));

    Place(C(1), 43, 3, 3);
    GUnits[C(1)].PALJBA = 0;
    Place(P(3), 53, 4, 4, 1);  // stern (3, 4)... the stern is entered as its bow
    ScanSensorRange(C(1), ScanMode::Mark);
    ASSERT_EQ(AODSTREL[0], 1);
    EXPECT_EQ(AODSTREL[1], P(3));
    // The earlier player scan found P(91), yet the memory holds one entry, so only the computer's
    // scan was remembered.
    EXPECT_EQ(AGONIC[0], 1);
    EXPECT_EQ(AGONIC[1], P(3));
}

TEST_F(SensorsTest, CoverageRisesByScannerKindAndClearsToZero) {
    struct Case {
        int scanner;
        bool land;
        int before, after;
    };
    // Coverage never falls. Type 26 gives 1, type 43 gives 2, and type 80 gives 3 over land but 1
    // over sea. Levels 2 and 3 together make 4, whichever came first.
    const Case cases[] = {
        {26, false, 0, 1}, {26, false, 2, 2}, {26, false, 4, 4}, {43, false, 0, 2}, {43, false, 1, 2},
        {43, false, 3, 4}, {80, true, 0, 3},  {80, true, 2, 4},  {80, true, 3, 3},  {80, false, 2, 2},
        {80, false, 0, 1}, {43, true, 0, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(P(1), c.scanner, 8, 8);
        // The tens digit is the level, and the last digit must survive: for type 43 at sea, 531
        // rises to 541 and clears to 501.
        GMap(9, 8) = static_cast<std::uint16_t>((c.land ? kLand : Code(5)) + c.before * 10 + 1);
        MarkCoverageCell(9, 8, GMap(9, 8), P(1));
        EXPECT_EQ(GMap(9, 8), (c.land ? kLand : Code(5)) + c.after * 10 + 1) << c.scanner << " " << c.before;
        ClearCoverageCell(9, 8, GMap(9, 8));
        EXPECT_EQ(GMap(9, 8), (c.land ? kLand : Code(5)) + 1);
        TearDown();
    }
    // Under a unit the level goes into the code beneath it; a move-range mark is dropped.
    Place(P(1), 43, 8, 8);
    GUnits[P(1)].POZADINA = Code(5, 5);
    MarkCoverageCell(8, 8, P(1), P(1));
    EXPECT_EQ(GUnits[P(1)].POZADINA, Code(5, 2));
    EXPECT_EQ(GMap(8, 8), P(1));
}

TEST_F(SensorsTest, ContactsSortByTypeWithTheConvoyFirst) {
    auto sorted = [this](std::initializer_list<int> types) {
        GMap.Fill(0);
        AODSTREL.Fill(0);
        int k = 0;
        for (int t : types) {
            ++k;
            Place(P(k), t, k, 1);
            AODSTREL[k] = P(k);
        }
        AODSTREL[0] = static_cast<std::uint16_t>(k);
        SortContactsByPriority();
        std::vector<int> ids;
        for (int i = 1; i <= k; ++i) ids.push_back(AODSTREL[i] - PlayerUnitBase);
        return ids;
    };
    // Higher types come first, and equal types keep the order in which they were met.
    EXPECT_EQ(sorted({13, 63, 63, 43}), (std::vector<int>{2, 3, 4, 1}));
    GObjectives[1].Kind = okEscort;
    GObjectives[1].UnitType = 6;
    GObjectives[1].PortNo = 3;
    // The escorted type overtakes even 63. Its two units come out in reverse, 4 before 2, as if
    // each were moved to the front in turn.
    EXPECT_EQ(sorted({13, 6, 63, 6, 43}), (std::vector<int>{4, 2, 3, 5, 1}));
    GObjectives[1].PortNo = 0;  // no port named: the convoy type is just a type
    EXPECT_EQ(sorted({13, 6, 63}), (std::vector<int>{3, 1, 2}));
}

TEST_F(SensorsTest, RememberSpottedUnitsFillsFreeSlotsOnceAndDropsTheOverflow) {
    // Fills every slot but the fourth with ids that differ from the three contacts, so there is
    // room for exactly one newcomer.
    for (int s = 1; s <= 30; ++s) AGONIC[s] = static_cast<std::uint16_t>(s == 4 ? 0 : 60150 + s);
    AGONIC[0] = 29;
    Place(P(1), 43, 2, 2);
    Place(P(2), 43, 4, 2);
    Place(P(3), 43, 6, 2);
    GUnits[P(3)].X = 0;  // left the map
    AODSTREL[0] = 3;
    AODSTREL[1] = P(1);
    AODSTREL[2] = P(3);
    AODSTREL[3] = P(2);
    RememberSpottedUnits();
    EXPECT_EQ(AGONIC[4], P(1));
    EXPECT_EQ(AGONIC[0], 30);
    for (int s = 1; s <= 30; ++s) EXPECT_NE(AGONIC[s], P(2));
    // P(1) is already remembered, so a second call with the same contacts neither repeats it nor
    // raises the count.
    RememberSpottedUnits();
    EXPECT_EQ(AGONIC[0], 30);
}

TEST_F(SensorsTest, AContactBeyondTwentyIsNotKept) {
    Place(P(1), 73, 8, 8);  // range class 5
    GUnits[P(1)].PALJBA = 0;
    int slot = 0;
    for (int x = 5; x <= 11; ++x)
        for (int y = 5; y <= 11; ++y)
            if (x != 8 || y != 8) Place(C(++slot), 43, x, y, 0, 0);
    ScanSensorRange(P(1), ScanMode::Mark);
    EXPECT_EQ(AODSTREL[0], 20);
    // The first twenty met, rows top to bottom: the mask's rows hold 3, 5, 7 and 6 others.
    EXPECT_EQ(AODSTREL[1], GMap(7, 5));
    // Row 5 gives three contacts, so the fourth opens row 6. Three rows make 15, and five more
    // from row 8, past the scanner's own cell, end at column 10.
    EXPECT_EQ(AODSTREL[4], GMap(6, 6));
    EXPECT_EQ(AODSTREL[20], GMap(10, 8));
}

TEST_F(SensorsTest, HidingLeavesSilhouettesThatTheNextEndOfPhaseRestores) {
    GMap(30 - 20, 30 - 20) = Code(5, 2, 0);
    Place(C(1), 50, 10, 10, 1, 1);  // light cruiser, heading 1: stern (9, 9), pieces in (9, 10) and (10, 9)
    Place(C(2), 80, 3, 3, 0, 1);    // aircraft and port artillery stay visible
    Place(C(3), 103, 5, 3, 0, 1);
    GMap(13, 13) = Code(39);        // an own port: no mark
    Place(C(4), 43, 13, 13, 0, 1);
    Place(C(5), 96, 2, 14, 0, 1);   // no silhouette for auxiliaries: it shows its terrain
    // Read before hiding, which replaces the tile but must keep the last two digits.
    const std::uint16_t bowCode = GUnits[C(1)].POZADINA;
    HideEnemyContacts();

    EXPECT_EQ(GUnits[C(1)].VID, 0);
    EXPECT_EQ(GUnits[C(1) + 100].VID, 0);
    // The silhouette replaces the tile under the bow only; the stern's code stays plain, so one
    // ship leaves one mark.
    EXPECT_EQ(GUnits[C(1)].POZADINA, 55 * 100 + bowCode % 100);
    EXPECT_EQ(GUnits[C(1) + 100].POZADINA, 0);
    DecodeOverlayCell(9, 10);
    EXPECT_EQ(GOverlayInfo[1].Hidden, 1);
    EXPECT_EQ(GOverlayInfo[1].Computer, 1);
    EXPECT_EQ(CellUnits(GMap(9, 10)), 1);
    EXPECT_EQ(GUnits[C(2)].VID, 1);
    EXPECT_EQ(GUnits[C(3)].VID, 1);
    EXPECT_EQ(GUnits[C(4)].VID, 0);
    EXPECT_EQ(GUnits[C(4)].POZADINA, Code(39));
    EXPECT_EQ(GUnits[C(5)].VID, 0);
    EXPECT_EQ(GUnits[C(5)].POZADINA, 0);
    ASSERT_EQ(GLastSeenMarks[0].X, 1);
    EXPECT_EQ(GLastSeenMarks[1].X, 10);
    EXPECT_EQ(GLastSeenMarks[1].Y, 10);
    EXPECT_EQ(GLastSeenMarks[1].SavedTile, 5);

    // The cruiser moves on unseen: the cell it leaves keeps the silhouette.
    GUnits[C(1)].X2 = 13;
    GUnits[C(1)].Y2 = 10;
    GUnits[C(1)].PALJBA = 0;
    MoveUnit(C(1));
    EXPECT_EQ(GUnits[C(1)].X, 13);
    // Leaving a cell writes POZADINA back to the map, and that is how the silhouette stays behind.
    // The ship then picks up the plain code of its new cell.
    EXPECT_EQ(GMap(10, 10), 55 * 100 + bowCode % 100);
    EXPECT_EQ(CellTile(GUnits[C(1)].POZADINA), 0);

    ClearLastSeenMarks();
    EXPECT_EQ(CellTile(CellCode(10, 10)), 5);
    EXPECT_EQ(GLastSeenMarks[0].X, 0);
}

TEST_F(SensorsTest, NoMoreThanTwentyNineMarks) {
    GMapSizeX = GMapSizeY = 20;
    // Ten ships to a row, on every second column and row; the 31st stands on (1, 7).
    for (int k = 1; k <= 31; ++k) Place(C(k), 43, 1 + (k - 1) % 10 * 2, 1 + (k - 1) / 10 * 2, 0, 1);
    HideEnemyContacts();
    EXPECT_EQ(GLastSeenMarks[0].X, 29);
    // Ships are marked in id order, so the 29th is the last to get a silhouette.
    EXPECT_EQ(CellTile(GUnits[C(29)].POZADINA), 53);
    EXPECT_EQ(GUnits[C(30)].POZADINA, 0);  // hidden without a mark
    EXPECT_EQ(GUnits[C(31)].VID, 0);
    ClearLastSeenMarks();
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(GUnits[C(k)].POZADINA, 0) << k;
}

}  // namespace
