#pragma once
// The cells a unit can reach this turn: marked on the map for the selected
// player unit (display), or flagged in GReachGrid for the move routine (compute).
#include <cstdint>

#include "platform/checked_array.h"

enum class MoveRangeMode { Display, Compute };

// [dx, dy] relative to the unit last computed: 1 = reachable this turn.
using TReachGrid = plat::CheckedArray2D<std::int8_t, -10, 10, -10, 10>;
extern TReachGrid GReachGrid;

void ShowMoveRange(std::uint16_t id, bool show);
void ComputeMoveRange(std::uint16_t id, MoveRangeMode mode);
// Expands one frontier cell of the spread that ComputeMoveRange is running.
void ExpandMoveRangeCell(int x, int y);
void ClearMoveRange(std::uint16_t id);

// The overlay corner (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left)
// through which a diagonal step (dx, dy) leaves a cell; 0 for other steps.
int ExitCorner(int dx, int dy);
// True when an overlay entry of (x, y) holds a piece at `corner`; hidden pieces count only with `hiddenToo`.
bool OverlayBlocksCorner(int x, int y, int corner, bool hiddenToo);
