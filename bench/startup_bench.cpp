// From the start of the process to the main menu drawn. The benchmark starts
// this executable again as a child that does what the game's main does (the
// start-up step, the windows, the menu with its loading window) on a clock
// that skips the loading window's fixed pauses, and ends as soon as the menu
// is on the screen. The child's wall time and peak memory are the figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "child_probe.h"
#include "data/game_state.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "screens/main_menu.h"
#include "screens/program.h"
#include "screens/startup.h"

namespace {

constexpr const char* kProbe = "TALLORN_STARTUP_PROBE";

// The real clock, except that a pause passes at once: the 2.5 s after the
// load cost nothing. Waits for input and timers in a window stay real, so
// there the timer's first 100 ms tick is counted.
class SkippingClock final : public plat::Clock {
public:
    std::uint64_t MonotonicMs() override { return real_.MonotonicMs() + skipped_; }
    std::uint32_t TimeOfDayMs() override { return real_.TimeOfDayMs(); }
    void SleepMs(std::uint32_t ms) override { skipped_ += ms; }

private:
    plat::SystemClock real_;
    std::uint64_t skipped_ = 0;
};

// The child, started with only this benchmark selected: never returns.
void BM_StartupProbe(benchmark::State& state) {
    const char* mode = std::getenv(kProbe);
    if (mode == nullptr) {
        // Only the start-up benchmarks' child does anything here.
        for (auto _ : state) {
        }
        return;
    }
    static SkippingClock clock;
    plat::SetClock(&clock);
    InitializeStartupState();
    GGameDir = TALLORN_GAME_DIR;
    if (std::strcmp(mode, "sdl") == 0 && !plat::App().StartSdl("Tallorn")) _exit(3);
    plat::App().title = "Tallorn";
    CreateGameWindows();
    F2_MENI->Show();
    plat::App().ProcessMessages();
    plat::App().Screen();
    const bool drawn = plat::App().ActiveForm() == F2_MENI && !F2_MENI->NeedsPaint();
    _exit(drawn ? 0 : 2);
}
BENCHMARK(BM_StartupProbe)->Iterations(1);

void RunProbe(benchmark::State& state, const char* mode) {
    bench_probe::Run(state, std::string(kProbe) + "=" + mode, "BM_StartupProbe",
                     [](int code) { return code == 3 ? "no display" : "the menu was not drawn"; });
}

void BM_StartToMenuHeadless(benchmark::State& state) { RunProbe(state, "headless"); }
BENCHMARK(BM_StartToMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Needs a display (run the benchmarks under xvfb-run); not there without one.
void BM_StartToMenuInAWindow(benchmark::State& state) { RunProbe(state, "sdl"); }
[[maybe_unused]] const bool gWindowBenchmark =
    std::getenv("DISPLAY") != nullptr &&
    benchmark::RegisterBenchmark("BM_StartToMenuInAWindow", BM_StartToMenuInAWindow)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10) != nullptr;

}  // namespace
