#pragma once
// The units destroyed in the battle, in order.
#include <cstdint>

#include "platform/checked_array.h"

struct TLossRec {
    std::uint8_t UnitType = 0;
    std::uint8_t Side = 0;  // 1 player, 2 computer
};
constexpr int kMaxLosses = 101;
// Element 0's UnitType byte is the count.
extern plat::CheckedArray<TLossRec, 0, 101> GLosses;

inline int LossCount() { return GLosses[0].UnitType; }
void ResetLosses();
