#pragma once
#include <cstdint>

// Writes (clear = 0) or removes (clear = 1) the corner pieces of a diagonal
// two-cell ship in the two cells beside its diagonal.
void UpdateShipOverlay(std::uint16_t id, int clear);
