#pragma once
// The purchase window: the purchasable unit types in a grid with their ratings
// and prices, an information panel for the picked type, and the units bought
// in this visit, which FINISH creates.
#include <cstdint>

#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/bitmap.h"
#include "platform/checked_array.h"
#include "platform/controls.h"
#include "platform/form.h"

// Room for every picture a visit can buy: fourteen two-cell ships take two each.
constexpr int kBoughtIconSlots = 28;
constexpr std::uint16_t kNoIcon = 200;
// GBoughtIcons[slot][row]: a picture of GPlayerSprites per bought unit, kNoIcon = empty.
extern plat::CheckedArray<plat::CheckedArray<std::uint16_t, 0, 41>, 0, kBoughtIconSlots> GBoughtIcons;
// The information panel is composed here before it is copied to the window.
extern plat::Bitmap GTypePanelBitmap;

class TF6_KUPI : public plat::Form {
public:
    TF6_KUPI();
    ~TF6_KUPI() override;

    plat::Label& Label1;
    plat::Image& IMzastava;
    plat::DrawGrid& DG1;
    plat::PaintBox& pbISPIS;
    plat::Label& Label2;
    plat::Label& LbLOVA;
    plat::Button& btKUPI;
    plat::Button& btVRATI;
    plat::Label& lbTXrest;
    plat::Label& lbREST1;
    plat::Label& lbREST2;
    plat::Button& BTfinish;

    void FormShow();
    void FormPaint();
    void DG1DrawCell(int col, int row, const plat::Rect& rect);
    void DG1SelectCell(int row);
    void btKUPIClick();
    void btVRATIClick();
    void BTfinishClick();
    // Any close but FINISH's own.
    void FormClose(plat::CloseAction& action);

    // Buys (buy) or gives back one unit of type t.
    void BuyOrReturnUnit(std::uint8_t t, bool buy);
    void ClearPurchaseGrid();
    void DrawRatingBar(int value, const plat::Rect& cell, plat::Color colour);
    void DrawTypeInfoPanel(std::uint8_t t, bool draw);
    void DrawAttributeRow(std::uint8_t t, int row);
    void DrawEmptyAttributePips(int row);
    void DrawTypeRangePattern(std::uint8_t t);

private:
    // Hides the window and shows the one it was opened from; a player
    // without units who could buy one stays.
    void ReturnFromPurchase();
    bool returning_ = false;
};

extern TF6_KUPI* F6_KUPI;

// The battle window's production button opens the window with this Tag, so
// that FINISH returns straight to the battle.
constexpr int kPurchaseFromBattle = 100;
