// A whole campaign played through, headless: the benchmark starts this
// executable again as a child that starts the program as main does and plays
// the replay of a campaign from the menu to the campaign's end (seven missions,
// each one's briefing, battle and end window) on a copy of the data folder.
// The child's wall time and peak memory are the figures.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "support/replay/replay.h"

extern char** environ;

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
    long peakKb = 0;
    for (auto _ : state) {
        const std::string env = std::string(kProbe) + "=1";
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        envp.push_back(const_cast<char*>(env.c_str()));
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char filter[] = "--benchmark_filter=BM_CampaignProbe";
        char* argv[] = {self, filter, nullptr};
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the probe");
            return;
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        const auto t1 = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the campaign did not play to its end");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        peakKb = std::max(peakKb, static_cast<long>(ru.ru_maxrss));
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_WholeCampaignHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
