// The two ranks of a mission's end, the medal and picture tables, and the
// briefing's objective and restriction texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "rules/campaign_bookkeeping.h"
#include "screens/briefing.h"
#include "screens/end_of_mission.h"
#include "screens/mission_picture.h"
#include "screens/score_tables.h"
#include "screens/screen_look.h"

namespace {

TEST(MissionRank, ThresholdsAreThirteenthsOfTheMaximum) {
    // MAX 650: T[c] = Round(50 c), so 49 is below T[1] and 600 reaches T[12].
    struct Case {
        std::uint16_t max, score;
        int rank;
    };
    const Case cases[] = {
        {650, 0, 28},   {650, 49, 28},  {650, 50, 27},  {650, 99, 27},  {650, 100, 26}, {650, 349, 22},
        {650, 350, 21}, {650, 599, 17}, {650, 600, 16}, {650, 65535, 16},
        // MAX 558: T[1] = Round(42.92) = 43, T[6] = Round(257.54) = 258, T[12] = Round(515.08) = 515.
        {558, 42, 28},  {558, 43, 27},  {558, 257, 23}, {558, 258, 22}, {558, 514, 17}, {558, 515, 16},
        // A maximum of 0 puts every score at the top.
        {0, 0, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionRankFor(c.max, c.score), c.rank) << "max " << c.max << " score " << c.score;
}

TEST(MissionRank, ComesFromTheMissionsMaximumScore) {
    InitUnitTypes();
    ResetBattleState();
    GComputerSpentPP = 1000;  // Round(70) + 550 = 620
    GObjectives[1].Kind = okConquerPorts;
    GBOD = 572;               // T[12] = Round(572.3) = 572
    EXPECT_EQ(ComputeMissionRank(), 16);
    GBOD = 571;
    EXPECT_EQ(ComputeMissionRank(), 17);
    // A destroy-all mission's maximum counts no spent points: 550, T[12] = 508.
    GObjectives[1].Kind = okDestroyAll;
    GComputerSpentPP = 1000;
    GBOD = 508;
    EXPECT_EQ(ComputeMissionRank(), 16);
    ResetBattleState();
}

TEST(CampaignRank, ThresholdsFollowTheExtendedOneTwentyEighth) {
    // 1114 x 21 / 28 is exactly 835.5; the stored 1/28 lies below 1/28, so the
    // threshold rounds to 835, and a total of 835 reaches it.
    EXPECT_EQ(CampaignRankThreshold(1114, 21), 835);
    EXPECT_EQ(CampaignRankThreshold(1114, 22), 875);
    struct Case {
        std::uint32_t s, total;
        int rank;
    };
    const Case cases[] = {
        {1114, 835, 7},
        {1114, 834, 8},
        {0, 0, 28},       // every mission lost: the lowest rank, not the best
        {0, 5000, 28},
        {1114, 0, 28},
        {1114, 39, 28},   // T[1] = Round(39.79) = 40
        {1114, 40, 27},
        {1114, 1074, 1},  // T[27] = Round(1074.21) = 1074, reached
        {1114, 1073, 2},
        {2800, 2700, 1},  // T[27] = 2700 exactly
        {2800, 2699, 2},
        {1114, 65535, 1},
        // Sixteen missions of a high maximum: the sum runs past 16 bits.
        {16u * 65535u, 16u * 65535u, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignRankFor(c.s, c.total), c.rank) << "S " << c.s << " total " << c.total;
}

TEST(CampaignRank, AgreesWithTheMachinesExtendedArithmetic) {
    if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double has " << LDBL_MANT_DIG << " mantissa bits here";
    volatile long double one = 1.0L;
    const long double c = one / 28.0L;
    int checked = 0;
    for (std::uint32_t s = 0; s <= 20000; s += (s < 3000 ? 1 : 7)) {
        for (int i = 1; i <= 27; ++i) {
            volatile long double t = static_cast<long double>(s) * c;
            t = t * static_cast<long double>(i);
            const auto expected = static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(t)));
            ASSERT_EQ(CampaignRankThreshold(s, i), expected) << "S " << s << " i " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100000);
}

TEST(CampaignRank, SumsTheMaximaOfWonMissionsInThirtyTwoBits) {
    ClearCampaignRecord();
    for (int k = 1; k <= 16; ++k) GCampaign.Missions[k] = {mrVictory, 0, 60000};
    GCampaign.Missions[16].Result = 0;  // not won: not counted
    GCampaign.Score = 65535;
    // S = 15 x 60000 = 900000: 65535 lies between T[2] = 64286 and T[3] = 96429.
    // A 16-bit sum (48928) would put it above T[27], at rank 1.
    EXPECT_EQ(ComputeCampaignRank(), 26);
    ClearCampaignRecord();
    GCampaign.Score = 0;
    EXPECT_EQ(ComputeCampaignRank(), 28);
}

TEST(Medals, ByResultAndNavy) {
    EXPECT_EQ(MedalIndexForResult(mrMajorVictory, naUSA), 0);
    EXPECT_EQ(MedalIndexForResult(mrVictory, naBritain), 1);
    EXPECT_EQ(MedalIndexForResult(mrMinorVictory, naUSA), 2);
    EXPECT_EQ(MedalIndexForResult(mrMajorVictory, naGermany), 3);
    EXPECT_EQ(MedalIndexForResult(mrMinorVictory, naJapan), 5);
    for (int r : {0, 4, 100, 255}) EXPECT_EQ(MedalIndexForResult(static_cast<std::uint8_t>(r), naUSA), -1) << r;
}

TEST(Medals, HallOfFameRowStaysBeforeTheScoreColumn) {
    EXPECT_EQ(ScoreRowMedalLeft(1, 1), 284);
    EXPECT_EQ(ScoreRowMedalLeft(5, 5), 380);
    for (int n = 1; n <= 45; ++n) {
        EXPECT_EQ(ScoreRowMedalLeft(1, n), 284);
        EXPECT_LE(ScoreRowMedalLeft(n, n) + 22, 622) << n << " medals";
        if (n > 1) {
            EXPECT_GT(ScoreRowMedalLeft(n, n), ScoreRowMedalLeft(n - 1, n)) << n << " medals";
        }
    }
}

TEST(DestroyedUnits, RowsAndIconsStayInTheirHalf) {
    EXPECT_EQ(DestroyedUnitsRow(73), 1);
    EXPECT_EQ(DestroyedUnitsRow(66), 3);
    EXPECT_EQ(DestroyedUnitsRow(50), 5);
    EXPECT_EQ(DestroyedUnitsRow(48), 7);
    EXPECT_EQ(DestroyedUnitsRow(30), 8);
    EXPECT_EQ(DestroyedUnitsRow(10), 9);
    EXPECT_EQ(DestroyedUnitsRow(87), 10);
    EXPECT_EQ(DestroyedUnitsRow(93), 12);
    EXPECT_EQ(DestroyedUnitsRow(2), 12);
    EXPECT_EQ(DestroyedUnitsRow(103), 0);
    // 14 icons keep their 21-pixel pitch; from the 15th they close up.
    EXPECT_EQ(DestroyedUnitIconLeft(2, 14, 14), 2 + 100 + 21 * 13);
    for (int x0 : {2, 400})
        for (int n = 1; n <= 101; ++n) EXPECT_LE(DestroyedUnitIconLeft(x0, n, n) + 21, x0 + 400) << n;
}

TEST(MissionPicture, CodesFromTheTable) {
    EXPECT_EQ(GetMissionPictureCode(10), "U121");
    EXPECT_EQ(GetMissionPictureCode(95), "J105");
    EXPECT_EQ(GetMissionPictureCode(218), "U105");
    EXPECT_EQ(GetMissionPictureCode(252), "E105");
    EXPECT_EQ(GetMissionPictureCode(0), "U110");
    EXPECT_EQ(GetMissionPictureCode(11), "U110");
    EXPECT_EQ(GetMissionPictureCode(255), "U110");
}

class BriefingTexts : public ::testing::Test {
protected:
    void SetUp() override {
        InitUnitTypes();
        ResetBattleState();
        GScenario = TScenarioRec{};
        GScenario.Theatre = 1;
    }
    void TearDown() override { ResetBattleState(); }
};

TEST_F(BriefingTexts, Objectives) {
    TObjectiveRec& o = GObjectives[1];
    o = TObjectiveRec{};
    EXPECT_EQ(GetObjectiveText(1), "");
    o.Kind = okConquerPorts;
    EXPECT_EQ(GetObjectiveText(1), "Conquer all enemy major ports");
    o.Kind = okDefendPorts;
    o.TurnLimit = 12;
    EXPECT_EQ(GetObjectiveText(1), "Defend your major ports for 12 turns");
    o.Kind = okEliminateType;
    o.UnitType = 13;
    o.UnitCount = 1;
    EXPECT_EQ(GetObjectiveText(1), "Eliminate 1 enemy " + GUnitTypes[13].Name.Str());
    o.UnitCount = 4;
    EXPECT_EQ(GetObjectiveText(1), "Eliminate 4 enemy " + GUnitTypes[13].Name.Str() + "s");
    // The escort names VictoryLimit but takes its plural from UnitCount.
    o.Kind = okEscort;
    o.VictoryLimit = 1;
    o.UnitCount = 3;
    o.UnitType = 3;
    o.PortNo = 2;
    o.TurnLimit = 9;
    EXPECT_EQ(GetObjectiveText(1), "Escort your 1 " + GUnitTypes[3].Name.Str() + "s to the Port Bravo in 9 turns");
    o.PortNo = 40;  // past the theatre's names: no name
    EXPECT_EQ(GetObjectiveText(1), "Escort your 1 " + GUnitTypes[3].Name.Str() + "s to the Port  in 9 turns");
    o.Kind = okDestroyAll;
    EXPECT_EQ(GetObjectiveText(1), "Destroy all enemy units.");
    o.Kind = okDestroyTransporters;
    EXPECT_EQ(GetObjectiveText(1), "Destroy as many as possible enemy transporters in 9 turns");
}

TEST_F(BriefingTexts, RestrictionsAndFreeHunt) {
    EXPECT_EQ(GetRestrictionText(0), std::make_pair(std::string("None"), std::string()));
    EXPECT_EQ(GetRestrictionText(2).second, "Submarines can not operate.");
    EXPECT_EQ(GetRestrictionText(4).first, "Bad weather:");
    EXPECT_EQ(GetRestrictionText(9), std::make_pair(std::string(), std::string()));
    GScenario.Name = "NORTH FREE HUNT";
    for (int code : {0, 1, 4})
        EXPECT_EQ(GetRestrictionText(static_cast<std::uint8_t>(code)),
                  std::make_pair(std::string(), std::string("MAJOR VICTORY DISABLED IN FREE HUNT MISSIONS")));
}

}  // namespace
