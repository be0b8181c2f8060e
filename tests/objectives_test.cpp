// Objectives, mission end, ports and points on small fixture battles.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/campaign_record.h"
#include "game_dir_fixture.h"
#include "mission_fixture.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/enemy_phase.h"

namespace {

// Starts each test as a captain's mission with no points, no score and an empty campaign record.
// The tests put units, ports and losses into the global tables, call one rule and read the globals
// it changed, so whatever a test needs beyond this state it must set itself.
class ObjectivesTest : public MissionFixture {
protected:
    // The base SetUp has to run first, because it resets the battle and begins the mission on
    // which these settings are laid.
    void SetUp() override {
        MissionFixture::SetUp();
        GGameMode = gmMission;
        GDifficulty = dfCaptain;
        GPlayerPP = 0;
        GBOD = 0;
        ClearCampaignRecord();
    }
    void TearDown() override {
        GMissionResult = mrDefeat;
        GGameMode = 0;
        MissionFixture::TearDown();
    }

    // Fills objective record 1 after clearing it whole, so a Counter left by an earlier case
    // cannot leak into the next one. The three limits are turns for conquest, elimination and
    // destroy-all missions, but numbers of arrived ships for an escort and of held ports for a
    // defence. Each value is narrowed to a byte, so arguments must stay within 0 to 255.
    void Objective(int kind, int major, int victory, int minor, int turnLimit = 0, int type = 0, int count = 0,
                   int port = 0) {
        TObjectiveRec& o = GObjectives[1];
        o = TObjectiveRec{};
        o.Kind = static_cast<std::uint8_t>(kind);
        o.MajorLimit = static_cast<std::uint8_t>(major);
        o.VictoryLimit = static_cast<std::uint8_t>(victory);
        o.MinorLimit = static_cast<std::uint8_t>(minor);
        o.TurnLimit = static_cast<std::uint8_t>(turnLimit);
        o.UnitType = static_cast<std::uint8_t>(type);
        o.UnitCount = static_cast<std::uint8_t>(count);
        o.PortNo = static_cast<std::uint8_t>(port);
    }

    // Appends a loss after the existing ones. Element 0 is no loss itself: its UnitType carries
    // the number of entries and has to be raised together with the new record.
    void AddLoss(int type, int side) {
        const int n = LossCount() + 1;
        GLosses[n].UnitType = static_cast<std::uint8_t>(type);
        GLosses[n].Side = static_cast<std::uint8_t>(side);
        GLosses[0].UnitType = static_cast<std::uint8_t>(n);
    }
};

// ---- Points -----------------------------------------------------------------

TEST_F(ObjectivesTest, UnitLossPointsRoundHalvesToEvenForEveryPrice) {
    struct Row {
        int price, pp, score;
    };
    // The rows follow 14 % of the price for PP and 10 % for the score, with exact halves going to
    // the even neighbour. Price 25 gives 3.5 -> 4 PP and 2.5 -> 2 score; price 75 gives 10.5 -> 10
    // PP and 7.5 -> 8 score. Rounding halves upward would break both rows.
    const Row rows[] = {{20, 3, 2},  {25, 4, 2},  {30, 4, 3},  {35, 5, 4},   {45, 6, 4},   {50, 7, 5},
                        {55, 8, 6},  {60, 8, 6},  {62, 9, 6},  {65, 9, 6},   {70, 10, 7},  {75, 10, 8},
                        {80, 11, 8}, {82, 11, 8}, {85, 12, 8}, {90, 13, 9},  {95, 13, 10}, {100, 14, 10},
                        {105, 15, 10}, {110, 15, 11}, {113, 16, 11}, {118, 17, 12}, {120, 17, 12},
                        {125, 18, 12}, {130, 18, 13}, {135, 19, 14}, {140, 20, 14}, {150, 21, 15},
                        {165, 23, 16}};
    // The kind matters here: in a destroy-all mission a sunk computer unit earns PP but no score,
    // which the next test checks.
    Objective(okEliminateType, 1, 2, 3);
    for (const Row& r : rows) {
        GUnitTypes[43].Price = static_cast<std::uint8_t>(r.price);
        GPlayerPP = 100;
        GBOD = 0;
        AwardPoints(peComputerUnitLost, 43);
        EXPECT_EQ(GPlayerPP, 100 + r.pp) << "price " << r.price;
        EXPECT_EQ(GBOD, r.score) << "price " << r.price;
        // The same unit lost by the player costs exactly the PP it earned above, so the balance
        // returns to 100 whichever way the price was rounded.
        AwardPoints(pePlayerUnitLost, 43);
        EXPECT_EQ(GPlayerPP, 100) << "price " << r.price;
        EXPECT_EQ(GBOD, r.score) << "a player's loss costs no score";
    }
}

TEST_F(ObjectivesTest, PointEventsAndLabels) {
    Objective(okDestroyAll, 1, 2, 3);
    AwardPoints(peComputerUnitLost, 63);  // price 105: 15 PP, no score in a destroy-all mission
    EXPECT_EQ(GPlayerPP, 15);
    EXPECT_EQ(GBOD, 0);
    AwardPoints(peMajorPortTaken, 0);
    AwardPoints(pePortTaken, 0);
    AwardPoints(peConvoyArrived, 0);
    // An unknown event must change neither total, so the sums below hold only the four real
    // events: 15 + 30 + 15 + 20 = 80 PP.
    AwardPoints(77, 0);  // no such event
    EXPECT_EQ(GPlayerPP, 15 + 30 + 15 + 20);
    EXPECT_EQ(GBOD, 8);
    // The PP balance may go below zero: 3 - 23 = -20, and the label shows the sign.
    GPlayerPP = 3;
    AwardPoints(pePlayerUnitLost, 78);  // price 165: 23
    EXPECT_EQ(GPlayerPP, -20);
    EXPECT_EQ(BattleView().ppLabel, "PP:-20");
    EXPECT_EQ(BattleView().scoreLabel, "BOD:8");
}

TEST_F(ObjectivesTest, EndOfMissionBonus) {
    struct Case {
        int kind, major, victory, minor, turnLimit, turn, result, difficulty, startScore, expected;
    };
    // The result is worth 500, 300 or 100 for a major, plain or minor victory and nothing
    // otherwise. Each turn left before the limit of that result adds 25, as in 500 + 25 x (5 - 4)
    // = 525; escort and defence count from the turn limit instead. An admiral then gains 50 and a
    // cadet loses 50, but a cadet's score below 50 stays as it is: 49 remains 49, while 50 becomes
    // 0.
    const Case cases[] = {
        // Victory in turn 6 of a 5/8/12 conquest: 300 + 25 x (8 - 6).
        {okConquerPorts, 5, 8, 12, 0, 6, mrVictory, dfCaptain, 0, 350},
        {okConquerPorts, 5, 8, 12, 0, 4, mrMajorVictory, dfCaptain, 0, 525},
        {okConquerPorts, 5, 8, 12, 0, 12, mrMinorVictory, dfCaptain, 0, 100},
        // A major limit of 47 or more adds the bare turn bonus.
        {okDestroyAll, 50, 55, 60, 0, 40, mrMajorVictory, dfCaptain, 0, 510},
        {okEscort, 4, 3, 2, 16, 10, mrVictory, dfCaptain, 0, 300 + 25 * 6},
        {okDefendPorts, 2, 2, 1, 12, 12, mrMajorVictory, dfCaptain, 0, 500},
        // A limit below the turn of the end gives no bonus, never a penalty.
        {okDestroyAll, 0, 0, 0, 0, 3, mrMinorVictory, dfCaptain, 0, 100},
        {okDefendPorts, 2, 2, 1, 12, 14, mrVictory, dfCaptain, 0, 300},
        // Difficulty applies to every result.
        {okConquerPorts, 5, 8, 12, 0, 12, mrDefeat, dfAdmiral, 0, 50},
        {okConquerPorts, 5, 8, 12, 0, 12, mrAborted, dfAdmiral, 7, 57},
        {okConquerPorts, 5, 8, 12, 0, 12, mrDefeat, dfCadet, 49, 49},
        {okConquerPorts, 5, 8, 12, 0, 12, mrDefeat, dfCadet, 50, 0},
        {okConquerPorts, 5, 8, 12, 0, 6, mrVictory, dfCadet, 0, 300},
    };
    for (const Case& c : cases) {
        Objective(c.kind, c.major, c.victory, c.minor, c.turnLimit);
        GVREME = static_cast<std::uint16_t>(c.turn);
        GMissionResult = static_cast<std::uint8_t>(c.result);
        GDifficulty = static_cast<std::uint8_t>(c.difficulty);
        GBOD = static_cast<std::uint16_t>(c.startScore);
        AwardPoints(peMissionEnd, 0);
        EXPECT_EQ(GBOD, c.expected) << "kind " << c.kind << " turn " << c.turn << " result " << c.result;
    }
}

// ---- End rules --------------------------------------------------------------

TEST_F(ObjectivesTest, ConquestEndsWhenTheLastComputerMajorPortFalls) {
    Objective(okConquerPorts, 5, 8, 12);
    Place(P(1), 43, 3, 3);
    Place(C(1), 43, 12, 12);
    const int major = AddPort(8, 8, 2, 1);
    AddPort(10, 10, 2, 2);  // a minor port does not count
    // Turn 6 lies past the major limit of 5 and within the victory limit of 8, so the win below is
    // graded as a plain victory.
    GVREME = 6;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0);
    // The minor port still belongs to side 2 when the mission ends, which shows that only the
    // major port was holding it open.
    GPorts[major].Owner = 1;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrVictory);

    // At the end of the enemy phase of the minor limit, or past it, a port still held is a defeat.
    for (int turn : {12, 13}) {
        GPorts[major].Owner = 2;
        GVREME = static_cast<std::uint16_t>(turn);
        CheckMissionEndOfTurn();
        EXPECT_EQ(GMissionOver, 1) << turn;
        EXPECT_EQ(GMissionResult, mrDefeat) << turn;
    }
    // One turn before the minor limit the flag drops back to 0, although the loop above left it at
    // 1: the check works out the flag anew on each call until the mission has really been ended.
    GVREME = 11;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 0);
}

// A win graded by turn never keeps the result an earlier mission left behind.
TEST_F(ObjectivesTest, AWinPastEveryTurnLimitIsADefeat) {
    struct Case {
        int minor, turn, before, expected;
    };
    // The minor limit itself still counts, so turn 12 of 12 is a minor victory and turn 13 a
    // defeat. With all limits at 0 even turn 1 is too late. The result set beforehand differs from
    // the expected one in three of the rows, so a value that was merely left standing would show.
    const Case cases[] = {{12, 12, mrMajorVictory, mrMinorVictory},
                          {12, 13, mrMajorVictory, mrDefeat},
                          {0, 1, mrVictory, mrDefeat},
                          {0, 1, mrDefeat, mrDefeat}};
    for (const Case& c : cases) {
        ResetBattleState();
        BeginMission();
        // The minimum keeps the major and victory limits from exceeding the minor one; with a
        // minor limit of 0 all three become 0.
        Objective(okDestroyAll, std::min(5, c.minor), std::min(8, c.minor), c.minor);
        Place(P(1), 43, 3, 3);
        GVREME = static_cast<std::uint16_t>(c.turn);
        GMissionResult = static_cast<std::uint8_t>(c.before);
        CheckMissionEnd();  // no computer unit is left
        EXPECT_EQ(GMissionOver, 1) << c.minor << " " << c.turn;
        EXPECT_EQ(GMissionResult, c.expected) << c.minor << " " << c.turn;
    }
}

TEST_F(ObjectivesTest, EliminationCountsOnlyComputerLossesOfTheType) {
    Objective(okEliminateType, 2, 4, 6, 0, 56, 2);
    Place(P(1), 43, 3, 3);
    GVREME = 3;
    AddLoss(56, 1);  // the player's own heavy cruiser
    AddLoss(53, 2);
    AddLoss(56, 2);
    // Three losses are listed but only one is a type 56 of side 2, and two are required. No
    // computer unit is on the map either, so an empty enemy side does not end this kind of
    // mission.
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0);
    AddLoss(56, 2);
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 1);
    // Turn 3 is past the major limit of 2 and within the victory limit of 4.
    EXPECT_EQ(GMissionResult, mrVictory);
}

TEST_F(ObjectivesTest, EscortEndsWhenNoConvoyShipIsLeftOrAtTheTurnLimit) {
    // Here 4, 3 and 2 are the arrivals needed for each grade, 16 is the turn limit and 3 the type
    // that counts as a convoy ship. P(2) is the only such ship on the map.
    Objective(okEscort, 4, 3, 2, 16, 3);
    Place(P(1), 43, 3, 3);
    Place(P(2), 3, 5, 5);
    GVREME = 5;
    GObjectives[1].Counter = 3;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0);
    // With the last convoy ship gone nothing more can arrive, so the mission ends in turn 5, well
    // before its limit. Three arrivals reach the victory limit but not the major one.
    GUnits[P(2)].Alive = 0;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrVictory);

    GUnits[P(2)].Alive = 1;
    GObjectives[1].Counter = 1;
    GVREME = 16;
    // P(1) has finished but is no convoy ship. The decision in the last turn waits for P(2), which
    // might still reach port.
    GUnits[P(1)].Acted = 1;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0) << "a convoy ship has still to act";
    GUnits[P(2)].Acted = 1;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 1);
    // One arrival falls short of the two a minor victory needs.
    EXPECT_EQ(GMissionResult, mrDefeat);
    GVREME = 17;  // past the limit it still ends
    GObjectives[1].Counter = 2;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrMinorVictory);
}

TEST_F(ObjectivesTest, DefenceIsJudgedAtTheTurnLimitEvenWithIdleComputerUnits) {
    // Both major ports must be held for the top grade and one for a minor victory; the grade
    // depends on the ports owned when the limit is reached, not on how early the turn is.
    Objective(okDefendPorts, 2, 2, 1, 12);
    Place(P(1), 43, 3, 3);
    Place(C(1), 43, 12, 12);
    // Unlike the convoy ship in the escort test, a computer unit that has not acted does not hold
    // up the verdict.
    GUnits[C(1)].Acted = 0;  // a unit that found nothing to do
    AddPort(8, 8, 1, 1);
    const int second = AddPort(10, 10, 1, 1);
    GVREME = 11;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 0);
    GVREME = 12;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrMajorVictory);
    GPorts[second].Owner = 2;
    // Turn 13 is past the limit and is still judged, now with only one port held.
    GVREME = 13;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionResult, mrMinorVictory);
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0) << "the player's phase never judges a defence";
}

TEST_F(ObjectivesTest, DestroyAllAndLostForces) {
    Objective(okDestroyAll, 5, 8, 10);
    Place(P(1), 43, 3, 3);
    Place(C(1), 43, 12, 12);
    GVREME = 10;
    // In the minor-limit turn the player's own phase does not yet lose the mission, since the last
    // enemy may still be sunk; the check after the enemy phase does.
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 0);
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrDefeat);
    GUnits[C(1)].Alive = 0;
    // Turn 7 falls between the limits 5 and 8. Turn 10 further down equals the minor limit and
    // still counts as a win.
    GVREME = 7;
    CheckMissionEnd();
    EXPECT_EQ(GMissionResult, mrVictory);
    GVREME = 10;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionResult, mrMinorVictory);

    // Losing the last own unit is a defeat at once, long before any turn limit.
    GUnits[C(1)].Alive = 1;
    GUnits[P(1)].Alive = 0;
    GVREME = 2;
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrDefeat);
    // The player still has no unit here, which would otherwise mean defeat. An abort already
    // recorded must survive the check.
    GMissionResult = mrAborted;
    CheckMissionEnd();
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrAborted);
}

// ---- EndMission ---------------------------------------------------------------

TEST_F(ObjectivesTest, EndMissionRunsOnceUntilTheNextBattleBegins) {
    Objective(okDestroyAll, 5, 8, 10);
    Place(P(1), 43, 3, 3);
    GVREME = 4;
    GMissionOver = 1;
    GMissionResult = mrMajorVictory;
    BattleDisplay().BattleLogInsert("a line");
    EndMission();
    // The major limit is 5 and the turn 4, so one spare turn adds 25 to the 500.
    EXPECT_EQ(GBOD, 500 + 25 * 1);
    EXPECT_TRUE(BattleView().log.empty());
    EXPECT_FALSE(BattleView().windowActive);
    // The second call must add no further bonus and open no second window. The two checks after it
    // must also leave the flag alone, although they would normally recompute it.
    EndMission();
    CheckMissionEnd();
    CheckMissionEndOfTurn();
    EXPECT_EQ(GMissionOver, 1) << "the ended battle stays over";
    EndMission();
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
    EXPECT_EQ(GBOD, 525);

    // BeginMission arms the ending again, so the same flag now leads to a second window.
    BeginMission();
    GMissionOver = 1;
    EndMission();
    EXPECT_EQ(ModalHooks().endOfMissionShows, 2);

    // A battle begun by clearing the flag alone, given up before any move.
    GMissionOver = 0;
    BattleView().windowActive = true;
    // There is no BeginMission on this path, yet the ending has to run a third time for the new
    // battle; otherwise giving up at once would show nothing.
    StartTurn();
    GMissionOver = 1;
    GMissionResult = mrAborted;
    EndMission();
    EXPECT_EQ(ModalHooks().endOfMissionShows, 3);
}

TEST_F(ObjectivesTest, CampaignBookkeeping) {
    TempGameDir dir;
    TScenarioRec campaign;
    campaign.RecordNo = 1;
    campaign.Code = 7;
    campaign.Mode = gmCampaign;
    // The mission list counts from 0 while mission numbers count from 1, so mission 2 reads entry
    // 1 and gets 30. Mission 3 finds an empty entry, and that lookup itself marks the campaign as
    // finished.
    campaign.CampaignMissions[0] = 20;
    campaign.CampaignMissions[1] = 30;
    WriteScenarioFile(dir.Path("BAZE/SCEN/SCENARIO.FLS"), {campaign});
    EXPECT_EQ(GetCampaignMissionScenario(7, 2), 30);
    EXPECT_EQ(GCampaign.Finished, 0);
    EXPECT_EQ(GetCampaignMissionScenario(7, 3), 0);
    EXPECT_EQ(GCampaign.Finished, 1);

    Objective(okConquerPorts, 5, 8, 12);
    AddPort(4, 4, 2, 2);
    AddPort(6, 6, 2, 2);
    AddPort(8, 8, 2, 1);
    GComputerSpentPP = 150;  // 10.5 rounds to 10
    // The sum is 7 % of the computer's spending, rounded to 10, plus 8 for each of the two minor
    // ports and a fixed 550. The major port adds nothing.
    EXPECT_EQ(ComputeMissionMaxScore(), 10 + 16 + 550);

    struct Case {
        int missionNo, result;
        bool finished, recorded;
    };
    // A win is recorded, and it finishes the campaign only when the list has no further mission. A
    // defeat or an abort finishes the campaign at once and records nothing.
    const Case cases[] = {{1, mrVictory, false, true},
                          {2, mrMinorVictory, true, true},  // the last mission of the list
                          {1, mrDefeat, true, false},
                          {1, mrAborted, true, false}};
    for (const Case& c : cases) {
        ClearCampaignRecord();
        // EndMission runs once per battle, so every case has to begin a new mission or the later
        // ones would test nothing.
        BeginMission();
        BattleView().windowActive = true;
        GGameMode = gmCampaign;
        GCampaign.Code = 7;
        GCampaign.MissionNo = static_cast<std::uint8_t>(c.missionNo);
        GCampaign.Score = 1000;
        GPlayerPP = 123;
        GBOD = 40;
        GVREME = 12;
        GMissionOver = 1;
        GMissionResult = static_cast<std::uint8_t>(c.result);
        EndMission();
        // Turn 12 is past the victory limit and equal to the minor one, so neither win earns a
        // turn bonus: 40 + 300 = 340 and 40 + 100 = 140. A defeat leaves the 40.
        const int expectedScore = c.result == mrVictory ? 340 : (c.result == mrMinorVictory ? 140 : 40);
        EXPECT_EQ(GBOD, expectedScore);
        EXPECT_EQ(GCampaign.Finished, c.finished ? 1 : 0) << c.missionNo << " " << c.result;
        // These records are indexed by the mission number itself, unlike the mission list in the
        // scenario, which starts at 0.
        const TCampaignMission& m = GCampaign.Missions[c.missionNo];
        if (c.recorded) {
            EXPECT_EQ(GCampaign.Score, 1000 + expectedScore);
            EXPECT_EQ(GCampaign.CarriedPP, 123);
            EXPECT_EQ(m.Result, c.result);
            EXPECT_EQ(m.Score, expectedScore);
            EXPECT_EQ(m.MaxScore, 10 + 16 + 550);
        } else {
            EXPECT_EQ(GCampaign.Score, 1000);
            EXPECT_EQ(m.Result, 0);
        }
    }

    // Debt is not carried; a destroy-all mission's maximum ignores spending.
    ClearCampaignRecord();
    GCampaign.MissionNo = 3;
    // A balance of -5 is carried over as 0, so the next mission does not start in debt.
    GPlayerPP = -5;
    Objective(okDestroyAll, 5, 8, 12);
    RecordCampaignMission();
    EXPECT_EQ(GCampaign.CarriedPP, 0);
    EXPECT_EQ(GCampaign.Missions[3].MaxScore, 16 + 550);
    EXPECT_EQ(GComputerSpentPP, 0);
}

TEST_F(ObjectivesTest, AMissionNumberPastTheListRecordsOnlyTheTotals) {
    // The per-mission records run from 1 to 16, so 0, 17 and 255 fall just outside or far beyond
    // them. Score and PP are still carried forward, and the loop at the end makes sure that no
    // neighbouring record was written.
    for (int missionNo : {0, 17, 255}) {
        ClearCampaignRecord();
        GCampaign.MissionNo = static_cast<std::uint8_t>(missionNo);
        GCampaign.Score = 10;
        GPlayerPP = 30;
        GBOD = 5;
        GMissionResult = mrVictory;
        EXPECT_NO_THROW(RecordCampaignMission()) << missionNo;
        EXPECT_EQ(GCampaign.Score, 15);
        EXPECT_EQ(GCampaign.CarriedPP, 30);
        for (int m = 1; m <= 16; ++m) EXPECT_EQ(GCampaign.Missions[m].Result, 0) << missionNo;
    }
}

TEST_F(ObjectivesTest, UnreadableDatabaseDoesNotEndAWonCampaign) {
    TempGameDir dir;  // no database in it
    GGameMode = gmCampaign;
    GCampaign.Code = 7;
    GCampaign.MissionNo = 1;
    GMissionOver = 1;
    GMissionResult = mrVictory;
    // A database that cannot be read must not be taken for a list without a next mission, which
    // would finish the campaign. The win is recorded, one message is logged and the closing window
    // still appears.
    EndMission();
    EXPECT_EQ(GCampaign.Finished, 0);
    EXPECT_EQ(GCampaign.Missions[1].Result, mrVictory);
    EXPECT_EQ(DataMessageLog().size(), 1u);
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
}

// ---- Ports ------------------------------------------------------------------

TEST_F(ObjectivesTest, PortsChangeHandsAndPayOnlyTheFirstTime) {
    Objective(okConquerPorts, 5, 8, 12);
    Place(P(2), 43, 14, 14);
    const int minor = AddPort(5, 5, 2, 2);
    // The port has to be on the map before the ship: the ship's code covers the cell and POZADINA
    // keeps the tile beneath it. A capture therefore repaints POZADINA, here from 40 to 39.
    Place(P(1), 43, 5, 5);
    EXPECT_TRUE(CapturePortIfEntered(P(1), 2));
    EXPECT_EQ(GPorts[minor].Owner, 1);
    EXPECT_EQ(GPorts[minor].TakenBySide1, 1);
    EXPECT_EQ(GUnits[P(1)].POZADINA, Code(39, 2, 1));
    EXPECT_EQ(GPlayerPP, 15);
    EXPECT_EQ(GBOD, 8);
    ASSERT_EQ(ModalHooks().messages.size(), 1u);
    // Messages carry the port index on top of a base: 100 when the player takes a port, 130 when
    // the computer does.
    EXPECT_EQ(ModalHooks().messages[0], 100 + minor);

    // The computer takes it back, and the player's second capture pays nothing.
    GUnits[P(1)].Alive = 0;
    // The port tile must be put back by hand before the next ship is placed, or that ship would
    // store the old ship's code as its background.
    GMap(5, 5) = GUnits[P(1)].POZADINA;
    Place(C(1), 43, 5, 5);
    EXPECT_FALSE(CapturePortIfEntered(C(1), 2)) << "a computer ship does not take a computer port";
    // The second argument names the owner a port must have to be taken, so the computer passes 1
    // and the player 2.
    EXPECT_TRUE(CapturePortIfEntered(C(1), 1));
    EXPECT_EQ(GPorts[minor].Owner, 2);
    EXPECT_EQ(GUnits[C(1)].POZADINA, Code(40, 2, 1));
    EXPECT_EQ(ModalHooks().messages.back(), 130 + minor);
    GUnits[C(1)].Alive = 0;
    GMap(5, 5) = GUnits[C(1)].POZADINA;
    Place(P(3), 43, 5, 5);
    CheckPortEntry(P(3), 2);
    EXPECT_EQ(GPorts[minor].Owner, 1);
    // TakenBySide1 was set by the first capture and stays set, so changing hands in between does
    // not let the port pay again.
    EXPECT_EQ(GPlayerPP, 15);
    EXPECT_EQ(GBOD, 8);
}

// The map cell of a port changes only from one port picture to the other; a
// cell that shows something else (the map and the port table disagree) keeps it.
TEST_F(ObjectivesTest, APortCellChangesOnlyBetweenPortPictures) {
    struct Case {
        int owner, cls, tile, after;
    };
    // The picture changes when it shows the side that owned the port, even if its class is wrong:
    // 39 becomes 40 for a major port of side 1. Tile 37 on a port of side 2 already shows the
    // other side and stays. The owner changes in every row.
    const Case cases[] = {{1, 1, 37, 38}, {1, 2, 39, 40}, {2, 1, 38, 37}, {2, 2, 40, 39},
                          {1, 1, 39, 40},  // a major port drawn as a port
                          {1, 1, 10, 10}, {2, 2, 37, 37}, {2, 1, 5, 5}};
    for (const Case& c : cases) {
        ResetBattleState();
        const int k = AddPort(5, 5, c.owner, c.cls);
        // This overwrites the tile AddPort drew, and it must come before Place so that the ship
        // takes it up as its background.
        GMap(5, 5) = Code(c.tile, 2, 1);
        Place(C(1), 43, 5, 5);
        TogglePortOwner(static_cast<std::uint8_t>(k));
        EXPECT_EQ(GPorts[k].Owner, 3 - c.owner);
        EXPECT_EQ(GUnits[C(1)].POZADINA, Code(c.after, 2, 1)) << c.owner << " " << c.tile;
    }
}

TEST_F(ObjectivesTest, OnlyWarshipsTakePorts) {
    Objective(okConquerPorts, 5, 8, 12);
    // Each of these types stands right on an enemy port and still leaves it alone, whereas type 43
    // captures one in the test above.
    for (int type : {2, 13, 80, 88, 93}) {
        ResetBattleState();
        const int port = AddPort(5, 5, 2, 1);
        Place(P(1), type, 5, 5);
        EXPECT_FALSE(CapturePortIfEntered(P(1), 2)) << type;
        EXPECT_EQ(GPorts[port].Owner, 2) << type;
    }
}

TEST_F(ObjectivesTest, TakingTheLastMajorPortEndsTheConquestAndTheSternCounts) {
    Objective(okConquerPorts, 5, 8, 12);
    GVREME = 6;
    const int port = AddPort(6, 5, 2, 1, 6);
    Place(P(1), 56, 7, 5, 0);  // heavy cruiser, bow east: its stern stands on the port
    // The stern has a record of its own, 100 after the bow's. If the ship did not lie this way,
    // the capture below would prove nothing about sterns.
    ASSERT_EQ(GUnits[P(1) + 100].X, 6);
    // Entering the port is enough: the capture also runs the end check, and turn 6 of 5/8/12 gives
    // a plain victory.
    CheckPortEntry(P(1), 2);
    EXPECT_EQ(GPorts[port].Owner, 1);
    EXPECT_EQ(GPlayerPP, 30);
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrVictory);
}

TEST_F(ObjectivesTest, PlayerCaptureOfAMajorPortSendsTheZoneGroupBack) {
    // With a conquest objective, taking this only major port would win the mission on the spot; a
    // defence is not judged in the player's phase.
    Objective(okDefendPorts, 2, 2, 1, 12);
    const int port = AddPort(8, 8, 2, 1, 6);
    Place(C(1), 43, 12, 12);
    Place(C(2), 43, 14, 12);
    Place(C(3), 43, 14, 14);
    GUnits[C(2)].STANJE = coHold;
    GGroupCount = 1;
    GGroups[1].Zone = 6;
    GGroups[1].ShipCount = 2;
    // C(1) leaves its lane for the zone port, C(2) keeps its hold order although it is in the
    // group, and C(3) is not a member and gets no order.
    GGroups[1].BRODOVI[1] = C(1);
    GGroups[1].BRODOVI[2] = C(2);
    GUnits[C(1)].STANJE = coSweepLane;
    Place(P(1), 43, 8, 8);
    CheckPortEntry(P(1), 2);
    EXPECT_EQ(GPorts[port].Owner, 1);
    EXPECT_EQ(GUnits[C(1)].STANJE, coToZonePort);
    EXPECT_EQ(GUnits[C(2)].STANJE, coHold);
    EXPECT_EQ(GUnits[C(3)].STANJE, coNone);
}

TEST_F(ObjectivesTest, ComputerCaptureRegroupsTheZoneGroupAndTheCapturerHolds) {
    Objective(okConquerPorts, 5, 8, 12);
    const int port = AddPort(8, 8, 1, 1, 6);
    Place(C(5), 43, 12, 12);
    GGroupCount = 2;
    // A group of another zone comes first, so the right one has to be found by its zone and not by
    // its position.
    GGroups[1].Zone = 5;
    GGroups[2].Zone = 6;
    GGroups[2].ShipCount = 1;
    GGroups[2].BRODOVI[1] = C(5);
    GUnits[C(5)].STANJE = coToLane;
    Place(C(1), 56, 8, 8, 2);  // a heavy cruiser whose bow stands on the port
    CheckPortEntry(C(1), 1);
    EXPECT_EQ(GPorts[port].Owner, 2);
    EXPECT_EQ(GUnits[C(5)].STANJE, coInZone);
    EXPECT_EQ(GUnits[C(1)].STANJE, coHold);

    // A stern taking the port: the hold order goes to the record that stands on it.
    ResetBattleState();
    Objective(okDefendPorts, 2, 2, 1, 12);
    const int second = AddPort(8, 8, 1, 1, 6);
    GGroupCount = 1;
    GGroups[1].Zone = 6;
    // The bow stands at x = 9 and the stern at x = 8 on the port, so the record at C(2) + 100 must
    // hold while the bow keeps its sweep order.
    Place(C(2), 56, 9, 8, 0);
    GUnits[C(2)].STANJE = coSweepLane;
    CheckPortEntry(C(2), 1);
    EXPECT_EQ(GPorts[second].Owner, 2);
    EXPECT_EQ(GUnits[C(2) + 100].STANJE, coHold);
    EXPECT_EQ(GUnits[C(2)].STANJE, coSweepLane);
}

TEST_F(ObjectivesTest, UnitAtItsZonePortRegroups) {
    Objective(okConquerPorts, 5, 8, 12);
    AddPort(3, 3, 2, 1, 6);
    const int last = AddPort(8, 8, 2, 1, 6);  // the last major port of the zone counts
    GGroupCount = 1;
    GGroups[1].Zone = 6;
    Place(C(1), 43, 3, 3);
    GUnits[C(1)].ZONA = 6;
    // The first port lies in the same zone but is not the one that counts, so the ship gets no
    // hold order there.
    CheckUnitAtZonePort(C(1));
    EXPECT_EQ(GUnits[C(1)].STANJE, coNone);
    GMap(3, 3) = GUnits[C(1)].POZADINA;
    Place(C(1), 43, GPorts[last].X, GPorts[last].Y);
    GUnits[C(1)].ZONA = 6;
    CheckUnitAtZonePort(C(1));
    EXPECT_EQ(GUnits[C(1)].STANJE, coHold);
}

TEST_F(ObjectivesTest, AirUnitPlacement) {
    AddPort(5, 5, 1, 1);
    AddPort(12, 12, 2, 1);
    // Land fills rows 9 to 16, so the refusals there come from distance or ownership and not from
    // water.
    for (int x = 1; x <= 16; ++x)
        for (int y = 9; y <= 16; ++y) GMap(x, y) = kLand;
    GMap(5, 6) = kLand;
    GMap(7, 8) = kLand;
    EXPECT_TRUE(CanPlaceAirUnit(5, 6, 1));
    // The reach is three cells on each axis: (7, 8) is 2 and 3 away from the port at (5, 5) and is
    // allowed, while (8, 9) is 4 rows away and (9, 9) is 4 away both ways.
    EXPECT_TRUE(CanPlaceAirUnit(7, 8, 1));
    EXPECT_FALSE(CanPlaceAirUnit(8, 9, 1)) << "four rows from the own port";
    EXPECT_FALSE(CanPlaceAirUnit(9, 9, 1)) << "four cells from the own port";
    EXPECT_FALSE(CanPlaceAirUnit(6, 6, 1)) << "sea";
    EXPECT_FALSE(CanPlaceAirUnit(12, 11, 1)) << "next to a computer port only";
    Place(P(2), 43, 7, 8);
    EXPECT_FALSE(CanPlaceAirUnit(7, 8, 1)) << "a unit stands there";
    EXPECT_TRUE(DataMessageLog().empty());
    Place(P(1), 80, 5, 6);
    GUnits[P(1)].Acted = 1;
    // X3 and Y3 keep the cell where the air unit was placed. With land put back on that cell, the
    // refusal can only come from this record, and it is the one refusal in this test that logs a
    // message.
    GUnits[P(1)].X3 = 5;
    GUnits[P(1)].Y3 = 6;
    GMap(5, 6) = kLand;  // it has flown off
    EXPECT_FALSE(CanPlaceAirUnit(5, 6, 1));
    ASSERT_EQ(DataMessageLog().size(), 1u);
    EXPECT_EQ(DataMessageLog()[0], "You have already placed air unit here.");
}

TEST_F(ObjectivesTest, ConvoyShipArrivingLeavesTheMapAndTheLastEndsTheMission) {
    // One arrival is enough for a minor victory, and the target is port 1, the first one AddPort
    // creates below.
    Objective(okEscort, 2, 2, 1, 16, 3, 0, 1);
    GVREME = 4;
    AddPort(8, 5, 1, 2);
    Place(P(1), 3, 6, 5);
    // This warship keeps the player in the battle, so the mission ends because no convoy ship is
    // left and not because all forces are lost.
    Place(P(2), 43, 2, 2);
    const std::uint16_t portCode = GMap(8, 5);
    EXPECT_FALSE(IsConvoyAtTargetPort(P(1)));
    GUnits[P(1)].X2 = 8;
    GUnits[P(1)].Y2 = 5;
    // The move alone carries everything through: the ship is taken off the map, the port tile
    // stays, the arrival is counted and EndMission runs. The ship is not entered as a loss
    // although Alive becomes 0.
    MoveUnit(P(1));
    EXPECT_EQ(GUnits[P(1)].Alive, 0);
    EXPECT_EQ(GUnits[P(1)].X, 0);
    EXPECT_EQ(GMap(8, 5), portCode);
    EXPECT_EQ(GObjectives[1].Counter, 1);
    EXPECT_EQ(LossCount(), 0);
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_EQ(GMissionResult, mrMinorVictory);
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
    // 20 for the arrival, then 100 + 25 x (16 - 4).
    EXPECT_EQ(GPlayerPP, 20);
    EXPECT_EQ(GBOD, 100 + 25 * 12);
}

TEST_F(ObjectivesTest, GivingUpDuringAPortMessageInTheEnemyPhaseEndsTheBattleOnce) {
    Objective(okConquerPorts, 5, 8, 12);
    GVREME = 2;
    AddPort(8, 8, 1, 2, 0);
    Place(P(1), 43, 2, 2);
    Place(C(1), 43, 8, 8);
    Place(C(2), 43, 14, 14);
    GUnits[C(1)].STANJE = coHold;
    GUnits[C(2)].STANJE = coToZone;
    GUnits[C(2)].X3 = 10;
    GUnits[C(2)].Y3 = 14;
    ModalHooks().onMessage = [](std::uint16_t code) {
        // Port 1 taken by the computer sends 130 + 1 = 131, so lower codes are ignored and the
        // battle is given up exactly at that capture, in the middle of the enemy phase.
        if (code < 131) return;
        GMissionOver = 1;
        GMissionResult = mrAborted;
        EndMission();
    };
    RunEnemyPhase();
    // The phase must notice on its return from the message that the battle is over: no second
    // window, no move by C(2) from x = 14 towards 10, and the phase flag cleared even on this
    // early way out.
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
    EXPECT_EQ(GUnits[C(2)].Acted, 0) << "nothing moves after the battle has ended";
    EXPECT_EQ(GUnits[C(2)].X, 14);
    EXPECT_EQ(GEnemyPhase, 0);
    EXPECT_TRUE(MissionHasEnded());
}

}  // namespace
