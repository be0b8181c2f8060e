/*
 * Lists the scenario records of the current game mode in a grid and makes the row picked there the
 * current scenario. FillScenarioGrid rebuilds two parallel tables from the database file, and a
 * grid row number indexes both. Selecting a row runs dg1SelectCell, which hands the record over
 * and then draws flags, summary and miniature from the global game state. FormPaint draws the
 * preview again from that same state, so a repaint needs no new pick. START GAME is disabled when
 * the window is shown and enabled again at the end of a successful pick.
 */
#include "screens/scenario_list.h"

#include <algorithm>
#include <string>

#include "battle/sound.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "rules/battle_start.h"
#include "screens/level_page.h"
#include "screens/briefing.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
// Used for the page backgrounds and the campaign pictures; FormShow resets it on each show.
TWindowPictures gPictures;
}  // namespace

// Starts with one blank entry, as does GScenarioNames, so that a grid row number is a direct
// index. Both tables must grow together.
std::vector<TScenarioListRow> GScenarioListTable(1);
std::vector<std::string> GScenarioNames(1);
std::int32_t GPreviewCellSize = 0;

TF04_SIDE* F04_SIDE = nullptr;

namespace {

constexpr int kPreviewSize = 300;

plat::Label& SummaryLabel(plat::Form& f, const std::string& caption, int x, int y, const std::string& hint = "") {
    return Hinted(MakeLabel(f, caption, x, y, 13, plat::clYellow), hint);
}

// The two buttons share one line: the first ends at 330 + 217 = 547, which leaves 25 pixels before
// the second at 572.
plat::SpeedButton& ListButton(plat::Form& f, const std::string& caption, int x) {
    auto& b = f.Make<plat::SpeedButton>(caption);
    b.flat = true;
    b.SetBounds(x, 560, 217, 33);
    ConfigureFont(b, "Arial", 16, true, plat::clYellow);
    return b;
}

// Clears a flag when the pick fails, so no flag of an earlier pick stays.
struct PickGuard {
    bool& flag;
    // The destructor writes false instead of the earlier value, so guards on one flag must not
    // nest; dg1SelectCell refuses a pick while the flag is set.
    explicit PickGuard(bool& f) : flag(f) { flag = true; }
    ~PickGuard() { flag = false; }
};

}  // namespace

// The control members are references, so they must be bound here; the Form base is already built
// and can take new controls. Initializers run in the order the class declares the members, so keep
// both lists in step.
TF04_SIDE::TF04_SIDE()
    : Label2(SummaryLabel(*this, "SELECT GAME:", 31, 12)),
      LBtipIGRE(Make<plat::Label>()),
      dg1(Make<plat::DrawGrid>()),
      IM1zastava(Make<plat::Image>()),
      IM2zastava(Make<plat::Image>()),
      LbVS(SummaryLabel(*this, "VS", 142, 218)),
      lbHUMAN(SummaryLabel(*this, "HUMAN", 56, 254, "PLAYER SIDE")),
      lbPC(SummaryLabel(*this, "PC", 221, 253, "ENEMY SIDE")),
      lbOBJ1(SummaryLabel(*this, "OBJECTIVE:", 25, 285, "GAME OBJECTIVE FOR SELECTED MISSION")),
      lbCILJ1(SummaryLabel(*this, "", 25, 303, "GAME OBJECTIVE FOR SELECTED MISSION")),
      lbOBJ2(SummaryLabel(*this, "OBJECTIVE 2:", 24, 320)),
      lbCILJ2(SummaryLabel(*this, "", 24, 336)),
      lbTIME(SummaryLabel(*this, "TIME:", 23, 352, "NUMBER OF GAME TURNS FOR SELECTED MISSION")),
      lbVREME(SummaryLabel(*this, "", 117, 352, "NUMBER OF GAME TURNS FOR SELECTED MISSION")),
      Label1(SummaryLabel(*this, "RESOURCE:", 25, 378, "AMOUNT OF PRODUCTION POINTS FOR SELECTED MISSION")),
      lbPARE(SummaryLabel(*this, "", 117, 377, "AMOUNT OF PRODUCTION POINTS FOR SELECTED MISSION")),
      SBtBACK(ListButton(*this, "BACK TO MENU", 330)),
      SBtNEXT(ListButton(*this, "START GAME", 572)) {
    F04_SIDE = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(790, 545);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);

    LBtipIGRE.SetTransparent(true);
    ConfigureFont(LBtipIGRE, "Courier New", 19, true, plat::clBlack);
    LBtipIGRE.SetPos(27, 27);

    dg1.SetBounds(27, 46, 278, 153);
    dg1.SetColor(plat::clBlack);
    ConfigureFont(dg1, "Courier New", 16, true, plat::clYellow);
    dg1.rowSelect = true;
    dg1.vertScrollBar = true;
    dg1.horzScrollBar = false;
    dg1.fixedCols = 0;
    dg1.fixedRows = 1;
    dg1.SetColCount(5);
    // The fixed row and one empty row, until ReadScenarioList sets the real count.
    dg1.SetRowCount(2);
    dg1.hint = "SELECT GAME";
    dg1.showHint = true;

    IM1zastava.SetBounds(58, 216, 52, 33);
    IM1zastava.hint = "PLAYER SIDE";
    IM1zastava.showHint = true;
    IM2zastava.SetBounds(205, 216, 52, 33);
    IM2zastava.hint = "ENEMY SIDE";
    IM2zastava.showHint = true;

    // With automatic sizing off, the width stays at 400 pixels whatever objective text is set
    // later.
    for (plat::Label* l : {&lbCILJ1, &lbCILJ2}) {
        l->SetAutoSize(false);
        l->SetBounds(l->Left(), l->Top(), 400, l->Height());
    }

    dg1.onDrawCell = [this](int c, int r, const plat::Rect& rect, plat::GridCellState st) { dg1DrawCell(c, r, rect, st); };
    dg1.onSelectCell = [this](int c, int r, bool& can) { dg1SelectCell(c, r, can); };
    SBtNEXT.onClick = [this] { SBtNEXTClick(); };
    SBtBACK.onClick = [this] { SBtBACKClick(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
}

TF04_SIDE::~TF04_SIDE() {
    // Clears the global only if it still points here, so the end of an older form cannot drop a
    // newer one.
    if (F04_SIDE == this) F04_SIDE = nullptr;
}

// Cuts both tables back to the blank row first, because ReadScenarioList only appends; calling
// that alone would list the records twice.
void FillScenarioGrid() {
    GScenarioListTable.assign(1, TScenarioListRow{});
    GScenarioNames.assign(1, std::string());
    ReadScenarioList();
}

void ReadScenarioList() {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    // A remainder means a partial record, so nothing is decoded. The tables then hold just the
    // blank row while the grid keeps its former row count, which the row checks in dg1DrawCell and
    // dg1SelectCell cover.
    if (db.size() % kScenarioRecBytes != 0) throw plat::FileError("Damaged scenario database: " + ScenarioDatabasePath());
    const std::size_t records = db.size() / kScenarioRecBytes;
    // Positions past 255 cannot be loaded by record number; the shipped file has 76.
    for (std::size_t n = 1; n <= records && n <= 255; ++n) {
        const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode != GGameMode) continue;
        // n counts the records of all modes, so Position can differ from the row: if records 1 and
        // 2 belong to another mode and 3 matches, row 1 gets Position 3. The loop's limit of 255
        // keeps the cast exact.
        GScenarioListTable.push_back(TScenarioListRow{rec, static_cast<std::uint8_t>(n)});
        GScenarioNames.emplace_back(rec.Name.View().substr(0, 18));
    }
    // The size includes the blank entry, which stands for the fixed row: ten matches give 11 rows,
    // none gives 1.
    if (F04_SIDE) F04_SIDE->dg1.SetRowCount(static_cast<int>(GScenarioListTable.size()));
}

void TF04_SIDE::SetScenarioGridColumns() {
    if (dg1.RowHeight(0) != 1) dg1.SetRowHeight(0, 1);
    // Only columns 0 and 3 have a width and are drawn; together they take 275 of the grid's 278
    // pixels.
    const int widths[5] = {25, 0, 0, 250, 0};
    for (int c = 0; c < 5; ++c)
        if (dg1.ColWidth(c) != widths[c]) dg1.SetColWidth(c, widths[c]);
}

void TF04_SIDE::dg1DrawCell(int col, int row, const plat::Rect& rect, plat::GridCellState /*state*/) {
    if (row < 1 || row >= static_cast<int>(GScenarioNames.size())) return;
    plat::Canvas& c = dg1.GetCanvas();
    c.brush.style = plat::BrushStyle::Clear;
    if (col == 0) {
        // Numbers of two digits stand back from the name, within their column.
        const std::string number = std::to_string(row);
        // In a cell from 0 to 25, a number 10 pixels wide starts at min(5, 12) = 5, and one 20
        // pixels wide at min(5, 2) = 2.
        c.TextOut(std::min(rect.left + 5, rect.right - 3 - c.TextWidth(number)), rect.top + 2, number);
    }
    else if (col == 3) c.TextOut(rect.left + 5, rect.top + 2, GScenarioNames[static_cast<std::size_t>(row)]);
}

void TF04_SIDE::dg1SelectCell(int /*col*/, int row, bool& canSelect) {
    // A box shown during a pick (the map reader's error) gives the focus back
    // to the list when it closes; that activation must not pick again inside.
    if (picking_ || row < 1 || row >= static_cast<int>(GScenarioListTable.size())) {
        canSelect = false;
        return;
    }
    PickGuard guard(picking_);
    // Disabled before anything is loaded, so a pick that throws leaves no way to start.
    SBtNEXT.SetEnabled(false);
    const TScenarioListRow& picked = GScenarioListTable[static_cast<std::size_t>(row)];
    TakeScenarioRow(picked.Rec, picked.Position);
    // Must be set before DrawScenarioPreview, which shows no map or navy while it is false.
    picked_ = true;
    if (GGameMode != gmCampaign) {
        DrawSideFlags(GPlayerNation, GComputerNation);
        // The preview and summary are refreshed even when the map could not be read; only the
        // start button depends on the result.
        const bool mapRead = LoadPickedScenario();
        DrawScenarioPreview();
        FillScenarioSummary();
        SBtNEXT.SetEnabled(mapRead);
        return;
    }
    // A campaign pick reads no map and has no enemy flag, so the start button needs no further
    // condition.
    GNavyFlags.Draw(IM1zastava.GetCanvas(), 0, 0, GPlayerNation - 1);
    IM1zastava.Repaint();
    DrawScenarioPreview();
    SBtNEXT.SetEnabled(true);
}

void TF04_SIDE::DrawSideFlags(std::uint8_t player, std::uint8_t enemy) {
    // ShowSummaryLabels hides the VS label together with the enemy flag, so its visibility tells
    // whether a pair of flags is wanted.
    if (dg1.Row() == 0 || !LbVS.Visible()) return;
    // Nations count from 1 and the flag pictures from 0, so nation 1 takes picture 0.
    GNavyFlags.Draw(IM1zastava.GetCanvas(), 0, 0, player - 1);
    GNavyFlags.Draw(IM2zastava.GetCanvas(), 0, 0, enemy - 1);
    IM1zastava.Repaint();
    IM2zastava.Repaint();
}

void TF04_SIDE::FillScenarioSummary() {
    lbPARE.SetCaption(std::to_string(GPlayerPP) + " PP");
    lbOBJ2.SetCaption("");
    LbVS.Show();
    lbTIME.Show();
    lbCILJ1.SetCaption(GetObjectiveText(1));
    lbCILJ2.SetCaption(GetObjectiveText(2));
    const TObjectiveRec& o = GObjectives[1];
    // The first objective alone decides which limit is shown: these three kinds use TurnLimit, the
    // others VictoryLimit.
    const bool byTurnLimit = o.Kind == okDefendPorts || o.Kind == okEscort || o.Kind == okDestroyTransporters;
    lbVREME.SetCaption(std::to_string(byTurnLimit ? o.TurnLimit : o.VictoryLimit) + " TURNS");
    for (plat::Label* l : {&lbOBJ1, &lbOBJ2, &lbCILJ1, &lbCILJ2, &lbVREME}) l->Repaint();
}

std::int32_t PreviewCellSizeFor(std::int32_t w, std::int32_t h) {
    // The 1 keeps the division below valid for a map of size zero.
    const std::int32_t longest = std::max({w, h, std::int32_t{1}});
    std::int32_t size = 0;
    if ((w >= 18 && w <= 36) || (w >= 42 && w <= 48) || (w >= 54 && w <= 60)) size = 5;
    else if (w >= 66 && w <= 96) size = 3;
    else size = 5;
    // Widths between the listed ranges, and maps taller than wide, still fit the square.
    return std::max<std::int32_t>(1, std::min(size, kPreviewSize / longest));
}

// Paints straight onto the window, not into a control, so FormPaint has to call it after each
// background.
void TF04_SIDE::DrawScenarioPreview() {
    plat::Canvas& wc = GetCanvas();
    // No map or navy of an earlier visit stands beside a list with nothing picked.
    if (!picked_) {
        if (GGameMode != gmCampaign) wc.Draw(446, 19, plat::Bitmap(kPreviewSize, kPreviewSize, plat::clBlack));
        return;
    }
    if (GGameMode == gmCampaign) {
        // Indexed by nation - 1; x and y are the top left corner of the 400 x 400 part cut from
        // the page.
        static const struct {
            const char* file;
            int x, y;
        } pictures[] = {{"\\BMP\\MENI\\gotovusa.JPG", 0, 150},
                        {"\\BMP\\MENI\\gotovSCHAR.JPG", 400, 0},
                        {"\\BMP\\MENI\\gotovENG.JPG", 200, 40},
                        {"\\BMP\\MENI\\gotovJAPAN.JPG", 0, 0}};
        if (GPlayerNation < 1 || GPlayerNation > 4) return;
        const auto& p = pictures[GPlayerNation - 1];
        plat::Bitmap page(800, 600, plat::clBlack);
        gPictures.Draw(page.Canvas(), 0, 0, p.file);
        // Source and target are both 400 x 400, so the picture is not scaled.
        wc.CopyRect(plat::Rect{360, 50, 760, 450}, page.Canvas(), plat::Bounds(p.x, p.y, 400, 400));
        return;
    }
    GPreviewCellSize = PreviewCellSizeFor(GMapSizeX, GMapSizeY);
    const int size = GPreviewCellSize;
    // Centres the map: 60 x 40 cells at 5 pixels fill the width, so ox is 0, and take 200 pixels
    // of height, so oy is 50.
    const int ox = (kPreviewSize - GMapSizeX * size) / 2;
    const int oy = (kPreviewSize - GMapSizeY * size) / 2;
    plat::Bitmap bmp(kPreviewSize, kPreviewSize, plat::clBlack);
    plat::Canvas& c = bmp.Canvas();
    c.pen = plat::Pen{};
    c.pen.color = plat::clBlue;
    c.brush.color = plat::clBlue;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(ox, oy, ox + GMapSizeX * size, oy + GMapSizeY * size);
    for (int x = 1; x <= GMapSizeX; ++x) {
        for (int y = 1; y <= GMapSizeY; ++y) {
            if (GMap(x, y) == 0) continue;
            // Fills the shared GCellInfo for this cell, so it must run before the tests below.
            DecodeMapCell(x, y);
            plat::Color fill = plat::clNone;
            plat::Color outline = plat::clNone;
            if (GCellInfo.Land) fill = outline = plat::clGreen;
            // Tested after land so that a port's colours replace the green.
            if (GCellInfo.PortKind == 1 || GCellInfo.PortKind == 3) {
                fill = plat::clNavy;
                outline = plat::clYellow;
            } else if (GCellInfo.PortKind == 2 || GCellInfo.PortKind == 4) {
                fill = plat::clRed;
                outline = plat::clYellow;
            }
            if (fill == plat::clNone) continue;
            c.pen.color = outline;
            c.brush.color = fill;
            // Map cells count from 1: at size 5 without offset, cell 1 spans 0 to 5 and cell 2
            // spans 5 to 10.
            c.Rectangle(ox + (x - 1) * size, oy + (y - 1) * size, ox + x * size, oy + y * size);
        }
    }
    c.font = plat::Font{};
    c.font.SetSize(ScaledFontSize(11));
    c.font.color = plat::clYellow;
    // The brush still has the colour of the last cell drawn, so it is set again as the background
    // of the size text.
    c.brush.color = plat::clBlack;
    c.brush.style = plat::BrushStyle::Solid;
    c.TextOut(240, 280, std::to_string(GMapSizeX) + "x" + std::to_string(GMapSizeY));
    wc.Draw(446, 19, bmp);
}

void TF04_SIDE::FormPaint() {
    if (GGameMode == gmCampaign) gPictures.Draw(GetCanvas(), 0, 0, "\\BMP\\MENI\\GOTOVnos.BMP");
    else gPictures.Draw(GetCanvas(), 2, 2, "\\BMP\\MENI\\TIRP.BMP");
    // The background goes first, since it would cover a preview drawn earlier.
    SetScenarioGridColumns();
    DrawScenarioPreview();
    const char* kind = GGameMode == gmDeathMatch ? "DEATH MATCH:" : GGameMode == gmMission ? "MISSION:" : "CAMPAIGN:";
    LBtipIGRE.SetCaption(kind);
    // Black reads on the campaign's sky, not on the dark picture of the other lists.
    const plat::Color kindColor = GGameMode == gmCampaign ? plat::clBlack : plat::clYellow;
    if (LBtipIGRE.GetFont().color != kindColor) LBtipIGRE.Font().color = kindColor;
}

void TF04_SIDE::FormShow() {
    gPictures.Reset();
    SBtNEXT.SetEnabled(false);
    // Starting values until a pick hands over its own record.
    GPlayerNation = naUSA;
    GComputerNation = naGermany;
    ClearScenarioSummary();
}

void TF04_SIDE::ClearScenarioSummary() {
    picked_ = false;
    for (plat::Label* l : {&lbCILJ1, &lbCILJ2, &lbVREME, &lbPARE}) l->SetCaption("");
    for (plat::Image* im : {&IM1zastava, &IM2zastava}) {
        im->SetPicture(plat::Bitmap());
        im->Invalidate();
    }
}

void TF04_SIDE::FormActivate() {
    // Getting the focus back on the way out (after the briefing) is no new visit.
    if (IsModal() && GetModalResult() != plat::mrNone) return;
    // Nor is getting it back from a box the list raised, during a pick or after it.
    if (picking_ || plat::App().InErrorBox()) return;
    SBtNEXT.SetEnabled(false);
    // Selecting row 1 picks the first scenario. An empty list has only the fixed row, so nothing
    // is picked and the button stays disabled.
    if (dg1.RowCount() > 1) dg1.SetRow(1);
}

void TF04_SIDE::SBtNEXTClick() {
    PlaySoundEffect(253);
    // The list closes before the next window opens; the campaign page is shown without waiting,
    // while the briefing runs modally inside this handler.
    Close();
    if (GGameMode == gmCampaign) {
        if (F130_TEKST) {
            F130_TEKST->tag = 1;
            F130_TEKST->Show();
        }
        return;
    }
    if (F08_UVOD) F08_UVOD->ShowModal();
}

void TF04_SIDE::SBtBACKClick() {
    PlaySoundEffect(253);
    if (dg1.RowCount() > 1) dg1.SetRow(1);
    Close();
}

// The player's flag is left out because a campaign pick draws it too.
void TF04_SIDE::ShowSummaryLabels(bool show) {
    for (plat::Control* c : std::initializer_list<plat::Control*>{&lbOBJ1, &lbOBJ2, &lbCILJ1, &lbCILJ2, &lbTIME, &Label1,
                                                                 &lbVREME, &lbPARE, &LbVS, &lbPC, &IM2zastava,
                                                                 &lbHUMAN})
        c->SetVisible(show);
}
