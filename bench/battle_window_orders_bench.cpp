// Orders on the battle window: a right click on the map until the unit stands
// on its target cell (the pauses on a test clock cost nothing), and a redraw
// of the unit panel and the status strip.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "rules/move_range.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "battle_window_bench_support.h"
#include "unit_placement.h"

namespace {

// The fastest one-cell ship type: the longest move of one order.
int FastestShipType() {
    int best = 0;
    for (int t = 2; t <= 79; ++t)
        if (GUnitTypes[t].Defined() && !IsTwoCellType(t) && (best == 0 || GUnitTypes[t].Speed > GUnitTypes[best].Speed)) best = t;
    return best;
}

// A 40 x 40 sea with the fastest one-cell ship and a second unit to take the selection.
std::unique_ptr<TForm1> OpenSea(int& type, bool otherInView = false) {
    bench_battle::StartHeadless();
    BeginMission();
    test_units::Sea(40, 40);
    type = FastestShipType();
    test_units::PlaceDrawn(PlayerUnitBase + 1, type, 10, 12, 0, "Bench");
    // The unit the selection goes to next: far away (the view is centred on
    // it) or inside the view.
    if (otherInView) test_units::PlaceDrawn(PlayerUnitBase + 2, 43, 16, 16, 0, "Bench");
    else test_units::PlaceDrawn(PlayerUnitBase + 2, 43, 30, 35, 0, "Bench");
    GNOBROD = 2;
    GPlayerNation = naUSA;
    GComputerNation = naJapan;
    return bench_battle::OpenWindow(false);
}

}  // namespace

// The right press and release on a cell of the move range, handled until the
// unit stands there; the fastest unit goes its whole speed, east and back.
// Argument 0: the next unit lies far off and the view is centred on it; 1: it
// lies in the view.
static void BM_RightClickToUnitOnTarget(benchmark::State& state) {
    int type = 0;
    auto form = OpenSea(type, state.range(0) == 1);
    const std::uint16_t id = PlayerUnitBase + 1;
    const int speed = GUnitTypes[type].Speed;
    GScrollX = GScrollY = 5;
    form->DrawTacticalView();
    bool east = true;
    int missed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TUnitRec& u = GUnits[id];
        u.Acted = 0;
        GUnits[PlayerUnitBase + 2].Acted = 0;
        DeselectCurrentUnit();
        // The selection handed on scrolled the view to the other unit.
        if (GScrollX != 5 || GScrollY != 5) {
            GScrollX = GScrollY = 5;
            form->DrawTacticalView();
        }
        GMARKobj = id;
        ReselectCurrentUnit(u.X, u.Y);
        const int tx = u.X + (east ? speed : -speed);
        const int ty = u.Y;
        const plat::Point o = form->EKR.ScreenOrigin();
        const int px = o.x + (tx - GScrollX - 1) * TileSize + TileSize / 2;
        const int py = o.y + (ty - GScrollY - 1) * TileSize + TileSize / 2;
        state.ResumeTiming();
        plat::App().PostMouseDown(px, py, plat::MouseButton::Right);
        plat::App().PostMouseUp(px, py, plat::MouseButton::Right);
        plat::App().ProcessMessages();
        if (GUnits[id].X != tx) ++missed;
        east = !east;
    }
    state.counters["cells"] = speed;
    if (missed > 0) state.SkipWithError("the unit did not reach its target cell");
    bench_battle::Close(form);
}
BENCHMARK(BM_RightClickToUnitOnTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The selected unit's panel composed and shown, and the own-unit strip.
static void BM_PanelAndStripRedraw(benchmark::State& state) {
    int type = 0;
    auto form = OpenSea(type);
    for (auto _ : state) {
        form->DrawUnitInfoPanel(PlayerUnitBase + 1, 1);
        form->DrawUnitStatusStrip();
    }
    bench_battle::Close(form);
}
BENCHMARK(BM_PanelAndStripRedraw)->Unit(benchmark::kMicrosecond);
