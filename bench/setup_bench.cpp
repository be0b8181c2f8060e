// The start of the largest shipped battle (by units set up), from the pick to
// the first turn, or, while no data folder has been built, SetUpMission on a
// generated battle of the same scale; with the picture and name files in memory
// (warm) and read anew (cold).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/file_cache.h"
#include "platform/random.h"
#include "rules/battle_start.h"

namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A 96 x 96 map with islands, two home zones, four patrol zones and four
// ports; 89 player and 80 computer units; full name files.
std::string MakeGeneratedFolder() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("setup_bench_data_" + std::to_string(::getpid()));
    // Gone again when the run ends.
    static const struct Remover {
        std::filesystem::path dir;
        ~Remover() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } remover{dir};
    std::filesystem::remove_all(dir);
    std::string map = "96 96\n";
    for (int k = 0; k < 40; ++k) map += "1 13 " + std::to_string(20 + (k * 37) % 60) + " " + std::to_string(15 + (k * 53) % 70) + " isle\n";
    map += "1 3 10 80 p\n1 13 9 80 l\n1 13 9 81 l\n1 3 12 20 p\n1 13 11 20 l\n1 13 11 21 l\n";
    map += "1 4 85 80 p\n1 13 86 80 l\n1 13 86 81 l\n1 4 85 20 p\n1 13 86 20 l\n1 13 86 21 l\n0 0 0 0\n1\n2\n3\n";
    map += "1 0 1 40 0 0 0 0 0 1 0\n2 4 91 40 0 0 0 0 0 2 0\n";
    map += "5 18 20 10 6 7 0 0 0 1 0\n6 18 50 10 5 8 0 0 0 1 0\n7 18 20 60 5 8 0 0 0 1 0\n8 18 50 60 6 7 0 0 0 1 0\n";
    map += "9 6 82 77 8 0 0 0 0 1 3\n10 6 82 17 6 0 0 0 0 1 4\n0\n";
    Write(dir / "BAZE" / "ZEM" / "F1_OST.TXT", map);
    std::string forces = "10 player\n0";
    const int player[20][4] = {{40, 10, 56, 5}, {20, 10, 63, 5}, {10, 10, 70, 4}, {43, 10, 80, 5}, {46, 10, 26, 10}, {90, 5, 0, 0}};
    for (int g = 0; g < 20; ++g)
        for (int v : player[g]) forces += " " + std::to_string(v);
    forces += "\n11 computer\n0";
    for (int g = 0; g < 20; ++g) {
        const int types[5] = {40, 56, 20, 63, 83};
        forces += " " + std::to_string(types[g % 5]) + " 2 " + std::to_string(g % 2 ? 23 : 46) + " 2";
    }
    Write(dir / "BAZE" / "TAKT.TXT", forces + "\n");
    std::set<int> classes;
    for (int t = 1; t <= 150; ++t)
        if (GUnitTypes[t].Defined()) classes.insert(NameClassOfType(static_cast<std::uint8_t>(t)));
    std::string names;
    char buf[32];
    for (int c : classes) {
        for (int line = 0; line < 5; ++line) {
            std::snprintf(buf, sizeof buf, "%4d", c);
            names += buf;
            for (int k = 1; line > 0 && k <= 5; ++k) {
                std::string n = "Ship " + std::to_string(c) + "-" + std::to_string((line - 1) * 5 + k);
                n.resize(16, ' ');
                names += n;
            }
            names += "\n";
        }
    }
    for (const char* f : {"F30_NUSA.TXT", "F30_NGER.TXT", "F30_NBRI.TXT", "F30_NJAP.TXT"}) Write(dir / "BAZE" / "IME" / f, names);
    std::filesystem::create_directories(dir / "BMP");
    plat::Bitmap(42, 42).SaveToFile((dir / "BMP" / "0.BMP").string());
    plat::Bitmap(1445, 43).SaveToFile((dir / "BMP" / "MR_TEX.BMP").string());
    return dir.string();
}

struct Battle {
    std::string dir;
    int record = 0;  // 0: the generated battle
    std::uint8_t mode = gmMission;
};

// The generated battle's scenario, set as a pick would set it.
void Prepare(const Battle& b) {
    GGameMode = b.mode;
    ResetBattleState();
    GGameDir = b.dir;
    GDifficulty = dfCaptain;
    GScenario = TScenarioRec{};
    GScenario.Code = 10;
    GScenario.MapNo = 1;
    GScenario.Theatre = 1;
    GScenario.PlayerNation = naUSA;
    GScenario.EnemyNation = naGermany;
    GScenario.SpreadClass1 = 140;
    GScenario.GarrisonPorts = 1;
    GPlayerNation = GScenario.PlayerNation;
    GComputerNation = GScenario.EnemyNation;
    GMapNumber = GScenario.MapNo;
}

// A shipped battle starts the way the game starts it, from the pick to the
// first turn; the generated one has no scenario database and runs the set-up alone.
bool StartBattle(const Battle& b) {
    if (b.record == 0) {
        Prepare(b);
        return SetUpMission();
    }
    GGameDir = b.dir;
    GDifficulty = dfCaptain;
    return StartChosenBattle(static_cast<std::uint8_t>(b.record), b.mode);
}

Battle ChooseBattle() {
    InitUnitTypes();
    Battle best;
    GGameDir = TALLORN_GAME_DIR;
    const std::string db = ScenarioDatabasePath();
    if (std::filesystem::exists(db)) {
        const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(db);
        int most = -1;
        plat::TestClock clock{1000, 1};
        plat::SetClock(&clock);
        for (std::size_t n = 1; n <= bytes.size() / kScenarioRecBytes; ++n) {
            const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
            if (rec.MapNo == 0) continue;
            if (rec.Mode == gmCampaign) continue;
            const Battle b{TALLORN_GAME_DIR, static_cast<int>(n), rec.Mode};
            try {
                if (StartBattle(b) && GNOBROD + GComputerUnitCount > most) {
                    most = GNOBROD + GComputerUnitCount;
                    best = b;
                }
            } catch (const std::exception&) {
            }
        }
        plat::SetClock(nullptr);
        if (most >= 0) return best;
    }
    best.dir = MakeGeneratedFolder();
    return best;
}

// Warm: the texture sheet and the ship-name files were read by an earlier
// set-up and come from memory, as for every battle after the first. Cold: each
// set-up reads and decodes them again, as the first battle of a run does.
enum class Files { Warm, Cold };

void RunSetUp(benchmark::State& state, const Battle& battle, Files files) {
    // The injected clock moves 1 ms per read, so a name drawn twice is redrawn
    // at once instead of waiting for the real clock.
    plat::TestClock clock{1000, 1};
    plat::SetClock(&clock);
    int units = 0;
    if (files == Files::Warm) {
        try {
            StartBattle(battle);  // fills the caches; a failure shows in the loop
        } catch (const std::exception&) {
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        plat::RandSeed = 99;
        if (files == Files::Cold) plat::ForgetCachedFiles();
        state.ResumeTiming();
        bool ok = false;
        try {
            ok = StartBattle(battle);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        if (!ok) {
            state.SkipWithError("the battle could not be set up");
            break;
        }
        units = GNOBROD + GComputerUnitCount;
    }
    state.counters["units"] = units;
    state.counters["record"] = battle.record;
    plat::SetClock(nullptr);
}
const Battle& LargestBattle() {
    static const Battle battle = ChooseBattle();
    return battle;
}
void BM_StartLargestBattle_Warm(benchmark::State& state) { RunSetUp(state, LargestBattle(), Files::Warm); }
BENCHMARK(BM_StartLargestBattle_Warm)->Unit(benchmark::kMicrosecond);
void BM_StartLargestBattle_Cold(benchmark::State& state) { RunSetUp(state, LargestBattle(), Files::Cold); }
BENCHMARK(BM_StartLargestBattle_Cold)->Unit(benchmark::kMicrosecond);

// The generated battle of 164 units with a one-theatre texture sheet: the
// set-up's own work, with little picture loading.
void BM_SetUpMissionGenerated_Warm(benchmark::State& state) {
    static const Battle battle = [] {
        InitUnitTypes();
        Battle b;
        b.dir = MakeGeneratedFolder();
        return b;
    }();
    RunSetUp(state, battle, Files::Warm);
}
BENCHMARK(BM_SetUpMissionGenerated_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace
