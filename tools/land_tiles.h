#pragma once
// The land pictures the maps ask for, by map-file code. Codes 8..12 draw land
// images 0..4 (the group tiles), codes 13..57 draw land images 5..49; the land
// sheet is drawn to this layout and the map builder picks pieces so that the
// coastlines join.
namespace tools::land {

// Inland cells (no sea on any of the eight sides).
constexpr int kLowland = 8;  // image 0
constexpr int kHills = 9;    // image 1
constexpr int kMountains = 10;  // image 2
constexpr int kTown = 11;    // image 3
constexpr int kJungle = 12;  // image 4, its pure green shows the jungle mosaic

// Coast pieces: sea on the sides in mask m (1 north, 2 east, 4 south, 8 west),
// m = 1..15, drawn by code kCoastBase + m (images 6..20; 15 is a one-cell islet).
constexpr int kCoastBase = 13;
constexpr int CoastCode(int seaMask) { return kCoastBase + seaMask; }
// Land on all four sides with sea only across a corner (images 21..24).
constexpr int kCornerNE = 29;
constexpr int kCornerSE = 30;
constexpr int kCornerSW = 31;
constexpr int kCornerNW = 32;

// The same coast and corner pieces on jungle ground: code + kJungleShore.
constexpr int kJungleShore = 19;
// One-cell islets drawn in their own water (images 45..48).
constexpr int kIsletSand = 53;
constexpr int kIsletGreen = 54;
constexpr int kIsletRocks = 55;
constexpr int kAtoll = 56;

// Sea textures the maps place (map objects, codes 101..120 draw texture 1..20).
constexpr int kSeaShallows = 1;
constexpr int kSeaSwell = 2;
constexpr int kSeaIce = 4;

}  // namespace tools::land
