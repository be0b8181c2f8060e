#include <gtest/gtest.h>

#include "data/campaign_record.h"
#include "data/force_setup.h"
#include "data/map_file.h"
#include "data/message_box.h"
#include "data/placement.h"
#include "data/sprites.h"
#include "setup_fixture.h"

using setup_test::ForceEntry;
using setup_test::SetupFixture;

namespace {

struct Snapshot {
    std::vector<std::uint16_t> cells;
    std::vector<std::string> names;
    std::vector<int> places;
};
Snapshot Take() {
    Snapshot s;
    for (int x = 1; x <= 40; ++x)
        for (int y = 1; y <= 40; ++y) s.cells.push_back(GMap(x, y));
    for (int id = 60001; id <= 60400; ++id) {
        s.names.push_back(GUnits[id].IME.Str());
        s.places.push_back(GUnits[id].X * 1000 + GUnits[id].Y);
    }
    return s;
}

}  // namespace

TEST_F(SetupFixture, SetUpMissionBuildsAConsistentBattle) {
    ASSERT_TRUE(SetUpMission());
    EXPECT_EQ(GNOBROD, 4);
    EXPECT_EQ(GComputerUnitCount, 8);
    EXPECT_EQ(GGroupCount, 5);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
    // The player's aircraft sits next to the player's only port, the computer's next to its own.
    EXPECT_EQ(GUnits[60004].ZONA, 1);
    EXPECT_EQ(GUnits[60207].ZONA, 2);
    EXPECT_FALSE(GUnits[60001].IME.Empty());
    EXPECT_EQ(GSeaTextures.Count(), 34);
}

TEST_F(SetupFixture, SameClockAndSeedGiveTheSameBattle) {
    ASSERT_TRUE(SetUpMission());
    const Snapshot first = Take();
    ResetBattleState();
    GPlayerNation = naUSA;
    GComputerNation = naGermany;
    GMapNumber = 1;
    plat::TestClock again{1000, 1};
    plat::SetClock(&again);
    ASSERT_TRUE(SetUpMission());
    const Snapshot second = Take();
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.names, second.names);
    EXPECT_EQ(first.places, second.places);
}

TEST_F(SetupFixture, SetUpOutsideAGameModeDoesNothing) {
    GGameMode = 0;
    EXPECT_TRUE(SetUpMission());
    EXPECT_EQ(GNOBROD, 0);
    EXPECT_EQ(GUnits[60001].Alive, 0);
}

TEST_F(SetupFixture, BrokenFilesLeaveNoHalfBuiltBattle) {
    // A bad map: the reader reports it, the set-up fails and nothing is left.
    WriteMap("40 40\n1 13 200 5 bad\n0 0 0 0\n");
    DataMessageLog().clear();
    EXPECT_FALSE(SetUpMission());
    EXPECT_EQ(DataMessageLog().size(), 1u);
    EXPECT_EQ(GMapSizeX, 96);
    EXPECT_EQ(GUnits[60001].Alive, 0);

    // A missing name file: FileError after the map and part of a force were built.
    GPlayerNation = naUSA;
    GComputerNation = naGermany;
    GMapNumber = 1;
    WriteMap(setup_test::FixtureMap());
    std::filesystem::remove(dir / "BAZE" / "IME" / "F30_NGER.TXT");
    EXPECT_THROW(SetUpMission(), plat::FileError);
    for (int id = 60001; id <= 60400; ++id) ASSERT_EQ(GUnits[id].Alive, 0) << id;
    for (int x = 1; x <= 100; ++x)
        for (int y = 1; y <= 100; ++y) ASSERT_FALSE(IsUnitId(GMap(x, y)));
    EXPECT_EQ(GGroupCount, 0);
    EXPECT_EQ(GZoneCount, 0);
}

TEST_F(SetupFixture, ForceEntriesReadAcrossLinesAndChecked) {
    // The same entry on one line and spread over many lines.
    std::string spread = "77 spread\n0\n";
    for (int g = 0; g < 20; ++g) spread += g == 2 ? "40\n3\n20 1\n" : "0 0 0 0\n";
    WriteForces("5 1 2 3\n" + spread + ForceEntry(78, {{0, 0, 0, 0}, {0, 0, 0, 0}, {40, 3, 20, 1}}));
    for (int key : {77, 78}) {
        const TForceLine f = ReadForceEntry(static_cast<std::uint16_t>(key), 1);
        EXPECT_EQ(f.Groups[3].Type1, 40);
        EXPECT_EQ(f.Groups[3].Count1, 3);
        EXPECT_EQ(f.Groups[3].Type2, 20);
        EXPECT_EQ(f.Groups[3].Count2, 1);
        EXPECT_EQ(f.Groups[1].Type1, 0);
    }
    // A key no entry has gives an empty force.
    EXPECT_EQ(ReadForceEntry(99, 0).Groups[1].Type1, 0);

    struct Bad {
        const char* what;
        std::vector<std::array<int, 4>> groups;
        int side;
    };
    const Bad cases[] = {
        {"five in a computer group", {{40, 3, 20, 2}}, 1},
        {"undefined first type", {{41, 1, 0, 0}}, 0},
        {"undefined second type", {{40, 1, 7, 1}}, 1},
        {"second type 0 with a count", {{40, 1, 0, 2}}, 1},
        {"90 player units", {{40, 20, 0, 0}, {40, 20, 0, 0}, {40, 20, 0, 0}, {40, 20, 0, 0}, {40, 10, 0, 0}}, 0},
        // Numbers past a byte would wrap to a defined type (296 -> 40) or a small count.
        {"type past a byte", {{296, 1, 0, 0}}, 1},
        {"second type past a byte", {{40, 1, 276, 1}}, 1},
        {"count past a byte", {{40, 257, 0, 0}}, 0},
        {"negative count", {{40, 1, 20, -255}}, 1},
    };
    for (const Bad& c : cases) {
        WriteForces(ForceEntry(50 + c.side, c.groups));
        EXPECT_THROW(ReadForceEntry(static_cast<std::uint16_t>(50 + c.side), static_cast<std::uint8_t>(c.side)),
                     plat::FileError)
            << c.what;
    }
    // A player group may hold more than four; four in each of 20 computer groups is fine.
    WriteForces(ForceEntry(50, {{40, 20, 0, 0}, {40, 20, 0, 0}, {40, 20, 0, 0}, {40, 20, 0, 0}, {40, 9, 0, 0}}) +
                ForceEntry(61, std::vector<std::array<int, 4>>(20, {20, 3, 40, 1})));
    EXPECT_NO_THROW(ReadForceEntry(50, 0));
    EXPECT_NO_THROW(ReadForceEntry(61, 1));
    // An empty group's second type is never looked at.
    WriteForces(ForceEntry(52, {{0, 0, 7, 9}}));
    EXPECT_NO_THROW(ReadForceEntry(52, 1));
}

TEST_F(SetupFixture, EmptyGroupsAreNotCountedAndIdsRunOn) {
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    WriteForces(ForceEntry(11, {{0, 0, 40, 2}, {20, 1, 40, 1}, {0, 0, 0, 0}, {23, 2, 0, 0}}));
    CreateSideForces(10, 1);
    EXPECT_EQ(GGroupCount, 2);
    EXPECT_EQ(GComputerUnitCount, 4);
    EXPECT_EQ(GUnits[60201].TIP, 20);
    EXPECT_EQ(GUnits[60202].TIP, 40);
    EXPECT_EQ(GUnits[60203].GRUPA, 4);
    EXPECT_EQ(GComputerSpentPP, GUnitTypes[20].Price + GUnitTypes[40].Price + 2 * GUnitTypes[23].Price);
    BuildEnemyGroups();
    EXPECT_EQ(GGroups[2].ShipCount, 2);
    EXPECT_EQ(GGroups[2].BRODOVI[1], 60201);
    EXPECT_EQ(GGroups[2].BRODOVI[2], 60202);
    EXPECT_EQ(GGroups[4].Zone, 2);  // the computer's home zone
    EXPECT_EQ(GGroups[4].PrevZone, 2);
    EXPECT_EQ(GGroups[1].ShipCount, 0);
}

TEST_F(SetupFixture, CampaignUpgradeOfComputerAircraft) {
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    GGameMode = gmCampaign;
    GCampaign.CarriedPP = 95;
    WriteForces(ForceEntry(11, {{80, 2, 0, 0}, {83, 1, 0, 0}}) + ForceEntry(10, {{80, 1, 0, 0}}));
    CreateSideForces(10, 1);
    EXPECT_EQ(GUnits[60201].TIP, 83);
    EXPECT_EQ(GUnits[60202].TIP, 83);
    EXPECT_EQ(GUnits[60203].TIP, 83);  // at 85 only type 80 is upgraded
    EXPECT_EQ(GUpgradeBudget, 95 - (GUnitTypes[83].Price - GUnitTypes[80].Price));
    EXPECT_EQ(GCampaign.CarriedPP, 95);
    CreateSideForces(10, 0);
    EXPECT_EQ(GUnits[60001].TIP, 80);  // never the player's

    struct Case {
        std::uint16_t budget;
        std::uint8_t type;
        std::uint8_t want;
    };
    const Case cases[] = {{30, 80, 80}, {31, 80, 80}, {70, 80, 80}, {71, 80, 83}, {90, 83, 83},
                          {91, 83, 86}, {5000, 80, 83}, {5001, 80, 80}, {200, 86, 86}};
    for (const Case& c : cases) {
        GUpgradeBudget = c.budget;
        EXPECT_EQ(UpgradeCampaignUnitType(c.type), c.want) << c.budget << " " << int(c.type);
    }
    // Never adds units of the type an elimination objective counts.
    GObjectives[1].Kind = okEliminateType;
    GObjectives[1].UnitType = 83;
    GUpgradeBudget = 95;
    EXPECT_EQ(UpgradeCampaignUnitType(80), 80);
    EXPECT_EQ(GUpgradeBudget, 95);
    GCampaign = TCampaignRec{};
}

TEST_F(SetupFixture, FixedUnitsAndSpecialNames) {
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    WriteForces(ForceEntry(10, {{40, 2, 56, 1}}) + ForceEntry(11, {{66, 1, 0, 0}}));
    CreateSideForces(10, 0);
    CreateSideForces(10, 1);
    const std::uint16_t homeCell = GUnits[60001].POZADINA;
    const int hx = GUnits[60001].X, hy = GUnits[60001].Y;
    GScenario.FixedUnits[0] = {40, 15, 20};
    GScenario.FixedUnits[1] = {40, 15, 20};
    GScenario.FixedUnits[2] = {56, 10, 25};
    GScenario.FixedUnits[3] = {23, 12, 12};  // no such unit: skipped
    GScenario.FixedHeading = 2;
    PlaceFixedUnits();
    EXPECT_EQ(GMap(hx, hy), homeCell);
    EXPECT_EQ(GUnits[60001].X, 15);
    EXPECT_EQ(GUnits[60002].X, 16);  // the second one goes one column right
    EXPECT_EQ(GUnits[60002].Y, 20);
    EXPECT_EQ(GUnits[60003].X, 10);
    EXPECT_EQ(GUnits[60103].X, 10);
    EXPECT_EQ(GUnits[60103].Y, 24);
    EXPECT_EQ(GUnits[60003].Heading, 2);
    EXPECT_EQ(GMap(10, 24), 60103);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");

    GScenario.SpecialType1 = 166;
    GScenario.SpecialName1 = "Flagship";
    GScenario.SpecialType2 = 56;
    GScenario.SpecialName2 = "Pride";
    NameSpecialUnits();
    EXPECT_EQ(GUnits[60201].IME.Str(), "Flagship");
    EXPECT_EQ(GScenario.SpecialType1, 66);
    EXPECT_EQ(GUnits[60003].IME.Str(), "Pride");
}

// The groups start in the home zone their units were put in: a zone of the
// computer's navy that lies off the played map is no home zone.
TEST_F(SetupFixture, GroupsStartInTheHomeZoneTheirUnitsStandIn) {
    std::string map = setup_test::FixtureMap();
    const std::string line4 = "4 0 0 0 0 0 0 0 0 4 0\n";
    ASSERT_NE(map.find(line4), std::string::npos);
    map.replace(map.find(line4), line4.size(), "4 0 50 5 0 0 0 0 0 2 0\n");
    WriteMap(map);
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    WriteForces(ForceEntry(11, {{40, 1, 0, 0}}));
    CreateSideForces(10, 1);
    BuildEnemyGroups();
    EXPECT_GE(GUnits[60201].X, 35);  // in zone 2's block
    EXPECT_EQ(GGroups[1].Zone, 2);
    EXPECT_EQ(GGroups[1].PrevZone, 2);
}
