#pragma once
// What placing and buying units asks of the layers above the data: the rules
// take the selected unit's move-range marks off a cell before it is written,
// and the battle window starts its air-placement prompt after aircraft were
// bought. Each is set by the layer that owns it; unset, nothing happens.
#include <cstdint>

struct TSetUpHooks {
    void (*showMoveRange)(std::uint16_t id, bool show) = nullptr;
    void (*setAirPlacementTimer)(bool on) = nullptr;
};
TSetUpHooks& SetUpHooks();
