// The computer's phase of a turn on the shipped scenario with the most computer
// units, with pauses that cost nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "data/battle_window_state.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/placement.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/contacts.h"
#include "rules/enemy_phase.h"
#include "rules/objectives.h"
#include "rules/battle_start.h"
#include "rules/turn.h"
#include "rules/zones.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"

namespace {

// At file scope because SetClock receives its address, which must stay valid for as long as phases
// run on it.
plat::TestClock gClock{36000000, 1};

// Starts scenario n, counted from 1, and advances it into its first turn. Returns false when the
// battle can't be started, before the window state is reset or StartTurn runs.
bool SetUpRecord(int n, std::uint8_t mode) {
    // The same seed before each set-up lets random draws repeat, so a record set up twice gets the
    // same battle.
    plat::RandSeed = 20240601;
    ResetGameProgress();
    GDifficulty = dfCaptain;
    GFINALE = 1;
    // The scan sets up one record after another, so zones of the previous one are wiped first.
    for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
    if (!StartChosenBattle(static_cast<std::uint8_t>(n), mode)) return false;
    BattleView() = BattleViewState{};
    // Must follow the reset above, which would otherwise overwrite the flag.
    BattleView().windowActive = true;
    StartTurn();
    return true;
}

// Everything an enemy phase changes, to start every phase from the same battle.
struct Snapshot {
    // Each field takes its global's declared type, so a plain assignment copies the whole table.
    // State added here needs a line in both Take and Restore.
    decltype(GUnits) units;
    TMapLayer map;
    TMapLayer overlay;
    decltype(GGroups) groups;
    decltype(GZones) zones;
    decltype(GPorts) ports;
    decltype(GLosses) losses;
    decltype(GLastSeenMarks) marks;
    std::int32_t pp;
    std::uint16_t score;
    std::uint8_t groupCount;

    void Take() {
        units = GUnits;
        map = GMap;
        overlay = GpM;
        groups = GGroups;
        zones = GZones;
        ports = GPorts;
        losses = GLosses;
        marks = GLastSeenMarks;
        pp = GPlayerPP;
        score = GBOD;
        groupCount = GGroupCount;
    }
    // Puts the saved tables back, then empties the log and the modal hooks and calls BeginMission.
    // Those three are reset rather than saved, so they don't build up over the iterations.
    void Restore() const {
        GUnits = units;
        GMap = map;
        GpM = overlay;
        GGroups = groups;
        GZones = zones;
        GPorts = ports;
        GLosses = losses;
        GLastSeenMarks = marks;
        GPlayerPP = pp;
        GBOD = score;
        GGroupCount = groupCount;
        BattleView().log.clear();
        ModalHooks() = ModalHookState{};
        BeginMission();
    }
};

// The largest scenario, filled up with computer destroyers sailing for a mission zone's centre.
void FillComputerSlots() {
    const TZoneRec& zone = GZones[GZoneCount > 0 ? 5 : 1];
    const int cx = zone.X + zone.Size / 2;
    const int cy = zone.Y + zone.Size / 2;
    // Tries every third cell from 2 (2, 5, 8 and so on) in both directions, giving 32 columns on a
    // map 96 wide. Both loops test the count, so filling stops at 100 units, or earlier when the
    // map runs out of free sea.
    for (int y = 2; y <= GMapSizeY && GComputerUnitCount < 100; y += 3) {
        for (int x = 2; x <= GMapSizeX && GComputerUnitCount < 100; x += 3) {
            if (!IsFreeSea(x, y)) continue;
            // Ids follow on from the units already there: with 12 present the next is
            // ComputerUnitBase + 13. The count rises only once the unit is complete.
            const auto id = static_cast<std::uint16_t>(ComputerUnitBase + GComputerUnitCount + 1);
            CreateUnitAt(id, 43, x, y);
            TUnitRec& u = GUnits[id];
            u.Speed = GUnitTypes[43].Speed;
            u.STANJE = coToZone;
            u.X3 = static_cast<std::uint8_t>(cx);
            u.Y3 = static_cast<std::uint8_t>(cy);
            ++GComputerUnitCount;
        }
    }
}

void RunPhases(benchmark::State& state, bool fill) {
    plat::SetClock(&gClock);
    plat::SetSoundOutputEnabled(false);
    InitUnitTypes();
    GGameDir = TALLORN_GAME_DIR;
    if (!std::filesystem::exists(ScenarioDatabasePath())) {
        state.SkipWithError("no scenario database");
        return;
    }
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // Every playable record is set up once just to count its computer units. Starting at -1 lets a
    // battle with none still qualify, and the strict comparison keeps the first record on a tie.
    int largest = 0;
    std::uint8_t largestMode = gmMission;
    int most = -1;
    for (std::size_t i = 0; i + kScenarioRecBytes <= bytes.size(); i += kScenarioRecBytes) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + i, kScenarioRecBytes);
        if (rec.MapNo == 0 || rec.Mode == gmCampaign) continue;
        const int n = static_cast<int>(i / kScenarioRecBytes) + 1;
        if (SetUpRecord(n, rec.Mode) && GComputerUnitCount > most) {
            most = GComputerUnitCount;
            largest = n;
            largestMode = rec.Mode;
        }
    }
    // The scan leaves the last record it tried in the globals, so the chosen one is set up again
    // before anything is measured.
    if (largest == 0 || !SetUpRecord(largest, largestMode)) {
        state.SkipWithError("no scenario could be set up");
        return;
    }
    if (fill) FillComputerSlots();
    // Done before the snapshot is taken, so each restored battle also has the player's units
    // marked as having acted.
    for (int k = 1; k <= GNOBROD && k <= 100; ++k) GUnits[PlayerUnitBase + k].Acted = 1;
    Snapshot snapshot;
    snapshot.Take();
    for (auto _ : state) {
        // Copying the tables back is kept out of the measured time, leaving RunEnemyPhase alone in
        // it.
        state.PauseTiming();
        snapshot.Restore();
        state.ResumeTiming();
        RunEnemyPhase();
    }
    state.counters["computer_units"] = GComputerUnitCount;
    state.counters["record"] = largest;
    plat::SetClock(nullptr);
}

// Both pick the same scenario; the second tops it up towards 100 computer units, showing how the
// phase's cost grows with their number.
void BM_EnemyPhaseLargestScenario(benchmark::State& state) { RunPhases(state, false); }
void BM_EnemyPhaseHundredComputerUnits(benchmark::State& state) { RunPhases(state, true); }
BENCHMARK(BM_EnemyPhaseLargestScenario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemyPhaseHundredComputerUnits)->Unit(benchmark::kMillisecond);

}  // namespace
