#pragma once
#include <cstdint>

// Set once the current mission is over.
extern std::uint8_t GMissionOver;
// TMissionResult of the last mission.
extern std::uint8_t GMissionResult;
