#pragma once
// Benchmarks of a whole process: this executable started again as a child
// with `env` set and only the probe benchmark `probe` selected. The child's
// wall time is the iteration's time, its peak memory the "peak_MB" counter.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench_probe {

// `failure` names what an exit code other than 0 means.
inline void Run(benchmark::State& state, const std::string& env, const std::string& probe,
                const std::function<const char*(int)>& failure) {
    long peakKb = 0;
    for (auto _ : state) {
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        std::string entry = env;
        envp.push_back(entry.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        std::string filter = "--benchmark_filter=" + probe;
        char* argv[] = {self, filter.data(), nullptr};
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
            state.SkipWithError(failure(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        peakKb = std::max(peakKb, static_cast<long>(ru.ru_maxrss));
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

}  // namespace bench_probe
