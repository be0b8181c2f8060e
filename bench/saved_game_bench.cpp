// Saving and loading the shipped battle with the most units.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/saved_game.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "rules/battle_start.h"

namespace {

// Sets the largest shipped battle up and saves it; the path of the file, or
// empty without a data folder.
std::string SaveLargestBattle() {
    InitUnitTypes();
    GGameDir = TALLORN_GAME_DIR;
    if (!std::filesystem::exists(ScenarioDatabasePath())) return "";
    plat::TestClock clock{36000000, 1};
    plat::SetClock(&clock);
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    // most starts below zero so that even a battle without units can win, and best stays 0 when
    // none starts.
    int best = 0, most = -1;
    std::uint8_t bestMode = gmMission;
    // The bound admits whole records only, so leftover bytes at the end of the file are not
    // decoded.
    for (std::size_t i = 0; i + kScenarioRecBytes <= db.size(); i += kScenarioRecBytes) {
        const TScenarioRec rec = DecodeScenarioRecord(db.data() + i, kScenarioRecBytes);
        if (rec.MapNo == 0 || rec.Mode == gmCampaign) continue;
        const int n = static_cast<int>(i / kScenarioRecBytes) + 1;
        // Seeding anew for each candidate keeps its unit count independent of the battles tried
        // before it, and gives the restart below the same seed.
        plat::RandSeed = 7;
        GDifficulty = dfCaptain;
        if (StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode) && GNOBROD + GComputerUnitCount > most) {
            most = GNOBROD + GComputerUnitCount;
            best = n;
            bestMode = rec.Mode;
        }
    }
    // The search leaves the last battle it tried in the globals, so the winner has to be started
    // once more before it can be saved.
    plat::RandSeed = 7;
    GDifficulty = dfCaptain;
    const bool ok = best != 0 && StartChosenBattle(static_cast<std::uint8_t>(best), bestMode);
    // The clock is a local of this function and must be uninstalled before either return below.
    plat::SetClock(nullptr);
    if (!ok) return "";
    // A name of this process's own: benchmark runs of other build trees share the folder.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tallorn_bench_save_" + std::to_string(::getpid()) + ".sav")).string();
    WriteSavedGame(path);
    return path;
}

// The file and its copy go when the benchmarks end.
struct SavedBattleFile {
    std::string path = SaveLargestBattle();
    ~SavedBattleFile() {
        // With an error_code a missing file is reported without throwing, as happens for the copy
        // when only the load benchmark ran.
        std::error_code ec;
        if (path.empty()) return;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path + ".again", ec);
    }
};

// The first call builds and saves the battle; later calls share that file until static destruction
// removes it.
const std::string& SavedFile() {
    static const SavedBattleFile file;
    return file.path;
}

void BM_SaveLargestBattle(benchmark::State& state) {
    if (SavedFile().empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    // Puts the saved battle into the globals, which other benchmarks may have changed since it was
    // written.
    LoadGameFile(SavedFile());
    const std::string path = SavedFile() + ".again";
    for (auto _ : state) WriteSavedGame(path);
    state.counters["units"] = GNOBROD + GComputerUnitCount;
}
BENCHMARK(BM_SaveLargestBattle)->Unit(benchmark::kMillisecond);

void BM_LoadLargestBattle(benchmark::State& state) {
    if (SavedFile().empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each load starts from a cleared battle, and the clearing stays outside the measured
        // time.
        ResetBattleState();
        GDifficulty = dfCaptain;
        state.ResumeTiming();
        LoadGameFile(SavedFile());
    }
    state.counters["units"] = GNOBROD + GComputerUnitCount;
}
BENCHMARK(BM_LoadLargestBattle)->Unit(benchmark::kMillisecond);

}  // namespace
