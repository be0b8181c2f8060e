#pragma once
// Pictures of the shipped maps drawn with the real tiles, for looking at the
// coastlines, ports and zones.
#include <string>

#include "platform/bitmap.h"
#include "tools/battle_content.h"

namespace tools::battle {

// Composes every cell of the map the way the tactical view does (background,
// sea texture of the theatre, land, ports, grid, jungle through pure green),
// box-filtered to cellPixels per cell (42 is full size). With zones the home
// zones are outlined white, patrol zones yellow and port zones orange.
plat::Bitmap RenderMapTiles(const std::string& dataDir, const MapFile& map, int theatre, int cellPixels, bool zones);

}  // namespace tools::battle
