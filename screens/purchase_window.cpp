/*
 * Lets the player spend production points on units listed in a grid, one row to a type. Selecting
 * a row draws that type into an off-screen panel, and PURCHASE and REMOVE change the points, the
 * counts per row and the icon table together. Units are created only at FINISH, from that list;
 * closing the window another way refunds the list instead. Both ways end in ReturnFromPurchase,
 * which checks whether the player may leave and picks the window to show next.
 */
#include "screens/purchase_window.h"

#include <string>

#include "battle/sound.h"
#include "data/game_state.h"
#include "data/purchase_rows.h"
#include "data/range_pattern.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/dialogs.h"
#include "rules/message_state.h"
#include "rules/modal_windows.h"
#include "rules/purchase_rules.h"
#include "screens/briefing.h"
#include "screens/headquarters.h"
#include "screens/message_state.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

TF6_KUPI* F6_KUPI = nullptr;
// Indexed by icon slot, then by purchase row. Slot 1 is the first icon column of the grid and slot
// 0 is not drawn; kNoIcon marks an empty cell.
plat::CheckedArray<plat::CheckedArray<std::uint16_t, 0, 41>, 0, kBoughtIconSlots> GBoughtIcons;
// Off-screen copy of the type panel. DrawTypeInfoPanel redraws it and pbISPIS copies it when
// painting.
plat::Bitmap GTypePanelBitmap;

namespace {

// Columns 0 to 7 hold the type's picture and figures; the bought units' icons start after them.
constexpr int kFirstIconColumn = 8;
constexpr int kGridColumns = kFirstIconColumn + kBoughtIconSlots;
TWindowPictures gPictures;

void ShowPurchaseMessage(std::uint16_t code) {
    // Set before the window is shown, because the message window reads the code when it is
    // activated.
    GMessageCode = code;
    ModalWindows().ShowMessageWindowModal();
}

}  // namespace

TF6_KUPI::TF6_KUPI()
    : Label1(Make<plat::Label>("Tallorn Purchase")),
      IMzastava(Make<plat::Image>()),
      DG1(Make<plat::DrawGrid>()),
      pbISPIS(Make<plat::PaintBox>()),
      Label2(Make<plat::Label>("PRODUCTION POINTS:")),
      LbLOVA(Make<plat::Label>("0")),
      btKUPI(Make<plat::Button>("PURCHASE")),
      btVRATI(Make<plat::Button>("REMOVE")),
      lbTXrest(Make<plat::Label>("RESTRICTION:")),
      lbREST1(Make<plat::Label>("")),
      lbREST2(Make<plat::Label>("")),
      BTfinish(Make<plat::Button>("FINISH")) {
    F6_KUPI = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 553);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clSilver);
    showHint = true;

    ConfigureFont(Label1, "Courier New", 19, true, plat::clWindowText);
    Label1.AdjustSize();
    Label1.SetPos(80, 15);
    IMzastava.SetBounds(7, 6, 52, 33);

    DG1.SetBounds(4, 42, 794, 335);
    DG1.hint = "CLICK ANY ROW TO SELECT UNIT FOR PURCHASING";
    DG1.showHint = true;
    DG1.SetColor(plat::clGray);
    DG1.fixedColor = plat::clSilver;
    DG1.fixedCols = 0;
    // Row 0 is the header, so a grid row number equals the purchase row number, which starts at 1.
    // The click handlers pass DG1.Row() on unchanged for that reason.
    DG1.fixedRows = 1;
    DG1.rowSelect = true;
    DG1.horzScrollBar = true;
    DG1.gridLineWidth = 0;
    ConfigureFont(DG1, "Arial", 12, false, plat::clYellow);
    DG1.SetDefaultRowHeight(42);
    DG1.onDrawCell = [this](int c, int r, const plat::Rect& rect, plat::GridCellState) { DG1DrawCell(c, r, rect); };
    DG1.onSelectCell = [this](int, int r, bool&) { DG1SelectCell(r); };

    pbISPIS.SetBounds(8, 392, 205, 132);
    // The panel is kept in its bitmap, so a repaint shows it again.
    pbISPIS.onPaint = [this] {
        if (!GTypePanelBitmap.Empty()) pbISPIS.GetCanvas().Draw(0, 0, GTypePanelBitmap);
    };

    const std::string pointsHint = "CURRENT AMOUNT OF PRODUCTION POINTS";
    Label2.SetPos(228, 387);
    Label2.hint = pointsHint;
    Label2.showHint = true;
    LbLOVA.SetPos(395, 386);
    LbLOVA.Font().color = plat::clRed;
    LbLOVA.hint = pointsHint;
    LbLOVA.showHint = true;

    btKUPI.SetBounds(227, 405, 81, 33);
    btKUPI.hint = "PURCHASE SELECTED UNIT";
    btKUPI.showHint = true;
    btKUPI.onClick = [this] { btKUPIClick(); };
    btVRATI.SetBounds(316, 405, 81, 33);
    btVRATI.hint = "REMOVE SELECTED UNIT FROM THE LIST";
    btVRATI.showHint = true;
    btVRATI.onClick = [this] { btVRATIClick(); };

    const std::string restHint = "Types of purchase restrictions in current mission";
    for (plat::Label* l : {&lbTXrest, &lbREST1, &lbREST2}) {
        l->hint = restHint;
        l->showHint = true;
    }
    lbTXrest.SetPos(518, 388);
    lbREST1.SetPos(518, 407);
    lbREST1.Font().color = plat::clRed;
    lbREST2.SetPos(518, 428);
    lbREST2.Font().color = plat::clRed;

    // The button sits below the 553-high client area set above and relies on the window being
    // maximized.
    BTfinish.SetBounds(632, 563, 164, 25);
    BTfinish.hint = "FINISH PURCHASING AND BACK TO BATTLE";
    BTfinish.showHint = true;
    BTfinish.onClick = [this] { BTfinishClick(); };

    onShow = [this] { FormShow(); };
    onPaint = [this] { FormPaint(); };
    onClose = [this](plat::CloseAction& a) { FormClose(a); };
}

TF6_KUPI::~TF6_KUPI() {
    if (F6_KUPI == this) F6_KUPI = nullptr;
}

void TF6_KUPI::FormShow() {
    gPictures.Reset();
    GTypePanelBitmap = plat::Bitmap(205, 145);
    // The range pictures need the masks even before the first battle has built them.
    BuildRangeMasks();
    DG1.SetColCount(kGridColumns);
    DG1.SetRowCount(PurchaseRows + 1);
    // Empties the list without a refund. That works because FINISH and FormClose have settled and
    // cleared the list of an earlier visit.
    ClearPurchaseGrid();
    DG1.SetRowHeight(0, 20);
    DG1.SetColWidth(0, 120);
    DG1.SetColWidth(1, 120);
    DG1.SetColWidth(2, 35);
    for (int c = 3; c <= 7; ++c) DG1.SetColWidth(c, 40);
    for (int c = kFirstIconColumn; c < kGridColumns; ++c) DG1.SetColWidth(c, 42);
    const auto [title, text] = GetRestrictionText(GScenario.PurchaseRestriction);
    lbREST1.SetCaption(title);
    lbREST2.SetCaption(text);
    LbLOVA.SetCaption(std::to_string(GPlayerPP));
    // The panel shows the first row's type even when the grid already stood there.
    if (DG1.Row() != 1) {
        DG1.SetRow(1);
    } else {
        DG1SelectCell(1);
    }
    // A new visit starts with empty picture columns: the types are shown again.
    DG1.SetTopRow(1);
    DG1.SetLeftCol(0);
}

void TF6_KUPI::FormPaint() {
    BTfinish.SetCaption("FINISH");
    plat::Bitmap strip;
    if (gPictures.Load("\\BMP\\MENI\\KRATKITIRP.BMP", strip)) GetCanvas().Draw(1, 348, strip);
    // Nation 0 means that none is chosen and has no flag; the others are shifted by one to index
    // the pictures from 0.
    if (GPlayerNation >= 1) GNavyFlags.Draw(IMzastava.GetCanvas(), 0, 0, GPlayerNation - 1);
    IMzastava.Invalidate();
}

// Resets the counts and the icons together, since BuyOrReturnUnit works out icon slots from the
// counts. GPlayerPP is left alone: a caller that wants the points back must refund them before
// calling this, while the counts still exist.
void TF6_KUPI::ClearPurchaseGrid() {
    GPurchaseCounts.Fill(0);
    for (auto& slot : GBoughtIcons) slot.Fill(kNoIcon);
}

// Draws one cell straight from the global tables, keeping no state of its own, so a change to the
// counts or icons needs only DG1.Invalidate to become visible.
void TF6_KUPI::DG1DrawCell(int c, int r, const plat::Rect& rect) {
    plat::Canvas& cv = DG1.GetCanvas();
    const int L = rect.left;
    const int T = rect.top;
    cv.brush.style = plat::BrushStyle::Clear;
    if (r == 0) {
        static const char* const kHeaders[8] = {"", "Type", "Fire", "Armor", "Speed", "Range", "Sonar", "Price"};
        if (c >= 1 && c <= 7) cv.TextOut(L + 1, T, kHeaders[c]);
    }
    cv.pen.color = plat::clNavy;
    cv.pen.width = 1;
    cv.MoveTo(L, T + 32);
    cv.LineTo(L + 120, T + 32);
    // The header and any row beyond the purchase list stop here, before the row number is used to
    // find a type.
    if (r < 1 || r > PurchaseRows) return;
    const std::uint8_t t = PurchaseRowToUnitType(static_cast<std::uint8_t>(r));
    const TUnitType& type = GUnitTypes[t];
    switch (c) {
        case 0:
            GUnitPictures.Draw(cv, L, T, GetUnitTypePictureIndex(t));
            GClassBadges.Draw(cv, L + 2, T + 2, type.IconIndex);
            break;
        case 1: cv.TextOut(L + 1, T + 3, type.Name.View()); break;
        case 2: DrawRatingBar(type.Fire, rect, plat::clBlack); break;
        case 3: DrawRatingBar(type.Armour, rect, plat::clRed); break;
        case 4: DrawRatingBar(type.Speed, rect, plat::clBlue); break;
        case 5: DrawRatingBar(type.RangeClass, rect, plat::clAqua); break;
        case 6:
            if (GAntiSubTypes.test(t)) cv.TextOut(L + 1, T + 4, "YES");
            break;
        case 7: cv.TextOut(L + 10, T + 4, std::to_string(type.Price)); break;
        default:
            if (c >= kFirstIconColumn && c < kGridColumns) {
                // Column 8 shows slot 1, column 9 slot 2, and so on.
                const std::uint16_t icon = GBoughtIcons[c - kFirstIconColumn + 1][r];
                if (icon != kNoIcon) GPlayerSprites.Draw(cv, L, T, icon);
            }
            break;
    }
}

// Writes the number and, under it, v blocks of 3 pixels at a step of 4. For v = 5 the blocks run
// from left + 2 to left + 21, since the last one starts at 2 + 4 * 4 = 18.
void TF6_KUPI::DrawRatingBar(int v, const plat::Rect& cell, plat::Color colour) {
    plat::Canvas& cv = DG1.GetCanvas();
    const bool bold = cv.font.bold;
    cv.font.bold = true;
    cv.brush.style = plat::BrushStyle::Clear;
    cv.TextOut(cell.left + 2, cell.top + 4, std::to_string(v));
    // Puts the grid's own weight back, because later cells draw with the same canvas font.
    cv.font.bold = bold;
    // A rating of 0 shows the number without blocks.
    if (v <= 0) return;
    cv.brush.style = plat::BrushStyle::Solid;
    cv.brush.color = colour;
    for (int b = 0; b < v; ++b) {
        const int x = cell.left + 2 + 4 * b;
        cv.FillRect(plat::Rect{x, cell.top + 21, x + 3, cell.top + 27});
    }
}

void TF6_KUPI::DG1SelectCell(int r) {
    DrawTypeInfoPanel(0, false);
    DrawTypeInfoPanel(PurchaseRowToUnitType(static_cast<std::uint8_t>(r)), true);
}

// Repaints the whole panel in the bitmap and then copies it to the screen. With draw false or type
// 0 only the grey background and the frame appear, so type 0 is not looked up in the unit tables.
void TF6_KUPI::DrawTypeInfoPanel(std::uint8_t t, bool draw) {
    // Covers a selection that arrives before FormShow has made the bitmap.
    if (GTypePanelBitmap.Empty()) GTypePanelBitmap = plat::Bitmap(205, 145);
    plat::Canvas& c = GTypePanelBitmap.Canvas();
    pbISPIS.SetSize(205, 132);
    c.brush.style = plat::BrushStyle::Solid;
    c.brush.color = plat::clGray;
    c.FillRect(plat::Rect{0, 0, 205, 132});
    // The bitmap's canvas keeps the pen from the last type drawn, so it goes back to the default
    // before the frame is set up.
    c.pen = plat::Pen{};
    c.pen.width = 3;
    c.MoveTo(0, 130);
    c.LineTo(203, 130);
    c.LineTo(203, 0);
    c.pen.width = 1;
    if (draw && t != 0) {
        c.pen.color = plat::clNavy;
        c.brush.color = plat::clSilver;
        c.Rectangle(3, 34, 143, 67);
        GUnitPictures.Draw(c, 12, 34, GetUnitTypePictureIndex(t));
        c.pen.color = plat::clBlue;
        c.brush.color = plat::clBlue;
        c.Rectangle(6, 37, 22, 49);
        GClassBadges.Draw(c, 7, 38, GUnitTypes[t].IconIndex);
        if (GPlayerNation >= 1) GNavyFlags.Draw(c, 148, 34, GPlayerNation - 1);

        c.brush.style = plat::BrushStyle::Clear;
        c.font = plat::Font{};
        c.font.name = "ARIAL";
        c.font.bold = true;
        c.font.SetSize(ScaledFontSize(9));
        const TUnitType& type = GUnitTypes[t];
        plat::ShadowText(c, 2, 1, type.Code.View(), plat::clBlack, plat::clYellow);
        plat::ShadowText(c, 30, 1, type.Name.View(), plat::clBlack, plat::clYellow);
        c.font.bold = false;
        static const char* const kRows[4] = {"FIRE", "ARMOR", "SPEED", "SONAR"};
        // The captions step by 15 pixels from 70, matching the step in DrawAttributeRow, so each
        // caption stays beside its value.
        for (int i = 0; i < 4; ++i) plat::ShadowText(c, 2, 70 + 15 * i, kRows[i], plat::clNavy, plat::clYellow);
        for (int row = 1; row <= 4; ++row) DrawAttributeRow(t, row);
        DrawTypeRangePattern(t);
    }
    pbISPIS.GetCanvas().Draw(0, 0, GTypePanelBitmap);
}

// Draws the ten silver squares behind a rating, 5 pixels wide at a step of 7: the first spans x 75
// to 80, the tenth 138 to 143. Row 4 is a yes or no answer and gets none.
void TF6_KUPI::DrawEmptyAttributePips(int row) {
    if (row < 1 || row > 3) return;
    plat::Canvas& c = GTypePanelBitmap.Canvas();
    const int y = 75 + 15 * (row - 1);
    c.brush.style = plat::BrushStyle::Solid;
    c.brush.color = plat::clSilver;
    for (int k = 1; k <= 10; ++k) c.FillRect(plat::Rect{68 + 7 * k, y, 73 + 7 * k, y + 6});
}

// Rows 1 to 3 are fire, armour and speed as squares with a number; row 4 says whether the type is
// in GAntiSubTypes. The font is set afresh because the captions drawn before used another one.
void TF6_KUPI::DrawAttributeRow(std::uint8_t t, int row) {
    plat::Canvas& c = GTypePanelBitmap.Canvas();
    const int y = 75 + 15 * (row - 1);
    c.font = plat::Font{};
    c.font.name = "CURIER NEW";
    c.font.bold = true;
    c.font.color = plat::clYellow;
    c.font.SetSize(ScaledFontSize(10));
    // Must come before the coloured squares, which cover the silver ones.
    DrawEmptyAttributePips(row);
    const TUnitType& type = GUnitTypes[t];
    if (row >= 1 && row <= 3) {
        const int value = row == 1 ? type.Fire : row == 2 ? type.Armour : type.Speed;
        const plat::Color colour = row == 1 ? plat::clRed : row == 2 ? plat::clBlack : plat::clBlue;
        c.brush.style = plat::BrushStyle::Solid;
        c.brush.color = colour;
        // Uses the same positions as the empty squares: a value of 4 colours x 75 to 101 and
        // leaves six silver ones to its right.
        for (int k = 1; k <= value; ++k) c.FillRect(plat::Rect{68 + 7 * k, y, 73 + 7 * k, y + 6});
        // A value of 0 shows only the empty squares.
        if (value == 0) return;
        c.pen = plat::Pen{};
        c.pen.color = plat::clGray;
        c.brush.color = plat::clGray;
        // A grey box for the number, ending at x 72, just left of the first square at 75.
        c.Rectangle(57, y - 4, 72, y + 8);
        c.brush.style = plat::BrushStyle::Clear;
        plat::ShadowText(c, 58, y - 6, std::to_string(value), plat::clBlack, plat::clYellow);
    } else if (row == 4) {
        c.brush.style = plat::BrushStyle::Clear;
        plat::ShadowText(c, 56, y - 7, GAntiSubTypes.test(t) ? "YES" : "NO  ", plat::clBlack, plat::clYellow);
    }
}

void TF6_KUPI::DrawTypeRangePattern(std::uint8_t t) {
    DrawRangePattern(GTypePanelBitmap.Canvas(), t, GUnitTypes[t].RangeClass);
}

// Adds one unit of type t to the list or takes the last one off. Points, count and icons change
// together, so that the icons of the listed units fill the slots from 1 without a gap. A type
// without a purchase row is ignored, as is a removal from an empty row.
void TF6_KUPI::BuyOrReturnUnit(std::uint8_t t, bool buy) {
    const std::uint8_t r = UnitTypeToPurchaseRow(t);
    if (r == 0) return;
    const TUnitType& type = GUnitTypes[t];
    // Also keeps the count from going below zero in the removal branch, where k - 1 is stored in
    // an unsigned byte.
    if (!buy && GPurchaseCounts[r] == 0) return;
    if (buy) {
        // Asked before anything changes, so a refused purchase costs nothing. A refusal carries
        // either a message code for the message window or, with code 0, a text of its own.
        if (const TPurchaseRefusal refused = PurchaseRefusal(t)) {
            if (refused.messageCode != 0) ShowPurchaseMessage(refused.messageCode);
            else plat::ShowMessage(refused.text);
            return;
        }
        GPlayerPP -= type.Price;
        // The count before this purchase. A two-cell type takes two slots per unit: the first unit
        // (k = 0) fills slots 1 and 2, the second (k = 1) slots 3 and 4. With SpriteRow 5 the left
        // slot gets icon 48 and the right one 40.
        const int k = GPurchaseCounts[r];
        if (IsTwoCellType(t)) {
            GBoughtIcons[2 * k + 1][r] = static_cast<std::uint16_t>(8 * (type.SpriteRow + 1));
            GBoughtIcons[2 * k + 2][r] = static_cast<std::uint16_t>(8 * type.SpriteRow);
            GPurchaseCounts[r] = static_cast<std::uint8_t>(k + 1);
        } else {
            GPurchaseCounts[r] = static_cast<std::uint8_t>(k + 1);
            GBoughtIcons[k + 1][r] = static_cast<std::uint16_t>(8 * type.SpriteRow);
        }
    } else {
        GPlayerPP += type.Price;
        // Here k is the count before the removal, so it names the last unit: with k = 2 a two-cell
        // type clears slots 4 and 3, a one-cell type slot 2. These are the slots the purchase
        // filled.
        const int k = GPurchaseCounts[r];
        if (IsTwoCellType(t)) {
            GBoughtIcons[2 * k][r] = kNoIcon;
            GBoughtIcons[2 * k - 1][r] = kNoIcon;
        } else {
            GBoughtIcons[k][r] = kNoIcon;
        }
        GPurchaseCounts[r] = static_cast<std::uint8_t>(k - 1);
    }
    LbLOVA.SetCaption(std::to_string(GPlayerPP));
}

void TF6_KUPI::btKUPIClick() {
    PlaySoundEffect(254);
    BuyOrReturnUnit(PurchaseRowToUnitType(static_cast<std::uint8_t>(DG1.Row())), true);
    // The grid reads its icons from GBoughtIcons while drawing, so it has to be redrawn after the
    // table changes.
    DG1.Invalidate();
}

void TF6_KUPI::btVRATIClick() {
    PlaySoundEffect(254);
    BuyOrReturnUnit(PurchaseRowToUnitType(static_cast<std::uint8_t>(DG1.Row())), false);
    DG1.Invalidate();
}

void TF6_KUPI::BTfinishClick() {
    PlaySoundEffect(253);
    BTfinish.SetCaption("GENERATING NAMES...");
    // Repainted at once because the units are created within this same handler, with no return to
    // the message loop in between.
    BTfinish.Repaint();
    try {
        CreatePurchasedUnits();
    } catch (...) {
        // What was not created has been given back already.
        ClearPurchaseGrid();
        LbLOVA.SetCaption(std::to_string(GPlayerPP));
        BTfinish.SetCaption("FINISH");
        DG1.Invalidate();
        // The window stays open with an empty list and current points, and the error goes on to
        // the caller.
        throw;
    }
    // The list is done with: a second FINISH must not create the units again.
    ClearPurchaseGrid();
    LbLOVA.SetCaption(std::to_string(GPlayerPP));
    BTfinish.SetCaption("FINISH");
    DG1.Invalidate();
    ReturnFromPurchase();
}

void TF6_KUPI::FormClose(plat::CloseAction& action) {
    // The Close call in ReturnFromPurchase leads back into this handler. The flag lets that close
    // through; without it the handler would cancel the close and call ReturnFromPurchase again.
    if (returning_) return;
    // Closed by the desktop (its close button, Alt+F4): nothing is bought,
    // every listed unit's price comes back, and the window goes back to where
    // it came from as FINISH does.
    action = plat::CloseAction::None;
    // The refund has to precede ClearPurchaseGrid, which wipes the list of what was bought.
    GiveBackPurchaseList();
    ClearPurchaseGrid();
    LbLOVA.SetCaption(std::to_string(GPlayerPP));
    DG1.Invalidate();
    ReturnFromPurchase();
}

// Reached when the list has already been turned into units or refunded, so the check below sees
// the final state. If the player still has to buy something, the window stays open with an empty
// list.
void TF6_KUPI::ReturnFromPurchase() {
    if (MustBuySomething()) {
        plat::ShowMessage("YOU MUST BUY SOMETHING.");
        return;
    }
    returning_ = true;
    Close();
    returning_ = false;
    // A purchase opened from the battle shows no further window; its mark is removed so that the
    // next visit is not taken for one. Otherwise turn 0 or a freshly loaded game leads to the
    // briefing and later turns to the headquarters: turn 4 with GBriefingAfterLoad at 0 shows
    // F95_HQ.
    if (tag == kPurchaseFromBattle) {
        tag = 0;
    } else if (GVREME == 0 || GBriefingAfterLoad == 1) {
        if (F08_UVOD != nullptr) F08_UVOD->Show();
    } else if (F95_HQ != nullptr) {
        F95_HQ->Show();
    }
}
