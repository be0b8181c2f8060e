// The computer's enemy phase on small fixture battles.
#include <gtest/gtest.h>

#include "mission_fixture.h"
#include "rules/enemy_phase.h"
#include "rules/zones.h"

namespace {

class EnemyPhaseTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        GScenario = TScenarioRec{};
        GObjectives[1] = TObjectiveRec{};
        GObjectives[1].Kind = okDestroyAll;
        GObjectives[1].MinorLimit = 50;
        for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
    }
    void TearDown() override {
        for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
        MissionFixture::TearDown();
    }

    static void Zone(int z, int x, int y, int size, int port = 0, std::initializer_list<int> links = {}) {
        TZoneRec& zone = GZones[z];
        zone = TZoneRec{};
        zone.X = static_cast<std::uint8_t>(x);
        zone.Y = static_cast<std::uint8_t>(y);
        zone.Size = static_cast<std::uint8_t>(size);
        zone.Port = static_cast<std::uint8_t>(port);
        int l = 1;
        for (int link : links) zone.Links[l++] = static_cast<std::uint8_t>(link);
    }

    static int AddGroup(int zone, std::initializer_list<std::uint16_t> members) {
        const int g = GGroupCount + 1;
        GGroupCount = static_cast<std::uint8_t>(g);
        TGroupRec& group = GGroups[g];
        group = TGroupRec{};
        group.Number = static_cast<std::uint8_t>(g);
        group.Zone = static_cast<std::uint8_t>(zone);
        group.PrevZone = group.Zone;
        int m = 1;
        for (std::uint16_t id : members) {
            group.BRODOVI[m++] = id;
            GUnits[id].GRUPA = static_cast<std::uint8_t>(g);
            GUnits[id].ZONA = static_cast<std::uint8_t>(zone);
            if (GUnits[id].Alive == 1) ++group.ShipCount;
        }
        return g;
    }
};

// ---- Reach and attack cells ---------------------------------------------------

TEST_F(EnemyPhaseTest, RingCountsCoverEveryType) {
    const std::pair<int, int> rows[] = {{20, 1}, {23, 1}, {26, 1}, {30, 1}, {10, 2}, {18, 2}, {40, 2}, {48, 2},
                                        {80, 2}, {83, 2}, {84, 2}, {85, 2}, {50, 3}, {58, 3}, {86, 3}, {88, 3},
                                        {60, 4}, {68, 4}, {70, 5}, {78, 5}, {2, 1},  {6, 1},  {93, 1}, {106, 1}};
    for (const auto& [type, rings] : rows) EXPECT_EQ(AttackRingCount(type), rings) << type;
    for (int type = 0; type <= 255; ++type) {
        EXPECT_GE(AttackRingCount(type), 1);
        EXPECT_LE(AttackRingCount(type), 5);
    }
}

TEST_F(EnemyPhaseTest, RoundedDistances) {
    const std::pair<long, int> rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3},
                                         {13, 4}, {20, 4}, {21, 5}, {9999, 100}, {10100, 100}, {10101, 101}};
    for (const auto& [n, d] : rows) EXPECT_EQ(RoundedSqrt(n), d) << n;
}

TEST_F(EnemyPhaseTest, DestroyerFindsTheNearestFreeSeaCellAroundItsTarget) {
    Place(P(1), 43, 8, 8);
    Place(C(1), 43, 5, 8);  // speed 3, range 1: d = 3 < 4
    EXPECT_EQ(GetReachableDistance(C(1), 8, 8), 3);
    std::int32_t x = 0;
    std::int32_t y = 0;
    FindAttackCell(C(1), 8, 8, x, y);
    EXPECT_EQ(x, 7);  // the west neighbour: the only orthogonal one within 3 cells
    EXPECT_EQ(y, 8);
    GMap(7, 8) = kLand;
    FindAttackCell(C(1), 8, 8, x, y);
    EXPECT_EQ(x, 7);  // the first diagonal within reach
    EXPECT_EQ(y, 7);
    Place(C(2), 23, 7, 7);
    GMap(7, 9) = kLand;
    FindAttackCell(C(1), 8, 8, x, y);
    EXPECT_EQ(x, 0) << "rings 1 and 2 are full, land or out of reach";
    EXPECT_EQ(y, 0);

    // An aircraft flies over land; a unit too far away is not sent.
    Place(C(3), 80, 3, 8);
    FindAttackCell(C(3), 8, 8, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    Place(C(4), 43, 1, 8);
    EXPECT_EQ(GetReachableDistance(C(4), 8, 8), 0);
    // A corvette searches the four neighbours only.
    Place(C(5), 20, 10, 8);  // (9, 7) would do for a destroyer
    GMap(9, 8) = kLand;
    FindAttackCell(C(5), 8, 8, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(EnemyPhaseTest, DispatchSendsAircraftFirstAndStopsOnceTheTargetIsGone) {
    Place(P(1), 43, 8, 8);
    GUnits[P(1)].oklop = 1;
    Place(C(1), 43, 8, 11);
    Place(C(2), 86, 8, 3);  // a bomber, dispatched before the ship of a lower id
    DispatchUnitsToTarget(P(1));
    EXPECT_EQ(GUnits[C(2)].Acted, 1);
    EXPECT_EQ(GUnits[P(1)].Alive, 0);
    EXPECT_EQ(GUnits[C(1)].Acted, 0) << "no unit is sent after the target has sunk";
    EXPECT_EQ(GUnits[C(1)].Y, 11);

    // A target that survives draws the next free unit.
    Place(P(2), 43, 8, 8);
    GUnits[C(2)].Acted = 0;
    GUnits[C(2)].PALJBA = 0;
    GUnits[C(2)].STANJE = coToZonePort;  // busy: never dispatched
    DispatchUnitsToTarget(P(2));
    EXPECT_EQ(GUnits[C(2)].Acted, 0);
    EXPECT_EQ(GUnits[C(1)].Acted, 1);
    EXPECT_LE(std::abs(GUnits[C(1)].X - 8) + std::abs(GUnits[C(1)].Y - 8), 2);
}

// ---- Lanes ------------------------------------------------------------------

TEST_F(EnemyPhaseTest, LaneReachedAndSweeps) {
    Zone(5, 1, 1, 12);
    GZoneCount = 1;
    SetUpZoneSectors();
    ASSERT_EQ(GZones[5].SectorCount, 10);
    Place(C(1), 43, 6, 6);
    AddGroup(5, {C(1)});
    struct Reach {
        int sector, x, y, x3, y3;
        bool reached;
    };
    // Sectors 1-2 are 'H', 3-4 'V', 5-10 'K'.
    const Reach reach[] = {{1, 6, 6, 12, 7, true},  {1, 6, 6, 12, 8, false}, {3, 6, 6, 7, 1, true},
                           {3, 6, 6, 8, 1, false},  {5, 6, 6, 8, 8, true},   {5, 6, 6, 9, 8, false}};
    for (const Reach& r : reach) {
        TUnitRec& u = GUnits[C(1)];
        u.SEKTOR = static_cast<std::uint8_t>(r.sector);
        u.STANJE = coToLane;
        u.X3 = static_cast<std::uint8_t>(r.x3);
        u.Y3 = static_cast<std::uint8_t>(r.y3);
        CheckLaneReached(C(1));
        EXPECT_EQ(u.STANJE, r.reached ? coSweepLane : coToLane) << r.sector << " " << r.x3 << "," << r.y3;
    }

    // 'H' sector 1, lane 1 on row 1 from (1, 1) to (12, 1); a patrol zone turns 2 cells from an end.
    TUnitRec& u = GUnits[C(1)];
    u.SEKTOR = 1;
    u.SINA = 1;
    struct Sweep {
        int x, y, count;
        int x3, y3;
    };
    const Sweep sweeps[] = {{3, 2, 1, 12, 1}, {4, 2, 0, 0, 0}, {10, 4, 1, 1, 1}, {9, 4, 0, 0, 0}, {10, 5, 0, 0, 0}};
    for (const Sweep& s : sweeps) {
        GMap(u.X, u.Y) = u.POZADINA;
        u.X = static_cast<std::uint8_t>(s.x);
        u.Y = static_cast<std::uint8_t>(s.y);
        GMap(s.x, s.y) = C(1);
        u.X3 = 0;
        u.Y3 = 0;
        u.SweepCount = 0;
        SweepLane(C(1));
        EXPECT_EQ(u.SweepCount, s.count) << s.x << "," << s.y;
        EXPECT_EQ(u.X3, s.x3) << s.x << "," << s.y;
        EXPECT_EQ(u.Y3, s.y3) << s.x << "," << s.y;
    }

    // A lane short enough for both turns ends on its first end, counted twice.
    TLaneRec& lane = GZones[5].Sectors[1].SINA[1];
    lane.EKS0X = 4;
    lane.EKS1X = 6;
    u.SweepCount = 0;
    GMap(u.X, u.Y) = u.POZADINA;
    u.X = 5;
    u.Y = 1;
    SweepLane(C(1));
    EXPECT_EQ(u.SweepCount, 2);
    EXPECT_EQ(u.X3, 4);
    EXPECT_EQ(u.Y3, 1);
    // A zone with a port turns one cell from the end.
    GZones[5].Port = 1;
    u.X = 6;
    u.X3 = 0;
    u.SweepCount = 0;
    lane.EKS0X = 1;
    lane.EKS1X = 12;
    u.X = 10;
    SweepLane(C(1));
    EXPECT_EQ(u.SweepCount, 0);
    u.X = 11;
    SweepLane(C(1));
    EXPECT_EQ(u.SweepCount, 1);
    EXPECT_EQ(u.X3, 1);
}

// ---- Aircraft patrols ---------------------------------------------------------

TEST_F(EnemyPhaseTest, PatrolPointLiesOnTheSeaAtFullOrHalfSpeed) {
    Place(C(1), 86, 8, 8);  // speed 7
    GMap(8, 8) = C(1);
    for (int i = 0; i < 20; ++i) {
        clock.Advance(37);
        PickAirPatrolPoint(C(1));
        const TUnitRec& u = GUnits[C(1)];
        const int dx = std::abs(u.X3 - 8);
        const int dy = std::abs(u.Y3 - 8);
        EXPECT_TRUE(dx == 0 || dx == 7 || dx == 3) << dx;
        EXPECT_TRUE(dy == 0 || dy == 7 || dy == 3) << dy;
        EXPECT_TRUE(dx != 0 || dy != 0);
        EXPECT_TRUE(OnMap(u.X3, u.Y3));
        DecodeMapCell(u.X3, u.Y3);
        EXPECT_EQ(GCellInfo.Land, 0);
    }
}

TEST_F(EnemyPhaseTest, PatrolPointDrawEndsWithoutSea) {
    for (int x = 1; x <= 16; ++x)
        for (int y = 1; y <= 16; ++y) GMap(x, y) = kLand;
    Place(C(1), 80, 8, 8);
    PickAirPatrolPoint(C(1));  // the clock of the fixture never moves: every draw is the same
    EXPECT_EQ(GUnits[C(1)].X3, 8);
    EXPECT_EQ(GUnits[C(1)].Y3, 8);
    GMap(3, 8) = 0;  // one sea cell, five cells west
    PickAirPatrolPoint(C(1));
    EXPECT_EQ(GUnits[C(1)].X3, 3);
    EXPECT_EQ(GUnits[C(1)].Y3, 8);
}

// A clock whose time of day stands at `first` for `reads` reads and then moves
// to `then`: the real clock ticks once a millisecond, far slower than a loop.
class TickingClock final : public plat::Clock {
public:
    TickingClock(std::uint32_t first, int reads, std::uint32_t then) : first_(first), reads_(reads), then_(then) {}
    std::uint64_t MonotonicMs() override { return TimeOfDayMs(); }
    std::uint32_t TimeOfDayMs() override { return reads_-- > 0 ? first_ : then_; }
    void SleepMs(std::uint32_t) override {}

private:
    std::uint32_t first_;
    int reads_;
    std::uint32_t then_;
};

// A failed draw is drawn again from the next time the clock shows, not given up
// for a fixed choice while the clock has not yet moved.
TEST_F(EnemyPhaseTest, PatrolPointIsRedrawnOnceTheClockMoves) {
    struct Case {
        std::uint32_t then;
        int x, y;
    };
    // Seed 36000000 draws (-3, 0): land here. 36000003 draws (0, -3), 36000007 (+7, -7).
    const Case cases[] = {{36000003, 8, 5}, {36000007, 15, 1}};
    for (const Case& c : cases) {
        GMap(5, 8) = kLand;
        Place(C(1), 86, 8, 8);  // speed 7
        TickingClock ticking(36000000, 1000, c.then);
        plat::SetClock(&ticking);
        PickAirPatrolPoint(C(1));
        plat::SetClock(&clock);
        EXPECT_EQ(GUnits[C(1)].X3, c.x) << c.then;
        EXPECT_EQ(GUnits[C(1)].Y3, c.y) << c.then;
    }
}

// ---- Port attacks -------------------------------------------------------------

class PortAttackTest : public EnemyPhaseTest {
protected:
    int patrolGroup = 0;
    void SetUp() override {
        EnemyPhaseTest::SetUp();
        Zone(5, 1, 1, 6, 1);              // the player's port zone
        Zone(6, 9, 1, 6, 0, {5});         // a patrol zone linked to it
        AddPort(3, 3, 1, 1, 5, 0, 0);  // the bare port tile
        Place(C(1), 43, 10, 2);
        patrolGroup = AddGroup(6, {C(1)});
    }
};

TEST_F(PortAttackTest, PlannedOnlyOnTurnsOfTheInterval) {
    struct Case {
        int interval, turn;
        bool sent;
    };
    const Case cases[] = {{0, 4, false}, {1, 1, true},   {1, 7, true},   {3, 6, true},
                          {3, 7, false}, {100, 99, false}, {100, 100, true}, {2, 0, false}};
    for (const Case& c : cases) {
        GGroups[patrolGroup].Zone = 6;
        GGroups[patrolGroup].TurnsInZone = 9;
        GUnits[C(1)].STANJE = coSweepLane;
        GScenario.PortAttackInterval = static_cast<std::uint8_t>(c.interval);
        GVREME = static_cast<std::uint16_t>(c.turn);
        PlanPortAttack();
        EXPECT_EQ(GGroups[patrolGroup].Zone, c.sent ? 5 : 6) << c.interval << " " << c.turn;
        if (!c.sent) continue;
        EXPECT_EQ(GGroups[patrolGroup].PrevZone, 6);
        EXPECT_EQ(GGroups[patrolGroup].TurnsInZone, 0);
        EXPECT_EQ(GUnits[C(1)].STANJE, coToZone);
        EXPECT_EQ(GUnits[C(1)].X3, 4);
        EXPECT_EQ(GUnits[C(1)].Y3, 4);
    }
}

TEST_F(PortAttackTest, NoTargetWithoutAZoneADefenderOrANearbyGroup) {
    GScenario.PortAttackInterval = 1;
    GVREME = 2;
    GPorts[1].Zone = 0;
    PlanPortAttack();
    EXPECT_EQ(GGroups[patrolGroup].Zone, 6) << "a port outside every zone is no target";

    GPorts[1].Zone = 5;
    Place(C(2), 43, 4, 5);
    AddGroup(5, {C(2)});
    PlanPortAttack();
    EXPECT_EQ(GGroups[patrolGroup].Zone, 6) << "the port's zone is defended";
    GUnits[C(2)].Alive = 0;
    PlanPortAttack();
    EXPECT_EQ(GGroups[patrolGroup].Zone, 5) << "a defender that has sunk defends nothing";

    // Only distances below 24 count, and a group in a port zone is never sent.
    GGroups[patrolGroup].Zone = 6;
    GMap(GUnits[C(1)].X, GUnits[C(1)].Y) = 0;
    GUnits[C(1)].X = 40;
    GUnits[C(1)].Y = 1;
    GMapSizeX = 60;
    EXPECT_EQ(FindNearestGroupForPort(5), 0);
    GUnits[C(1)].X = 25;
    EXPECT_EQ(FindNearestGroupForPort(5), 0);
    GUnits[C(1)].X = 24;
    EXPECT_EQ(FindNearestGroupForPort(5), patrolGroup);
    GZones[6].Port = 2;
    EXPECT_EQ(FindNearestGroupForPort(5), 0);
}

TEST_F(PortAttackTest, ACandidateIsRedrawnOnceTheClockMoves) {
    Zone(7, 9, 9, 6, 2);
    GZones[6].Links[2] = 7;
    AddPort(11, 11, 1, 1, 7, 0, 0);  // the second candidate
    for (int y : {3, 5, 7}) AddPort(14, y, 2, 2);  // five ports in all, so a draw may miss
    GScenario.PortAttackInterval = 1;
    GVREME = 1;
    struct Case {
        std::uint32_t then;
        int zone;
    };
    // Seed 36000000 draws port 5, no candidate; 36000006 draws 1, 36000013 draws 2.
    const Case cases[] = {{36000006, 5}, {36000013, 7}};
    for (const Case& c : cases) {
        GGroups[patrolGroup].Zone = 6;
        TickingClock ticking(36000000, 1000, c.then);
        plat::SetClock(&ticking);
        PlanPortAttack();
        plat::SetClock(&clock);
        EXPECT_EQ(GGroups[patrolGroup].Zone, c.zone) << c.then;
    }
}

TEST_F(PortAttackTest, TheZoneGroupTurnsOnAPortThePlayerTook) {
    Place(C(2), 43, 4, 5);
    Place(C(3), 43, 2, 5);
    Place(C(4), 43, 6, 6);
    const int g = AddGroup(5, {C(2), C(3), C(4)});
    GUnits[C(3)].STANJE = coHold;
    GUnits[C(4)].Alive = 0;
    GUnits[C(2)].STANJE = coSweepLane;
    OrderGroupToPort(1);
    EXPECT_EQ(GUnits[C(2)].STANJE, coToZonePort);
    EXPECT_EQ(GUnits[C(3)].STANJE, coHold);
    EXPECT_EQ(GUnits[C(4)].STANJE, coNone);
    GPorts[1].Zone = 0;
    GUnits[C(2)].STANJE = coSweepLane;
    OrderGroupToPort(1);
    EXPECT_EQ(GUnits[C(2)].STANJE, coSweepLane);
    (void)g;
}

// ---- The whole phase ------------------------------------------------------------

TEST_F(EnemyPhaseTest, ThePhaseActsOncePerUnitByOrder) {
    Zone(5, 1, 1, 12);
    GZoneCount = 1;
    SetUpZoneSectors();
    GVREME = 3;
    Place(P(1), 43, 15, 15);
    Place(C(1), 103, 1, 16);  // port artillery
    Place(C(2), 43, 14, 2);   // holds
    GUnits[C(2)].STANJE = coHold;
    Place(C(3), 43, 12, 12);  // sails to the zone centre (7, 7)
    AddGroup(5, {C(3)});
    GUnits[C(3)].STANJE = coToZone;
    GUnits[C(3)].X3 = 7;
    GUnits[C(3)].Y3 = 7;
    Place(C(4), 43, 1, 1);    // no order: stays
    for (int k = 1; k <= 4; ++k) {
        GUnits[C(k)].Acted = 1;
        GUnits[C(k)].PALJBA = 0;
    }
    AGONIC[1] = P(7);  // a stale entry of the last phase
    AGONIC[0] = 1;
    GGroups[1].T = 4;
    GGroups[1].TurnsInZone = 2;

    RunEnemyPhase();
    EXPECT_EQ(BattleView().log.front(), "--------------------------End of 3. turn");
    EXPECT_EQ(GEnemyPhase, 0);
    EXPECT_EQ(AGONIC[1], 0);
    EXPECT_EQ(GUnits[C(1)].Acted, 1);
    EXPECT_EQ(GUnits[C(2)].Acted, 1);
    EXPECT_EQ(GUnits[C(2)].X, 14);
    EXPECT_EQ(GUnits[C(3)].Acted, 1);
    EXPECT_EQ(GUnits[C(3)].X, 9);  // three steps towards the centre
    EXPECT_EQ(GUnits[C(3)].Y, 10);
    EXPECT_EQ(GUnits[C(3)].STANJE, coInZone) << "a map with one patrol zone counts it reached at once";
    EXPECT_EQ(GUnits[C(4)].Acted, 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(GUnits[C(k)].PALJBA, GUnitTypes[GUnits[C(k)].TIP].Fire) << k;
    EXPECT_EQ(GGroups[1].T, 5);
    EXPECT_EQ(GGroups[1].TurnsInZone, 3);

    // Next phase: the group in its zone takes a sector and its lane.
    RunEnemyPhase();
    EXPECT_EQ(GUnits[C(3)].STANJE, coToLane);
    EXPECT_NE(GGroups[1].Sector, 0);
    EXPECT_EQ(GUnits[C(3)].SEKTOR, GGroups[1].Sector);
    EXPECT_EQ(GUnits[C(3)].X, 9) << "it stands while it picks its sector";
}

TEST_F(EnemyPhaseTest, OrderedToItsZonePortAUnitSailsThereOrStandsWithoutOne) {
    Zone(5, 1, 1, 6, 1);
    Zone(6, 9, 9, 6);  // no port
    AddPort(3, 3, 1, 1, 5);
    Place(C(1), 43, 8, 3);
    Place(C(2), 43, 12, 12);
    AddGroup(5, {C(1)});
    AddGroup(6, {C(2)});
    GUnits[C(1)].STANJE = coToZonePort;
    GUnits[C(2)].STANJE = coToZonePort;
    GVREME = 3;
    RunEnemyPhase();
    EXPECT_EQ(GUnits[C(1)].X, 5);
    EXPECT_EQ(GUnits[C(1)].Y, 3);
    EXPECT_EQ(GUnits[C(2)].Acted, 1);
    EXPECT_EQ(GUnits[C(2)].X, 12);
    EXPECT_EQ(GUnits[C(2)].Y, 12);
}

TEST_F(EnemyPhaseTest, SpottedPlayerUnitsDrawTheFreeUnits) {
    Place(P(1), 43, 8, 8);
    Place(C(1), 43, 8, 7);  // sees the destroyer when it stands
    GUnits[C(1)].STANJE = coHold;
    Place(C(2), 43, 11, 8);
    GUnits[C(2)].STANJE = coNone;
    RunEnemyPhase();
    // The holding unit stood, spotted and fired; the other one was sent.
    EXPECT_EQ(GUnits[C(1)].X, 8);
    EXPECT_EQ(GUnits[C(1)].Y, 7);
    EXPECT_EQ(GUnits[C(2)].Acted, 1);
    EXPECT_LT(GUnits[P(1)].oklop, GUnitTypes[43].Armour);
}

TEST_F(EnemyPhaseTest, NothingMovesInAnEndedBattle) {
    Place(P(1), 43, 8, 8);
    Place(C(1), 43, 12, 12);
    GUnits[C(1)].STANJE = coHold;
    GMissionOver = 1;
    EndMission();
    RunEnemyPhase();
    EXPECT_EQ(GUnits[C(1)].Acted, 0);
    EXPECT_TRUE(BattleView().log.empty());
    // Nor does a player's unit, as a group move would go on ordering them.
    GUnits[P(1)].X2 = 10;
    GUnits[P(1)].Y2 = 8;
    MoveUnit(P(1));
    EXPECT_EQ(GUnits[P(1)].X, 8);
    EXPECT_EQ(GUnits[P(1)].Acted, 0);
    EXPECT_EQ(ModalHooks().endOfMissionShows, 1);
}

}  // namespace
