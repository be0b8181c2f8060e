#include <gtest/gtest.h>

#include <set>

#include "data/game_state.h"
#include "data/map_model.h"
#include "data/unit_types.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "rules/zones.h"

namespace {

class Zones : public ::testing::Test {
protected:
    plat::TestClock clock{5000, 1};
    void SetUp() override {
        InitUnitTypes();
        ResetBattleState();
        GMapSizeX = 60;
        GMapSizeY = 60;
        for (TZoneRec& z : GZones) z = TZoneRec{};
        plat::SetClock(&clock);
        plat::RandSeed = 7;
    }
    void TearDown() override {
        plat::SetClock(nullptr);
        for (TZoneRec& z : GZones) z = TZoneRec{};
        ResetBattleState();
    }
    static void Zone(int i, int size, int x, int y, std::initializer_list<int> links = {}, int port = 0) {
        TZoneRec& z = GZones[i];
        z.Size = static_cast<std::uint8_t>(size);
        z.X = static_cast<std::uint8_t>(x);
        z.Y = static_cast<std::uint8_t>(y);
        int k = 1;
        for (int l : links) z.Links[k++] = static_cast<std::uint8_t>(l);
        z.Port = static_cast<std::uint8_t>(port);
        if (i > 4 && i - 4 > GZoneCount) GZoneCount = static_cast<std::uint8_t>(i - 4);
    }
    // Group g of computer units of the given types, in zone z.
    static void Group(int g, int z, std::initializer_list<int> types) {
        TGroupRec& group = GGroups[g];
        group.Zone = static_cast<std::uint8_t>(z);
        int m = 1;
        for (int t : types) {
            const auto id = static_cast<std::uint16_t>(ComputerUnitBase + 4 * g + m);
            GUnits[id].Alive = 1;
            GUnits[id].TIP = static_cast<std::uint8_t>(t);
            GUnits[id].GRUPA = static_cast<std::uint8_t>(g);
            GUnits[id].X = 30;
            GUnits[id].Y = 30;
            group.BRODOVI[m++] = id;
        }
        group.ShipCount = static_cast<std::uint8_t>(types.size());
        if (g > GGroupCount) GGroupCount = static_cast<std::uint8_t>(g);
    }
};

}  // namespace

TEST_F(Zones, PatrolZoneSectorsAndLaneGrades) {
    Zone(5, 24, 10, 10);
    // Row 10 (the first 'H' lane): land at both ends leaves a sea run of 17.
    for (int x = 10; x <= 13; ++x) GMap(x, 10) = 55500;
    for (int x = 31; x <= 33; ++x) GMap(x, 10) = 55500;
    // Column 13 (the second lane of 'V' sector 1): all land.
    for (int y = 10; y <= 33; ++y) GMap(13, y) = 55500;
    SetUpZoneSectors();
    const TZoneRec& z = GZones[5];
    EXPECT_EQ(z.SectorCount, 14);
    EXPECT_EQ(z.Sectors[2].Kind, 'H');
    EXPECT_EQ(z.Sectors[2].SINA[1].FU, 16);
    EXPECT_EQ(z.Sectors[2].SINA[2].FU, 19);
    EXPECT_EQ(z.Sectors[2].SINA[3].FU, 21);
    EXPECT_EQ(z.Sectors[5].Kind, 'V');
    const TLaneRec& shortLane = z.Sectors[1].SINA[1];
    EXPECT_EQ(shortLane.EKS0X, 14);
    EXPECT_EQ(shortLane.EKS1X, 30);
    EXPECT_EQ(shortLane.Grade, 2);
    EXPECT_EQ(z.Sectors[1].VELICINA, 3);
    EXPECT_EQ(z.Sectors[5].SINA[2].Grade, 1);
    EXPECT_EQ(z.Sectors[5].VELICINA, 2);
    // Diagonals: the start on land at (10, 10) is pulled in along the diagonal.
    EXPECT_EQ(z.Sectors[9].Kind, 'K');
    EXPECT_EQ(z.Sectors[9].VELICINA, 3);
    EXPECT_EQ(z.Sectors[9].SINA[1].EKS0X, 11);
    EXPECT_EQ(z.Sectors[9].SINA[1].EKS0Y, 11);
    EXPECT_EQ(z.Sectors[9].SINA[1].EKS1X, 33);
    EXPECT_EQ(z.Sectors[10].VELICINA, 1);
    EXPECT_EQ(z.Sectors[10].SINA[1].EKS0Y, 14);
}

TEST_F(Zones, PortZonesAndOversizedZones) {
    Zone(5, 6, 20, 20, {}, 1);
    Zone(6, 90, 1, 1);  // too wide for 30 sectors: capped, ends kept on the map
    SetUpZoneSectors();
    EXPECT_EQ(GZones[5].SectorCount, 2);
    EXPECT_EQ(GZones[6].SectorCount, 30);
    for (int s = 1; s <= 30; ++s) {
        for (int l = 1; l <= 3; ++l) {
            const TLaneRec& lane = GZones[6].Sectors[s].SINA[l];
            if (lane.Grade == 0) continue;
            EXPECT_LE(lane.EKS1X, GMapSizeX);
            EXPECT_LE(lane.EKS1Y, GMapSizeY);
            EXPECT_GE(lane.EKS0X, 1);
        }
    }
}

TEST_F(Zones, SectorChoiceAndLanes) {
    Zone(5, 24, 10, 10);
    SetUpZoneSectors();
    struct Case {
        std::initializer_list<int> types;
        std::vector<int> lanes;
    };
    const Case cases[] = {
        {{40, 40}, {1, 2}}, {{40, 56}, {1, 3}}, {{40, 40, 40}, {1, 2, 3}}, {{40, 80}, {1, 2}}, {{80, 80, 80}, {1, 0, 0}},
    };
    int g = 1;
    for (const Case& c : cases) {
        Group(g, 5, c.types);
        ChooseSectorForGroup(static_cast<std::uint8_t>(g));
        const TGroupRec& group = GGroups[g];
        ASSERT_GE(group.Sector, 1);
        EXPECT_EQ(GZones[5].Sectors[group.Sector].Group, g);
        for (std::size_t m = 0; m < c.lanes.size(); ++m) EXPECT_EQ(GUnits[group.BRODOVI[m + 1]].SINA, c.lanes[m]) << g;
        SetLaneWaypoints(static_cast<std::uint8_t>(g));
        const TUnitRec& lead = GUnits[group.BRODOVI[1]];
        EXPECT_EQ(lead.STANJE, coToLane);
        EXPECT_EQ(lead.SEKTOR, group.Sector);
        EXPECT_NE(lead.X3, 0);
        ++g;
    }
    // Four live ships never fit (three lanes at most) and hold.
    Group(g, 5, {40, 40, 40, 40});
    ChooseSectorForGroup(static_cast<std::uint8_t>(g));
    EXPECT_EQ(GGroups[g].Sector, 0);
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(GUnits[GGroups[g].BRODOVI[m]].STANJE, coHold);
    // A group without a zone and with no usable member holds too.
    Group(g + 1, 0, {40});
    GUnits[GGroups[g + 1].BRODOVI[1]].ZONA = 0;
    ChooseSectorForGroup(static_cast<std::uint8_t>(g + 1));
    EXPECT_EQ(GUnits[GGroups[g + 1].BRODOVI[1]].STANJE, coHold);
}

TEST_F(Zones, LeavingAndChangingZones) {
    Zone(2, 4, 50, 10);
    Zone(5, 24, 10, 10, {0, 6, 7});
    Zone(6, 12, 40, 40, {5});
    Zone(7, 6, 30, 40, {5}, 1);
    SetUpZoneSectors();
    Group(1, 2, {40});
    GZones[2].Links[1] = 5;
    const std::uint16_t u = GGroups[1].BRODOVI[1];
    EXPECT_TRUE(ShouldGroupLeaveZone(u));  // home zone: leave at the first chance
    GGroups[1].Zone = 7;
    EXPECT_FALSE(ShouldGroupLeaveZone(u));  // a port zone is never left
    // The empty first link slot is never drawn as zone 0; the port zone never chosen.
    for (int k = 0; k < 20; ++k) {
        GGroups[1].Zone = 5;
        ChooseNextZone(u);
        EXPECT_EQ(GGroups[1].Zone, 6);
        EXPECT_EQ(GGroups[1].PrevZone, 5);
    }
    SendGroupToZone(1);
    EXPECT_EQ(GUnits[u].STANJE, coToZone);
    EXPECT_EQ(GUnits[u].X3, 46);
    EXPECT_EQ(GUnits[u].Y3, 46);
    EXPECT_EQ(GUnits[u].ZONA, 6);
    // Two patrol zones: arrival within 3 cells.
    CheckZoneReached(u);
    EXPECT_EQ(GUnits[u].STANJE, coToZone);
    GUnits[u].X = 43;
    GUnits[u].Y = 49;
    CheckZoneReached(u);
    EXPECT_EQ(GUnits[u].STANJE, coInZone);
    // Arrival in a zone whose port the player holds: to the port.
    GPorts[0].X = 1;
    GPorts[1].Owner = 1;
    GUnits[u].STANJE = coToZone;
    GUnits[u].ZONA = 7;
    GUnits[u].X3 = 33;
    GUnits[u].Y3 = 43;
    GUnits[u].X = 33;
    GUnits[u].Y = 43;
    CheckZoneReached(u);
    EXPECT_EQ(GUnits[u].STANJE, coToZonePort);
    // A single patrol zone: order 11 at once, wherever the unit is.
    GZones[6].Size = 6;
    GUnits[u].STANJE = coToZone;
    GUnits[u].X = 1;
    CheckZoneReached(u);
    EXPECT_EQ(GUnits[u].STANJE, coInZone);
}

// The draw runs over the first c link slots (c = the links that are patrol
// zones): a port zone there is a failed draw and a patrol zone listed after
// the c-th slot is never reached.
TEST_F(Zones, NextZoneIsDrawnAmongTheLinksThatQualify) {
    // A port zone in the first slot is never drawn, and the patrol zone in the
    // last slot can be.
    Zone(5, 24, 10, 10, {7, 6, 8});
    Zone(6, 12, 40, 40, {5});
    Zone(7, 6, 30, 40, {5}, 1);
    Zone(8, 12, 40, 10, {5});
    SetUpZoneSectors();
    Group(1, 5, {40});
    const std::uint16_t u = GGroups[1].BRODOVI[1];
    std::set<int> reached;
    for (int k = 0; k < 40; ++k) {
        GGroups[1].Zone = 5;
        ChooseNextZone(u);
        reached.insert(GGroups[1].Zone);
        EXPECT_EQ(GGroups[1].PrevZone, 5);
        EXPECT_EQ(GGroups[1].TurnsInZone, 0);
    }
    EXPECT_EQ(reached, (std::set<int>{6, 8}));
}
