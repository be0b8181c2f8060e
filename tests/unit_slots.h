#pragma once
// The used unit slots of both sides, for the tests that check whole battles.
#include <cstdint>

#include "data/game_state.h"

// Calls f(side, slot, id) for every used slot, the player's (side 0) first.
template <class F>
void ForEachUnitSlot(F&& f) {
    for (int side = 0; side < 2; ++side) {
        const int base = side == 0 ? PlayerUnitBase : ComputerUnitBase;
        const int count = side == 0 ? GNOBROD : GComputerUnitCount;
        for (int i = 1; i <= count && i <= 100; ++i) f(side, i, static_cast<std::uint16_t>(base + i));
    }
}
