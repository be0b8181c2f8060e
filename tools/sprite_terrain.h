#pragma once
// Terrain sheets: cell backgrounds, map symbols, corner pieces, land tiles,
// hatchings, the jungle mosaic, the sea textures of every theatre.
#include "tools/sprite_raster.h"

namespace tools::spr {

constexpr int kTheatres = 17;

Sheet BuildBackgroundSheet();  // 7 cells
Sheet BuildSymbolSheet();      // 12 cells
Sheet BuildCornerSheet();      // 4 x 4 cells
Sheet BuildLandSheet();        // 5 x 10 cells
Sheet BuildHatchSheet();       // 3 cells
Sheet BuildJungleSheet();      // 252 x 252 mosaic
Sheet BuildTextureSheet();     // one row of 17 pairs per theatre
Sheet BuildWorkTile();         // 42 x 42

// The sea colour of the plain background (also used by previews).
Rgb SeaColour();

}  // namespace tools::spr
