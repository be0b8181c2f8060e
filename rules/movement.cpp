/*
 * Moves a unit to its ordered cell and settles what follows from the move. MoveUnit is the entry
 * point: it cuts the destination down to a reachable cell, asks FindRoute for a path, walks it
 * with StepUnit, then runs the sensor scan, port entry, convoy arrival and mission end checks in
 * that order. LimitDestinationToRange fills GReachGrid, and both the nearest-cell search and the
 * route search read it, so FindRoute depends on that call having been made for the same unit. The
 * search state lives in the single gSearch, so one search runs at a time.
 */
#include "rules/movement.h"

#include <cstdlib>

#include "data/battle_window_state.h"
#include "data/groups.h"
#include "data/scenario.h"
#include "rules/battle_display.h"
#include "rules/combat.h"
#include "rules/mission_state.h"
#include "rules/move_range.h"
#include "rules/rule_helpers.h"
#include "rules/rules_hooks.h"
#include "rules/sensors.h"
#include "rules/turn.h"

namespace {

// One cell of the search tree; parent is an index into RouteSearch::nodes, and node 0 is the
// start.
struct RouteNode {
    int x = 0;
    int y = 0;
    int parent = 0;
    std::uint8_t heading = 0;
};

// Every cell of the 21 x 21 window can become a node once.
constexpr int kWindow = 2 * kMaxMoveCells + 1;
constexpr int kMaxNodes = kWindow * kWindow;

struct RouteSearch {
    RouteNode nodes[kMaxNodes];
    int count = 0;
    // Indexed by the offset from the origin plus kMaxMoveCells, so the start sits in the middle
    // element.
    bool visited[kWindow][kWindow];
    int originX = 0;
    int originY = 0;
    int targetX = 0;
    int targetY = 0;
    int found = -1;
} gSearch;

struct Step {
    int dx;
    int dy;
    std::uint8_t heading;
};
// Headings run clockwise from 0 for a step to the right, with y growing downwards; odd headings
// are diagonal. The order of the entries breaks ties between equally short routes.
constexpr Step kOrthogonal[4] = {{0, -1, 6}, {0, 1, 2}, {-1, 0, 4}, {1, 0, 0}};
constexpr Step kDiagonal[4] = {{-1, -1, 5}, {1, -1, 7}, {-1, 1, 3}, {1, 1, 1}};

// The corner of the entered cell that a diagonal step crosses.
int EntryCorner(int heading) {
    // A step down and to the right (heading 1) comes in through the top-left corner, which is
    // corner 1.
    switch (heading) {
        case 1: return 1;
        case 3: return 2;
        case 5: return 3;
        case 7: return 4;
        default: return 0;
    }
}

}  // namespace

// Any step that is not one cell long gives 0, the same value as a step to the right.
int HeadingOf(int dx, int dy) {
    for (const Step& s : kOrthogonal)
        if (s.dx == dx && s.dy == dy) return s.heading;
    for (const Step& s : kDiagonal)
        if (s.dx == dx && s.dy == dy) return s.heading;
    return 0;
}

int ClampMapX(int v) {
    if (v <= 0) return 1;
    if (v > GMapSizeX) return GMapSizeX;
    return v;
}

int ClampMapY(int v) {
    if (v <= 0) return 1;
    if (v > GMapSizeY) return GMapSizeY;
    return v;
}

bool IsCellInView(int x, int y) {
    return GScrollX <= x && x <= GScrollX + ViewCellsX && GScrollY <= y && y <= GScrollY + ViewCellsY;
}

// Player units are exempt, as are types 20 and 30 and units ordered to their zone port. For the
// others, each of the nine cells around (x, y) must be free of computer pieces, apart from the
// unit itself and its own stern at id + 100.
bool PassesSpacingRule(std::uint16_t id, int x, int y) {
    if (id < ComputerUnitBase || !IsUnitId(id)) return true;
    const TUnitRec& u = GUnits[id];
    if (u.STANJE == coToZonePort || u.TIP == 20 || u.TIP == 30) return true;
    for (int cx = x - 1; cx <= x + 1; ++cx) {
        for (int cy = y - 1; cy <= y + 1; ++cy) {
            if (!OnMap(cx, cy)) continue;
            const std::uint16_t v = GMap(cx, cy);
            if (v > ComputerUnitBase && v != id && v != id + 100) return false;
        }
    }
    return true;
}

// Needs GReachGrid filled for this unit in Compute mode. Tries the wanted cell first, then growing
// squares around it, and returns the first match, scanning x before y. All zeros means nothing
// qualified; 0 is free for that because map cells count from 1.
TReachableCell FindNearestReachableCell(std::uint16_t id, int wx, int wy) {
    if (!IsUnitId(id)) return {};
    const TUnitRec& u = GUnits[id];
    const int dx0 = wx - u.X;
    const int dy0 = wy - u.Y;
    const int s = MoveCells(u);
    auto qualifies = [&](int x, int y) {
        const int rx = x - u.X;
        const int ry = y - u.Y;
        // InRange comes first because the squares can reach beyond the grid.
        return TReachGrid::InRange(rx, ry) && GReachGrid(rx, ry) == 1 && PassesSpacingRule(id, x, y);
    };
    auto cell = [](int x, int y, int r) {
        return TReachableCell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(r)};
    };
    if (dx0 >= -10 && dx0 <= 10 && dy0 >= -10 && dy0 <= 10 && qualifies(wx, wy)) return cell(wx, wy, 0);
    for (int r = 1; r <= 2 * s + 1; ++r) {
        // An end that would leave the unit's box stops at the wanted cell instead.
        const int a1 = std::abs(dx0 - r) > s ? 0 : -r;
        const int a2 = std::abs(dx0 + r) > s ? 0 : r;
        const int b1 = std::abs(dy0 - r) > s ? 0 : -r;
        const int b2 = std::abs(dy0 + r) > s ? 0 : r;
        for (int a = a1; a <= a2; ++a)
            for (int b = b1; b <= b2; ++b)
                if (qualifies(wx + a, wy + b)) return cell(wx + a, wy + b, r);
    }
    return {};
}

// Replaces X2, Y2 with a cell the unit can really enter this turn, or with 0, 0 when there is
// none.
void LimitDestinationToRange(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    TUnitRec& u = GUnits[id];
    GReachGrid.Fill(0);
    ComputeMoveRange(id, MoveRangeMode::Compute);
    const int s = MoveCells(u);
    const int left = ClampMapX(u.X - s);
    const int right = ClampMapX(u.X + s);
    const int top = ClampMapY(u.Y - s);
    const int bottom = ClampMapY(u.Y + s);
    const int x2 = u.X2;
    const int y2 = u.Y2;
    int wx = x2;
    int wy = y2;
    if (!(x2 >= left && x2 <= right && y2 >= top && y2 <= bottom)) {
        // A destination outside the box keeps its rough direction: the longer axis goes to the
        // nearer edge and the shorter one covers half its distance. With the unit at (20, 20), 5
        // cells of movement and a target of (40, 26) on a large map, the wanted cell is (25, 23).
        if (std::abs(x2 - u.X) >= std::abs(y2 - u.Y)) {
            wx = std::abs(x2 - left) <= std::abs(x2 - right) ? left : right;
            wy = std::clamp(u.Y + (y2 - u.Y) / 2, top, bottom);
        } else {
            wy = std::abs(y2 - top) <= std::abs(y2 - bottom) ? top : bottom;
            wx = std::clamp(u.X + (x2 - u.X) / 2, left, right);
        }
    }
    const TReachableCell c = FindNearestReachableCell(id, wx, wy);
    u.X2 = c.x;
    u.Y2 = c.y;
}

// Adds up to four unvisited neighbours of one node, and stops as soon as the target gets a node.
void ExpandRouteNode(int node, ExpandKind kind) {
    const RouteNode from = gSearch.nodes[node];
    const Step* steps = kind == ExpandKind::Orthogonal ? kOrthogonal : kDiagonal;
    for (int i = 0; i < 4 && gSearch.found < 0; ++i) {
        const Step& s = steps[i];
        const int nx = from.x + s.dx;
        const int ny = from.y + s.dy;
        if (!OnMap(nx, ny)) continue;
        const int rx = nx - gSearch.originX;
        const int ry = ny - gSearch.originY;
        if (rx < -kMaxMoveCells || rx > kMaxMoveCells || ry < -kMaxMoveCells || ry > kMaxMoveCells) continue;
        bool& seen = gSearch.visited[rx + kMaxMoveCells][ry + kMaxMoveCells];
        // Cells outside the computed range are closed to the route, which also keeps it off
        // occupied cells.
        if (seen || GReachGrid(rx, ry) != 1) continue;
        // The corner is tested on the cell being entered, and hidden pieces count.
        if (kind == ExpandKind::Diagonal && OverlayBlocksCorner(nx, ny, EntryCorner(s.heading), true)) continue;
        if (gSearch.count >= kMaxNodes) return;
        seen = true;
        RouteNode& n = gSearch.nodes[gSearch.count];
        n.x = nx;
        n.y = ny;
        n.parent = node;
        n.heading = s.heading;
        // Each cell gets one node: the first one at the target is the route's end.
        if (nx == gSearch.targetX && ny == gSearch.targetY) gSearch.found = gSearch.count;
        ++gSearch.count;
    }
}

// Breadth-first search, so the route has the fewest steps. From (5, 5) to (7, 6) on open cells it
// gives (6, 6) with heading 1, then (7, 6) with heading 0, and entry 0 holds (5, 5) with heading
// 1. When no route exists, every entry stays zero.
TRoute FindRoute(int x, int y, int tx, int ty, int moves) {
    TRoute route{};
    for (auto& column : gSearch.visited)
        for (bool& v : column) v = false;
    gSearch.originX = x;
    gSearch.originY = y;
    gSearch.targetX = tx;
    gSearch.targetY = ty;
    gSearch.found = -1;
    gSearch.nodes[0] = RouteNode{x, y, 0, 0};
    gSearch.count = 1;
    gSearch.visited[kMaxMoveCells][kMaxMoveCells] = true;
    if (tx == x && ty == y) {
        // The start is the first node at the target: an empty route from (x, y).
        route[0] = TRouteStep{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0};
        return route;
    }
    // Only the low seven bits count, limited to the window's radius: 0x85 gives 5 levels.
    const int levels = std::clamp(moves & 0x7F, 0, kMaxMoveCells);
    int levelStart = 0;
    int levelEnd = 1;
    for (int level = 0; level < levels && gSearch.found < 0 && levelStart < levelEnd; ++level) {
        // The whole level takes its straight steps before any diagonal one. A cell reachable both
        // ways in the same number of steps is therefore entered straight.
        for (int n = levelStart; n < levelEnd && gSearch.found < 0; ++n) ExpandRouteNode(n, ExpandKind::Orthogonal);
        for (int n = levelStart; n < levelEnd && gSearch.found < 0; ++n) ExpandRouteNode(n, ExpandKind::Diagonal);
        levelStart = levelEnd;
        levelEnd = gSearch.count;
    }
    if (gSearch.found < 0) return route;
    int chain[kMaxRouteSteps];
    int length = 0;
    // Parents lead from the target back to the start, so the chain is backwards and the loop below
    // reverses it. Node 0 is left out because the start has its own entry.
    for (int n = gSearch.found; n != 0 && length < kMaxRouteSteps; n = gSearch.nodes[n].parent) chain[length++] = n;
    for (int i = 1; i <= length; ++i) {
        const RouteNode& n = gSearch.nodes[chain[length - i]];
        route[i] = TRouteStep{static_cast<std::uint8_t>(n.x), static_cast<std::uint8_t>(n.y), n.heading};
    }
    route[0] = TRouteStep{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), route[1].heading};
    return route;
}

// Moves one piece, bow or stern, by one cell. POZADINA holds the map code the piece covers: it
// goes back to the old cell, and the code of the new cell takes its place before the id is written
// there.
void StepUnit(std::uint16_t id, int x, int y, int nx, int ny, std::uint8_t heading, bool stern) {
    if (nx == 0 || ny == 0) return;
    if (!IsUnitId(id) || !OnMap(x, y) || !OnMap(nx, ny)) return;
    TUnitRec& u = GUnits[id];
    bool frameOff = false;
    if (id < ComputerUnitBase) {
        auto nearEdge = [](int v, int origin) {
            return (v >= origin && v <= origin + 2) || (v >= origin + 12 && v <= origin + 16);
        };
        // The view frame is toggled off here and on again at the end, so the two calls must stay
        // paired.
        if (nearEdge(x, GScrollX) || nearEdge(y, GScrollY)) {
            // The cell paints would spoil the mini-map's view frame.
            BattleDisplay().ToggleMiniMapViewRect();
            frameOff = true;
        }
    }
    // A computer unit the player does not see must not show up on the mini-map.
    if (!(id > ComputerUnitBase && u.VID == 0)) BattleDisplay().DrawMiniMapCell(x, y, nx, ny);
    const bool twoCellBow = !stern && IsTwoCellType(u.TIP);
    // A diagonal two-cell ship has an overlay piece. It is updated here while heading and position
    // are still the old ones, and again after the step for the new ones.
    if (twoCellBow && u.Heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 1);
    u.Heading = heading;
    // Read before the id overwrites the cell, or the ground under the unit would be lost.
    const std::uint16_t v = GMap(nx, ny);
    GMap(x, y) = u.POZADINA;
    BattleDisplay().RedrawMapCell(x, y);
    if (IsCellInView(nx, ny) && u.VID > 0) {
        // The record moves first so that the redraw finds the unit at its new cell. The same
        // fields are set again below for steps that are not painted.
        u.POZADINA = v;
        u.X = static_cast<std::uint8_t>(nx);
        u.Y = static_cast<std::uint8_t>(ny);
        BattleDisplay().RedrawUnit(id);
    }
    GMap(nx, ny) = id;
    u.POZADINA = v;
    u.X = static_cast<std::uint8_t>(nx);
    u.Y = static_cast<std::uint8_t>(ny);
    if (frameOff) BattleDisplay().ToggleMiniMapViewRect();
    if (twoCellBow && heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 0);
}

void MoveUnit(std::uint16_t id) {
    if (id == 0 || !IsUnitId(id)) return;
    // No unit of a battle that has ended moves again.
    if (MissionHasEnded()) return;
    // An order given while the player chooses fire targets would re-enter the move in progress.
    if (IsFireTargetWaitActive()) return;
    TUnitRec& u = GUnits[id];
    const bool player = IsPlayerUnitId(id);
    const bool computer = id > ComputerUnitBase;

    // Set before anything else, so a stand or a blocked move also uses up the unit's turn.
    u.Acted = 1;
    BattleDisplay().SetBattleButtonEnabled(BattleButton::Repair, false);
    if (player) BattleDisplay().DrawUnitStatusStrip();
    if (computer) GInfoUnit = 0;
    if (player && IsAircraftType(u.TIP)) {
        // Remembers the cell the aircraft acted from; CanPlaceAirUnit refuses to place another air
        // unit there.
        u.X3 = u.X;
        u.Y3 = u.Y;
    }
    // Computer aircraft do not travel here. They scan from where they are, blinking out around the
    // scan if visible, and skip the port and mission checks.
    if (computer && IsAircraftType(u.TIP)) {
        const bool wasVisible = u.VID == 1;
        if (wasVisible) {
            Delay(200);
            u.VID = 0;
            BattleDisplay().RedrawUnit(id);
            Delay(900);
        }
        ScanSensorRange(id, ScanMode::Mark);
        if (wasVisible) {
            u.VID = 1;
            BattleDisplay().RedrawUnit(id);
        }
        return;
    }

    // No destination, or the unit's own cell: a stand.
    const bool stand = u.X2 == 0 || u.Y2 == 0 || (u.X2 == u.X && u.Y2 == u.Y);
    if (stand) {
        ShowMoveRange(id, false);
    } else if (!IsPortArtilleryType(u.TIP) && u.STANJE != coHold && OnMap(u.X, u.Y)) {
        // The marks come off before the first step, because ClearMoveRange looks around the unit's
        // current cell.
        if (player && GGroupMode == 0) ShowMoveRange(id, false);
        LimitDestinationToRange(id);
        // Zero here means no reachable cell was found: the unit stays put but still scans and goes
        // through the checks below.
        if (u.X2 != 0 && u.Y2 != 0) {
            const TRoute route = FindRoute(u.X, u.Y, u.X2, u.Y2, MoveCells(u));
            int n = 0;
            for (int i = 1; i <= kMaxRouteSteps; ++i)
                if (route[i].x != 0) n = i;
            if (n > 0) {
                if (player) {
                    BattleDisplay().PlaySoundEffect(u.TIP);
                    if (id == GMARKobj) BattleDisplay().DrawUnitInfoPanel(id, 1);
                }
                const bool twoCell = HasStern(id);
                for (int i = 1; i <= n; ++i) {
                    StepUnit(id, u.X, u.Y, route[i].x, route[i].y, route[i].heading, false);
                    if (twoCell) {
                        TUnitRec& s = GUnits[id + 100];
                        // The bow has just left route[i - 1], so the stern follows into that cell.
                        // Moving the stern first would put it on a cell the bow still holds.
                        StepUnit(static_cast<std::uint16_t>(id + 100), s.X, s.Y, route[i - 1].x, route[i - 1].y,
                                 route[i].heading, true);
                    }
                    // No pause after the last step.
                    if (player && !IsAircraftType(u.TIP) && GFINALE && i < n) Delay(18);
                }
            }
        }
    }

    bool scanned = false;
    if (!IsTransportType(u.TIP) && !IsAuxiliaryType(u.TIP)) {
        // A convoy ship standing at its target port is about to be taken off the map, so it does
        // not scan.
        const bool convoyHome = player && GObjectives[1].Kind == okEscort && IsConvoyAtTargetPort(id);
        if (!convoyHome) {
            ScanSensorRange(id, ScanMode::Mark);
            scanned = true;
        }
    }
    if (player) {
        Delay(200);
        GRadarCircleShown = 0;
        if (scanned) BattleDisplay().ToggleRangeCircle(id);
    }
    // The second argument is the side that owns the ports to be taken: 2 when the player moves, 1
    // when the computer does.
    CheckPortEntry(id, player ? 2 : 1);
    if (computer && u.STANJE != coHold && GObjectives[1].Kind == okConquerPorts && GVREME < 4) CheckUnitAtZonePort(id);
    // Comes before CheckMissionEnd so that this arrival is counted in the grade.
    if (GObjectives[1].Kind == okEscort && player && IsConvoyAtTargetPort(id)) RemoveArrivedConvoyUnit(id);
    u.X2 = 0;
    u.Y2 = 0;
    if (player) CheckMissionEnd();
    // Ending the mission closes the battle window, so no next unit may be selected after it.
    if (GMissionOver != 0) {
        EndMission();
        return;
    }
    // The id limit keeps computer moves and the player's slots from 90 up from advancing the
    // selection.
    if (GGroupMode == 0 && id < PlayerUnitBase + 90) SelectNextUnit();
}
