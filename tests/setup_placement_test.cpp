#include <gtest/gtest.h>

#include "data/map_file.h"
#include "data/placement.h"
#include "setup_fixture.h"

using setup_test::ForceEntry;
using setup_test::SetupFixture;

namespace {

class Placement : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        InitMapLayers();
        ASSERT_TRUE(LoadMapFile(1));
    }
    // A new battle on the fixture map.
    void Fresh() {
        ResetBattleState();
        GPlayerNation = naUSA;
        GComputerNation = naGermany;
        InitMapLayers();
        ASSERT_TRUE(LoadMapFile(1));
    }
    void Forces(const std::string& text) {
        WriteForces(text);
        CreateSideForces(10, 0);
        CreateSideForces(10, 1);
        BuildEnemyGroups();
    }
};

}  // namespace

TEST_F(Placement, SpreadGroupsEvenlyOverPortlessZones) {
    Forces(ForceEntry(10, {}) + ForceEntry(11, {{40, 1, 0, 0}, {41 + 2, 1, 0, 0}, {46, 1, 0, 0}, {48, 1, 0, 0},
                                                {40, 2, 0, 0}, {80, 1, 0, 0}, {56, 1, 0, 0}}));
    GScenario.SpreadClass1 = 140;  // types 40..49
    GScenario.SpreadClass2 = 56;
    PlaceGroupsInMissionZones();
    int in5 = 0, in6 = 0;
    for (int g = 1; g <= 7; ++g) {
        if (GGroups[g].Zone == 5) ++in5;
        if (GGroups[g].Zone == 6) ++in6;
    }
    EXPECT_EQ(in5 + in6, 6);
    EXPECT_GE(in5, 3);
    EXPECT_GE(in6, 3);
    EXPECT_EQ(GGroups[6].Zone, 2);  // the aircraft group stays home
    for (int id = 60201; id <= 60206; ++id) {
        const TUnitRec& u = GUnits[id];
        EXPECT_EQ(u.STANJE, coInZone);
        EXPECT_EQ(u.Heading, 2);
        const TZoneRec& z = GZones[u.ZONA];
        EXPECT_LE(std::abs(u.X - (z.X + 6)), 4);
        EXPECT_LE(std::abs(u.Y - (z.Y + 6)), 4);
    }
    EXPECT_EQ(GUnits[60308].Y, GUnits[60208].Y - 1);  // the cruiser's stern above its bow
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
}

TEST_F(Placement, SpreadSelectorsAndMapsWithoutRoom) {
    // A map whose only mission zone is a port zone of size 6 (GZoneCount 1)
    // still takes the groups; one whose zones all have ports keeps them home.
    Forces(ForceEntry(10, {}) + ForceEntry(11, {{13, 1, 0, 0}, {23, 1, 0, 0}}));
    GScenario.SpreadClass1 = 110;
    GZoneCount = 3;
    GZones[5].Size = 6;
    GZones[6].Size = 6;
    PlaceGroupsInMissionZones();
    EXPECT_EQ(GGroups[1].Zone, 2);
    EXPECT_EQ(GGroups[2].Zone, 2);
    GZones[5].Size = 12;
    GScenario.SpreadClass1 = 210;  // 10..49: both
    PlaceGroupsInMissionZones();
    EXPECT_EQ(GGroups[1].Zone, 5);
    EXPECT_EQ(GGroups[2].Zone, 5);
    // Mission zones that are all land: the member stays where it was, bounded.
    Fresh();
    for (int x = 14; x <= 38; ++x)
        for (int y = 8; y <= 20; ++y) GMap(x, y) = 55500;
    Forces(ForceEntry(10, {}) + ForceEntry(11, {{13, 1, 0, 0}}));
    GGroups[1].Zone = 2;
    GSetUpReport = TSetUpReport{};
    PlaceGroupsInMissionZones();
    EXPECT_EQ(GSetUpReport.unitsLeftInPlace, 1);
    EXPECT_GE(GUnits[60201].X, 35);
}

TEST_F(Placement, PortGarrisonAndAircraftAreNeverGhosts) {
    // A group with an aircraft among its members garrisons the computer port.
    GScenario.GarrisonPorts = 1;
    Forces(ForceEntry(10, {{80, 1, 0, 0}, {86, 1, 0, 0}, {81, 1, 0, 0}}) +
           ForceEntry(11, {{10, 1, 0, 0}, {2, 1, 40, 1}, {40, 1, 80, 1}, {56, 1, 0, 0}}));
    AssignGroupsToPorts();
    const int portZone = GPorts[2].Zone;
    ASSERT_EQ(portZone, 7);
    int garrison = 0;
    for (int g = 1; g <= 4; ++g) {
        if (GGroups[g].Zone == portZone) garrison = g;
    }
    ASSERT_TRUE(garrison == 3 || garrison == 4) << garrison;
    int airX = 0, airY = 0;
    if (garrison == 3) {
        EXPECT_EQ(GUnits[60204].Y, 28);
        EXPECT_EQ(GUnits[60204].X, 28);
        // The aircraft is the second member: it walks left from the zone's fifth column.
        airX = GUnits[60205].X;
        airY = GUnits[60205].Y;
        EXPECT_EQ(airY, 28);
        EXPECT_GE(airX, 29);
        EXPECT_LE(airX, 31);
        EXPECT_EQ(GMap(airX, airY), 60205);
    }
    PlaceAircraftAtPorts();
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
    // Stationed at its port, it left nothing behind in the port zone.
    if (garrison == 3) {
        EXPECT_NE(GMap(airX, airY), 60205);
        EXPECT_EQ(GUnits[60205].Heading, 6);
    }
    // Three aircraft, one own port: they share it.
    for (int id = 60001; id <= 60003; ++id) EXPECT_EQ(GUnits[id].ZONA, 1) << id;
}

TEST_F(Placement, AircraftWithoutALandedPortStayOff) {
    WriteMap("30 30\n1 3 5 5 p\n1 4 20 20 p\n0 0 0 0\n1\n2\n3\n1 0 1 5 0 0 0 0 0 1 0\n2 4 25 5 0 0 0 0 0 2 0\n0\n");
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    Forces(ForceEntry(10, {{80, 2, 0, 0}}) + ForceEntry(11, {}));
    GSetUpReport = TSetUpReport{};
    PlaceAircraftAtPorts();
    EXPECT_EQ(GUnits[60001].X, 0);
    EXPECT_EQ(GSetUpReport.aircraftUnplaced, 2);
}

TEST_F(Placement, PickRandomLandCellNearStaysOnTheMap) {
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 4; ++y) GMap(x, y) = 55500;
    for (int k = 0; k < 200; ++k) {
        const TCellPos c = PickRandomLandCellNear(1, 1, 3);
        ASSERT_GE(c.x, 1);
        ASSERT_GE(c.y, 1);
        ASSERT_LE(c.x, 4);
        ASSERT_LE(c.y, 4);
    }
    const TCellPos none = PickRandomLandCellNear(12, 12, 3);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(Placement, PortArtilleryCountsAndTheLastSlot) {
    struct Case {
        std::uint16_t amount;
        int low, high;
    };
    for (const Case c : {Case{100, 1, 2}, Case{250, 2, 3}}) {
        Fresh();
        Forces(ForceEntry(10, {}) + ForceEntry(11, {{40, 1, 0, 0}}));
        plat::RandSeed = 1;
        CreatePortArtillery(c.amount, 3);
        const int made = GComputerUnitCount - 1;
        EXPECT_GE(made, c.low);
        EXPECT_LE(made, c.high);
        for (int i = 2; i <= GComputerUnitCount; ++i) {
            const TUnitRec& u = GUnits[60200 + i];
            EXPECT_TRUE(u.TIP == 100 || u.TIP == 103 || u.TIP == 106);
            EXPECT_EQ(u.Speed, 0);
            EXPECT_EQ(u.GRUPA, 0);
        }
        EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
    }
    // A computer side at 98 units gets two at most.
    Fresh();
    GComputerUnitCount = 98;
    CreatePortArtillery(900, 3);
    EXPECT_EQ(GComputerUnitCount, 100);
    // kinds 0 gives type 100.
    Fresh();
    GComputerUnitCount = 1;
    CreatePortArtillery(100, 0);
    EXPECT_EQ(GUnits[60202].TIP, 100);
}

// An aircraft that follows a ship in a spread group takes its draw in the
// zone like any member (the draws of the members after it depend on that),
// and its port station later lifts it from there.
TEST_F(Placement, AnAircraftMemberOfASpreadGroupIsDrawnAndThenStationed) {
    Forces(ForceEntry(10, {}) + ForceEntry(11, {{40, 1, 80, 1}}));
    GScenario.SpreadClass1 = 140;
    PlaceGroupsInMissionZones();
    const int z = GGroups[1].Zone;
    ASSERT_TRUE(z == 5 || z == 6) << z;
    const TUnitRec& air = GUnits[60202];
    EXPECT_EQ(air.ZONA, z);
    EXPECT_EQ(air.STANJE, coInZone);
    EXPECT_EQ(air.Heading, 2);
    EXPECT_LE(std::abs(air.X - (GZones[z].X + 6)), 4);
    EXPECT_LE(std::abs(air.Y - (GZones[z].Y + 6)), 4);
    const int ax = air.X, ay = air.Y;
    ASSERT_EQ(GMap(ax, ay), 60202);
    PlaceAircraftAtPorts();
    EXPECT_EQ(air.ZONA, 2);  // the computer's port
    EXPECT_EQ(air.Heading, 6);
    EXPECT_NE(GMap(ax, ay), 60202);
    EXPECT_EQ(GMap(air.X, air.Y), 60202);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
}
