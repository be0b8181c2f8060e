// The battle window's drawing on a shipped 96 x 96 battle: a full repaint,
// one edge-scroll step and the strategic view.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "rules/battle_start.h"
#include "rules/objectives.h"
#include "battle_window_bench_support.h"

namespace {

// The battle window on the first shipped battle of a 96 x 96 map, shown and painted once.
std::unique_ptr<TForm1> OpenBattle() {
    bench_battle::StartHeadless();
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    for (std::size_t n = 1; n * kScenarioRecBytes <= db.size() && n < 256; ++n) {
        const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode == gmCampaign || rec.MapNo == 0) continue;
        if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) continue;
        if (GMapSizeX == 96 && GMapSizeY == 96) break;
    }
    return bench_battle::OpenWindow();
}

}  // namespace

// Everything a paint message redraws (mini-map, status strip, panel, the
// tactical view, labels), composed onto the screen and presented.
static void BM_BattleWindowFullRepaint(benchmark::State& state) {
    auto form = OpenBattle();
    for (auto _ : state) {
        form->Invalidate();
        plat::App().ProcessMessages();
    }
    bench_battle::Close(form);
}
BENCHMARK(BM_BattleWindowFullRepaint)->Unit(benchmark::kMicrosecond);

// One step of the edge scroll: the view frame off, the picture moved and the
// new column composed, the frame on again; alternately right and left. With
// `present` the screen is composed and presented after each step.
static void EdgeScrollSteps(benchmark::State& state, bool present) {
    auto form = OpenBattle();
    GScrollX = 40;
    GScrollY = 40;
    form->DrawTacticalView();
    bool right = true;
    for (auto _ : state) {
        form->ToggleMiniMapViewRect(GScrollX, GScrollY);
        form->ScrollTacticalView(GScrollX, GScrollY, right ? 14 : -1, 0);
        GScrollX += right ? 1 : -1;
        form->ToggleMiniMapViewRect(GScrollX, GScrollY);
        if (present) plat::App().Present();
        right = !right;
    }
    bench_battle::Close(form);
}

static void BM_BattleWindowEdgeScrollStep(benchmark::State& state) { EdgeScrollSteps(state, false); }
BENCHMARK(BM_BattleWindowEdgeScrollStep)->Unit(benchmark::kMicrosecond);

static void BM_BattleWindowEdgeScrollStepPresented(benchmark::State& state) { EdgeScrollSteps(state, true); }
BENCHMARK(BM_BattleWindowEdgeScrollStepPresented)->Unit(benchmark::kMicrosecond);

// The strategic view of the whole 96 x 96 map's 28 x 28 square.
static void BM_BattleWindowStrategicView96(benchmark::State& state) {
    auto form = OpenBattle();
    form->sbtSTRClick();
    GScrollX = 30;
    GScrollY = 30;
    for (auto _ : state) form->DrawStrategicView();
    bench_battle::Close(form);
}
BENCHMARK(BM_BattleWindowStrategicView96)->Unit(benchmark::kMicrosecond);

// The tactical view alone, and the mini-map alone, for comparison.
static void BM_BattleWindowTacticalView(benchmark::State& state) {
    auto form = OpenBattle();
    for (auto _ : state) form->DrawTacticalView();
    bench_battle::Close(form);
}
BENCHMARK(BM_BattleWindowTacticalView)->Unit(benchmark::kMicrosecond);

static void BM_BattleWindowMiniMap(benchmark::State& state) {
    auto form = OpenBattle();
    for (auto _ : state) form->DrawMiniMap();
    bench_battle::Close(form);
}
BENCHMARK(BM_BattleWindowMiniMap)->Unit(benchmark::kMicrosecond);
