// A whole campaign played through, headless: the benchmark starts this
// executable again as a child that starts the program as main does and plays
// the replay of a campaign from the menu to the campaign's end (seven missions,
// each one's briefing, battle and end window) on a copy of the data folder.
// The child's wall time and peak memory are the figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_probe.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "support/replay/replay.h"

namespace {

constexpr const char* kProbe = "TALLORN_CAMPAIGN_PROBE";

// The child, started with only this benchmark selected: never returns.
void BM_CampaignProbe(benchmark::State& state) {
    if (std::getenv(kProbe) == nullptr) {
        for (auto _ : state) {
        }
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tcampaign_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::copy(TALLORN_GAME_DIR, dir, fs::copy_options::recursive, ec);
    if (ec) _exit(3);
    static plat::TestClock clock{1000, 1};
    plat::SetClock(&clock);
    plat::SetSoundOutputEnabled(false);
    int code = 2;
    try {
        const std::vector<replay::Event> events =
            replay::ParseFile(std::string(TALLORN_REPLAY_DIR) + "/campaign_1_to_its_end.replay");
        replay::StartProgram(dir.string());
        const replay::Result r = replay::Play(events, clock);
        if (r.failures.empty() && !r.programEnded && !r.windows.empty() && r.windows.back() == "F2_MENI") code = 0;
    } catch (...) {
    }
    fs::remove_all(dir, ec);
    _exit(code);
}
BENCHMARK(BM_CampaignProbe)->Iterations(1);

void BM_WholeCampaignHeadless(benchmark::State& state) {
    bench_probe::Run(state, std::string(kProbe) + "=1", "BM_CampaignProbe",
                     [](int) { return "the campaign did not play to its end"; });
}
BENCHMARK(BM_WholeCampaignHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
