#pragma once
// The game's random numbers: a 32-bit linear congruential generator
// (seed * 134775813 + 1 mod 2^32), re-seeded from the time of day.
#include <cstdint>

namespace plat {

// The generator's state; tests set it directly.
extern std::uint32_t RandSeed;

// Seeds from the current clock's time of day in milliseconds.
void Randomize();
// Advances the seed and returns (n * seed) div 2^32, a value in 0..n-1 (0 for n = 0).
std::uint32_t Random(std::uint32_t n);
// Advances the seed and returns seed / 2^32, a value in [0, 1).
double RandomReal();

// Re-seeds for the next draw of a loop that draws until one fits. The seed is
// the time of day in milliseconds, and a draw from the last draw's seed would
// only repeat it, so the clock is read again until the time has moved on.
// Next() is false when the loop should give up: after maxDraws draws, or when
// the clock stands still for maxStaleReads reads.
class FreshSeedDraws {
public:
    explicit FreshSeedDraws(int maxDraws, int maxStaleReads = 100000)
        : maxDraws_(maxDraws), maxStaleReads_(maxStaleReads) {}
    bool Next();

private:
    int maxDraws_;
    int maxStaleReads_;
    int draws_ = 0;
    bool first_ = true;
    std::uint32_t last_ = 0;
};

}  // namespace plat
