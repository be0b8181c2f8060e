// The map views, scrolling and the mini-map of the battle window.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/rounding.h"

// GViewBuffer is shared by the strategic view and tactical scrolling, so neither may count on the
// pixels, pen or brush the other left. GTileBitmap carries one composed cell at a time from
// ComposeViewCell to the canvas.
plat::Bitmap GViewBuffer;
plat::Bitmap GTileBitmap;

namespace {

constexpr int kViewPixels = TileSize * ViewCellsX;  // 588

// Zoom of the view frame and the mini-map click: 1 tactical, else the strategic zoom.
double ViewZoom() { return !StrategicViewShown() ? 1.0 : (Map24() ? 1.4 : 2.0); }

// LayoutMiniMap sets this to 4, 3 or 2 pixels per map cell. Drawing and click handling return
// early on 0, and the click handler also divides by it.
int Scale() { return GMiniMapScale; }

void PaintSquare(plat::Canvas& c, int x, int y, plat::Color pen, plat::Color brush) {
    const int s = Scale();
    c.pen.color = pen;
    c.brush.color = brush;
    c.Rectangle((x - 1) * s, (y - 1) * s, x * s, y * s);
}

void PaintSquare(plat::Canvas& c, int x, int y, plat::Color colour) { PaintSquare(c, x, y, colour, colour); }

struct TMiniMapColours {
    plat::Color pen;
    plat::Color brush;
};

// The mini-map's colours of the terrain of cell (x, y), whose own port kind and
// land are given; kindAt(x, y) gives a neighbour's port kind (0 off the map).
// A port is navy or red; at scale 4 its outline tells a major port (yellow)
// from a port (silver), at the smaller scales a ring of those colours covers
// its neighbours, the last port found deciding.
template <class KindAt>
TMiniMapColours MiniMapTerrainColours(int x, int y, int kind, bool land, KindAt kindAt) {
    plat::Color brush = land ? plat::clGreen : plat::clBlue;
    if (kind == 1 || kind == 3) brush = plat::clNavy;
    else if (kind == 2 || kind == 4) brush = plat::clRed;
    plat::Color pen = brush;
    if (Scale() == 4) {
        if (kind == 1 || kind == 2) pen = plat::clYellow;
        else if (kind == 3 || kind == 4) pen = plat::clSilver;
        return {pen, brush};
    }
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int k = kindAt(x + dx, y + dy);
            if (k == 1 || k == 2) brush = pen = plat::clYellow;
            else if (k == 3 || k == 4) brush = pen = plat::clSilver;
        }
    return {pen, brush};
}

// The range circle's bounding box for a unit drawn at view cell (col, row), 0-based.
bool RangeCircleBox(std::uint16_t id, int col, int row, plat::Rect& box) {
    // Only ids from 1 to 89 above the player base have a circle. Other ids, an unknown type and a
    // radius of 0 all give false and leave the box untouched.
    if (!(id > PlayerUnitBase && id < PlayerUnitBase + 90)) return false;
    const TUnitRec& u = GUnits[id];
    if (!GUnitTypes.InRange(u.TIP)) return false;
    const float r = GUnitTypes[u.TIP].CircleRadius;
    if (r == 0.0f) return false;
    // The radius is in cells of 42 pixels and is measured outward from the cell's edges. With 2.5
    // it is 105 pixels, so a unit at column 3, row 4 gets the box 21, 63, 273, 315. Parts outside
    // the view are allowed.
    const int R = static_cast<int>(plat::RoundReal(42.0 * static_cast<double>(r)));
    const int left = col * TileSize;
    const int top = row * TileSize;
    box = {left - R, top - R, left + TileSize + R, top + TileSize + R};
    return true;
}

// Black in NotXor mode inverts the pixels below, so a second call with the same box restores them.
// The clear brush leaves the inside alone, and the caller's pen and brush are put back.
void NotXorEllipse(plat::Canvas& c, const plat::Rect& box) {
    const plat::Pen pen = c.pen;
    const plat::Brush brush = c.brush;
    c.pen.mode = plat::PenMode::NotXor;
    c.pen.color = plat::clBlack;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.style = plat::BrushStyle::Clear;
    c.Ellipse(box);
    c.pen = pen;
    c.brush = brush;
}

}  // namespace

bool Map24() { return GMapSizeX == 24 || GMapSizeY == 24; }
bool StrategicViewShown() { return Form1 != nullptr && Form1->sbtSTR.Caption() == "TAC"; }
int StrategicCells() { return Map24() ? 20 : 28; }
int StrategicCellSize() { return Map24() ? 30 : 21; }
void SolidRectangle(plat::Canvas& c, int x1, int y1, int x2, int y2, plat::Color colour) {
    c.pen = plat::Pen{};
    c.pen.color = colour;
    c.brush.color = colour;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(x1, y1, x2, y2);
}

int MaxViewOrigin(int mapSize, int n) { return std::max(0, mapSize - n); }

std::uint8_t MiniMapScaleFor(int sizeX, int sizeY) {
    // The sizes of the shipped maps get the scales they always had; every other
    // size the map files allow gets the largest scale that fits the 200-pixel box.
    const int l = std::max(sizeX, sizeY);
    // 50 cells at scale 4 fill the 200 pixels exactly, and 66 at scale 3 take 198. Scale 2 fits up
    // to 100 cells.
    if (l <= 50) return 4;
    if (l <= 66) return 3;
    return 2;
}

// Turns a scroll step into the view column or row that becomes exposed. Step 14 gives 14 - 27 / 14
// = 13, the last cell; step -1 gives 1 - 14 / 14 = 0, the first; step 0 stays 0.
int GetExposedCellIndex(int step) {
    const int a = std::abs(step);
    return a - (a + 13) / 14;
}

// Has to run before any cell is composed, because ShowJungle walks TileSize * TileSize pixels of
// GTileBitmap without asking for its size.
void CreateViewBuffers() {
    GViewBuffer = plat::Bitmap(kViewPixels, kViewPixels);
    GViewBuffer.transparent = false;
    GTileBitmap = plat::Bitmap(TileSize, TileSize);
    GTileBitmap.Canvas().brush.color = plat::clRed;
}

// The list is emptied first, so a repeated call does not append a second set. The sheet's order is
// kept because DrawMapTile picks backgrounds by fixed index, 0 to 6.
void PrepareBackgroundTiles() {
    GCellBackgrounds.Clear();
    GCellBackgrounds.SetSize(TileSize, TileSize);
    GCellBackgrounds.SetMasked(false);
    plat::Bitmap picture;
    for (int i = 0; i < GBackgroundSheet.Count(); ++i)
        if (GBackgroundSheet.GetBitmap(i, picture)) GCellBackgrounds.Add(picture);
}

// Draws whatever GTileBitmap holds now, so the cell must have been composed just before. The
// position is relative to the origin: cell GScrollX + 1 lands at pixel 0.
void TForm1::DrawTileAtCell(int x, int y) {
    if (StrategicViewShown()) {
        // The rules redraw cells while the overview shows too: the tile goes
        // into the cell's place there, not over the overview at tactical scale.
        const int p = StrategicCellSize();
        const int left = (x - GScrollX - 1) * p;
        const int top = (y - GScrollY - 1) * p;
        EKR.GetCanvas().StretchDraw({left, top, left + p, top + p}, GTileBitmap);
        return;
    }
    EKR.GetCanvas().Draw((x - GScrollX - 1) * TileSize, (y - GScrollY - 1) * TileSize, GTileBitmap);
}

void TForm1::DrawTacticalView() {
    // Whoever redraws the map view while the overview shows gets the overview.
    if (StrategicViewShown()) {
        DrawStrategicView();
        return;
    }
    // The whole view is composed off screen and shown in one draw. The bitmap is kept between
    // calls, so a cell that cannot be composed keeps its earlier picture.
    static plat::Bitmap view;
    if (view.Width() != kViewPixels || view.Height() != kViewPixels) view = plat::Bitmap(kViewPixels, kViewPixels);
    plat::Canvas& vc = view.Canvas();
    for (int i = 1; i <= ViewCellsX; ++i)
        for (int j = 1; j <= ViewCellsY; ++j)
            if (ComposeViewCell(GScrollX + i, GScrollY + j)) vc.Draw((i - 1) * TileSize, (j - 1) * TileSize, GTileBitmap);
    EKR.GetCanvas().Draw(0, 0, view);
    // The fresh view has wiped out any circle, so one toggle makes it visible again.
    if (GRadarCircleShown != 0) ToggleRangeCircle(GMARKobj);
}

// Uses the cell count of the view now showing, so it has to be called after the mode has changed,
// not before.
void TForm1::ClampOriginForView() {
    const int n = StrategicViewShown() ? StrategicCells() : ViewCellsX;
    GScrollX = std::clamp<int>(GScrollX, 0, MaxViewOrigin(GMapSizeX, n));
    GScrollY = std::clamp<int>(GScrollY, 0, MaxViewOrigin(GMapSizeY, n));
}

void TForm1::DrawStrategicView() {
    // An origin set for the tactical view may lie too far right or down for the
    // larger strategic square. Every caller draws the view frame after this, or
    // (the repaint) brings the origin into range before it draws the mini-map.
    ClampOriginForView();
    const int p = StrategicCellSize();
    const int n = StrategicCells();
    plat::Canvas& b = GViewBuffer.Canvas();
    // All of the canvas state is set here because ScrollTacticalView leaves the buffer white, with
    // a white brush and a black pen.
    b.brush.color = plat::clBlue;
    b.brush.style = plat::BrushStyle::Solid;
    b.pen.mode = plat::PenMode::Copy;
    b.copyMode = plat::CopyMode::SrcCopy;
    b.Rectangle(0, 0, GViewBuffer.Width(), GViewBuffer.Height());
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (ComposeViewCell(GScrollX + i, GScrollY + j))
                b.StretchDraw({(i - 1) * p, (j - 1) * p, i * p, j * p}, GTileBitmap);
    EKR.GetCanvas().Draw(0, 0, GViewBuffer);
}

// Shifts the visible picture by one cell and composes only the strip that comes into view. vx and
// vy are the origin before the scroll. dx and dy give the offset from there to the new strip, -1
// or 14, not the distance scrolled, and exactly one of them must be nonzero. The caller changes
// GScrollX or GScrollY afterwards.
void TForm1::ScrollTacticalView(int vx, int vy, int dx, int dy) {
    const int kx = dx != 0 ? 1 : 0;
    const int ky = dy != 0 ? 1 : 0;
    const int sx = dx < 0 ? -1 : (dx > 0 ? 1 : 0);
    const int sy = dy < 0 ? -1 : (dy > 0 ? 1 : 0);
    plat::Canvas& b = GViewBuffer.Canvas();
    plat::Canvas& view = EKR.GetCanvas();
    const int keep = kViewPixels - TileSize;  // 546
    plat::Rect src{0, 0, kViewPixels, kViewPixels};
    plat::Rect dst{0, 0, kViewPixels, kViewPixels};
    if (dx < 0) src = {0, 0, keep, kViewPixels}, dst = {TileSize, 0, kViewPixels, kViewPixels};
    else if (dx > 0) src = {TileSize, 0, kViewPixels, kViewPixels}, dst = {0, 0, keep, kViewPixels};
    else if (dy < 0) src = {0, 0, kViewPixels, keep}, dst = {0, TileSize, kViewPixels, kViewPixels};
    else src = {0, TileSize, kViewPixels, kViewPixels}, dst = {0, 0, kViewPixels, keep};
    b.copyMode = plat::CopyMode::SrcCopy;
    // The source is the screen itself, so anything drawn over the view, such as the range circle,
    // moves along with it.
    b.CopyRect(dst, view, src);

    plat::Rect circle;
    // The box is worked out for the new origin, vx + sx and vy + sy, which is where the copied
    // circle now lies.
    const bool hasCircle = GRadarCircleShown != 0 && GMARKobj != 0 && IsUnitId(GMARKobj) &&
                           RangeCircleBox(GMARKobj, GUnits[GMARKobj].X - 1 - vx - sx, GUnits[GMARKobj].Y - 1 - vy - sy, circle);
    // The first toggle removes the shifted circle and the second, after the strip is composed,
    // draws it whole. Without the pair the new strip would lack its part of the arc.
    if (hasCircle) NotXorEllipse(b, circle);
    // For a horizontal scroll k runs down the new column, for a vertical one along the new row.
    // Scrolling right from vx = 10 composes map column 25 and puts it in view column 13.
    for (int k = 0; k <= 13; ++k) {
        if (ComposeViewCell(vx + dx + k * ky + 1, vy + dy + k * kx + 1))
            b.Draw((GetExposedCellIndex(dx) + k * ky) * TileSize, (GetExposedCellIndex(dy) + k * kx) * TileSize,
                   GTileBitmap);
    }
    if (hasCircle) NotXorEllipse(b, circle);
    view.Draw(0, 0, GViewBuffer);
    b.pen.color = plat::clBlack;
    b.pen.mode = plat::PenMode::Copy;
    b.brush.color = plat::clWhite;
    b.brush.style = plat::BrushStyle::Solid;
    b.Rectangle(0, 0, GViewBuffer.Width(), GViewBuffer.Height());
}

// Compares addresses, so it is true only for the four strip controls themselves.
bool TForm1::PointerOnEdgeStrip() const {
    const plat::Control* h = plat::App().HoverControl();
    return h == &Plevi || h == &Pgore || h == &Pdole || h == &Pdesni;
}

bool TForm1::PointerPastScrollEdge() const {
    // The side of the screen that the scroll's strip lies on.
    switch (GScrollDir) {
        case 1: return plat::App().PointerPast(plat::ScreenSide::Left);
        case 2: return plat::App().PointerPast(plat::ScreenSide::Right);
        case 3: return plat::App().PointerPast(plat::ScreenSide::Top);
        case 4: return plat::App().PointerPast(plat::ScreenSide::Bottom);
        default: return false;
    }
}

void TForm1::T1SKROLTimer() {
    // The view scrolls only while the pointer rests on a strip of the active,
    // shown battle window, or has been pushed on past the screen's edge there
    // (out of a window larger than the screen, or out of the window itself);
    // a modal window on top, a hidden window or a pointer gone elsewhere stops it.
    if (!Active() || !Showing() || !(PointerOnEdgeStrip() || PointerPastScrollEdge())) {
        StopEdgeScroll();
        return;
    }
    if (StrategicViewShown()) return;
    ToggleMiniMapViewRect(GScrollX, GScrollY);
    switch (GScrollDir) {
        case 1:
            if (GScrollX > 0) {
                ScrollTacticalView(GScrollX, GScrollY, -1, 0);
                --GScrollX;
            }
            break;
        case 2:
            if (GScrollX < GMapSizeX - ViewCellsX) {
                ScrollTacticalView(GScrollX, GScrollY, 14, 0);
                ++GScrollX;
            }
            break;
        case 3:
            if (GScrollY > 0) {
                ScrollTacticalView(GScrollX, GScrollY, 0, -1);
                --GScrollY;
            }
            break;
        case 4:
            if (GScrollY < GMapSizeY - ViewCellsY) {
                ScrollTacticalView(GScrollX, GScrollY, 0, 14);
                ++GScrollY;
            }
            break;
        default: break;
    }
    ToggleMiniMapViewRect(GScrollX, GScrollY);
}

// Each move over the strip stops the running scroll and starts it again only while there is map
// left on that side. Directions are 1 left, 2 right, 3 up and 4 down, as T1SKROLTimer reads them.
void TForm1::PleviMouseMove() {
    StopEdgeScroll();
    if (GScrollX > 0) {
        GScrollDir = 1;
        T1SKROL.SetEnabled(true);
    }
}

void TForm1::PgoreMouseMove() {
    StopEdgeScroll();
    if (GScrollY > 0) {
        GScrollDir = 3;
        T1SKROL.SetEnabled(true);
    }
}

void TForm1::PdoleMouseMove() {
    StopEdgeScroll();
    if (GScrollY < GMapSizeY - ViewCellsY) {
        GScrollDir = 4;
        T1SKROL.SetEnabled(true);
    }
}

void TForm1::PdesniMouseMove() {
    // Not stopped first: at the right edge a scroll in another direction goes on.
    if (GScrollX < GMapSizeX - ViewCellsX) {
        GScrollDir = 2;
        T1SKROL.SetEnabled(true);
    }
}

void TForm1::LayoutMiniMap() {
    SolidRectangle(GetCanvas(), 591, 3, 794, 203, plat::clNavy);
    GMiniMapScale = MiniMapScaleFor(GMapSizeX, GMapSizeY);
    const int s = GMiniMapScale;
    GMiniMapOffsetX = static_cast<std::uint8_t>((200 - s * GMapSizeX) / 2);
    GMiniMapOffsetY = static_cast<std::uint8_t>((200 - s * GMapSizeY) / 2);
    SMPBox.SetBounds(592 + GMiniMapOffsetX, 3 + GMiniMapOffsetY, GMapSizeX * s, GMapSizeY * s);
}

void TForm1::DrawMiniMap() {
    SolidRectangle(GetCanvas(), 591, 3, 792, 203, plat::clNavy);
    const int s = Scale();
    if (s == 0) return;
    plat::Canvas& c = SMPBox.GetCanvas();
    c.pen.mode = plat::PenMode::Copy;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.pen.color = plat::clBlue;
    c.brush.color = plat::clBlue;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(0, 0, GMapSizeX * s, GMapSizeY * s);

    const int w = std::min<int>(GMapSizeX, 100);
    const int h = std::min<int>(GMapSizeY, 100);
    // Each cell is decoded once; the port rings below read these kinds.
    static std::vector<std::uint8_t> kind;
    static std::vector<std::uint8_t> land;
    kind.assign(static_cast<std::size_t>(102 * 102), 0);
    land.assign(static_cast<std::size_t>(102 * 102), 0);
    auto at = [](int x, int y) { return static_cast<std::size_t>(y * 102 + x); };
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y) {
            if (GMap(x, y) == 0) continue;
            DecodeMapCell(x, y);
            kind[at(x, y)] = GCellInfo.PortKind;
            land[at(x, y)] = GCellInfo.Land;
        }
    // Off the played map the grid holds 0: no port.
    auto kindAt = [&](int x, int y) { return static_cast<int>(kind[at(x, y)]); };
    auto terrain = [&](int x, int y) {
        const TMiniMapColours m = MiniMapTerrainColours(x, y, kind[at(x, y)], land[at(x, y)] != 0, kindAt);
        PaintSquare(c, x, y, m.pen, m.brush);
    };
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y)
            if (GMap(x, y) != 0) terrain(x, y);
    if (PortCount() > 0 && s != 4) {
        for (int p = 1; p <= std::min(PortCount(), kMaxPorts); ++p)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int x = GPorts[p].X + dx;
                    const int y = GPorts[p].Y + dy;
                    // The ring of a port at the map's edge stays on the map.
                    if (OnMap(x, y)) terrain(x, y);
                }
    }
    const bool fog = BattleWindowLinks().FogOfWar();
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y) {
            const std::uint16_t v = GMap(x, y);
            if (v <= PlayerUnitBase) continue;
            if ((v <= PlayerUnitBase + 90) || (v >= PlayerUnitBase + 100 && v <= ComputerUnitBase)) {
                PaintSquare(c, x, y, plat::clNavy);
            } else if (v >= PlayerUnitBase + 91 && v <= PlayerUnitBase + 99) {
                PaintSquare(c, x, y, plat::clYellow);
            } else if (v > ComputerUnitBase && v <= ComputerUnitBase + 200) {
                if (!fog || GUnits[v].VID != 0) PaintSquare(c, x, y, plat::clRed);
            }
        }
    c.pen.color = plat::clBlue;
    ToggleMiniMapViewRect(GScrollX, GScrollY);
}

void TForm1::DrawMiniMapCell(int x, int y, int unitX, int unitY) {
    const int s = Scale();
    if (s == 0) return;
    plat::Canvas& c = SMPBox.GetCanvas();
    if (x != 0 && y != 0 && OnMap(x, y)) {
        c.brush.style = plat::BrushStyle::Solid;
        c.pen.mode = plat::PenMode::Copy;
        DecodeMapCell(x, y);
        auto kindAt = [](int nx, int ny) {
            if (!OnMap(nx, ny)) return 0;
            DecodeMapCell(nx, ny);
            return static_cast<int>(GCellInfo.PortKind);
        };
        const TMiniMapColours m = MiniMapTerrainColours(x, y, GCellInfo.PortKind, GCellInfo.Land != 0, kindAt);
        PaintSquare(c, x, y, m.pen, m.brush);
    }
    if ((unitX != 0 || unitY != 0) && OnMap(unitX, unitY)) {
        const std::uint16_t v = GMap(unitX, unitY);
        if (v < ComputerUnitBase) {
            c.pen.color = plat::clNavy;
            c.brush.color = plat::clNavy;
        } else if (IsUnitId(v) && (!BattleWindowLinks().FogOfWar() || GUnits[v].VID != 0)) {
            c.pen.color = plat::clRed;
            c.brush.color = plat::clRed;
        }
        c.Rectangle((unitX - 1) * s, (unitY - 1) * s, unitX * s, unitY * s);
    }
}

// A second call with the same origin, scale and view mode erases the frame. The frame must
// therefore be toggled off before any of these change, and on again afterwards.
void TForm1::ToggleMiniMapViewRect(int vx, int vy) {
    const int s = Scale();
    plat::Canvas& c = SMPBox.GetCanvas();
    const plat::PenMode mode = c.pen.mode;
    const plat::Color colour = c.pen.color;
    const plat::BrushStyle style = c.brush.style;
    c.pen.mode = plat::PenMode::NotXor;
    c.pen.color = plat::clRed;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.width = 1;
    c.brush.style = plat::BrushStyle::Clear;
    // At scale 3 the tactical frame is 42 pixels wide. The overview of a 24-cell map at scale 4
    // gives 1.4 * 4 * 14 = 78.4, rounded to 78.
    const int side = static_cast<int>(plat::RoundReal(ViewZoom() * s * 14));
    c.Rectangle(s * vx, s * vy, s * vx + side, s * vy + side);
    c.pen.mode = mode;
    c.pen.color = colour;
    c.brush.style = style;
}

void TForm1::SMPBoxMouseDown(plat::MouseButton, plat::ShiftState, int x, int y) {
    const int s = Scale();
    if (s == 0) return;
    const double f = ViewZoom();
    const int cx = x / s;
    const int cy = y / s;
    // Centres the view on the clicked cell. At scale 4 a click at pixel 100 is cell 25; the
    // tactical half is 7, so the origin becomes 18. The clamp keeps the view on the map near its
    // edges.
    const int half = static_cast<int>(plat::RoundReal(f * 14 * 0.5));
    const int n = static_cast<int>(plat::RoundReal(f * 14));
    ToggleMiniMapViewRect(GScrollX, GScrollY);
    GScrollX = std::clamp(cx - half, 0, MaxViewOrigin(GMapSizeX, n));
    GScrollY = std::clamp(cy - half, 0, MaxViewOrigin(GMapSizeY, n));
    if (StrategicViewShown()) DrawStrategicView();
    else DrawTacticalView();
    ToggleMiniMapViewRect(GScrollX, GScrollY);
}

// Draws the circle or erases it, depending on whether it is there. The unit's position and the
// origin must be the same for both calls.
void TForm1::ToggleRangeCircle(std::uint16_t id) {
    // No circle over the overview; the tactical view draws it again when it comes back.
    if (!IsUnitId(id) || StrategicViewShown()) return;
    const TUnitRec& u = GUnits[id];
    plat::Rect box;
    if (!RangeCircleBox(id, u.X - 1 - GScrollX, u.Y - 1 - GScrollY, box)) return;
    NotXorEllipse(EKR.GetCanvas(), box);
}
