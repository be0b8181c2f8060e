/*
 * Runs the battle's menu page: ShowHeadquartersModal opens it, FormPaint draws the background, the
 * flag and the unit table from the global game state, and the buttons open other pages or leave
 * the battle. Giving up the mission takes a detour: the click sets gEndMissionPending and closes
 * the window, then the hide handler sees the flag and posts EndMission. The constructor puts the
 * window in F95_HQ and the destructor takes it out again.
 */
#include "screens/headquarters.h"

#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "battle/sound.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "rules/battle_display.h"
#include "rules/mission_state.h"
#include "rules/objectives.h"
#include "screens/battle_window_calls.h"
#include "screens/briefing.h"
#include "screens/fleet_list.h"
#include "screens/help_page.h"
#include "screens/purchase_window.h"
#include "screens/screen_look.h"
#include "screens/tutorial.h"
#include "screens/window_pictures.h"

TF95_HQ* F95_HQ = nullptr;

namespace {

// Rows start at y 72 and are 25 apart, so the 21st begins at 572 and its 21-pixel picture ends at
// 593, just inside the divider's end at 595.
constexpr int kRowsPerColumn = 21;
constexpr int kListedUnits = 2 * kRowsPerColumn;
TWindowPictures gPictures;
// Set by EXIT TO MENU: the mission ends once the headquarters has closed.
bool gEndMissionPending = false;

// The fleet list at page `mode` (1 own fleet, 2 losses), repainted for it.
void ShowFleetList(std::uint8_t mode) {
    PlaySoundEffect(253);
    // Set before Show, so that the repaint finds the new page number.
    GFleetScreenMode = mode;
    if (F90_FLOTA != nullptr) {
        F90_FLOTA->Show();
        F90_FLOTA->Invalidate();
    }
}

plat::SpeedButton& MakeButton(plat::Form& f, const std::string& caption, int left, int top, plat::Color colour,
                              const std::string& hint) {
    plat::SpeedButton& b = f.Make<plat::SpeedButton>(caption);
    b.SetBounds(left, top, 187, 33);
    b.flat = true;
    ConfigureFont(b, "Courier New", 16, true, colour);
    if (!hint.empty()) {
        b.hint = hint;
        b.showHint = true;
    }
    return b;
}

plat::Label& MakeTitle(plat::Form& f, int left, int top, plat::Color colour) {
    plat::Label& l = TitleLabel(f, "HQ", left, top, 40, colour);
    l.Font().bold = true;
    l.AdjustSize();
    return l;
}

// Slots count from 1: the first one read is ComputerUnitBase + 1.
int LiveComputerUnits() {
    int n = 0;
    for (int i = 1; i <= GComputerUnitCount; ++i) {
        if (GUnits[ComputerUnitBase + i].Alive != 0) ++n;
    }
    return n;
}

// A unit's picture facing east, on a blue tile, shrunk into r.
void DrawEastPicture(plat::Canvas& c, int spriteRow, const plat::Rect& r) {
    // The tile bitmap is shared scratch space: it is remade when its size differs, and filled each
    // time so that the previous unit does not show around this one.
    if (GTileBitmap.Width() != TileSize || GTileBitmap.Height() != TileSize) GTileBitmap = plat::Bitmap(TileSize, TileSize);
    GTileBitmap.Fill(plat::clBlue);
    // A sprite row holds eight pictures and the first faces east: row 3 starts at picture 24.
    GPlayerSprites.Draw(GTileBitmap.Canvas(), 0, 0, spriteRow * 8);
    c.StretchDraw(r, GTileBitmap);
}

// Squares of 3 pixels, 5 apart: a count of 4 at x 182 gives squares at 182, 187, 192 and 197, and
// zero draws nothing. The brush stays solid, so the caller clears it before writing text.
void DrawPips(plat::Canvas& c, int x, int y, int count, plat::Color colour) {
    c.brush.style = plat::BrushStyle::Solid;
    c.brush.color = colour;
    for (int k = 0; k < count; ++k) c.FillRect(plat::Rect{x + 5 * k, y, x + 5 * k + 3, y + 3});
}

}  // namespace

// The controls are reference members, so they have to be made in the initialiser list. The two HQ
// titles lie 3 pixels apart across and 2 down, so the pair reads as one title with a shadow.
TF95_HQ::TF95_HQ()
    : Label1(MakeTitle(*this, 75, 8, plat::clYellow)),
      lbHQ(MakeTitle(*this, 72, 6, plat::clBlack)),
      IMzastava(Make<plat::Image>()),
      Shape2(Make<plat::Shape>()),
      btBUY(MakeButton(*this, "PURCHASE NEW UNITS", 573, 19, plat::clBlack, "Purchase new units")),
      BTobj(MakeButton(*this, "OBJECTIVE", 574, 66, plat::clBlack, "Mission objective, victory conditions, quick help")),
      btORDER(MakeButton(*this, "ORDER OF BATTLE", 574, 114, plat::clBlack, "")),
      btLOSSES(MakeButton(*this, "DESTROYED UNITS", 574, 161, plat::clBlack, "List of friendly/enemy destroyed units")),
      sbtTUTOR(MakeButton(*this, "TUTORIAL", 575, 208, plat::clBlack, "")),
      btHELP(MakeButton(*this, "HELP", 575, 254, plat::clBlack, "")),
      btEND(MakeButton(*this, "EXIT TO MENU", 575, 424, plat::clBlack, "QUIT THE GAME AND BACK TO MENU")),
      btWIN(MakeButton(*this, "EXIT TO WINDOWS", 574, 471, plat::clRed, "")),
      btRETURN(MakeButton(*this, "RETURN TO GAME", 573, 519, plat::clNavy, "")) {
    F95_HQ = this;
    borderStyle = plat::BorderStyle::None;
    SetWindowState(plat::WindowState::Maximized);
    ConfigureFont(*this, "Arial", 11, false, plat::clWindowText);
    showHint = true;
    IMzastava.SetBounds(13, 13, 52, 33);
    Shape2.SetBounds(13, 50, 553, 1);

    btBUY.onClick = [this] { btBUYClick(); };
    BTobj.onClick = [this] { BTobjClick(); };
    btORDER.onClick = [this] { btORDERClick(); };
    btLOSSES.onClick = [this] { btLOSSESClick(); };
    sbtTUTOR.onClick = [this] { sbtTUTORClick(); };
    btHELP.onClick = [this] { btHELPClick(); };
    btEND.onClick = [this] { btENDClick(); };
    btWIN.onClick = [this] { btWINClick(); };
    btRETURN.onClick = [this] { btRETURNClick(); };
    onShow = [] { gPictures.Reset(); };
    onPaint = [this] { FormPaint(); };
    // Runs at an ordinary return to the game too, so the flag decides. It is cleared before the
    // call is posted, which keeps a later hide from ending the mission again.
    onHide = [] {
        if (!gEndMissionPending) return;
        gEndMissionPending = false;
        plat::App().PostCall([] { EndMission(); });
    };
}

TF95_HQ::~TF95_HQ() {
    // If another window has taken the pointer over, it is left alone.
    if (F95_HQ == this) F95_HQ = nullptr;
}

void TF95_HQ::FormPaint() {
    plat::Bitmap back;
    const char* file = GGameMode == gmDeathMatch ? "\\BMP\\MENI\\GOTOVHOOD.BMP" : "\\BMP\\MENI\\HQ.BMP";
    if (gPictures.Load(file, back)) GetCanvas().Draw(0, 0, back);
    // Nations count from 1 and flag pictures from 0, so nation 3 uses flag 2; nation 0 draws no
    // flag.
    if (GPlayerNation >= 1) GNavyFlags.Draw(IMzastava.GetCanvas(), 0, 0, GPlayerNation - 1);
    IMzastava.Invalidate();
    DrawHQFleetStatus();
}

void TF95_HQ::DrawHQFleetStatus() {
    plat::Canvas& c = GetCanvas();
    c.brush.style = plat::BrushStyle::Clear;
    c.pen = plat::Pen{};
    c.font = plat::Font{};
    c.font.name = "Arial";

    // Progress is shown for the first objective; a kind other than the two below leaves the line
    // empty and nothing is drawn.
    const TObjectiveRec& goal = GObjectives[1];
    std::string line;
    if (goal.Kind == okEscort) {
        line = "MISSION OBJECTIVE: Safely escorted ships: " + std::to_string(goal.Counter);
        c.font.SetSize(ScaledFontSize(10));
    } else if (goal.Kind == okDestroyAll) {
        line = "TOTAL ACTIVE ENEMY UNITS: " + std::to_string(LiveComputerUnits());
        c.font.bold = true;
        c.font.SetSize(ScaledFontSize(11));
    }
    if (!line.empty()) {
        c.font.color = plat::clYellow;
        // Yellow first, then black one pixel up and left: in the other order the shadow would
        // cover the text.
        c.TextOut(180, 26, line);
        c.font.color = plat::clBlack;
        c.TextOut(179, 25, line);
    }

    // The first live units in slot order, whatever their slots.
    std::vector<std::uint16_t> listed;
    // Counts on after the list is full, as it decides whether the second column's headings are
    // needed: 22 live units bring them, 21 do not. The list itself stops at 42.
    int live = 0;
    for (int i = 1; i <= GNOBROD; ++i) {
        const std::uint16_t id = static_cast<std::uint16_t>(PlayerUnitBase + i);
        if (GUnits[id].Alive == 0) continue;
        ++live;
        if (static_cast<int>(listed.size()) < kListedUnits) listed.push_back(id);
    }

    c.font = plat::Font{};
    c.font.name = "Arial";
    c.font.SetSize(ScaledFontSize(9));
    auto header = [&](int dx) {
        c.font.color = plat::clRed;
        c.TextOut(179 + dx, 56, "Fire");
        c.font.color = plat::clBlack;
        c.TextOut(214 + dx, 56, "Armor");
        c.font.color = plat::clNavy;
        c.TextOut(265 + dx, 56, "Speed");
    };
    header(0);
    if (live > kRowsPerColumn) {
        header(300);
        c.pen.color = plat::clBlack;
        c.MoveTo(305, 49);
        c.LineTo(305, 595);
    }

    for (std::size_t k = 0; k < listed.size(); ++k) {
        const TUnitRec& u = GUnits[listed[k]];
        const TUnitType& type = GUnitTypes[u.TIP];
        // Units fill the left column downwards, then the right one: k = 25 gives column 1 and row
        // 4, so x0 is 310 and y is 172.
        const int column = static_cast<int>(k) / kRowsPerColumn;
        const int x0 = column == 0 ? 10 : 310;
        const int y = 72 + 25 * (static_cast<int>(k) % kRowsPerColumn);
        c.font.color = plat::clBlack;
        c.brush.style = plat::BrushStyle::Solid;
        c.brush.color = plat::clYellow;
        c.TextOut(x0, y, type.Code.View());
        c.brush.style = plat::BrushStyle::Clear;
        const std::string name(u.IME.View());
        c.font.color = plat::clNavy;
        c.TextOut(x0 + 21, y + 1, name);
        c.font.color = plat::clYellow;
        c.TextOut(x0 + 20, y, name);
        DrawEastPicture(c, type.SpriteRow, plat::Rect{x0 + 141, y, x0 + 162, y + 21});
        // A two-cell unit has its second picture in the next sprite row. It goes 21 pixels to the
        // left, touching the first, so both read as one unit facing east.
        if (IsTwoCellType(u.TIP)) DrawEastPicture(c, type.SpriteRow + 1, plat::Rect{x0 + 120, y, x0 + 141, y + 21});
        DrawPips(c, x0 + 172, y + 5, u.PALJBA, plat::clRed);
        DrawPips(c, x0 + 205, y + 5, u.oklop, plat::clBlack);
        DrawPips(c, x0 + 258, y + 5, u.Speed, plat::clNavy);
        c.brush.style = plat::BrushStyle::Clear;
    }
}

void TF95_HQ::btBUYClick() {
    PlaySoundEffect(253);
    // The headquarters stays open while the battle window is hidden; btRETURNClick shows that
    // window again.
    HideBattleWindow();
    if (F6_KUPI != nullptr) F6_KUPI->Show();
}

void TF95_HQ::BTobjClick() {
    PlaySoundEffect(253);
    if (F08_UVOD != nullptr) F08_UVOD->Show();
}

void TF95_HQ::btORDERClick() { ShowFleetList(1); }

void TF95_HQ::btLOSSESClick() { ShowFleetList(2); }

void TF95_HQ::sbtTUTORClick() {
    PlaySoundEffect(253);
    if (FTUTOR != nullptr) FTUTOR->ShowFirstPageModal();
}

void TF95_HQ::btHELPClick() {
    PlaySoundEffect(253);
    OpenHelpPage();
}

void TF95_HQ::btENDClick() {
    PlaySoundEffect(253);
    // Any answer but Yes returns before any state has changed.
    if (plat::MessageDlg("Are you sure you want to quit the mission?", plat::MsgIcon::Question,
                         plat::MsgButtons::YesNo) != plat::mrYes)
        return;
    GMissionOver = 1;
    GMissionResult = mrAborted;
    // EndMission shows the end-of-mission window and clears the battle; it
    // runs once this handler and the headquarters' loop are done.
    gEndMissionPending = true;
    // Closed after the flag is set, because the hide handler reads it; set later, it would miss
    // this hide and EndMission would not be posted.
    Close();
    CloseBattleWindow();
}

void TF95_HQ::btWINClick() {
    PlaySoundEffect(253);
    if (plat::MessageDlg("Are you sure you want to quit the game?", plat::MsgIcon::Question,
                         plat::MsgButtons::YesNo) != plat::mrYes)
        return;
    // This path does not set gEndMissionPending or a mission result, so closing here does not ask
    // for EndMission.
    GMissionOver = 1;
    HideBattleWindow();
    Close();
    CloseBattleWindow();
    BattleWindowLinks().RestoreDisplayMode();
    BattleWindowLinks().CloseMainMenu();
}

void TF95_HQ::btRETURNClick() {
    PlaySoundEffect(253);
    Close();
    // Needed after a visit to the purchase window, since btBUYClick hid the battle window.
    ShowBattleWindow();
}

void ShowHeadquartersModal() {
    if (F95_HQ == nullptr) return;
    F95_HQ->ShowModal();
}
