/*
 * Times a single bounded random draw, with the seed fixed beforehand.
 */
#include <benchmark/benchmark.h>

#include "platform/random.h"

static void BM_Random(benchmark::State& state) {
    plat::RandSeed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(plat::Random(100));
}
BENCHMARK(BM_Random);
