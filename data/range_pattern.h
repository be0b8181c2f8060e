#pragma once
// A unit's sensor pattern as the panels show it: seven by seven squares
// around the unit, those its range class covers filled.
#include <cstdint>

#include "platform/canvas.h"

// On c, centred on the square at (170, 96): the squares that range class
// `rangeClass` covers are aqua for a type that hunts submarines, else
// cross-hatched; transports and auxiliaries show none; the centre is navy.
void DrawRangePattern(plat::Canvas& c, std::uint8_t type, int rangeClass);
