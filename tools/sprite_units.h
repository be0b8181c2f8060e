#pragma once
// Top-down unit pictures (ships, submarines, aircraft, port guns) and their
// side views, drawn from vector descriptions.
#include "tools/sprite_raster.h"

namespace tools::spr {

// Neutral is for pictures shared by both sides (generic corner pieces).
enum class Side { Player = 0, Computer = 1, Neutral = 2 };

// The picture of unit type `type` at `heading` (0 east, clockwise in steps of
// 45 degrees), drawn centred at (cx, cy) on the canvas. A two-cell type is
// drawn whole, centred where its two cells meet.
void DrawUnit(Canvas& c, int type, int heading, Side side, double cx, double cy);
// A port gun emplacement of type 100, 103 or 106, facing the given direction.
void DrawPortGun(Canvas& c, int type, double angleDeg, Side side, double cx, double cy);
// A neutral dark silhouette of a class (last-seen marks): 0 transport,
// 1 submarine, 2 escort or destroyer, 3 cruiser or battleship, 4 carrier.
void DrawSilhouette(Canvas& c, int kind, double cx, double cy, double scale);
// The 120 x 33 side view of a unit type, or of a generic ship for type 0.
Img RenderSideView(int type);

}  // namespace tools::spr
