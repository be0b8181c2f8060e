// Orders on the map: the map view's mouse handlers, the rubber band, the group
// move with its formation and preview, the air-placement list's mouse-down and
// the mini-map's pointer handler.
#include <algorithm>
#include <string>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "data/air_placement_list.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/unit_types.h"
#include "rules/combat.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/turn.h"

// Corner 1 is the point where the button went down; corner 2 is the one last drawn, in view
// pixels. It is kept because the outline is erased by drawing it once more at exactly the same
// place.
std::int32_t GBandX1 = 0;
std::int32_t GBandY1 = 0;
std::int32_t GBandX2 = 0;
std::int32_t GBandY2 = 0;

namespace {

constexpr int kViewPixels = TileSize * ViewCellsX;  // 588

void RedrawUnitOnView(std::uint16_t id) {
    if (Form1 != nullptr) Form1->RedrawUnit(id);
}

plat::Canvas& ViewCanvas() { return Form1->EKR.GetCanvas(); }

// In NotXor mode a second drawing of the same figure restores the pixels beneath it, so nothing
// has to be saved or repainted.
void NotXorPen(plat::Canvas& c, plat::Color colour) {
    c.pen.mode = plat::PenMode::NotXor;
    c.pen.color = colour;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.style = plat::BrushStyle::Clear;
}

// The 7 x 7 cells around the target of a group move.
void ToggleGroupPreviewBox(int tx, int ty) {
    plat::Canvas& c = ViewCanvas();
    NotXorPen(c, plat::clRed);
    c.Rectangle(TileSize * (tx - 3 - GScrollX) - TileSize, TileSize * (ty - 3 - GScrollY) - TileSize,
                TileSize * (tx + 3 - GScrollX), TileSize * (ty + 3 - GScrollY));
}

// The band's corner, kept inside the part of the view that shows the map: a
// captured drag reports positions outside the view.
int BandLimit(int p, int origin, int mapSize) {
    // On a 24-cell map scrolled to 20, (24 - 20) * 42 = 168 pixels show the map and the band stops
    // there. The lower limit of 1 keeps the bounds of the next clamp in order and keeps p off
    // pixel 0, which PointerToCell counts as cell 0.
    const int shown = std::clamp((mapSize - origin) * TileSize, 1, kViewPixels);
    return std::clamp(p, 1, shown);
}

// Entry 0 of the list is the count, entries 1 to 49 are the members. Marked is cleared before each
// redraw because DrawUnitTile paints the mark from it.
void ClearGroupSelection() {
    const int n = std::min<int>(GGroupList[0], 49);
    for (int i = 1; i <= n; ++i) {
        const std::uint16_t id = GGroupList[i];
        if (!IsUnitId(id)) continue;
        GUnits[id].Marked = 0;
        RedrawUnitOnView(id);
    }
    GGroupList[0] = 0;
    GGroupMode = 0;
}

}  // namespace

int PointerToCell(int p, int size) {
    // Rounded up: pixels 1..size give 1, pixel 0 gives 0.
    if (p <= 0) return 0;
    // With 42-pixel cells, pixel 42 gives 83 / 42 = 1 and pixel 43 gives 84 / 42 = 2. View cells
    // count from 1, so adding the scroll position gives the map cell directly.
    return (p + size - 1) / size;
}

// The first call shows the line from the unit's cell to its destination and the second removes it,
// provided position, destination and scroll have not changed in between.
void ToggleMoveLine(std::uint16_t id) {
    if (Form1 == nullptr || !IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    plat::Canvas& c = ViewCanvas();
    NotXorPen(c, plat::clRed);
    c.MoveTo(TileSize * (u.X - GScrollX) - TileSize / 2, TileSize * (u.Y - GScrollY) - TileSize / 2);
    c.LineTo(TileSize * (u.X2 - GScrollX) - TileSize / 2, TileSize * (u.Y2 - GScrollY) - TileSize / 2);
}

void SortGroupByDistance(int tx, int ty) {
    const int n = std::min<int>(GGroupList[0], 49);
    std::uint16_t d[50] = {};
    for (int i = 1; i <= n; ++i) {
        const std::uint16_t id = GGroupList[i];
        if (!IsUnitId(id)) continue;
        const int dx = GUnits[id].X - tx;
        const int dy = GUnits[id].Y - ty;
        // Squares are enough to order by distance. Across a 100-cell map the largest is 99 * 99 *
        // 2 = 19602, which fits 16 bits. An id that is no unit keeps distance 0 and sorts to the
        // front; OrderGroupMove skips it.
        d[i] = static_cast<std::uint16_t>(dx * dx + dy * dy);
    }
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (d[j] < d[i]) {
                std::swap(d[i], d[j]);
                const std::uint16_t t = GGroupList[i];
                GGroupList[i] = GGroupList[j];
                GGroupList[j] = t;
            }
}

// The group keeps its shape: each member's offset from the middle of the group's bounding box is
// added to the target. Members at x = 10 and x = 14 have their middle at 12, so a target of 30
// sends them to 28 and 32. The member nearest to the target moves first.
void OrderGroupMove(int tx, int ty) {
    if (Form1 == nullptr) return;
    const int n = std::min<int>(GGroupList[0], 49);
    int minX = 250, maxX = 0, minY = 250, maxY = 0;
    for (int i = 1; i <= n; ++i) {
        const std::uint16_t id = GGroupList[i];
        if (id == 0 || !IsUnitId(id)) continue;
        const TUnitRec& u = GUnits[id];
        minX = std::min<int>(minX, u.X);
        maxX = std::max<int>(maxX, u.X);
        minY = std::min<int>(minY, u.Y);
        maxY = std::max<int>(maxY, u.Y);
    }
    const int cx = (minX + maxX) / 2;
    const int cy = (minY + maxY) / 2;
    SortGroupByDistance(tx, ty);
    for (int i = 1; i <= n; ++i) {
        const std::uint16_t id = GGroupList[i];
        if (!IsUnitId(id)) continue;
        TUnitRec& u = GUnits[id];
        auto dx = static_cast<std::int8_t>(u.X - cx);
        auto dy = static_cast<std::int8_t>(u.Y - cy);
        // An offset that would lead off the map is dropped for that axis alone: target column 1
        // with offset -2 would give -1, so the member heads for column 1 itself and keeps its row
        // offset. Several members can then share one destination.
        if (tx + dx < 1) dx = 0;
        if (ty + dy < 1) dy = 0;
        if (tx + dx > GMapSizeX) dx = 0;
        if (ty + dy > GMapSizeY) dy = 0;
        u.X2 = static_cast<std::uint8_t>(tx + dx);
        u.Y2 = static_cast<std::uint8_t>(ty + dy);
        u.Marked = 0;
        RedrawUnitOnView(id);
    }
    auto preview = [&] {
        ToggleGroupPreviewBox(tx, ty);
        for (int i = 1; i <= n; ++i) ToggleMoveLine(GGroupList[i]);
    };
    // The second preview has to find the same list, coordinates and scroll position as the first,
    // or it would leave traces instead of erasing. That is why both come before the first
    // MoveUnit.
    preview();
    Delay(800);
    preview();
    for (int i = 1; i <= n; ++i) {
        // A battle that ended with one member's move moves no one else.
        if (MissionHasEnded() || GMissionOver != 0) break;
        const std::uint16_t id = GGroupList[i];
        // A member that has left the map meanwhile (a convoy ship in its port) stays out.
        if (!IsUnitId(id) || GUnits[id].Alive != 1 || GUnits[id].X == 0) continue;
        // EKRMouseDown gives a group order only in mode 1, so a right click handled while a member
        // is moving cannot start a second order.
        GGroupMode = 2;
        GMARKobj = id;
        MoveUnit(id);
        GGroupMode = 1;
    }
    for (int i = 1; i <= 49; ++i) GGroupList[i] = 0;
    GGroupList[0] = 0;
    GGroupMode = 0;
    if (GMissionOver == 0) SelectNextUnit();
}

void TForm1::EKRMouseDown(plat::MouseButton button, plat::ShiftState, int px, int py) {
    if (StrategicViewShown()) return;
    if (button == plat::MouseButton::Left) {
        if (GInputMode != 1 && GAirPlacement == 0) return;
        // While a unit waits for its targets only the right button counts.
        if (GInputMode == 2 || IsFireTargetWaitActive()) return;
        const int x = GScrollX + PointerToCell(px, TileSize);
        const int y = GScrollY + PointerToCell(py, TileSize);
        if (!OnMap(x, y)) return;
        if (GAirPlacement == 1 && GAirPicked != 0) {
            if (!IsUnitId(GAirPicked)) {
                GAirPicked = 0;
                return;
            }
            if (CanPlaceAirUnit(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1)) {
                TUnitRec& a = GUnits[GAirPicked];
                a.X = static_cast<std::uint8_t>(x);
                a.Y = static_cast<std::uint8_t>(y);
                // The cell's old value has to be saved before the id overwrites it: DrawUnitTile
                // paints the ground under the aircraft from POZADINA, and in the other order it
                // would find the aircraft's own id there.
                a.POZADINA = GMap(x, y);
                GMap(x, y) = GAirPicked;
                DrawMiniMapCell(x, y, x, y);
                RedrawUnit(GAirPicked);
                DrawAirPlacementRow(GAirPicked, false);
            } else {
                GMessageCode = 54;
                BattleWindowLinks().ShowMessageWindowModal();
            }
            return;
        }
        if (GAirPlacement != 0) return;
        const std::uint16_t v = GMap(x, y);
        if (v > PlayerUnitBase && v < ComputerUnitBase) {
            // The second cell of a long ship carries the bow's id plus 100, so a click on
            // PlayerUnitBase + 103 selects PlayerUnitBase + 3.
            const auto u = static_cast<std::uint16_t>(v > PlayerUnitBase + 100 ? v - 100 : v);
            if (GGroupList[0] > 0) ClearGroupSelection();
            else DeselectCurrentUnit();
            GMARKobj = u;
            UpdateRepairButton(u);
            ReselectCurrentUnit(GUnits[u].X, GUnits[u].Y);
            return;
        }
        DeselectCurrentUnit();
        ClearGroupSelection();
        GRubberBand = 1;
        // Both corners start at the press point, so the first erase in EKRMouseMove meets a band
        // without size. Pixel 0 is raised to 1 because it would map to the cell before the first
        // one shown.
        GBandX1 = GBandX2 = std::max(px, 1);
        GBandY1 = GBandY2 = std::max(py, 1);
        return;
    }
    if (button != plat::MouseButton::Right || GAirPlacement != 0) return;
    const int x = GScrollX + PointerToCell(px, TileSize);
    const int y = GScrollY + PointerToCell(py, TileSize);
    if (!OnMap(x, y)) return;
    if (GGroupMode == 1) {
        // A group order moves units: not while one waits for its fire targets.
        if (IsFireTargetWaitActive()) return;
        DeselectCurrentUnit();
        OrderGroupMove(x, y);
        return;
    }
    DecodeMapCell(x, y);
    std::uint16_t v = GMap(x, y);
    // A move needs a marked cell. An enemy with VID 0 is not drawn on the map, so its cell is
    // accepted like an empty one; refusing the order would give its position away.
    if (GCellInfo.Marker == 1 && IsUnitId(GMARKobj) &&
        (v < ComputerUnitBase || (v > ComputerUnitBase && IsUnitId(v) && GUnits[v].VID == 0))) {
        GUnits[GMARKobj].X2 = static_cast<std::uint8_t>(x);
        GUnits[GMARKobj].Y2 = static_cast<std::uint8_t>(y);
        MoveUnit(GMARKobj);
    }
    // Read again, because MoveUnit may have changed what stands in the cell.
    v = GMap(x, y);
    const bool target = v > ComputerUnitBase || (v > PlayerUnitBase + 90 && v < PlayerUnitBase + 100);
    if (target && IsUnitId(v) && IsUnitId(GMARKobj) && GUnits[v].VID == 1 && GInputMode == 2 &&
        CanAttack(GMARKobj, v)) {
        AttackUnit(GMARKobj, v);
        GInputMode = 1;
        btHQ.SetEnabled(true);
    }
}

void TForm1::EKRMouseMove(plat::ShiftState, int px, int py) {
    px = std::max(px, 1);
    py = std::max(py, 1);
    const int s = StrategicViewShown() ? StrategicCellSize() : TileSize;
    // Tested on the unclamped position: x and y below are clamped and would pass even with the
    // pointer off the map.
    const bool onMap = OnMap(GScrollX + PointerToCell(px, s), GScrollY + PointerToCell(py, s));
    // The read-outs and the hover stay on the map whatever the pointer reports.
    const int x = std::clamp(GScrollX + PointerToCell(px, s), 1, std::clamp<int>(GMapSizeX, 1, 100));
    const int y = std::clamp(GScrollY + PointerToCell(py, s), 1, std::clamp<int>(GMapSizeY, 1, 100));
    if (GRubberBand == 1) {
        plat::Canvas& c = EKR.GetCanvas();
        c.pen.mode = plat::PenMode::NotXor;
        c.brush.style = plat::BrushStyle::Clear;
        c.Rectangle(GBandX1, GBandY1, GBandX2, GBandY2);
        const int bx = BandLimit(px, GScrollX, GMapSizeX);
        const int by = BandLimit(py, GScrollY, GMapSizeY);
        c.Rectangle(GBandX1, GBandY1, bx, by);
        GBandX2 = bx;
        GBandY2 = by;
    }
    const std::uint16_t v = onMap ? GMap(x, y) : 0;
    if (GAirPlacement == 0) {
        if (v > ComputerUnitBase) {
            if (IsUnitId(v) && GUnits[v].VID == 1) {
                // The stern's id is turned into the bow's, so moving the pointer along one ship
                // does not redraw the panel.
                const auto info = static_cast<std::uint16_t>(v > ComputerUnitBase + 100 ? v - 100 : v);
                if (info != GInfoUnit) {
                    GInfoUnit = info;
                    DrawUnitInfoPanel(GInfoUnit, 1);
                }
            }
        } else if (GInfoUnit != 0) {
            // The panel is cleared while GInfoUnit still holds the enemy's id, because
            // DrawUnitInfoPanel chooses the panel by it; with 0 it would wipe the own unit's panel
            // instead.
            DrawUnitInfoPanel(GInfoUnit, 0);
            GInfoUnit = 0;
        }
    }
    ShowReadouts(GVREME, x, y);
    EDGM.SetText(std::to_string(v));
    std::string k = "ISP" + std::to_string(GInfoUnit) + std::to_string(x) + " / " + std::to_string(y) +
                    " GM: " + std::to_string(v);
    if (IsUnitId(v)) k += " GMpoz: " + std::to_string(GUnits[v].POZADINA);
    k += " GpM: " + std::to_string(onMap ? GpM(x, y) : 0);
    eKOO.SetText(k);
    StopEdgeScroll();
}

void TForm1::EKRMouseUp(plat::MouseButton button, plat::ShiftState, int px, int py) {
    // Only the release of the button that started the band ends it.
    if (GRubberBand != 1 || button != plat::MouseButton::Left) return;
    px = BandLimit(px, GScrollX, GMapSizeX);
    py = BandLimit(py, GScrollY, GMapSizeY);
    GRubberBand = 0;
    plat::Canvas& c = EKR.GetCanvas();
    c.pen.mode = plat::PenMode::NotXor;
    c.brush.style = plat::BrushStyle::Clear;
    // The outline on the view ends at the corner stored by the last mouse move, not at the release
    // point, so the stored corner is the one that erases it.
    c.Rectangle(GBandX1, GBandY1, GBandX2, GBandY2);
    const int ax = GScrollX + PointerToCell(GBandX1, TileSize);
    const int ay = GScrollY + PointerToCell(GBandY1, TileSize);
    const int bx = GScrollX + PointerToCell(px, TileSize);
    const int by = GScrollY + PointerToCell(py, TileSize);
    // The band can be drawn in any direction, so its corners are put in order here.
    const int x1 = std::max(1, std::min(ax, bx));
    const int y1 = std::max(1, std::min(ay, by));
    const int x2 = std::min({std::max(ax, bx), GScrollX + ViewCellsX, static_cast<int>(GMapSizeX), 100});
    const int y2 = std::min({std::max(ay, by), GScrollY + ViewCellsY, static_cast<int>(GMapSizeY), 100});
    for (int i = 0; i <= 49; ++i) GGroupList[i] = 0;
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const std::uint16_t v = GMap(x, y);
            // The upper limit leaves out the 100 ids just below ComputerUnitBase, so a stern
            // numbered there does not enter its ship a second time. The list has room for 49
            // members; further units are passed over.
            if (!(v > PlayerUnitBase && v < ComputerUnitBase - 100) || count >= 49) continue;
            TUnitRec& u = GUnits[v];
            if (u.Acted != 0 || IsAircraftType(u.TIP)) continue;
            ++count;
            GGroupList[count] = v;
            u.Marked = 1;
            GGroupMode = 1;
            RedrawUnit(v);
        }
    if (count > 0) {
        GGroupList[0] = static_cast<std::uint16_t>(count);
        DrawGroupList();
        return;
    }
    // A plain click on a cell without an own unit also ends here, as a band of one cell. Marks
    // still set are removed before the next unit is selected.
    GGroupMode = 0;
    for (int k = 1; k <= std::min<int>(GNOBROD, 100); ++k) {
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
        if (GUnits[id].Alive == 1 && GUnits[id].Marked > 0) {
            GUnits[id].Marked = 0;
            RedrawUnit(id);
        }
    }
    SelectNextUnit();
}

void TForm1::PBAVIONMouseDown(plat::MouseButton button, plat::ShiftState, int, int py) {
    if (button != plat::MouseButton::Left || GAirPlacement == 0 || py < 0) return;
    if (py >= kAirListBarTop) {
        // The bar turns the page when more aircraft wait than the list shows.
        if (GAirList.Pages() > 1) {
            GAirList.TurnPage();
            DrawAirPlacementList();
        }
        return;
    }
    // Rows are 23 pixels high, as DrawAirPlacementRow paints them: py = 22 picks row 1 and py = 23
    // picks row 2.
    if (GAirList.Pick(py / 23 + 1)) DrawAirPlacementBar();
}

void TForm1::SMPBoxMouseMove() { StopEdgeScroll(); }
