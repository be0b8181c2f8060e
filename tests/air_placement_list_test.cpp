// The list of bought aircraft waiting to be placed, without the battle window:
// rows given once per phase, newcomers after the last row, pages and picks.
#include <gtest/gtest.h>

#include "data/air_placement_list.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/unit_types.h"

namespace {

constexpr std::uint16_t P(int slot) { return static_cast<std::uint16_t>(PlayerUnitBase + slot); }

class AirPlacementList : public ::testing::Test {
protected:
    void SetUp() override {
        InitUnitTypes();
        ResetBattleState();
        list.Reset();
    }
    void TearDown() override { ResetBattleState(); }

    // Slots from..to hold live aircraft waiting off the map.
    static void Bought(int from, int to) {
        for (int s = from; s <= to; ++s) {
            TUnitRec& u = GUnits[P(s)];
            u = TUnitRec{};
            u.Alive = 1;
            u.TIP = 80;
        }
        if (to > GNOBROD) GNOBROD = static_cast<std::uint8_t>(to);
    }
    // Picks shown row r and puts its aircraft on a cell.
    int PlaceShown(int r) {
        EXPECT_TRUE(list.Pick(r)) << r;
        GUnits[GAirPicked].X = 5;
        GUnits[GAirPicked].Y = 5;
        return list.Placed();
    }

    TAirPlacementList list;
};

TEST_F(AirPlacementList, RowsAreGivenOncePerPhaseAndNewcomersJoinAfterTheLast) {
    GUnits[P(1)].Alive = 1;
    GUnits[P(1)].TIP = 40;  // a ship: never listed
    Bought(2, 4);
    list.Number();
    EXPECT_EQ(GAirToPlace, 3);
    EXPECT_EQ(list.Pages(), 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(list.WaitingAt(r), P(r + 1)) << r;
        EXPECT_EQ(GUnits[P(r + 1)].PieceSet, 1);
    }
    EXPECT_EQ(list.WaitingAt(4), 0);
    // The second is placed: its row stays, placed; the others keep theirs.
    EXPECT_EQ(PlaceShown(2), 2);
    EXPECT_EQ(GAirPicked, 0);
    list.Number();
    EXPECT_TRUE(list.PlacedAt(2));
    EXPECT_FALSE(list.PlacedAt(1));
    EXPECT_FALSE(list.PlacedAt(4));
    EXPECT_EQ(list.WaitingAt(3), P(4));
    // Two bought during the phase take rows 4 and 5, not the placed one's.
    Bought(5, 6);
    list.Number();
    EXPECT_EQ(list.WaitingAt(4), P(5));
    EXPECT_EQ(list.WaitingAt(5), P(6));
    EXPECT_EQ(list.WaitingAt(2), 0);
    // A press on a placed row or an empty one picks nothing.
    EXPECT_FALSE(list.Pick(2));
    EXPECT_FALSE(list.Pick(9));
    EXPECT_EQ(GAirPicked, 0);
    for (int r : {1, 3, 4, 5}) PlaceShown(r);
    EXPECT_EQ(TAirPlacementList::Waiting(), 0);
    list.End();
    for (int s = 2; s <= 6; ++s) {
        EXPECT_EQ(GUnits[P(s)].Y2, 0) << s;
        EXPECT_EQ(GUnits[P(s)].PieceSet, 0) << s;
    }
    // The next phase numbers from the top again.
    Bought(7, 7);
    list.Number();
    EXPECT_EQ(list.WaitingAt(1), P(7));
    EXPECT_FALSE(list.PlacedAt(2));
}

TEST_F(AirPlacementList, PagesTurnAndAnEmptiedPageGivesWayToTheNext) {
    Bought(1, 12);
    list.Number();
    EXPECT_EQ(list.Pages(), 2);
    EXPECT_EQ(list.Page(), 0);
    list.TurnPage();
    EXPECT_EQ(list.Page(), 1);
    EXPECT_EQ(list.WaitingAt(1), P(11));
    EXPECT_EQ(list.WaitingAt(2), P(12));
    EXPECT_EQ(list.WaitingAt(3), 0);
    EXPECT_EQ(list.ShownRow(P(12)), 2);
    EXPECT_EQ(list.ShownRow(P(1)), 0);
    list.TurnPage();
    EXPECT_EQ(list.Page(), 0);
    for (int r = 1; r <= 10; ++r) PlaceShown(r);
    list.Number();
    EXPECT_EQ(list.Page(), 1);
    EXPECT_EQ(list.Pages(), 2);
    // The last page left: turning stays on it.
    PlaceShown(1);
    list.Number();
    EXPECT_EQ(list.Page(), 1);
    EXPECT_TRUE(list.PlacedAt(1));
    EXPECT_EQ(list.WaitingAt(2), P(12));
}

TEST_F(AirPlacementList, OnlyLiveAircraftWithoutACellWait) {
    Bought(1, 4);
    GUnits[P(2)].Alive = 0;
    GUnits[P(3)].X = 7;
    GUnits[P(4)].TIP = 90;
    EXPECT_EQ(TAirPlacementList::Waiting(), 1);
    list.Number();
    EXPECT_EQ(list.WaitingAt(1), P(1));
    EXPECT_EQ(list.WaitingAt(2), 0);
}

}  // namespace
