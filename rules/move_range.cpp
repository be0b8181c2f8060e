/*
 * Spreads outward from a unit's cell, one ring per cell of movement, to find where it can go this
 * turn. ComputeMoveRange sets up gSpread and swaps two frontiers, while ExpandMoveRangeCell tests
 * the neighbours of a cell and queues the new ones. Display mode records a cell by marking its map
 * code, Compute mode by a 1 in GReachGrid, and that record also keeps a cell from being queued
 * twice. ClearMoveRange takes the display marks off again, so it has to run while the unit still
 * stands where they were made.
 */
#include "rules/move_range.h"

#include <array>

#include "data/set_up_hooks.h"
#include "rules/battle_display.h"
#include "rules/rule_helpers.h"

TReachGrid GReachGrid;

namespace {

// Placing a unit takes the selected unit's marks off the map while it writes a cell.
[[maybe_unused]] const bool kHooked = [] {
    SetUpHooks().showMoveRange = &ShowMoveRange;
    return true;
}();

struct Cell {
    int x = 0;
    int y = 0;
};
constexpr int kFrontierCells = 400;
struct Frontier {
    std::array<Cell, kFrontierCells> cells{};
    int count = 0;
};

// The spread in progress.
struct Spread {
    std::uint16_t id = 0;
    MoveRangeMode mode = MoveRangeMode::Display;
    int originX = 0;
    int originY = 0;
    bool aircraft = false;
    // Points into ComputeMoveRange's local lists, so it is valid only while a spread runs and goes
    // back to null at the end.
    Frontier* next = nullptr;
} gSpread;

}  // namespace

int ExitCorner(int dx, int dy) {
    if (dx < 0 && dy < 0) return 1;
    if (dx > 0 && dy < 0) return 2;
    if (dx > 0 && dy > 0) return 3;
    if (dx < 0 && dy > 0) return 4;
    return 0;
}

// A cell has at most two overlay entries; Value 0 is an empty one, and Units holds the corner its
// piece touches.
bool OverlayBlocksCorner(int x, int y, int corner, bool hiddenToo) {
    DecodeOverlayCell(x, y);
    for (int i = 1; i <= 2; ++i) {
        const TOverlayPart& p = GOverlayInfo[i];
        if (p.Value != 0 && p.Units == corner && (hiddenToo || p.Hidden == 0)) return true;
    }
    return false;
}

void ExpandMoveRangeCell(int x, int y) {
    const bool display = gSpread.mode == MoveRangeMode::Display;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int nx = x + dx;
            const int ny = y + dy;
            if (!OnMap(nx, ny)) continue;
            const int rx = nx - gSpread.originX;
            const int ry = ny - gSpread.originY;
            if (!TReachGrid::InRange(rx, ry)) continue;
            const std::uint16_t v = GMap(nx, ny);
            if (v < PlayerUnitBase) {
                // free cell
            } else if (v > PlayerUnitBase + 90 && v < PlayerUnitBase + 100) {
                // the player's high slots count as no obstacle here
            } else if (v > ComputerUnitBase && IsUnitId(v) && GUnits[v].VID == 0 && display) {
                // a computer unit the player does not see
            } else {
                continue;
            }
            // Compute mode accepts unoccupied cells only. The exceptions above serve the display,
            // where an unseen computer unit must not leave a telltale gap in the marks.
            if (!display && v >= PlayerUnitBase) continue;
            DecodeMapCell(nx, ny);
            const TCellInfo cell = GCellInfo;
            if (display ? cell.Marker != 0 : GReachGrid(rx, ry) != 0) continue;
            if (cell.Land && !gSpread.aircraft) continue;
            // Display ignores hidden overlay pieces so that the marks do not give them away;
            // Compute counts them, so a marked cell can still turn out unreachable.
            if (dx != 0 && dy != 0 && OverlayBlocksCorner(x, y, ExitCorner(dx, dy), !display)) continue;

            Frontier& next = *gSpread.next;
            if (next.count >= kFrontierCells) continue;
            next.cells[static_cast<std::size_t>(next.count++)] = Cell{nx, ny};
            if (display) {
                // Adding 5 to the tens digit is the mark: tile 3, coverage 1, corner 2 goes from
                // 312 to 362. ClearMoveRange writes 312 back.
                const auto code = static_cast<std::uint16_t>(cell.Tile * 100 + (cell.Coverage + 5) * 10 + cell.Corner);
                // A unit on the cell keeps the mark in the code under it, never in its map cell.
                StoreCellCode(nx, ny, code);
            } else {
                GReachGrid(rx, ry) = 1;
            }
        }
    }
}

void ComputeMoveRange(std::uint16_t id, MoveRangeMode mode) {
    // Cleared before the id check, so a bad id leaves an empty grid and not the last unit's cells.
    GReachGrid.Fill(0);
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    Frontier lists[2];
    int cur = 0;
    lists[cur].cells[0] = Cell{u.X, u.Y};
    lists[cur].count = 1;
    gSpread.id = id;
    gSpread.mode = mode;
    gSpread.originX = u.X;
    gSpread.originY = u.Y;
    gSpread.aircraft = IsAircraftType(u.TIP);
    const int levels = MoveCells(u);
    // Straight and diagonal steps both cost one level. The loop stops early once a ring adds no
    // cell.
    for (int level = 0; level < levels && lists[cur].count > 0; ++level) {
        Frontier& next = lists[1 - cur];
        next.count = 0;
        gSpread.next = &next;
        for (int i = 0; i < lists[cur].count; ++i) {
            const Cell c = lists[cur].cells[static_cast<std::size_t>(i)];
            ExpandMoveRangeCell(c.x, c.y);
        }
        cur = 1 - cur;
    }
    gSpread.next = nullptr;
}

// Scans the whole square the unit could cover instead of repeating the spread, so it relies on the
// same position and MoveCells value as when the marks were made.
void ClearMoveRange(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    const int s = MoveCells(u);
    for (int x = u.X - s; x <= u.X + s; ++x) {
        for (int y = u.Y - s; y <= u.Y + s; ++y) {
            if (!OnMap(x, y)) continue;
            const std::uint16_t v = GMap(x, y);
            if (v < PlayerUnitBase) {
                DecodeMapCell(x, y);
                if (GCellInfo.Marker != 1) continue;
                GMap(x, y) = static_cast<std::uint16_t>(GCellInfo.Tile * 100 + GCellInfo.Coverage * 10 + GCellInfo.Corner);
                BattleDisplay().RedrawMapCell(x, y);
            } else if ((v > ComputerUnitBase && IsUnitId(v)) || (v > PlayerUnitBase + 90 && v < PlayerUnitBase + 100)) {
                TUnitRec& w = GUnits[v];
                // A tens digit below 5 means the code under this unit carries no mark.
                if (CellTens(w.POZADINA) < 5) continue;
                DecodeMapCell(x, y);
                w.POZADINA =
                    static_cast<std::uint16_t>(GCellInfo.Tile * 100 + GCellInfo.Coverage * 10 + GCellInfo.Corner);
                BattleDisplay().RedrawUnit(v);
            }
        }
    }
}

void ShowMoveRange(std::uint16_t id, bool show) {
    if (show)
        ComputeMoveRange(id, MoveRangeMode::Display);
    else
        ClearMoveRange(id);
}
