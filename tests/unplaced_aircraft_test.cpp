// Aircraft that set-up cannot station at a port: neither side may keep a live
// unit without a cell, and no search of the turn sequence picks one.
#include <gtest/gtest.h>

#include <string>

#include "data/battle_window_state.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/message_box.h"
#include "data/placement.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/battle_start.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "mission_fixture.h"
#include "setup_fixture.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"

using setup_test::ForceEntry;
using setup_test::SetupFixture;

namespace {

// The fixture map with both sides' ports out in open sea: no land within
// three cells of either.
std::string PortsInOpenSea() {
    std::string m = "40 40 size\n";
    auto cell = [&](int code, int x, int y) {
        m += "1 " + std::to_string(code) + " " + std::to_string(x) + " " + std::to_string(y) + " label\n";
    };
    for (int y = 30; y <= 40; ++y) cell(13, 20, y);
    cell(3, 8, 30);
    cell(2, 30, 30);
    m += "0 0 0 0 end\n";
    m += "1 zones\n2\n3\n";
    m += "1 0 1 5 0 0 0 0 0 1 0\n";
    m += "2 4 35 5 0 0 0 0 0 2 0\n";
    m += "3 0 0 0 0 0 0 0 0 3 0\n";
    m += "4 0 0 0 0 0 0 0 0 4 0\n";
    m += "5 12 14 8 6 7 0 0 0 1 0\n";
    m += "6 12 26 8 5 7 0 0 0 1 0\n";
    m += "7 6 27 27 5 6 0 0 0 1 2\n";
    m += "0\n";
    return m;
}

class UnplacedAircraft : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        plat::SetSoundOutputEnabled(false);
        BuildRangeMasks();
        GFINALE = 1;
        GGameMode = gmMission;
        GObjectives[1] = TObjectiveRec{};
        GObjectives[1].Kind = okDestroyAll;
        GObjectives[1].MajorLimit = 5;
        GObjectives[1].VictoryLimit = 8;
        GObjectives[1].MinorLimit = 12;
        BattleView() = BattleViewState{};
        ModalHooks() = ModalHookState{};
        DataMessageLog().clear();
        AODSTREL.Fill(0);
        AGONIC.Fill(0);
        BeginMission();
    }
    void TearDown() override {
        BattleView() = BattleViewState{};
        ModalHooks() = ModalHookState{};
        BeginMission();
        SetupFixture::TearDown();
    }

    // Set-up as the briefing does it, then the battle window's part.
    void SetUpBattle() {
        GSetUpReport = TSetUpReport{};
        ASSERT_TRUE(SetUpMission());
        PrepareBattleRules();
        BattleView().windowActive = true;
        BattleView().windowVisible = true;
    }

    // Every selected unit stands until the first turn is over; no order may
    // reach a unit that has no cell.
    void PlayFirstTurn() {
        StartTurn();
        ASSERT_EQ(GVREME, 1);
        for (int orders = 0; GVREME == 1 && !MissionHasEnded(); ++orders) {
            ASSERT_LT(orders, 200);
            const std::uint16_t id = GMARKobj;
            ASSERT_TRUE(IsUnitId(id));
            TUnitRec& u = GUnits[id];
            ASSERT_EQ(u.Alive, 1) << id;
            ASSERT_NE(u.X, 0) << "unit " << id << " selected without a cell";
            u.X2 = u.X;
            u.Y2 = u.Y;
            ASSERT_NO_THROW(MoveUnit(id)) << id;
        }
        EXPECT_GE(GVREME, 2);
    }
};

// Every aircraft of both sides that found no base: out of the battle, off the
// map, no loss, and its group's count agrees.
void ExpectAircraftOutOfTheBattle(int expectedUnplaced) {
    int out = 0;
    for (int side = 0; side < 2; ++side) {
        const int base = side == 0 ? PlayerUnitBase : ComputerUnitBase;
        const int count = side == 0 ? GNOBROD : GComputerUnitCount;
        for (int i = 1; i <= count; ++i) {
            const TUnitRec& u = GUnits[base + i];
            if (!IsAircraftType(u.TIP)) continue;
            if (u.Alive == 1) {
                EXPECT_NE(u.X, 0) << "aircraft " << base + i << " is alive without a cell";
                continue;
            }
            ++out;
            EXPECT_EQ(u.X, 0);
            EXPECT_EQ(u.Y, 0);
        }
    }
    EXPECT_EQ(out, expectedUnplaced);
    EXPECT_EQ(GSetUpReport.aircraftUnplaced, expectedUnplaced);
    EXPECT_EQ(LossCount(), 0);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
}

}  // namespace

TEST_F(UnplacedAircraft, NoOwnPortWithLandNearItTakesTheAircraftOutOfTheBattle) {
    WriteMap(PortsInOpenSea());
    // Player: two destroyers, a cruiser and an aircraft; the computer's force
    // holds one aircraft in a group of its own.
    SetUpBattle();
    ExpectAircraftOutOfTheBattle(2);
    const auto air = static_cast<std::uint16_t>(ComputerUnitBase + 7);
    ASSERT_TRUE(IsAircraftType(GUnits[air].TIP));
    for (int g = 1; g <= GGroupCount; ++g)
        for (int m = 1; m <= 4; ++m) EXPECT_NE(GGroups[g].BRODOVI[m], air) << "group " << g;
    PlayFirstTurn();
}

TEST_F(UnplacedAircraft, AClockThatStandsStillEndsTheDrawsAndTheAircraftLeaves) {
    // The port has land near it, but every re-seed gives the same seed: one
    // draw, and when it falls on the computer's port the loop gives up.
    plat::TestClock still{1000, 0};
    plat::SetClock(&still);
    std::uint32_t start = 0;
    for (;; ++start) {
        still = plat::TestClock{start, 0};
        plat::Randomize();
        if (plat::Random(2) + 1 == 2) break;
    }
    still = plat::TestClock{start, 0};
    SetUpBattle();
    // The player's aircraft drew the computer's port; the computer's drew its
    // own port with the same seed and found land.
    EXPECT_EQ(GUnits[PlayerUnitBase + 4].Alive, 0);
    ExpectAircraftOutOfTheBattle(1);
    PlayFirstTurn();
}

namespace {
class OffMapSelection : public MissionFixture {};
}  // namespace

// A bought aircraft waits off the map for its placement; the view is at the
// origin. Neither the next-unit search nor the next turn's first selection
// may pick it.
TEST_F(OffMapSelection, NoSearchSelectsAUnitWithoutACell) {
    TUnitRec& air = GUnits[Place(P(1), 80, 1, 1)];
    GMap(1, 1) = air.POZADINA;
    air.X = 0;
    air.Y = 0;
    air.PieceSet = 1;
    Place(P(2), 43, 8, 8);
    Place(C(1), 43, 15, 15, 0, 0);
    GScrollX = 0;
    GScrollY = 0;
    GMARKobj = P(2);
    GUnits[P(2)].Acted = 1;
    ASSERT_NO_THROW(SelectNextUnit());
    // Nothing on the map was left to order: the turn ran out and the next began.
    EXPECT_EQ(GVREME, 1);
    EXPECT_EQ(GMARKobj, P(2));
    EXPECT_EQ(GScrollX, 0);
    EXPECT_EQ(GScrollY, 0);
    EXPECT_EQ(GUnits[P(1)].Marked, 0);
}
