#include <stdexcept>

#include "tests/rules_fixture.h"

namespace {

class TurnTest : public RulesFixture {};

// A clock 100 ms before midnight: its time of day falls back to 0 while the
// monotonic time runs on. Sleeping moves both; a reading moves neither, and a
// wait that reads without end is cut off by an exception.
class MidnightClock final : public plat::Clock {
public:
    std::uint64_t MonotonicMs() override {
        Count();
        return mono_;
    }
    std::uint32_t TimeOfDayMs() override {
        Count();
        ++timeOfDayReads_;
        return static_cast<std::uint32_t>((kStartTimeOfDay + mono_ - kStartMono) % 86'400'000u);
    }
    void SleepMs(std::uint32_t ms) override { mono_ += ms; }
    std::uint64_t Waited() const { return mono_ - kStartMono; }
    int TimeOfDayReads() const { return timeOfDayReads_; }

private:
    static constexpr std::uint64_t kStartMono = 5'000'000;
    static constexpr std::uint64_t kStartTimeOfDay = 86'399'900;
    void Count() {
        if (++reads_ > 100'000) throw std::runtime_error("the wait never ends");
    }
    std::uint64_t mono_ = kStartMono;
    int reads_ = 0;
    int timeOfDayReads_ = 0;
};

TEST_F(TurnTest, DelayWaitsFifteenMillisecondsLessOnTheMonotonicClock) {
    struct Case {
        std::uint32_t ms;
        std::uint64_t waited;
    };
    for (const Case c : {Case{10, 0}, Case{15, 0}, Case{16, 1}, Case{150, 135}, Case{500, 485}}) {
        MidnightClock midnight;
        plat::SetClock(&midnight);
        EXPECT_NO_THROW(Delay(c.ms)) << c.ms;
        EXPECT_EQ(midnight.Waited(), c.waited) << c.ms;
        // The time of day jumps back at midnight; a pause timed by it would end too early or never.
        EXPECT_EQ(midnight.TimeOfDayReads(), 0) << c.ms;
        plat::SetClock(&clock);
    }
}

TEST_F(TurnTest, RingSearchWalksTheBottomRowBeforeTheLeftColumn) {
    Place(P(1), 43, 8, 8);
    Place(P(2), 43, 6, 8);
    Place(P(3), 43, 9, 10);
    GUnits[P(1)].Acted = 1;
    GMARKobj = P(1);
    SelectNextUnit();
    EXPECT_EQ(GMARKobj, P(3));
    EXPECT_EQ(GUnits[P(3)].Marked, 1);
    EXPECT_EQ(GUnits[P(1)].Marked, 0);
    EXPECT_EQ(GBlinkAllowed, 1);
}

TEST_F(TurnTest, RingCellHoldingASternSelectsItsBow) {
    Place(P(1), 43, 8, 8);
    Place(P(2), 53, 11, 8, 0);  // stern on (10, 8), two cells away; the bow is three away
    Place(P(3), 43, 8, 11);     // three away as well, but later in the ring walk
    GUnits[P(1)].Acted = 1;
    GMARKobj = P(1);
    SelectNextUnit();
    EXPECT_EQ(GMARKobj, P(2));
}

TEST_F(TurnTest, BeyondTheRingsTheLowestIdInViewWinsNotTheNearest) {
    Place(P(1), 43, 2, 2);
    Place(P(2), 43, 14, 14);  // twelve cells away
    Place(P(3), 43, 13, 2);   // eleven cells away
    GUnits[P(1)].Acted = 1;
    GMARKobj = P(1);
    SelectNextUnit();
    EXPECT_EQ(GMARKobj, P(2));
}

TEST_F(TurnTest, UnitsOutsideTheViewScrollOrRecentre) {
    GMapSizeX = 40;
    GMapSizeY = 40;
    Place(P(1), 43, 5, 5);
    Place(P(2), 43, 16, 5);  // two columns beyond the view's last column 14
    GUnits[P(1)].Acted = 1;
    GMARKobj = P(1);
    SelectNextUnit();
    EXPECT_EQ(GMARKobj, P(2));
    EXPECT_EQ(GScrollX, 2);
    EXPECT_EQ(GScrollY, 0);

    Place(P(3), 43, 30, 30);
    GUnits[P(2)].Acted = 1;
    clock = plat::TestClock(0, 0);
    SelectNextUnit();
    EXPECT_EQ(GMARKobj, P(3));
    EXPECT_EQ(clock.Slept(), 135u);
    EXPECT_EQ(GScrollX, 23);
    EXPECT_EQ(GScrollY, 23);
}

TEST_F(TurnTest, CenterViewOnUnitKeepsStrictlyInsideUnitsAndClampsToTheMap) {
    GMapSizeX = 96;
    GMapSizeY = 96;
    struct Case {
        int scroll, x, expected;
    };
    for (const Case c : {Case{40, 3, 0}, Case{0, 96, 82}, Case{10, 24, 17}, Case{10, 23, 10}, Case{10, 11, 10},
                         Case{10, 10, 3}}) {
        GMap.Fill(0);
        Place(P(1), 43, c.x, 50);
        GScrollX = c.scroll;
        GScrollY = 45;
        CenterViewOnUnit(P(1));
        EXPECT_EQ(GScrollX, c.expected) << c.x;
    }
    GMissionOver = 1;
    GScrollX = 40;
    CenterViewOnUnit(P(1));
    EXPECT_EQ(GScrollX, 40);
}

TEST_F(TurnTest, RepairRateByAuxiliaryThenPort) {
    GPorts[0].X = 1;
    GPorts[1].X = 8;
    GPorts[1].Y = 8;
    GPorts[1].Owner = 1;
    struct Case {
        int auxType;  // 0 = none
        int auxX, auxY;
        int cruiserX;  // bow; the stern is one column left
        int expected;
    };
    const Case cases[] = {
        {96, 9, 9, 8, 3},   // a heavy auxiliary decides even on an own port
        {90, 9, 9, 8, 2},   //
        {93, 6, 8, 8, 2},   // beside the stern only
        {0, 0, 0, 8, 2},    // own port
        {0, 0, 0, 11, 0},   // nothing near
        {96, 14, 14, 11, 0},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        GMapSizeX = GMapSizeY = 16;
        GPorts[0].X = 1;
        GPorts[1] = TPortRec{8, 8, 1, 1, 0, 1, 0};
        Place(P(1), 53, c.cruiserX, 8, 0);
        if (c.auxType != 0) Place(P(2), c.auxType, c.auxX, c.auxY);
        EXPECT_EQ(GetRepairRate(P(1)), c.expected) << c.auxType << " " << c.cruiserX;
    }
    // The port's owner must be the player.
    ResetBattleState();
    GMapSizeX = GMapSizeY = 16;
    GPorts[0].X = 1;
    GPorts[1] = TPortRec{8, 8, 2, 2, 0, 1, 0};
    Place(P(1), 53, 8, 8, 0);
    EXPECT_EQ(GetRepairRate(P(1)), 0);
}

TEST_F(TurnTest, RepairButtonNeedsDamageNoActNoAircraftAndARate) {
    Place(P(1), 53, 8, 8, 0);
    Place(P(2), 96, 9, 9);
    Place(P(3), 80, 7, 9);
    GUnits[P(1)].oklop = 3;
    GUnits[P(3)].oklop = 1;
    UpdateRepairButton(P(1));
    EXPECT_TRUE(BattleView().repairEnabled);
    UpdateRepairButton(P(3));
    EXPECT_FALSE(BattleView().repairEnabled);
    GUnits[P(1)].oklop = GUnitTypes[53].Armour;
    UpdateRepairButton(P(1));
    EXPECT_FALSE(BattleView().repairEnabled);
    GUnits[P(1)].oklop = 3;
    GUnits[P(1)].Acted = 1;
    UpdateRepairButton(P(1));
    EXPECT_FALSE(BattleView().repairEnabled);
}

TEST_F(TurnTest, StartTurnOpensThePhaseAndWaitsForAnInactiveWindow) {
    Place(P(1), 43, 3, 3);
    Place(P(2), 43, 5, 3);
    GUnits[P(1)].Alive = 0;
    GUnits[P(2)].Acted = 1;
    BattleView().windowActive = false;
    StartTurn();
    EXPECT_EQ(GVREME, 0);
    EXPECT_EQ(GStartTurnPending, 1);

    BattleView().windowActive = true;
    StartPendingTurn();
    EXPECT_EQ(GVREME, 1);
    EXPECT_EQ(GStartTurnPending, 0);
    EXPECT_EQ(GMARKobj, P(2));
    EXPECT_EQ(GUnits[P(2)].Acted, 0);
    EXPECT_EQ(GUnits[P(2)].Marked, 1);
    EXPECT_EQ(GMessageCode, 1);
    EXPECT_EQ(CellTens(GMap(6, 3)), 5);  // its move range is shown
    StartPendingTurn();
    EXPECT_EQ(GVREME, 1);

    GMissionOver = 1;
    StartTurn();
    EXPECT_EQ(GVREME, 1);
}

TEST_F(TurnTest, FinishTurnPausesAndBannersWithAndWithoutTheReleaseSwitch) {
    using V = std::vector<std::pair<std::uint32_t, std::string>>;
    const V release = {{485, ""},
                       {985, "END OF PLAYER PHASE"},
                       {685, "CLEARING RADAR RANGES"},
                       {985, "START OF ENEMY PHASE"},
                       {285, "ENEMY PHASE"},
                       {385, "ENEMY PHASE"},
                       {885, "END OF ENEMY PHASE"}};
    const V developer = {{485, ""}, {785, "START OF ENEMY PHASE"}, {285, "ENEMY PHASE"}, {385, "ENEMY PHASE"}};
    for (int finale : {1, 0}) {
        SetUp();
        pauses.clear();
        GFINALE = static_cast<std::uint8_t>(finale);
        Place(P(1), 43, 3, 3);
        GUnits[P(1)].Acted = 1;
        GMARKobj = P(1);
        RecordPauses();
        SelectNextUnit();  // nobody left: the turn ends
        V seen;
        for (const Pause& p : pauses) seen.emplace_back(p.ms, p.banner);
        EXPECT_EQ(seen, finale ? release : developer);
        const BattleBanner& b = BattleView().banner;
        EXPECT_FALSE(b.visible);
        EXPECT_EQ(b.caption, "END OF ENEMY PHASE");
        EXPECT_EQ(b.background, kBannerRed);
        EXPECT_EQ(b.text, kBannerYellow);
        EXPECT_EQ(GVREME, 1);
        EXPECT_EQ(GBlinkAllowed, 1);
        TearDown();
    }
}

TEST_F(TurnTest, FinishTurnClearsCoverageRestoresAttacksAndFliesAircraftHome) {
    Place(P(1), 43, 3, 3);
    GUnits[P(1)].Acted = 1;
    GUnits[P(1)].PALJBA = 0;
    GUnits[P(1)].HitKinds = 123;
    GUnits[P(1)].PortHit = 4;
    GMap(4, 3) = Code(5, 2);
    GMap(10, 10) = kLand + 10;  // coverage outside the sensor range stays
    // Two aircraft: the second ended its move on the first one's base.
    GMap(12, 12) = kLand;
    GMap(13, 12) = kLand + 1;
    GMap(14, 12) = kLand + 2;
    Place(P(2), 80, 13, 12);
    GUnits[P(2)].X3 = 12;
    GUnits[P(2)].Y3 = 12;
    Place(P(3), 80, 14, 12);
    GUnits[P(3)].X3 = 13;
    GUnits[P(3)].Y3 = 12;
    GUnits[P(2)].Acted = GUnits[P(3)].Acted = 1;
    GMARKobj = P(1);
    SelectNextUnit();

    // Coverage gone; the new turn shows the selected unit's move range there.
    EXPECT_EQ(GMap(4, 3), Code(5, 5));
    EXPECT_EQ(GMap(10, 10), kLand + 10);
    EXPECT_EQ(GUnits[P(1)].PALJBA, GUnitTypes[43].Fire);
    EXPECT_EQ(GUnits[P(1)].HitKinds, 0);
    EXPECT_EQ(GUnits[P(1)].PortHit, 0);
    EXPECT_EQ(GMap(12, 12), P(2));
    EXPECT_EQ(GMap(13, 12), P(3));
    EXPECT_EQ(GMap(14, 12), kLand + 2);
    EXPECT_EQ(GUnits[P(2)].POZADINA, kLand);
    EXPECT_EQ(GUnits[P(3)].POZADINA, kLand + 1);
    EXPECT_EQ(GUnits[P(3)].X, 13);
}

// An aircraft whose base another unit holds stays where it is, and so does one
// whose base is the cell of such an aircraft: no unit is ever landed on.
TEST_F(TurnTest, AircraftNeverLandOnAUnitThatStays) {
    struct Case {
        const char* what;
        int shipX;  // a ship on the first aircraft's base, 0 = none
        int firstX, firstBase, secondX, secondBase;
        int firstEnd, secondEnd;
    };
    const Case cases[] = {
        {"both bases free", 0, 13, 12, 14, 13, 12, 13},
        {"a ship on the base, an aircraft behind it", 12, 13, 12, 14, 13, 13, 14},
        {"the same base twice: the lower id lands", 0, 11, 12, 13, 12, 11, 12},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int x = 10; x <= 15; ++x) GMap(x, 12) = Code(360 + x);  // a land tile of its own per cell
        Place(P(1), 43, 3, 3);
        if (c.shipX != 0) Place(P(4), 43, c.shipX, 12);
        // The second aircraft has the lower id, so it is landed first.
        Place(P(3), 80, c.firstX, 12);
        GUnits[P(3)].X3 = static_cast<std::uint8_t>(c.firstBase);
        GUnits[P(3)].Y3 = 12;
        Place(P(2), 80, c.secondX, 12);
        GUnits[P(2)].X3 = static_cast<std::uint8_t>(c.secondBase);
        GUnits[P(2)].Y3 = 12;
        for (int k = 1; k <= 4; ++k) GUnits[P(k)].Acted = 1;
        GMARKobj = P(1);
        SelectNextUnit();
        EXPECT_EQ(GUnits[P(3)].X, c.firstEnd) << c.what;
        EXPECT_EQ(GUnits[P(2)].X, c.secondEnd) << c.what;
        EXPECT_EQ(GMap(c.firstEnd, 12), P(3)) << c.what;
        EXPECT_EQ(GMap(c.secondEnd, 12), P(2)) << c.what;
        if (c.shipX != 0) {
            EXPECT_EQ(GMap(c.shipX, 12), P(4)) << c.what;
        }
        EXPECT_EQ(CellTile(GUnits[P(3)].POZADINA), 360 + c.firstEnd) << c.what;
        EXPECT_EQ(CellTile(GUnits[P(2)].POZADINA), 360 + c.secondEnd) << c.what;
        TearDown();
    }
}

}  // namespace
