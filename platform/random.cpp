/*
 * Both draw functions step one shared seed, wrapping at 32 bits, so equal seeds give equal
 * sequences.
 */
#include "platform/random.h"

#include "platform/clock.h"

namespace plat {

std::uint32_t RandSeed = 0;

void Randomize() { RandSeed = GetClock().TimeOfDayMs(); }

std::uint32_t Random(std::uint32_t n) {
    RandSeed = RandSeed * 134775813u + 1u;
    // The high half of the 64-bit product scales the seed to n: n = 6 with seed 2^31 gives 3.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * RandSeed) >> 32);
}

double RandomReal() {
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<double>(RandSeed) / 4294967296.0;
}

bool FreshSeedDraws::Next() {
    if (++draws_ > maxDraws_) return false;
    for (int read = 0; read < maxStaleReads_; ++read) {
        Randomize();
        if (first_ || RandSeed != last_) {
            first_ = false;
            last_ = RandSeed;
            return true;
        }
    }
    return false;
}

}  // namespace plat
