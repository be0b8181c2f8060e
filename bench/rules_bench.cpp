// Route search and sensor scans on a full-size map.
#include <benchmark/benchmark.h>

#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/unit_types.h"
#include "rules/contacts.h"
#include "rules/move_range.h"
#include "rules/movement.h"
#include "rules/sensors.h"
#include "support/recording_display.h"

namespace {

constexpr std::uint16_t kShip = PlayerUnitBase + 1;
constexpr std::uint16_t kLandCode = 37000;

void SetUpSea(int type, int x, int y) {
    InitUnitTypes();
    BuildRangeMasks();
    ResetBattleState();
    TUnitRec& u = GUnits[kShip];
    u.TIP = static_cast<std::uint8_t>(type);
    u.Speed = GUnitTypes[type].Speed;
    u.Range = GUnitTypes[type].RangeClass;
    u.Alive = 1;
    u.VID = 1;
    u.X = static_cast<std::uint8_t>(x);
    u.Y = static_cast<std::uint8_t>(y);
    GMap(x, y) = kShip;
    GNOBROD = 1;
}

// The fastest unit (speed 7) across open sea to the far corner of its reach.
void BM_FindRouteOpenSea(benchmark::State& state) {
    SetUpSea(81, 50, 50);
    ComputeMoveRange(kShip, MoveRangeMode::Compute);
    for (auto _ : state) {
        TRoute r = FindRoute(50, 50, 57, 55, 7);
        benchmark::DoNotOptimize(r[1].x);
    }
}
BENCHMARK(BM_FindRouteOpenSea);

// The same unit around an island that blocks the straight way.
void BM_FindRouteAroundIsland(benchmark::State& state) {
    SetUpSea(81, 50, 50);
    GUnits[kShip].TIP = 48;  // a ship's reach, so the island is an obstacle
    for (int x = 52; x <= 53; ++x)
        for (int y = 48; y <= 52; ++y) GMap(x, y) = kLandCode;
    GUnits[kShip].Speed = 7;
    ComputeMoveRange(kShip, MoveRangeMode::Compute);
    for (auto _ : state) {
        TRoute r = FindRoute(50, 50, 55, 50, 7);
        benchmark::DoNotOptimize(r[1].x);
    }
    if (FindRoute(50, 50, 55, 50, 7)[7].x != 55) state.SkipWithError("no seven-step route around the island");
}
BENCHMARK(BM_FindRouteAroundIsland);

// The reach grid the route search needs, for the fastest unit.
void BM_ComputeMoveRangeFastest(benchmark::State& state) {
    SetUpSea(81, 50, 50);
    for (auto _ : state) {
        ComputeMoveRange(kShip, MoveRangeMode::Compute);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeMoveRangeFastest);

// A full mark-mode scan of a class-5 sensor with two hidden contacts in range.
void BM_ScanClass5(benchmark::State& state) {
    SetUpSea(73, 50, 50);  // carrier, range class 5
    GUnits[kShip].PALJBA = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int k = 0;
        for (std::uint16_t id : {std::uint16_t(ComputerUnitBase + 1), std::uint16_t(ComputerUnitBase + 2)}) {
            TUnitRec& e = GUnits[id];
            e = TUnitRec{};
            e.TIP = 43;
            e.Alive = 1;
            e.X = static_cast<std::uint8_t>(51 + k);
            e.Y = static_cast<std::uint8_t>(52 - k);
            GMap(e.X, e.Y) = id;
            ++k;
        }
        BattleView().log.clear();
        state.ResumeTiming();
        ScanSensorRange(kShip, ScanMode::Mark);
        benchmark::DoNotOptimize(AODSTREL[0]);
    }
    if (AODSTREL[0] != 2) state.SkipWithError("the scan missed its contacts");
}
BENCHMARK(BM_ScanClass5);

// The same scan in clear mode, as the end of every player phase runs it.
void BM_ScanClass5Clear(benchmark::State& state) {
    SetUpSea(73, 50, 50);
    for (auto _ : state) {
        ScanSensorRange(kShip, ScanMode::Clear);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScanClass5Clear);

}  // namespace
