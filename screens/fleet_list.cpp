/*
 * Paints one of two full screens, chosen by GFleetScreenMode: at 2 the destroyed-units panel
 * shared with the end-of-mission window, otherwise the player's living units sorted into eight
 * boxes by UnitClassOfType. For the boxes each paint sets the layout, draws the empty slots and
 * then puts the icons over them. The order matters, because gBoxes hands the positions and running
 * counts from one step to the next.
 */
#include "screens/fleet_list.h"

#include <string>

#include "battle/battle_window.h"
#include "battle/sound.h"
#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "screens/end_of_mission.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

std::uint8_t GFleetScreenMode = 1;
TF90_FLOTA* F90_FLOTA = nullptr;

namespace {

struct TFleetBox {
    int x = 0;
    int y = 0;
    int perRow = 0;
    int capacity = 0;  // 0: no cap
    int height = 1;    // slot height in cells
    int count = 0;     // icons drawn so far
};
constexpr int kBoxes = 8;
// Element 0 is unused, so a unit class from 1 to 8 is directly the index of its box.
TFleetBox gBoxes[kBoxes + 1];
TWindowPictures gPictures;

// The transporters' box lies at the foot of the screen: past one row of
// eight its icons get smaller, so that every one of them stays on the screen.
constexpr int kTransportBox = 8;

// The icon size that fits n icons into the transporters' one row of eight cells.
int TransportIconSize(int n) {
    const int width = gBoxes[kTransportBox].perRow * TileSize;
    for (int s = TileSize; s > 4; --s) {
        if ((width / s) * (TileSize / s) >= n) return s;
    }
    return 4;
}

// Counts before anything is drawn, so that one icon size can be chosen for the whole box.
int LiveUnitsInBox(int box) {
    int n = 0;
    for (int i = 1; i <= GNOBROD; ++i) {
        const TUnitRec& u = GUnits[PlayerUnitBase + i];
        if (u.Alive != 0 && UnitClassOfType(u.TIP) == box) ++n;
    }
    return n;
}

}  // namespace

TF90_FLOTA::TF90_FLOTA() : btOK(Make<plat::SpeedButton>("OK")) {
    F90_FLOTA = this;
    borderStyle = plat::BorderStyle::None;
    SetWindowState(plat::WindowState::Maximized);
    ConfigureFont(*this, "Arial", 16, true, plat::clYellow);
    btOK.SetBounds(618, 3, 175, 33);
    btOK.flat = true;
    ConfigureFont(btOK, "Courier New", 21, true, plat::clRed);
    btOK.onClick = [this] { btOKClick(); };
    onShow = [] { gPictures.Reset(); };
    onPaint = [this] { FormPaint(); };
}

TF90_FLOTA::~TF90_FLOTA() {
    if (F90_FLOTA == this) F90_FLOTA = nullptr;
}

void TF90_FLOTA::FormPaint() {
    plat::Canvas& c = GetCanvas();
    plat::Bitmap back;
    if (GFleetScreenMode == 2) {
        if (gPictures.Load("\\BMP\\MENI\\LEX.JPG", back)) c.Draw(2, 4, back);
        DrawFleetDestroyedUnits();
        return;
    }
    // Without a navy picture, or when it cannot be loaded, the boxes are still drawn, only with no
    // background.
    const char* navy = NavyPicture(GPlayerNation);
    if (navy != nullptr && gPictures.Load(navy, back)) c.Draw(2, 4, back);
    SetFleetBoxLayout();
    DrawFleetBoxes();
    DrawOwnFleet();
}

void TF90_FLOTA::btOKClick() {
    PlaySoundEffect(253);
    Close();
}

void TF90_FLOTA::SetFleetBoxLayout() {
    // In order: x, y, icons per row, capacity, slot height and count. Boxes 1 to 3 have slots two
    // cells high for the long ships, and six boxes hold three rows of five. Box 8 has capacity 0,
    // so no transporter is left out.
    const TFleetBox layout[kBoxes] = {
        {41, 70, 5, 15, 2, 0},  {294, 70, 5, 15, 2, 0},  {547, 70, 5, 15, 2, 0},  {41, 376, 5, 15, 1, 0},
        {294, 376, 5, 15, 1, 0}, {547, 376, 5, 15, 1, 0}, {41, 547, 8, 8, 1, 0}, {420, 547, 8, 0, 1, 0},
    };
    for (int b = 1; b <= kBoxes; ++b) gBoxes[b] = layout[b - 1];
}

void TF90_FLOTA::DrawFleetBoxTitles() {
    plat::Canvas& c = GetCanvas();
    c.font = ScaledFont("Arial", 9, true, plat::clYellow);
    c.brush.style = plat::BrushStyle::Solid;
    c.brush.color = plat::clNavy;
    c.TextOut(119, 40, "CARRIERS");
    c.TextOut(358, 40, "BATTLESHIPS");
    c.TextOut(627, 40, "CRUISERS");
    c.TextOut(109, 346, "DESTROYERS");
    c.TextOut(308, 346, "FREGATES/CORVETES/BOATS");
    c.TextOut(614, 346, "SUBMARINES");
    c.TextOut(174, 517, "AIR FORCE");
    c.TextOut(532, 517, "TRANSPORTERS");
    // The frame is black at every paint, not in the blue the slots leave behind.
    c.pen = plat::Pen{};
    c.pen.color = plat::clBlack;
    auto line = [&](int x1, int y1, int x2, int y2) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    line(399, 25, 399, 530);
    line(146, 55, 652, 55);
    line(146, 55, 146, 69);
    line(652, 55, 652, 69);
    line(146, 361, 652, 361);
    line(146, 361, 146, 376);
    line(652, 361, 652, 376);
    line(146, 532, 652, 532);
}

// The titles come first because they change the pen and brush that the slots then set to blue.
void TF90_FLOTA::DrawFleetBoxes() {
    DrawFleetBoxTitles();
    plat::Canvas& c = GetCanvas();
    c.pen.color = plat::clBlue;
    c.pen.style = plat::PenStyle::Solid;
    c.brush.color = plat::clBlue;
    c.brush.style = plat::BrushStyle::Solid;
    for (int b = 1; b <= kBoxes; ++b) {
        const TFleetBox& box = gBoxes[b];
        // The number of slots cannot come from capacity, which is 0 for box 8. In box 1, slot 7
        // lands in column 7 % 5 = 2 of row 7 / 5 = 1, two cells lower than the first row.
        const int slots = b <= 6 ? 15 : 8;
        for (int n = 0; n < slots; ++n) {
            const int x = box.x + (n % box.perRow) * TileSize;
            const int y = box.y + (n / box.perRow) * TileSize * box.height;
            c.Rectangle(x + 5, y + 3, x + 37, y + TileSize * box.height - 3);
        }
    }
}

// Fills each box in the order of the unit records, passing over dead units and types without a
// class.
void TF90_FLOTA::DrawOwnFleet() {
    plat::Canvas& c = GetCanvas();
    if (GPlayerNation >= 1) GNavyFlags.Draw(c, 372, 5, GPlayerNation - 1);
    for (int b = 1; b <= kBoxes; ++b) gBoxes[b].count = 0;
    const int transports = LiveUnitsInBox(kTransportBox);
    const int small = transports > gBoxes[kTransportBox].perRow ? TransportIconSize(transports) : TileSize;
    for (int i = 1; i <= GNOBROD; ++i) {
        const TUnitRec& u = GUnits[PlayerUnitBase + i];
        if (u.Alive == 0) continue;
        const int b = UnitClassOfType(u.TIP);
        if (b == 0) continue;
        TFleetBox& box = gBoxes[b];
        // A full box takes no more icons: the sixteenth carrier is not drawn.
        if (box.capacity != 0 && box.count >= box.capacity) continue;
        const int n = box.count++;
        const int badge = GUnitTypes[u.TIP].IconIndex;
        if (b == kTransportBox && small != TileSize) {
            // Uses the same division as TransportIconSize, so the rows break where that function
            // assumed they would.
            const int perRow = box.perRow * TileSize / small;
            const int x = box.x + (n % perRow) * small;
            const int y = box.y + (n / perRow) * small;
            // The shared tile is made anew only if its size is wrong. Sprite and badge are put
            // together on it at full size, so that both shrink by the same factor when it is
            // stretched onto the screen.
            if (GTileBitmap.Width() != TileSize || GTileBitmap.Height() != TileSize)
                GTileBitmap = plat::Bitmap(TileSize, TileSize);
            GTileBitmap.Fill(plat::clBlue);
            GPlayerSprites.Draw(GTileBitmap.Canvas(), 0, 0, u.BMP * 8 + 6);
            GClassBadgesActed.Draw(GTileBitmap.Canvas(), 27, 3, badge);
            c.StretchDraw(plat::Rect{x, y, x + small, y + small}, GTileBitmap);
            continue;
        }
        const int x = box.x + (n % box.perRow) * TileSize;
        const int y = box.y + (n / box.perRow) * TileSize * box.height;
        GPlayerSprites.Draw(c, x, y, u.BMP * 8 + 6);
        GClassBadgesActed.Draw(c, x + 27, y + 3, badge);
        // The second half of a long ship comes from the next sprite row and fills the lower cell,
        // which only boxes 1 to 3 have.
        if (b <= 3) GPlayerSprites.Draw(c, x, y + TileSize, (u.BMP + 1) * 8 + 6);
    }
}

// The badge is drawn after the panel so that it lies on top; if its picture cannot be loaded, the
// panel stands without it.
void TF90_FLOTA::DrawFleetDestroyedUnits() {
    plat::Canvas& c = GetCanvas();
    DrawEndDestroyedUnits(c, 13);
    plat::Bitmap badge;
    if (gPictures.Load("\\BMP\\MENI\\ZNAK.BMP", badge)) {
        badge.transparent = true;
        c.StretchDraw(plat::Rect{57, 70, 119, 115}, badge);
    }
}
