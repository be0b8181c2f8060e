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

}  // namespace plat
