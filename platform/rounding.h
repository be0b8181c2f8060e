#pragma once
// Rounding to the nearest integer with halves to the even neighbour, done on
// exact values: Round(75 * 14 / 100) is Round(10.5) = 10.
#include <cmath>
#include <cstdint>

namespace plat {

// Rounds num / den (den != 0) exactly.
constexpr std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {  // floor division
        r += den;
        --q;
    }
    const std::int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0))) ++q;
    return q;
}

// For values that really are floating point (never for money or points).
inline std::int64_t RoundReal(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    std::int64_t i = static_cast<std::int64_t>(f);
    if (diff > 0.5 || (diff == 0.5 && (i % 2 != 0))) ++i;
    return i;
}

}  // namespace plat
