// The medal and picture tables of a mission's end, and the briefing's
// objective and restriction texts.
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

// Calls the table functions behind a mission's end with fixed arguments and compares their answers
// with exact numbers and codes, then checks the sentences of the briefing. The table tests pass
// everything in as arguments and need no setup. The briefing tests work through shared state
// instead: they write GObjectives and GScenario and then ask GetObjectiveText or
// GetRestrictionText for the words, so their fixture resets that state before and after.
TEST(Medals, ByResultAndNavy) {
    EXPECT_EQ(MedalIndexForResult(mrMajorVictory, naUSA), 0);
    EXPECT_EQ(MedalIndexForResult(mrVictory, naBritain), 1);
    EXPECT_EQ(MedalIndexForResult(mrMinorVictory, naUSA), 2);
    // The checked values fit two sets of three, ordered major, plain, minor: the USA and Britain
    // give 0, 1 and 2 above, Germany's major victory gives 3 + 0 and Japan's minor victory 3 + 2.
    EXPECT_EQ(MedalIndexForResult(mrMajorVictory, naGermany), 3);
    EXPECT_EQ(MedalIndexForResult(mrMinorVictory, naJapan), 5);
    // None of these codes is a victory, so the answer is -1, which a caller has to rule out before
    // using it as an index.
    for (int r : {0, 4, 100, 255}) EXPECT_EQ(MedalIndexForResult(static_cast<std::uint8_t>(r), naUSA), -1) << r;
}

// The arguments are the medal's number in the row and the row's total. Five medals put the last at
// 284 + 4 * 24 = 380. At that pitch a fifteenth would end at 284 + 14 * 24 + 22 = 642, past 622,
// so longer rows must close up.
TEST(Medals, HallOfFameRowStaysBeforeTheScoreColumn) {
    EXPECT_EQ(ScoreRowMedalLeft(1, 1), 284);
    EXPECT_EQ(ScoreRowMedalLeft(5, 5), 380);
    for (int n = 1; n <= 45; ++n) {
        EXPECT_EQ(ScoreRowMedalLeft(1, n), 284);
        EXPECT_LE(ScoreRowMedalLeft(n, n) + 22, 622) << n << " medals";
        if (n > 1) {
            // Strictly greater: however tight the row gets, the pitch may not round down to zero
            // and hide one medal behind another.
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
    // At the full pitch a 15th icon would end at x0 + 100 + 21 * 14 + 21 = x0 + 415, beyond the
    // 400 pixels of its half.
    for (int x0 : {2, 400})
        for (int n = 1; n <= 101; ++n) EXPECT_LE(DestroyedUnitIconLeft(x0, n, n) + 21, x0 + 400) << n;
}

TEST(MissionPicture, CodesFromTheTable) {
    EXPECT_EQ(GetMissionPictureCode(10), "U121");
    EXPECT_EQ(GetMissionPictureCode(95), "J105");
    EXPECT_EQ(GetMissionPictureCode(218), "U105");
    EXPECT_EQ(GetMissionPictureCode(252), "E105");
    // Codes 0, 11 and 255 share one answer, so the ends of the byte range still name a picture.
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
        // The theatre selects the port names; with 1, port 2 reads "Bravo" in the escort text.
        GScenario.Theatre = 1;
    }
    void TearDown() override { ResetBattleState(); }
};

TEST_F(BriefingTexts, Objectives) {
    // A reference to the live record, so fields not set again carry over: the 9 turns of the
    // escort reappear in the transporter text at the end.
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
    // The turn limit is still 9 here, yet this kind leaves it out.
    EXPECT_EQ(GetObjectiveText(1), "Destroy all enemy units.");
    o.Kind = okDestroyTransporters;
    EXPECT_EQ(GetObjectiveText(1), "Destroy as many as possible enemy transporters in 9 turns");
}

TEST_F(BriefingTexts, RestrictionsAndFreeHunt) {
    EXPECT_EQ(GetRestrictionText(0), std::make_pair(std::string("None"), std::string()));
    EXPECT_EQ(GetRestrictionText(2).second, "Submarines can not operate.");
    EXPECT_EQ(GetRestrictionText(4).first, "Bad weather:");
    // An unknown code gives two empty strings, unlike code 0, which says "None".
    EXPECT_EQ(GetRestrictionText(9), std::make_pair(std::string(), std::string()));
    // The words FREE HUNT in the name outrank the code, even 0 and its "None".
    GScenario.Name = "NORTH FREE HUNT";
    for (int code : {0, 1, 4})
        EXPECT_EQ(GetRestrictionText(static_cast<std::uint8_t>(code)),
                  std::make_pair(std::string(), std::string("MAJOR VICTORY DISABLED IN FREE HUNT MISSIONS")));
}

}  // namespace
