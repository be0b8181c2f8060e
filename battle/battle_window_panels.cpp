// The unit panel, the own-unit status strip and the air-placement list.
#include <string>

#include "battle/battle_window.h"
#include "battle/battle_window_links.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "rules/combat.h"
#include "rules/message_state.h"

namespace {

void ShadowText(plat::Canvas& c, int x, int y, const std::string& text, plat::Color colour) {
    c.brush.style = plat::BrushStyle::Clear;
    c.font.color = plat::clYellow;
    c.TextOut(x + 1, y + 1, text);
    c.font.color = colour;
    c.TextOut(x, y, text);
}

}  // namespace

void TForm1::DrawUnitInfoPanel(std::uint16_t id, int full) {
    ISPIS.SetSize(205, 290);
    const bool enemy = id > ComputerUnitBase;
    const int top = enemy ? 130 : 0;
    plat::Canvas& p = GPanelBitmap.Canvas();
    p.copyMode = plat::CopyMode::SrcCopy;
    p.Draw(0, 0, enemy ? GPanelMask2 : GPanelMask);
    plat::Canvas& screen = ISPIS.GetCanvas();
    if (full == 0 || !IsUnitId(id)) {
        // No unit (nothing selected yet) shows the empty panel.
        screen.Draw(0, top, enemy ? GPanelMask2 : GPanelMask);
        return;
    }
    const TUnitRec& u = GUnits[id];
    const plat::Color side = IsPlayerUnitId(id) ? plat::clNavy : plat::clRed;
    p.font.name = "Arial";
    p.font.bold = true;
    p.font.SetHeight(12);
    if (GUnitTypes.InRange(u.TIP)) {
        const TUnitType& t = GUnitTypes[u.TIP];
        ShadowText(p, 2, 1, std::string(t.Code.View()), plat::clBlack);
        ShadowText(p, 30, 1, std::string(t.Name.View()), plat::clBlack);
    }
    p.font.SetHeight(13);
    ShadowText(p, 2, 17, std::string(u.IME.View()), side);
    screen.Draw(0, top, GPanelBitmap);
}

void TForm1::DrawStatRowOnScreen(std::uint16_t, int) {}

void TForm1::DrawUnitStatusStrip() {
    plat::Canvas& c = GetCanvas();
    c.pen = plat::Pen{};
    c.pen.color = plat::clGray;
    c.brush.color = plat::clGray;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(0, 592, 595, 598);
    const int slots = std::min<int>(GNOBROD, 100);
    auto box = [&c](int k) {
        const int x = StripLeft + (k - 1) * (StripBoxWidth + StripGap);
        c.Rectangle(x, 592, x + StripBoxWidth, 598);
    };
    int k = 0;
    c.pen.color = plat::clYellow;
    c.brush.color = plat::clNavy;
    for (int s = 1; s <= slots; ++s)
        if (GUnits[PlayerUnitBase + s].Alive == 1) box(++k);
    k = 0;
    c.pen.color = plat::clNavy;
    c.brush.color = plat::clSilver;
    for (int s = 1; s <= slots; ++s)
        if (GUnits[PlayerUnitBase + s].Alive == 1 && GUnits[PlayerUnitBase + s].Acted != 0) box(++k);
}

void TForm1::DrawAirPlacementList() {
    btHQ.SetEnabled(false);
    PBAVION.SetVisible(true);
    PBAVION.BringToFront();
    ISPIS.SetVisible(false);
    int waiting = 0;
    bool numbered = false;
    for (int s = 1; s <= 100; ++s) {
        const TUnitRec& u = GUnits[PlayerUnitBase + s];
        if (u.Alive == 1 && IsAircraftType(u.TIP) && u.X == 0) {
            ++waiting;
            if (u.Y2 != 0) numbered = true;
        }
    }
    GAirToPlace = static_cast<std::uint8_t>(waiting);
    int row = 0;
    plat::Canvas& c = PBAVION.GetCanvas();
    c.brush.color = plat::clNavy;
    c.brush.style = plat::BrushStyle::Solid;
    c.FillRect({0, 0, PBAVION.Width(), PBAVION.Height()});
    for (int s = 1; s <= 100; ++s) {
        TUnitRec& u = GUnits[PlayerUnitBase + s];
        if (!(u.Alive == 1 && IsAircraftType(u.TIP) && u.X == 0)) continue;
        if (!numbered) u.Y2 = static_cast<std::uint8_t>(++row);
        u.PieceSet = 1;
    }
}

void TForm1::EndAirPlacement() {
    GAirPlacement = 0;
    // Inside the wait for fire targets the headquarters stay shut; the wait
    // opens them again when it ends.
    if (!IsFireTargetWaitActive()) btHQ.SetEnabled(true);
    PBAVION.SetVisible(false);
    ISPIS.SetVisible(true);
    GMessageCode = 51;
    BattleWindowLinks().ShowMessageWindowModal();
    for (int s = 1; s <= std::min<int>(GNOBROD, 100); ++s) {
        TUnitRec& u = GUnits[PlayerUnitBase + s];
        if (IsAircraftType(u.TIP)) {
            u.Y2 = 0;
            u.PieceSet = 0;
        }
    }
}
