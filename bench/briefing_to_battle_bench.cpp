// From OK on the briefing to the battle window's first full paint, through the
// mission picture, on the shipped scenario with the largest battle. The clock
// is a test clock, so the game's own pauses cost nothing; the time is measured
// on the steady clock of the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "battle/battle_window.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/battle_start.h"
#include "rules/modal_windows.h"
#include "rules/objectives.h"
#include "screens/briefing.h"
#include "screens/mission_picture.h"
#include "screens/program.h"
#include "screens/startup.h"
#include "support/recording_modals.h"

namespace {

// The message window of the first turn answers at once.
class SilentModals : public TModalWindows {};

std::vector<TScenarioRec> ShippedRecords() {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    std::vector<TScenarioRec> recs;
    for (std::size_t i = 0; i + kScenarioRecBytes <= db.size(); i += kScenarioRecBytes)
        recs.push_back(DecodeScenarioRecord(db.data() + i, kScenarioRecBytes));
    return recs;
}

// The death match or mission whose battle has the most cells and units.
std::uint8_t LargestScenario() {
    const auto recs = ShippedRecords();
    std::uint8_t best = 0;
    long bestSize = -1;
    for (std::size_t i = 0; i < recs.size() && i < 255; ++i) {
        if (recs[i].Mode == gmCampaign) continue;
        const auto n = static_cast<std::uint8_t>(i + 1);
        if (!StartChosenBattle(n, recs[i].Mode)) continue;
        const long size = static_cast<long>(GMapSizeX) * GMapSizeY * 1000 + GNOBROD + GComputerUnitCount;
        if (size > bestSize) {
            bestSize = size;
            best = n;
        }
    }
    ResetBattleState();
    return best;
}

void BM_BriefingOkToFirstBattlePaint(benchmark::State& state) {
    plat::TestClock clock{1000, 1};
    plat::SetClock(&clock);
    plat::SetSoundOutputEnabled(false);
    plat::App().ResetForTests();
    GGameDir = TALLORN_GAME_DIR;
    GFINALE = 1;
    GQuickHelp = 0;
    InitUnitTypes();
    if (GPlayerSprites.Count() == 0) LoadGameBitmaps();
    const std::uint8_t record = LargestScenario();
    const TScenarioRec rec = ShippedRecords()[record - 1];
    CreateGameWindows();
    SilentModals modals;
    SetModalWindows(&modals);

    double toPicture = 0, toBattle = 0;
    int runs = 0;
    for (auto _ : state) {
        // Untimed: the scenario list's pick and the briefing's set-up.
        ResetBattleState();
        ResetGameProgress();
        GGameMode = rec.Mode;
        TakeScenarioRow(rec, record);
        if (!LoadPickedScenario()) {
            state.SkipWithError("the scenario cannot be loaded");
            break;
        }
        plat::RandSeed = 77;
        std::chrono::steady_clock::time_point t0, tPicture, t1;
        plat::App().PostCall([] { F08_UVOD->ShowModal(); });
        plat::App().PostCall([&] { plat::App().PostCall([&] {
            // In the briefing's loop, painted: OK is pressed.
            t0 = std::chrono::steady_clock::now();
            plat::App().PostClick(F08_UVOD->SBTok.Left() + 5, F08_UVOD->SBTok.Top() + 5);
            // In the mission picture's loop, once it has painted: the player's click.
            plat::App().PostCall([&tPicture] {
                tPicture = std::chrono::steady_clock::now();
                plat::App().PostClick(400, 300);
            });
            // Back in the main loop once the battle window has painted.
            plat::App().PostCall([] {
                plat::App().PostCall([] { plat::App().Terminate(); });
            });
        }); });
        plat::App().Run();
        t1 = std::chrono::steady_clock::now();
        plat::App().ClearTerminated();
        if (!Form1->Visible() || Form1->NeedsPaint() || F08_UVOD->Visible() || GVREME != 1) {
            state.SkipWithError("the battle window did not open");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        toPicture += std::chrono::duration<double, std::milli>(tPicture - t0).count();
        toBattle += std::chrono::duration<double, std::milli>(t1 - tPicture).count();
        ++runs;
        Form1->Hide();
    }
    // Where the time goes: OK to the painted mission picture, then its click to the painted battle window.
    if (runs > 0) {
        state.counters["picture_ms"] = toPicture / runs;
        state.counters["battle_ms"] = toBattle / runs;
    }
    state.counters["units"] = GNOBROD + GComputerUnitCount;
    state.counters["map"] = GMapSizeX;
    state.SetLabel(rec.Name.Str());
    DestroyGameWindows();
    InstallRecordingModals();
    plat::App().ResetForTests();
    ResetBattleState();
    plat::SetClock(nullptr);
}
BENCHMARK(BM_BriefingOkToFirstBattlePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
