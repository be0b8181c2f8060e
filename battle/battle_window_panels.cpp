// The unit panel, the own-unit status strip and the air-placement list.
#include <algorithm>
#include <string>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "data/air_placement_list.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/range_pattern.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "rules/combat.h"
#include "rules/message_state.h"
#include "rules/rule_helpers.h"

namespace {

// The y origin of the panel whose rows DrawStatRowOnScreen is drawing.
int gScreenRowsTop = 0;

constexpr plat::Color kRowColour[4] = {plat::clRed, plat::clBlack, plat::clBlue, plat::clNone};

void SetPanelFont(plat::Canvas& c, const char* face, int points, bool bold, plat::Color colour) {
    c.font.name = face;
    c.font.SetSize(ScaledFontSize(points));
    c.font.bold = bold;
    c.font.color = colour;
}

// Leaves the canvas with the pen and brush it set. After a filled box the brush is solid, so a
// caller that writes text next has to set it back to Clear, or the letters get a coloured
// background.
void Box(plat::Canvas& c, int x1, int y1, int x2, int y2, plat::Color pen, plat::Color brush, bool filled) {
    c.pen.mode = plat::PenMode::Copy;
    c.pen.style = plat::PenStyle::Solid;
    c.pen.color = pen;
    c.brush.color = brush;
    c.brush.style = filled ? plat::BrushStyle::Solid : plat::BrushStyle::Clear;
    c.Rectangle(x1, y1, x2, y2);
}

plat::Color SideColour(std::uint16_t id) { return IsPlayerUnitId(id) ? plat::clNavy : plat::clRed; }

// The rating rows' segments: ten per row, capped there however large the value.
constexpr int kStatPips = 10;

void DrawEmptyStatPipsOn(plat::Canvas& c, int row, int pitch, int top) {
    // The fourth row shows YES or NO and has no boxes.
    if (row > 3) return;
    // Row 1 sits at top + 75 and row 3 at top + 105. With pitch 7 the ten boxes run from x = 75 to
    // 143, with pitch 5 from x = 73 to 121.
    const int rowY = top + 75 + 15 * (row - 1);
    for (int k = 1; k <= kStatPips; ++k)
        Box(c, 68 + k * pitch, rowY, 68 + k * pitch + pitch - 2, rowY + 5, plat::clSilver, plat::clSilver, false);
}

// One rating row of a unit's panel on canvas c, whose panel starts at y = top.
void DrawStatRowOn(plat::Canvas& c, std::uint16_t id, int row, int pitch, int top, TForm1& form, void (TForm1::*empty)(int)) {
    // The callback receives only the row and takes pitch and panel top from variables outside this
    // function. The caller has to set those to the values it passes here, or the silver boxes
    // would not line up with the coloured ones.
    if (!IsUnitId(id) || row < 1 || row > 4) return;
    const TUnitRec& u = GUnits[id];
    const plat::Color side = SideColour(id);
    SetPanelFont(c, "CURIER NEW", 9, true, side);
    const int rowY = top + 75 + 15 * (row - 1);
    (form.*empty)(row);
    if (row == 4) {
        c.brush.style = plat::BrushStyle::Clear;
        c.font.bold = false;
        c.TextOut(51, rowY - 7, GAntiSubTypes.test(u.TIP) ? "YES" : "NO  ");
        return;
    }
    const int value = row == 1 ? u.PALJBA : (row == 2 ? u.oklop : u.Speed);
    // A value of 12 fills ten boxes, while the number written beside them still reads 12.
    for (int k = 1; k <= std::min(value, kStatPips); ++k)
        Box(c, 68 + k * pitch, rowY, 68 + k * pitch + pitch - 2, rowY + 5, kRowColour[row - 1], kRowColour[row - 1], false);
    if (value > 0) {
        // The plate wipes the silver or coloured pixels behind the number and ends at x = 72, just
        // before the first box.
        Box(c, 57, rowY - 4, 72, rowY + 8, plat::clSilver, plat::clSilver, true);
        c.brush.style = plat::BrushStyle::Clear;
        c.TextOut(58, rowY - 6, std::to_string(value));
    }
}

}  // namespace

// The panel is composed in GPanelBitmap and copied to the screen in one step, an own unit's at the
// top and an enemy's from y = 130, so both can be seen together. With full = 0, or an id that is
// no unit, just the empty panel is drawn.
void TForm1::DrawUnitInfoPanel(std::uint16_t id, int full) {
    ISPIS.SetSize(205, 290);
    const bool enemy = id > ComputerUnitBase;
    plat::Canvas& p = GPanelBitmap.Canvas();
    p.copyMode = plat::CopyMode::SrcCopy;
    p.pen = plat::Pen{};
    p.pen.color = plat::clGray;
    p.brush.color = plat::clGray;
    p.brush.style = plat::BrushStyle::Solid;
    p.Draw(0, 0, enemy ? GPanelMask2 : GPanelMask);
    plat::Canvas& screen = ISPIS.GetCanvas();
    if (full == 0 || !IsUnitId(id)) {
        // Also the panel of no unit, before the first turn has selected one.
        screen.Draw(0, enemy ? 130 : 0, enemy ? GPanelMask2 : GPanelMask);
        // The group list takes up to ten rows of 25 pixels, 250 in all, so clearing the enemy's
        // panel from y = 130 wipes its lower rows and they have to be drawn again.
        if (full == 0 && GGroupMode > 0 && enemy && GInputMode != 2) DrawGroupList();
        return;
    }
    const TUnitRec& u = GUnits[id];
    const plat::Color side = SideColour(id);
    // A type id outside the table must not be used as an index. Such a unit still gets its name,
    // flag and ratings, but no picture, badge or type text.
    const bool typeKnown = GUnitTypes.InRange(u.TIP);
    Box(p, 3, 34, 143, 67, plat::clSilver, plat::clSilver, true);
    if (typeKnown) GUnitPictures.Draw(p, 12, 34, GetUnitTypePictureIndex(u.TIP));
    Box(p, 3, 34, 143, 67, side, side, false);
    Box(p, 6, 37, 22, 49, plat::clBlue, plat::clBlue, true);
    if (typeKnown)
        (side == plat::clNavy ? GClassBadges : GComputerClassBadges).Draw(p, 7, 38, GUnitTypes[u.TIP].IconIndex);
    GNavyFlags.Draw(p, 148, 34, (side == plat::clNavy ? GPlayerNation : GComputerNation) - 1);
    p.brush.style = plat::BrushStyle::Clear;
    SetPanelFont(p, "ARIAL", 9, true, plat::clBlack);
    if (typeKnown) {
        plat::ShadowText(p, 2, 1, GUnitTypes[u.TIP].Code.View(), plat::clYellow, plat::clBlack);
        plat::ShadowText(p, 30, 1, GUnitTypes[u.TIP].Name.View(), plat::clYellow, plat::clBlack);
    }
    SetPanelFont(p, "ARIAL", 10, true, side);
    plat::ShadowText(p, 2, 17, u.IME.View(), plat::clYellow, side);
    SetPanelFont(p, "ARIAL", 9, false, side);
    static const char* const kLabels[4] = {"FIRE", "ARMOR", "SPEED", "SONAR"};
    for (int r = 0; r < 4; ++r) plat::ShadowText(p, 2, 70 + 15 * r, kLabels[r], plat::clYellow, side);
    // These calls draw into GPanelBitmap, not on the screen, so they have to come before the final
    // copy.
    for (int r = 1; r <= 4; ++r) DrawStatRow(id, r);
    if (id < PlayerUnitBase + 90 && u.Alive == 1) DrawDamageIcons(id);
    DrawUnitRangePattern(id);
    screen.Draw(0, enemy ? 130 : 0, GPanelBitmap);
}

void TForm1::DrawDamageIcons(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    plat::Canvas& c = GPanelBitmap.Canvas();
    const TUnitRec& u = GUnits[id];
    const int h = u.HitKinds;
    // Each decimal digit of HitKinds stands for one kind of hit. 101 splits into 1, 0 and 1, so
    // badges 0 and 2 are drawn; k moves on only for a badge drawn, which puts them side by side at
    // x = 145 and 165.
    const int kinds[3] = {h / 100, h % 100 / 10, h % 10};
    int k = 0;
    for (int i = 0; i < 3; ++i)
        if (kinds[i] != 0) GHitBadges.Draw(c, 145 + 20 * k++, 2, i);
    // With three badges already shown a fourth would start at 145 + 60 = 205, past the panel's
    // width, so this one is then drawn over the third at x = 185.
    if (u.PortHit != 0) GHitBadges.Draw(c, 145 + 20 * std::min(k, 2), 2, 3);
}

void TForm1::DrawUnitRangePattern(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    DrawRangePattern(GPanelBitmap.Canvas(), GUnits[id].TIP, GUnits[id].Range);
}

void TForm1::DrawStatRow(std::uint16_t id, int row) {
    if (!IsUnitId(id)) return;
    // Stored rather than just passed on, because DrawEmptyStatPips is called back with the row
    // alone and reads the pitch from here.
    GBitmapBarPitch = IsAircraftType(GUnits[id].TIP) ? 5 : 7;
    DrawStatRowOn(GPanelBitmap.Canvas(), id, row, GBitmapBarPitch, 0, *this, &TForm1::DrawEmptyStatPips);
}

void TForm1::DrawEmptyStatPips(int row) { DrawEmptyStatPipsOn(GPanelBitmap.Canvas(), row, GBitmapBarPitch, 0); }

void TForm1::DrawEmptyStatPipsOnScreen(int row) {
    DrawEmptyStatPipsOn(ISPIS.GetCanvas(), row, GPanelBarPitch, gScreenRowsTop);
}

void TForm1::DrawStatRowOnScreen(std::uint16_t id, int row) {
    if (!IsUnitId(id)) return;
    GPanelBarPitch = IsAircraftType(GUnits[id].TIP) ? 5 : 7;
    // DrawEmptyStatPipsOnScreen reads this and GPanelBarPitch, so both have to be set before the
    // row is drawn.
    gScreenRowsTop = id > ComputerUnitBase ? 130 : 0;
    DrawStatRowOn(ISPIS.GetCanvas(), id, row, GPanelBarPitch, gScreenRowsTop, *this, &TForm1::DrawEmptyStatPipsOnScreen);
}

void TForm1::DrawGroupList() {
    plat::Canvas& c = ISPIS.GetCanvas();
    // The empty panel the window keeps loaded, rather than the file read again
    // for every group shown.
    c.Draw(0, 0, GPanelMask);
    // The list can hold 49 members but the panel has room for ten; the others stay in the group
    // and move with it.
    const int members = std::min<int>(GGroupList[0], 10);
    for (int i = 1; i <= members; ++i) {
        const std::uint16_t id = GGroupList[i];
        if (!IsUnitId(id)) continue;
        const TUnitRec& u = GUnits[id];
        const int top = 25 * (i - 1);
        c.font.SetSize(ScaledFontSize(9));
        c.brush.style = plat::BrushStyle::Clear;
        c.font.color = plat::clBlack;
        if (GUnitTypes.InRange(u.TIP)) c.TextOut(2, top + 6, std::string(GUnitTypes[u.TIP].Code.View()));
        // The yellow copy is written first, one pixel to the right and down, and the navy one over
        // it, which gives the name its shadow.
        c.font.color = plat::clYellow;
        c.TextOut(23, top + 7, std::string(u.IME.View()));
        c.font.color = plat::clNavy;
        c.TextOut(22, top + 6, std::string(u.IME.View()));
        // Each picture row holds eight headings, and heading 4 is shown: BMP = 3 gives picture 28.
        // A two-cell ship has its other half in the next row, picture 36, drawn 42 pixels further
        // right so that the halves join.
        GPlayerSprites.Draw(c, 120, top - 9, u.BMP * 8 + 4);
        if (IsTwoCellType(u.TIP)) GPlayerSprites.Draw(c, 162, top - 9, (u.BMP + 1) * 8 + 4);
        const int values[3] = {u.PALJBA, u.oklop, u.Speed};
        // From these starts room comes to 6, 9 and 7 boxes of 5 pixels. A higher value is cut off
        // there without a sign, since no number is written in this list.
        const int left[3] = {2, 35, 80};
        // Each bar ends before the next one starts, the last inside the panel.
        const int room[3] = {(35 - 2) / 5, (80 - 35) / 5, (118 - 80) / 5};
        for (int b = 0; b < 3; ++b)
            for (int k = 1; k <= std::min(values[b], room[b]); ++k) {
                const int x = left[b] + 5 * (k - 1);
                Box(c, x, top + 22, x + 3, top + 25, kRowColour[b], kRowColour[b], false);
            }
    }
}

StripLayout StatusStripLayout(int units) {
    constexpr int kRight = kPanelLeft;
    const int pitch = StripBoxWidth + StripGap;
    // The last box needs no gap after it, hence units - 1 pitches plus one width. Zero units leave
    // here as well, which keeps the division below from dividing by zero.
    if (units <= 0 || StripLeft + (units - 1) * pitch + StripBoxWidth <= kRight) return {pitch, StripBoxWidth};
    // More own units than the boxes fit: narrower boxes, so every unit keeps one.
    const int narrow = std::max(2, (kRight - StripLeft) / units);
    // A quarter of the pitch stays free as a gap: pitch 8 gives boxes of 6, and the smallest
    // pitch, 2, gives boxes of 1.
    return {narrow, std::max(1, narrow * 3 / 4)};
}

void TForm1::DrawUnitStatusStrip() {
    plat::Canvas& c = GetCanvas();
    SolidRectangle(c, 0, 592, 595, 598, plat::clGray);
    const int slots = std::min<int>(GNOBROD, 100);
    int live = 0;
    for (int s = 1; s <= slots; ++s) live += GUnits[PlayerUnitBase + s].Alive == 1 ? 1 : 0;
    const StripLayout layout = StatusStripLayout(live);
    auto box = [&c, &layout](int k) {
        const int x = StripLeft + (k - 1) * layout.pitch;
        c.Rectangle(x, 592, x + layout.width, 598);
    };
    int k = 0;
    c.pen.color = plat::clYellow;
    c.brush.color = plat::clNavy;
    for (int s = 1; s <= slots; ++s)
        if (GUnits[PlayerUnitBase + s].Alive == 1) box(++k);
    // Counting starts again, so the silver boxes cover the strip from the left. With five living
    // units of which two have acted, the first two boxes turn silver, whichever units those are:
    // the strip shows how many, not which.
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
    GAirList.Number();
    // The page is drawn whole: the rows of aircraft placed since stay grey,
    // whichever page they were on.
    plat::Canvas& c = PBAVION.GetCanvas();
    Box(c, 0, 0, PBAVION.Width(), kAirListBarTop, plat::clNavy, plat::clNavy, true);
    for (int row = 1; row <= TAirPlacementList::kRowsPerPage; ++row) {
        if (GAirList.PlacedAt(row)) DrawPlacedAirRow(row);
        else if (const std::uint16_t id = GAirList.WaitingAt(row)) DrawAirPlacementRow(id, true);
    }
    // DrawAirPlacementBar is left out when there is one page and no pick, so whatever the bar
    // showed before stays on the screen.
    if (GAirList.Pages() > 1 || GAirPicked != 0) DrawAirPlacementBar();
}

void TForm1::DrawAirPlacementBar() {
    plat::Canvas& c = PBAVION.GetCanvas();
    Box(c, 1, kAirListBarTop, 205, kAirListBarTop + 20, plat::clGray, plat::clGray, true);
    SetPanelFont(c, "CURIER NEW", 8, c.font.bold, plat::clYellow);
    c.brush.style = plat::BrushStyle::Clear;
    const int pages = GAirList.Pages();
    if (IsUnitId(GAirPicked) && GAirPicked != 0) {
        const TUnitRec& u = GUnits[GAirPicked];
        std::string text = "SELECTED: ";
        if (GUnitTypes.InRange(u.TIP)) text += std::string(GUnitTypes[u.TIP].Code.View());
        // The prefix takes 10 characters, so the code is cut to 3. Up to four blanks follow, to 17
        // characters at most, and with a three-letter code the name gets the 15 left up to 32.
        text = text.substr(0, 13);
        text = (text + "    ").substr(0, 17);
        text = (text + std::string(u.IME.View())).substr(0, 32);
        if (pages > 1) {
            // The page shown stays in sight after a pick.
            const std::string page = std::to_string(GAirList.Page() + 1) + "/" + std::to_string(pages);
            // The page number is set against the right edge, and the text loses letters from its
            // end until it stops at least a blank before it.
            const int right = PBAVION.Width() - 2 - c.TextWidth(page);
            while (!text.empty() && 2 + c.TextWidth(text + " ") > right) text.pop_back();
            c.TextOut(right, kAirListBarTop, page);
        }
        c.TextOut(2, kAirListBarTop, text);
        return;
    }
    // One page and nothing picked: the bar stays empty.
    if (pages > 1)
        c.TextOut(2, kAirListBarTop,
                  "PAGE " + std::to_string(GAirList.Page() + 1) + "/" + std::to_string(pages) + " - CLICK HERE");
}

void TForm1::DrawPlacedAirRow(int shownRow) {
    const int top = 23 * (shownRow - 1);
    Box(PBAVION.GetCanvas(), 2, top, 207, top + 21, plat::clGray, plat::clGray, true);
}

void TForm1::DrawAirPlacementRow(std::uint16_t id, bool show) {
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    const int shown = GAirList.ShownRow(id);
    plat::Canvas& c = PBAVION.GetCanvas();
    if (show) {
        // An aircraft that is not on the page shown has no row to draw.
        if (shown == 0) return;
        const int top = 23 * (shown - 1);
        Box(c, 2, top, 217, top + 21, plat::clSilver, plat::clSilver, true);
        SetPanelFont(c, "CURIER NEW", 8, c.font.bold, plat::clYellow);
        c.brush.style = plat::BrushStyle::Clear;
        std::string code = GUnitTypes.InRange(u.TIP) ? std::string(GUnitTypes[u.TIP].Code.View()) : std::string();
        code = (code + "    ").substr(0, 7);
        c.TextOut(47, top + 1, code + UnitName(u));
        plat::Canvas& t = GTileBitmap.Canvas();
        // GTileBitmap is the work bitmap the map cells are composed in. Its contents are lost
        // here, so a map cell has to be composed anew before it is drawn.
        t.brush.color = plat::clBlue;
        t.brush.style = plat::BrushStyle::Solid;
        t.FillRect({0, 0, TileSize, TileSize});
        if (GUnitTypes.InRange(u.TIP)) GPlayerSprites.Draw(t, 0, 0, GUnitTypes[u.TIP].SpriteRow * 8 + 6);
        c.StretchDraw({2, top, 23, top + 21}, GTileBitmap);
        return;
    }
    if (shown != 0) DrawPlacedAirRow(shown);
    // Leaving at once matters: DrawAirPlacementList would disable btHQ again and bring back the
    // list that EndAirPlacement has just hidden.
    if (GAirList.Placed() == 0) {
        EndAirPlacement();
        return;
    }
    // New aircraft get their rows, and an emptied page gives way to the next;
    // the bar no longer names the aircraft just placed.
    DrawAirPlacementList();
    // Needed although the list was just redrawn: with one page and nothing picked,
    // DrawAirPlacementList skips the bar and the old name would remain.
    DrawAirPlacementBar();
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
    // The list is closed last, after the modal message has returned.
    GAirList.End();
}
