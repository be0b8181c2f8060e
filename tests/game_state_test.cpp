/*
 * Checks which unit ids count as the player's own and what the two resets clear, keep or set to a
 * default. The state is global and outlives each test, so every test first writes the values it is
 * going to check. The battle reset is run on state filled by DirtyBattle, the wider game reset on
 * progress and campaign data.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "rules/contacts.h"
#include "rules/message_state.h"

// The cases sit on both sides of each border. Two ranges are the player's, 60001 to 60089 and
// 60101 to 60199; the ids tested between and beyond them are not.
TEST(IsPlayerUnitId, BordersOfThePlayersOwnSlots) {
    struct Case {
        std::uint16_t id;
        bool own;
    } cases[] = {{60000, false}, {60001, true},  {60089, true},  {60090, false},
                 {60099, false}, {60100, false}, {60101, true},  {60199, true},
                 {60200, false}, {60201, false}, {60400, false}, {65535, false}};
    for (const Case& c : cases) EXPECT_EQ(IsPlayerUnitId(c.id), c.own) << c.id;
}

class ResetTest : public ::testing::Test {
protected:
    // Fills the unit type table, which the battle reset must leave alone; the check of type 63
    // relies on it.
    void SetUp() override { InitUnitTypes(); }
    // Puts something into every piece of state the battle reset owns.
    void DirtyBattle() {
        GMap(100, 100) = 4300;
        GpM(3, 3) = 1705;
        GUnits[60001].IME = "HOOD";
        GUnits[60001].X = 4;
        GUnits[60001].Reserved26 = 9;
        GUnits[60400].ISPOD = 7;
        GGroups[3].Number = 17;
        GGroups[3].SectorKind = 'H';
        GGroups[3].BRODOVI[2] = 60201;
        GGroups[3].T = 5;
        GMapSizeX = 40;
        GMapSizeY = 24;
        GFileMapSizeX = 40;
        GScrollX = 10;
        GMARKobj = 60001;
        GGroupList[49] = 60002;
        GInputMode = 2;
        GMessageCode = 101;
        GNOBROD = 10;
        GComputerUnitCount = 20;
        GVREME = 12;
        GPlayerNation = naJapan;
        GComputerNation = naUSA;
        GZoneCount = 3;
        GScenarioCode = 40;
        GBOD = 500;
        GComputerSpentPP = 900;
        GObjectives[1].Kind = okEscort;
        GObjectives[2].Counter = 3;
        // For the arrays, low and high indexes are both written, so a clearing loop that starts
        // late or stops early is noticed.
        GLosses[0].UnitType = 4;
        GLosses[101].Side = 2;
        GLastSeenMarks[0].X = 2;
        GLastSeenMarks[29].SavedTile = 5;
        GPorts[0].X = 3;
        GPorts[25].Owner = 1;
    }
};

// Mission mode matters here, since in a campaign the player's nation would survive. Mode,
// difficulty, points and the zone are set outside DirtyBattle because they must come through
// unchanged.
TEST_F(ResetTest, BattleResetClearsEverythingABattleLeaves) {
    GGameMode = gmMission;
    GDifficulty = dfAdmiral;
    GPlayerPP = 321;
    GZones[5].Size = 6;
    DirtyBattle();
    ResetBattleState();

    EXPECT_EQ(GMap(100, 100), 0);
    EXPECT_EQ(GpM(3, 3), 0);
    EXPECT_EQ(GUnits[60001].IME.length, 0);
    EXPECT_EQ(GUnits[60001].IME.chars[0], 'H');  // only the length byte is cleared
    EXPECT_EQ(GUnits[60001].X, 0);
    EXPECT_EQ(GUnits[60001].Reserved26, 0);
    EXPECT_EQ(GUnits[60400].ISPOD, 0);
    // Groups do not go back to plain zeros: each gets its own index as number and a blank as
    // sector kind, so group 3 goes from 17 to 3.
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(GGroups[k].Number, k);
        EXPECT_EQ(GGroups[k].SectorKind, ' ');
    }
    EXPECT_EQ(GGroups[3].BRODOVI[2], 0);
    EXPECT_EQ(GGroups[3].T, 0);
    // The played size returns to 96 by 96, while the size taken from a file returns to 0.
    EXPECT_EQ(GMapSizeX, 96);
    EXPECT_EQ(GMapSizeY, 96);
    EXPECT_EQ(GFileMapSizeX, 0);
    EXPECT_EQ(GScrollX, 0);
    EXPECT_EQ(GMARKobj, 0);
    EXPECT_EQ(GGroupList[49], 0);
    EXPECT_EQ(GInputMode, 0);
    EXPECT_EQ(GMessageCode, 0);
    EXPECT_EQ(GNOBROD, 0);
    EXPECT_EQ(GComputerUnitCount, 0);
    EXPECT_EQ(GVREME, 0);
    EXPECT_EQ(GPlayerNation, 0);
    EXPECT_EQ(GComputerNation, 0);
    EXPECT_EQ(GZoneCount, 0);
    EXPECT_EQ(GScenarioCode, 0);
    EXPECT_EQ(GBOD, 0);
    EXPECT_EQ(GComputerSpentPP, 0);
    EXPECT_EQ(GObjectives[1].Kind, 0);
    EXPECT_EQ(GObjectives[2].Counter, 0);
    EXPECT_EQ(GLosses[0].UnitType, 0);
    EXPECT_EQ(GLosses[101].Side, 0);
    EXPECT_EQ(GLastSeenMarks[0].X, 0);
    EXPECT_EQ(GLastSeenMarks[29].SavedTile, 0);
    EXPECT_EQ(GPorts[0].X, 0);
    EXPECT_EQ(GPorts[25].Owner, 0);
    // What a game carries on is left alone.
    EXPECT_EQ(GGameMode, gmMission);
    EXPECT_EQ(GDifficulty, dfAdmiral);
    EXPECT_EQ(GPlayerPP, 321);
    EXPECT_EQ(GZones[5].Size, 6);
    EXPECT_EQ(GUnitTypes[63].Code.Str(), "BB");
}

// The first reset must leave the nation in place, so the second one starts from Britain again and
// only the changed mode can explain the 0.
TEST_F(ResetTest, CampaignKeepsThePlayersNation) {
    GGameMode = gmCampaign;
    GPlayerNation = naBritain;
    ResetBattleState();
    EXPECT_EQ(GPlayerNation, naBritain);
    GGameMode = gmDeathMatch;
    ResetBattleState();
    EXPECT_EQ(GPlayerNation, 0);
}

// Difficulty gets a default instead of zero. The points start at -40 to show that a debt is
// dropped as well, and mission 16 stands for the far end of the campaign's list.
TEST_F(ResetTest, GameResetStartsAtCaptainWithAnEmptyCampaign) {
    GDifficulty = dfCadet;
    GPlayerPP = -40;
    GComputerPP = 8;
    GPlayerNation = naGermany;
    GCampaign.Code = 201;
    GCampaign.Name = "ATLANTIC";
    GCampaign.Missions[16].MaxScore = 77;
    GCampaign.Finished = 1;
    ResetGameProgress();
    EXPECT_EQ(GDifficulty, dfCaptain);
    EXPECT_EQ(GPlayerPP, 0);
    EXPECT_EQ(GComputerPP, 0);
    EXPECT_EQ(GPlayerNation, 0);
    EXPECT_EQ(GCampaign.Code, 0);
    EXPECT_TRUE(GCampaign.Name.Empty());
    EXPECT_EQ(GCampaign.Missions[16].MaxScore, 0);
    EXPECT_EQ(GCampaign.Finished, 0);
}
