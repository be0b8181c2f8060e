/*
 * Shows one form as either of two pages, so its tag must be set before it is activated.
 * FormActivate prepares the page and, for tag 1, loads the nation's text into the memo. For tag 0
 * FormPaint draws the panels from the layout file, and PickLevel writes the choice to GDifficulty.
 * Button1Click closes the page and leads on to the briefing or the scenario list.
 */
#include "screens/level_page.h"

#include <string>

#include "battle/sound.h"
#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "screens/briefing.h"
#include "screens/scenario_list.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TF130_TEKST* F130_TEKST = nullptr;

namespace {

constexpr int Y0 = 88;  // top of the level panels
constexpr int T = TileSize;

plat::SpeedButton& LevelButton(plat::Form& f, const std::string& caption, int x) {
    auto& b = f.Make<plat::SpeedButton>(caption);
    b.flat = true;
    b.SetBounds(x, 311, 217, 33);
    b.Font().name = "Arial";
    b.Font().bold = true;
    return b;
}

void SetLevelFont(plat::SpeedButton& b, bool picked) {
    b.Font().SetSize(picked ? 14 : 10);
    b.Font().color = picked ? plat::clYellow : plat::clRed;
}

}  // namespace

TF130_TEKST::TF130_TEKST()
    : SBtCAD(LevelButton(*this, "CADET", 37)),
      SBtCAP(LevelButton(*this, "CAPTAIN", 291)),
      SBtADM(LevelButton(*this, "ADMIRAL", 545)),
      LbTEZINA(MakeLabel(*this, "SELECT DIFFICULTY LEVEL", 286, 450, 16, plat::clYellow)),
      Button1(Make<plat::Button>("OK")),
      Memo(Make<plat::Memo>()),
      LevelLabels(51, 15, false) {
    F130_TEKST = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(804, 578);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);

    Button1.SetBounds(328, 546, 145, 31);
    ConfigureFont(Button1, "Arial", 19, true, plat::clWindowText);

    Memo.SetBounds(33, 38, 737, 505);
    Memo.readOnly = true;
    Memo.border = false;
    Memo.alignment = plat::Alignment::Center;
    Memo.SetColor(plat::clSilver);
    Memo.Hide();

    SBtCAD.onClick = [this] { SBtCADClick(); };
    SBtCAP.onClick = [this] { SBtCAPClick(); };
    SBtADM.onClick = [this] { SBtADMClick(); };
    Button1.onClick = [this] { Button1Click(); };
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    onClose = [this](plat::CloseAction& a) { FormClose(a); };
}

TF130_TEKST::~TF130_TEKST() {
    if (F130_TEKST == this) F130_TEKST = nullptr;
}

void TF130_TEKST::FormActivate() {
    // A modal page that is already closing is only getting the focus back on
    // its way out (after the scenario list): it must not reset the level.
    if (IsModal() && GetModalResult() != plat::mrNone) return;
    Memo.Hide();
    LbTEZINA.Hide();
    // The difficulty page starts at captain, matching the button highlighted below; the nation
    // page leaves the level as it is.
    if (tag == 0) GDifficulty = dfCaptain;
    SetLevelFont(SBtCAD, false);
    SetLevelFont(SBtCAP, true);
    SetLevelFont(SBtADM, false);
    // Hidden for both pages; with tag 0 FormPaint shows them again.
    SBtCAD.Hide();
    SBtCAP.Hide();
    SBtADM.Hide();
    if (tag != 1) return;
    Memo.Show();
    Memo.Font().SetSize(12);
    const char* file = nullptr;
    switch (GPlayerNation) {
        case naUSA: file = "\\BAZE\\TXT\\USA.TXT"; break;
        case naGermany:
            file = "\\BAZE\\TXT\\ger.TXT";
            Memo.Font().SetSize(ScaledFontSize(10));
            break;
        case naBritain: file = "\\BAZE\\TXT\\GB.TXT"; break;
        case naJapan: file = "\\BAZE\\TXT\\JAP.TXT"; break;
        default: break;
    }
    // Any other nation leaves file null: the memo is shown, but nothing is loaded into it.
    if (file) gPictures.Read(file, [&] { Memo.LoadFromFile(plat::GamePath(GGameDir, file)); });
}

void TF130_TEKST::FormPaint() {
    if (tag != 0) return;
    gPictures.Read("\\BMP\\MR_CIN.BMP", [this] { LoadLevelLabelImages(); });
    plat::Canvas& c = GetCanvas();
    gPictures.Draw(c, 0, 0, "\\BMP\\MENI\\TIRP.BMP");
    SBtCAD.Show();
    SBtCAP.Show();
    SBtADM.Show();
    LbTEZINA.Show();
    DrawLevelOverview();
    c.pen = plat::Pen{};
    c.pen.color = plat::clGray;
    c.brush.color = plat::clGray;
    c.brush.style = plat::BrushStyle::Solid;
    c.Rectangle(26, 75, 102, 168);
    c.Rectangle(274, 75, 350, 168);
    c.Rectangle(524, 75, 600, 168);
    const struct {
        const char* file;
        int x;
    } portraits[] = {{"\\BMP\\1\\LEV1.JPG", 23}, {"\\BMP\\1\\LEV2.JPG", 271}, {"\\BMP\\1\\LEV3.JPG", 521}};
    for (const auto& p : portraits) gPictures.Draw(c, p.x, 72, p.file);
}

void TF130_TEKST::LoadLevelLabelImages() {
    // The labels never change: built at the first paint, kept for the run.
    if (LevelLabels.Count() == 8) return;
    // Also drops what a build that broke off part-way has left, so that indexes 0 to 7 match the
    // sheet.
    LevelLabels.Clear();
    plat::Bitmap work;
    work.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\bmPOM1.BMP"));
    plat::Bitmap sheet;
    sheet.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\MR_CIN.BMP"));
    work.SetSize(51, 15);
    for (int j = 0; j < 8; ++j) {
        // Labels lie 16 pixels apart in the sheet but are 15 high, so one line between them is
        // skipped: label 3 starts at y 48.
        work.Canvas().CopyRect(plat::Bounds(0, 0, 51, 15), sheet.Canvas(), plat::Bounds(0, 16 * j, 51, 15));
        LevelLabels.Add(work);
    }
}

void TF130_TEKST::DrawLevelOverview() {
    plat::Canvas& c = GetCanvas();
    c.pen = plat::Pen{};
    c.pen.color = plat::clBlue;
    c.brush.color = plat::clBlue;
    c.brush.style = plat::BrushStyle::Solid;
    // Each panel is five by five tiles with a 3-pixel margin: panel 2 runs from 7 * T - 3 to 12 *
    // T + 3 across.
    for (int i = 1; i <= 3; ++i) c.Rectangle(T * (6 * i - 5) - 3, Y0 - 3, 6 * T * i + 3, Y0 + 5 * T + 3);
    // The panels stay drawn when the layout cannot be read.
    gPictures.Read("/BAZE/LEVEL.TXT", [this] {
        plat::TextReader in(plat::GamePath(GGameDir, "/BAZE/LEVEL.TXT"));
        while (!in.Eof()) {
            // Four numbers are taken from a line and the rest is skipped. Each is cut to its low
            // byte, so 256 becomes 0 and -1 becomes 255; DrawLevelEntry checks the ranges.
            const auto p = static_cast<std::uint8_t>(in.ReadInt() & 0xFF);
            const auto x = static_cast<std::uint8_t>(in.ReadInt() & 0xFF);
            const auto row = static_cast<std::uint8_t>(in.ReadInt() & 0xFF);
            const auto t = static_cast<std::uint8_t>(in.ReadInt() & 0xFF);
            in.ReadLn();
            DrawLevelEntry(p, x, row, t);
        }
    });
}

// Below 10, p is a panel and the entry a unit placed by tile. From 10 on, its tens give the panel
// and the entry is a label placed by pixel: p = 25 means panel 2.
void TF130_TEKST::DrawLevelEntry(std::uint8_t p, std::uint8_t x, std::uint8_t row, std::uint8_t t) {
    plat::Canvas& c = GetCanvas();
    c.pen = plat::Pen{};
    c.pen.color = plat::clGray;
    c.pen.width = 3;
    c.brush.style = plat::BrushStyle::Clear;
    // Entries the file cannot mean (a panel past the three, a type the game
    // does not have, a label past the sheet) are left out.
    if (p < 10) {
        if (p < 1 || p > 3) return;
        if (t > 150 || !GUnitTypes[t].Defined()) return;
        const int image = 8 * GUnitTypes[t].SpriteRow + 6;
        // Columns and rows count from 1: p = 2 and x = 1 give 7 * T, the left edge of panel 2, and
        // row 1 gives Y0.
        const int px = T * (6 * p + x - 6);
        const int py = Y0 + T * (row - 1);
        GPlayerSprites.Draw(c, px, py, image);
        // The second cell's picture is one sprite row on, eight pictures later, and goes one tile
        // below.
        if (IsTwoCellType(t)) GPlayerSprites.Draw(c, px, py + T, image + 8);
        return;
    }
    const int q = p / 10;
    if (q > 3) return;
    const int px = T * (6 * q - 5) + x;
    // A row of 74 lands on the panels' top edge Y0; smaller values lie above it.
    const int py = row + Y0 - 74;
    // Type 10 draws an empty frame of a label's size instead of an image.
    if (t == 10) {
        c.Rectangle(px, py, px + 51, py + 15);
        return;
    }
    if (t > 7) return;
    LevelLabels.Draw(c, px, py, t);
}

// Sets all three fonts, so that the previous pick loses its highlight.
void TF130_TEKST::PickLevel(std::uint8_t level) {
    PlaySoundEffect(253);
    GDifficulty = level;
    SetLevelFont(SBtCAD, level == dfCadet);
    SetLevelFont(SBtCAP, level == dfCaptain);
    SetLevelFont(SBtADM, level == dfAdmiral);
}

void TF130_TEKST::SBtCADClick() { PickLevel(dfCadet); }
void TF130_TEKST::SBtCAPClick() { PickLevel(dfCaptain); }
void TF130_TEKST::SBtADMClick() { PickLevel(dfAdmiral); }

void TF130_TEKST::FormClose(plat::CloseAction& /*action*/) {}

void TF130_TEKST::Button1Click() {
    PlaySoundEffect(253);
    Memo.Clear();
    // Closed before the next window runs modally inside this handler. When that one returns, this
    // page may be activated once more, and the modal-result test in FormActivate then keeps the
    // chosen level.
    Close();
    if (tag == 1) {
        if (F08_UVOD) F08_UVOD->ShowModal();
        return;
    }
    FillScenarioGrid();
    if (F04_SIDE) F04_SIDE->ShowModal();
}
