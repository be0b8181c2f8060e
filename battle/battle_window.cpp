// The battle window: its controls, its activation (which sets a battle up),
// its repaint, buttons, keys and timers, and the display the rules draw on.
#include "battle/battle_window.h"

#include <algorithm>
#include <string>

#include "battle/calls_to_screens.h"
#include "battle/ship_overlay.h"
#include "battle/sound.h"
#include "data/air_placement_list.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/move_range.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/rule_helpers.h"
#include "rules/turn.h"

// Set at the end of the constructor and cleared by the destructor of that same window; null while
// no window is registered.
TForm1* Form1 = nullptr;

plat::Bitmap GPanelBitmap;
plat::Bitmap GPanelMask;
plat::Bitmap GPanelMask2;
// 0 tells the next FormActivate to load the panel pictures; 1 tells it to leave them alone.
std::uint8_t GPanelBitmapsMade = 0;

namespace {

constexpr int kClick = 253;

// Edits a copy of the control's font and sets it back, so attributes not passed here keep their
// values. The colour is not one of them: leaving it out resets it to clWindowText.
void StyleFont(plat::Control& c, const char* face, int height, bool bold, plat::Color colour = plat::clWindowText) {
    plat::Font f = c.GetFont();
    f.name = face;
    f.SetHeight(height);
    f.bold = bold;
    f.color = colour;
    c.SetFont(f);
}

// Hands back the same control with its own type, so a cursor or colour can be set in the same
// expression as the bounds.
template <class T>
T& Placed(T& c, int left, int top, int width, int height) {
    c.SetBounds(left, top, width, height);
    return c;
}

plat::Bitmap LoadPicture(const char* relative) {
    plat::Bitmap b;
    b.LoadFromFile(plat::GamePath(GGameDir, relative));
    return b;
}

}  // namespace

TForm1::TForm1()
    : EKR(Make<plat::PaintBox>()),
      ISPIS(Make<plat::PaintBox>()),
      PBAVION(Make<plat::PaintBox>()),
      SMPBox(Make<plat::PaintBox>()),
      Plevi(Make<plat::PaintBox>()),
      Pgore(Make<plat::PaintBox>()),
      Pdole(Make<plat::PaintBox>()),
      Pdesni(Make<plat::PaintBox>()),
      Panel1(Make<plat::Panel>()),
      IMAGEpaneL(Panel1.Make<plat::Image>()),
      sbtBuy(Panel1.Make<plat::SpeedButton>("Production")),
      BTinfo(Panel1.Make<plat::Button>("INFO")),
      LbSKOR(Panel1.Make<plat::Label>("Bd:0")),
      BtPARE(Panel1.Make<plat::Button>("PARE")),
      sbtSTR(Panel1.Make<plat::SpeedButton>("STR")),
      btHQ(Panel1.Make<plat::SpeedButton>("HQ")),
      LBinfo(Panel1.Make<plat::ListBox>()),
      lbT(Panel1.Make<plat::Label>("1.turn")),
      LBpare(Panel1.Make<plat::Label>("PP:0")),
      lbX(Panel1.Make<plat::Label>("lbX")),
      lbY(Panel1.Make<plat::Label>("lbY")),
      eKOO(Panel1.Make<plat::Edit>()),
      EDGM(Panel1.Make<plat::Edit>()),
      lbENDTURNPORUKA(Panel1.Make<plat::Label>(" END OF PLAYER PHASE ")),
      btSTAND(Make<plat::Button>("Stand")),
      BtREPAIR(Make<plat::Button>("Repair")),
      T1SKROL(this, 30, false),
      Tblink(this, 300, true),
      TMavion(this, 10, true) {
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 564);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clGray);
    StyleFont(*this, "Courier New", 12, false);
    keyPreview = true;

    Placed(EKR, 1, 1, 588, 588).cursor = plat::Cursor::Cross;
    Placed(ISPIS, 590, 200, 205, 257).SetColor(plat::clNavy);
    Placed(PBAVION, 590, 208, 195, 255).SetColor(plat::clNavy);
    StyleFont(PBAVION, "Courier New", 13, true);
    PBAVION.SetVisible(false);
    Placed(SMPBox, 608, 32, 81, 73).SetColor(plat::clBlack);
    SMPBox.cursor = plat::Cursor::Cross;
    Placed(Plevi, 0, 0, 4, 590).cursor = plat::Cursor::SizeWE;
    Placed(Pgore, 4, 0, 792, 4).cursor = plat::Cursor::SizeNS;
    Placed(Pdole, 4, 596, 792, 4).cursor = plat::Cursor::SizeNS;
    Placed(Pdesni, 796, 0, 4, 600).cursor = plat::Cursor::SizeWE;

    Placed(Panel1, kPanelLeft, 466, 207, 131).SetColor(plat::clSilver);
    StyleFont(Panel1, "Arial", 12, true);
    Placed(IMAGEpaneL, 0, 92, 200, 39);
    Placed(sbtBuy, 1, 4, 65, 17);
    StyleFont(sbtBuy, "Arial", 12, true, plat::clRed);
    Placed(BTinfo, 32, 17, 33, 17);
    LbSKOR.SetPos(80, 4);
    StyleFont(LbSKOR, "Courier New", 13, true, plat::clRed);
    LbSKOR.SetTransparent(true);
    Placed(BtPARE, 97, 0, 16, 25);
    Placed(sbtSTR, 150, 4, 30, 17);
    StyleFont(sbtSTR, "Courier New", 12, true);
    sbtSTR.hint = "Switch to Strategic/Tactical view";
    sbtSTR.showHint = true;
    Placed(btHQ, 180, 4, 26, 17);
    btHQ.hint = "HQ Window";
    btHQ.showHint = true;
    Placed(LBinfo, 1, 23, 200, 74).SetColor(plat::clGray);
    StyleFont(LBinfo, "Small Fonts", 9, true, plat::clYellow);
    LBinfo.itemHeight = 11;
    for (plat::Label* l : {&lbT, &LBpare, &lbX, &lbY}) {
        StyleFont(*l, "Arial", 13, true);
        l->SetTransparent(true);
    }
    lbT.SetPos(2, 96);
    LBpare.SetPos(51, 96);
    LBpare.Font().color = plat::clRed;
    LBpare.hint = "Production Points";
    LBpare.showHint = true;
    lbX.SetAlignment(plat::Alignment::Right);
    lbX.SetPos(149, 96);
    lbX.hint = "Current cursor X coordinate";
    lbX.showHint = true;
    lbY.SetAlignment(plat::Alignment::Right);
    lbY.SetPos(178, 96);
    lbY.hint = "Current cursor Y coordinate";
    lbY.showHint = true;
    Placed(eKOO, -154, 42, 195, 22).SetColor(plat::clBlack);
    StyleFont(eKOO, "Arial", 11, true, plat::clYellow);
    eKOO.SetVisible(false);
    Placed(EDGM, 184, 24, 89, 23);
    EDGM.SetVisible(false);
    lbENDTURNPORUKA.SetAutoSize(false);
    Placed(lbENDTURNPORUKA, 0, 112, 202, 17);
    lbENDTURNPORUKA.SetAlignment(plat::Alignment::Center);
    lbENDTURNPORUKA.SetColor(plat::clYellow);
    StyleFont(lbENDTURNPORUKA, "Arial", 13, true);

    Placed(btSTAND, 657, 470, 41, 17);
    StyleFont(btSTAND, "Arial", 12, true);
    btSTAND.hint = "Unit stands and turns on radar";
    btSTAND.showHint = true;
    Placed(BtREPAIR, 698, 470, 42, 17);
    StyleFont(BtREPAIR, "Arial", 12, true);
    BtREPAIR.hint = "Repair unit";
    BtREPAIR.showHint = true;

    onActivate = [this] { FormActivate(); };
    onDeactivate = [this] { FormDeactivate(); };
    onHide = [this] { StopEdgeScroll(); };
    onPaint = [this] { FormPaint(); };
    onClose = [this](plat::CloseAction& a) { FormClose(a); };
    onKeyDown = [this](plat::KeyCode& k, plat::ShiftState s) { FormKeyDown(k, s); };
    onMouseMove = [this](plat::ShiftState, int, int) { FormMouseMove(); };
    Panel1.onMouseMove = [this](plat::ShiftState, int, int) { Panel1MouseMove(); };
    PBAVION.onMouseMove = [this](plat::ShiftState, int, int) { PBAVIONMouseMove(); };
    LBinfo.onMouseMove = [this](plat::ShiftState, int, int) { LBinfoMouseMove(); };
    for (plat::Control* c : std::initializer_list<plat::Control*>{&btHQ, &sbtSTR, &BTinfo, &btSTAND, &BtREPAIR})
        c->onMouseMove = [this](plat::ShiftState, int, int) { btHQMouseMove(); };
    Plevi.onMouseMove = [this](plat::ShiftState, int, int) { PleviMouseMove(); };
    Pgore.onMouseMove = [this](plat::ShiftState, int, int) { PgoreMouseMove(); };
    Pdole.onMouseMove = [this](plat::ShiftState, int, int) { PdoleMouseMove(); };
    Pdesni.onMouseMove = [this](plat::ShiftState, int, int) { PdesniMouseMove(); };
    // Off a strip onto anything but another strip: no more scrolling. Pushed
    // on past the screen's edge, the pointer still asks for the scroll.
    for (plat::PaintBox* strip : {&Plevi, &Pgore, &Pdole, &Pdesni})
        strip->onMouseLeave = [this] {
            if (!PointerOnEdgeStrip() && !PointerPastScrollEdge()) StopEdgeScroll();
        };
    SMPBox.onMouseDown = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) { SMPBoxMouseDown(b, s, x, y); };
    // The mini-map is not an edge strip: moving onto it ends a scroll.
    SMPBox.onMouseMove = [this](plat::ShiftState, int, int) { SMPBoxMouseMove(); };
    EKR.onMouseDown = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) { EKRMouseDown(b, s, x, y); };
    EKR.onMouseMove = [this](plat::ShiftState s, int x, int y) { EKRMouseMove(s, x, y); };
    EKR.onMouseUp = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) { EKRMouseUp(b, s, x, y); };
    PBAVION.onMouseDown = [this](plat::MouseButton b, plat::ShiftState s, int x, int y) { PBAVIONMouseDown(b, s, x, y); };
    btSTAND.onClick = [this] { btSTANDClick(); };
    sbtSTR.onClick = [this] { sbtSTRClick(); };
    btHQ.onClick = [this] { btHQClick(); };
    sbtBuy.onClick = [this] { sbtBuyClick(); };
    BTinfo.onClick = [this] { BTinfoClick(); };
    BtPARE.onClick = [this] { BtPAREClick(); };
    BtREPAIR.onClick = [this] { BtREPAIRClick(); };
    T1SKROL.onTimer = [this] { plat::App().Guard([this] { T1SKROLTimer(); }); };
    Tblink.onTimer = [this] { plat::App().Guard([this] { TblinkTimer(); }); };
    TMavion.onTimer = [this] { plat::App().Guard([this] { TMavionTimer(); }); };

    // The panel pictures are checked when the window is made: a game folder
    // without them is reported at start-up, not by every battle that cannot start.
    MakePanelBitmaps();
    Form1 = this;
    previousDisplay_ = &BattleDisplay();
    SetBattleDisplay(this);
}

// Undoes only what still belongs to this window: if another display or form has been registered
// since, that registration stays. A previous display equal to this window would dangle, so it is
// replaced by null.
TForm1::~TForm1() {
    if (&BattleDisplay() == this) SetBattleDisplay(previousDisplay_ == this ? nullptr : previousDisplay_);
    if (Form1 == this) Form1 = nullptr;
}

// These two let the inline ToggleMiniMapViewRect() in the class definition read the scroll origin
// without the header declaring the scroll globals.
int TForm1::GScrollXNow() { return GScrollX; }
int TForm1::GScrollYNow() { return GScrollY; }

// Loads all three files into locals before changing anything, so a failed load leaves the earlier
// pictures in place. FormActivate depends on this when it reports the error and lets the battle go
// on. The made flag is raised last, once everything is in place.
void TForm1::MakePanelBitmaps() {
    plat::Bitmap mask = LoadPicture("\\BMP\\MENI\\maska.BMP");
    plat::Bitmap mask2 = LoadPicture("\\BMP\\MENI\\maska2.BMP");
    plat::Bitmap small = LoadPicture("\\BMP\\MENI\\MALIbrod.BMP");
    GPanelBitmap = plat::Bitmap(205, 290);
    GPanelMask = std::move(mask);
    GPanelMask.transparent = false;
    GPanelMask2 = std::move(mask2);
    GPanelMask2.transparent = false;
    IMAGEpaneL.SetPicture(small);
    GPanelBitmapsMade = 1;
}

void TForm1::FreePanelBitmaps() {
    // The pixels stay until the next activation makes them again: a battle
    // that ends inside one of this window's handlers closes the window while
    // the handler may still draw the panel.
    GPanelBitmapsMade = 0;
}

void TForm1::FormActivate() {
    HidePhaseBanner();
    SetWindowState(plat::WindowState::Maximized);
    const bool developer = GFINALE == 0;
    BtPARE.SetVisible(developer);
    LbSKOR.SetVisible(developer);
    BTinfo.SetVisible(developer);
    if (GPanelBitmapsMade == 0) {
        // Pictures that went missing since start-up are reported once; the
        // panel keeps the pictures it had and the battle goes on.
        try {
            MakePanelBitmaps();
        } catch (const plat::FileError& e) {
            GPanelBitmapsMade = 1;
            plat::App().ShowError(e.what());
        }
    }
    // The state that made a button refuse may have ended while another window had the focus.
    ShowOrderButtons();
    // A set-up whose first turn had to wait for this window starts it now.
    if (GStartTurnPending != 0) {
        StartPendingTurn();
        return;
    }
    if (GVREME != 0 && GGameLoaded == 0) return;
    SetUpBattle();
}

void TForm1::SetUpBattle() {
    ++setUps_;
    PrepareBattleRules();
    btHQ.SetEnabled(true);
    // Nothing is repairable until the first turn selects a unit.
    repairAllowed_ = false;
    ShowOrderButtons();
    GAirList.Reset();
    // Every battle opens in the tactical view with Stand usable, whatever the
    // last battle was left showing, and with an origin inside this map.
    sbtSTR.SetCaption("STR");
    sbtSTR.SetEnabled(GMapSizeX != 18 && GMapSizeY != 18);
    btSTAND.SetEnabled(true);
    GScrollX = std::clamp<int>(GScrollX, 0, MaxViewOrigin(GMapSizeX, ViewCellsX));
    GScrollY = std::clamp<int>(GScrollY, 0, MaxViewOrigin(GMapSizeY, ViewCellsY));
    CreateViewBuffers();
    PrepareBackgroundTiles();
    LayoutMiniMap();
    if (GGameLoaded != 0) {
        // Saved games do not keep the corner pieces of diagonal two-cell ships:
        // they go back into the overlay before the first move range is shown.
        GGameLoaded = 0;
        auto rebuild = [](int first, int count) {
            for (int k = 1; k <= count; ++k) {
                const auto id = static_cast<std::uint16_t>(first + k);
                const TUnitRec& u = GUnits[id];
                if ((u.Heading == 1 || u.Heading == 3 || u.Heading == 5 || u.Heading == 7) && IsTwoCellType(u.TIP) &&
                    u.Alive == 1)
                    ::UpdateShipOverlay(id, 0);
            }
        };
        rebuild(PlayerUnitBase, std::min<int>(GNOBROD, 100));
        rebuild(ComputerUnitBase, std::min<int>(GComputerUnitCount, 100));
    }
    // The turn message covers the window at once: under it the label reads
    // the turn it opens, and no cell.
    ShowReadouts(GVREME + 1, 0, 0);
    StartTurn();
    const plat::Point cell = CellUnderPointer();
    ShowReadouts(GVREME, cell.x, cell.y);
    BattleLogClear();
}

void TForm1::ShowReadouts(int turn, int x, int y) {
    lbT.SetCaption(std::to_string(turn) + ". turn");
    lbX.SetCaption(x != 0 ? std::to_string(x) : std::string());
    lbY.SetCaption(x != 0 ? std::to_string(y) : std::string());
}

plat::Point TForm1::CellUnderPointer() const {
    // Where the pointer rests: a window just shown again has not followed it yet.
    const plat::Point o = EKR.ScreenOrigin();
    const plat::Point m = plat::App().MousePos();
    if (!Active() || m.x < o.x || m.y < o.y || m.x >= o.x + EKR.Width() || m.y >= o.y + EKR.Height()) return {0, 0};
    const int s = StrategicViewShown() ? StrategicCellSize() : TileSize;
    const int x = GScrollX + PointerToCell(m.x - o.x, s);
    const int y = GScrollY + PointerToCell(m.y - o.y, s);
    if (!OnMap(x, y)) return {0, 0};
    return {x, y};
}

void TForm1::ShowOrderButtons() {
    // The wait for fire targets, while the loop takes input; it has just given
    // the input back when it reports its end.
    const bool fireWait = IsFireTargetWaitActive() && GInputMode == 2;
    BtREPAIR.SetEnabled(repairAllowed_ && !fireWait && GAirPlacement == 0 && !StrategicViewShown());
    sbtBuy.SetEnabled(buyAllowed_ && !fireWait);
}

void TForm1::FormPaint() {
    // The whole mini-map and its frame are drawn again below: the origin can be
    // brought inside the view shown first.
    ClampOriginForView();
    DrawMiniMap();
    DrawUnitStatusStrip();
    if (GAirPlacement == 0) {
        DrawUnitInfoPanel(GMARKobj, 1);
        plat::Canvas& c = EKR.GetCanvas();
        c.pen.mode = plat::PenMode::NotXor;
        c.brush.style = plat::BrushStyle::Clear;
        GRubberBand = 0;
    } else {
        DrawAirPlacementList();
    }
    IMAGEpaneL.SetBounds(0, Panel1.Height() - 39, 200, 39);
    if (StrategicViewShown()) DrawStrategicView();
    else DrawTacticalView();
    LBpare.SetCaption("PP: " + std::to_string(GPlayerPP));
    ShowOrderButtons();
}

void TForm1::FormClose(plat::CloseAction&) {
    ++closes_;
    StopEdgeScroll();
    // Only lowers the flag, so the next FormActivate loads the pictures again.
    if (GPanelBitmapsMade == 1) FreePanelBitmaps();
}

void TForm1::FormKeyDown(plat::KeyCode& key, plat::ShiftState shift) {
    // Reduces the state to the three modifier keys, so that other bits cannot spoil the
    // comparison. Alt must be held alone: Ctrl+Alt+F4 is ignored.
    const plat::ShiftState mods = shift & (plat::ssShift | plat::ssAlt | plat::ssCtrl);
    if (!plat::IsKeyDown(plat::key::F4) || mods != plat::ssAlt) return;
    // Handled here: the desktop's own Alt+F4 must not close the window a second time.
    key = 0;
    plat::App().MessageBox("GAME OVER. NEXT TIME USE EXIT BUTTON");
    // Raised before Close, so code that runs because of the closing already sees the mission as
    // over.
    GMissionOver = 1;
    Close();
    BattleWindowLinks().RestoreDisplayMode();
    BattleWindowLinks().CloseMainMenu();
}

// A mouse move over the form or one of these controls means the pointer is no longer on an edge
// strip, so the scroll timer stops. Deactivation stops it too, because the window may get no
// further mouse moves to do so.
void TForm1::FormMouseMove() { StopEdgeScroll(); }
void TForm1::Panel1MouseMove() { StopEdgeScroll(); }
void TForm1::PBAVIONMouseMove() { StopEdgeScroll(); }
void TForm1::LBinfoMouseMove() { StopEdgeScroll(); }
void TForm1::btHQMouseMove() { StopEdgeScroll(); }
void TForm1::FormDeactivate() { StopEdgeScroll(); }

void TForm1::btSTANDClick() {
    PlaySoundEffect(kClick);
    // The id is checked before it is used as an index into GUnits. Standing is refused during air
    // placement, in group mode, and in any input mode other than 1.
    if (GAirPlacement != 0 || GMARKobj < PlayerUnitBase || !IsUnitId(GMARKobj) || GInputMode != 1 || GGroupMode == 1)
        return;
    TUnitRec& u = GUnits[GMARKobj];
    if (u.Alive != 1 || u.Acted != 0) return;
    // Standing is ordered as a move to the unit's own cell: a unit at (5, 7) gets X2, Y2 = (5, 7)
    // before MoveUnit runs.
    u.X2 = u.X;
    u.Y2 = u.Y;
    MoveUnit(GMARKobj);
}

void TForm1::sbtSTRClick() {
    PlaySoundEffect(kClick);
    ToggleMiniMapViewRect(GScrollX, GScrollY);
    const int n = StrategicCells();
    const int d = (n - ViewCellsX) / 2;
    if (sbtSTR.Caption() == "STR") {
        GScrollX = std::clamp<int>(GScrollX - d, 0, MaxViewOrigin(GMapSizeX, n));
        GScrollY = std::clamp<int>(GScrollY - d, 0, MaxViewOrigin(GMapSizeY, n));
        btSTAND.SetEnabled(false);
        sbtSTR.SetCaption("TAC");
        ShowOrderButtons();
        DrawStrategicView();
    } else {
        sbtSTR.SetCaption("STR");
        btSTAND.SetEnabled(true);
        ShowOrderButtons();
        // Back by the same amount, kept inside the tactical range (on maps
        // smaller than the strategic square the strategic origin is 0).
        GScrollX = std::clamp<int>(GScrollX + d, 0, MaxViewOrigin(GMapSizeX, ViewCellsX));
        GScrollY = std::clamp<int>(GScrollY + d, 0, MaxViewOrigin(GMapSizeY, ViewCellsY));
        DrawTacticalView();
    }
    ToggleMiniMapViewRect(GScrollX, GScrollY);
}

void TForm1::btHQClick() {
    PlaySoundEffect(kClick);
    // The headquarters can end the battle: not while a unit waits for its targets.
    if (IsFireTargetWaitActive()) return;
    BattleWindowLinks().ShowHeadquartersModal();
}

void TForm1::sbtBuyClick() {
    PlaySoundEffect(kClick);
    // Purchases are refused while a unit waits for its fire targets, though the click is still
    // heard.
    if (IsFireTargetWaitActive()) return;
    BattleWindowLinks().ShowPurchaseFromBattle();
}

void TForm1::BTinfoClick() { BattleWindowLinks().ShowDiagnostics(); }

void TForm1::BtPAREClick() {
    // Adds 100 points with no limit and updates the label directly: 250 becomes 350 and shows as
    // "PP:350". The button is visible only while GFINALE is 0.
    GPlayerPP += 100;
    LBpare.SetCaption("PP:" + std::to_string(GPlayerPP));
}

void TForm1::BtREPAIRClick() {
    if (GGroupMode == 1) return;
    // A repair is an order: not in the strategic view, not while aircraft are
    // being placed, not while a unit waits for its fire targets.
    if (StrategicViewShown() || GAirPlacement != 0 || IsFireTargetWaitActive()) return;
    if (!IsUnitId(GMARKobj) || !IsPlayerUnitId(GMARKobj) || GMARKobj > PlayerUnitBase + 100) return;
    TUnitRec& u = GUnits[GMARKobj];
    if (u.Alive != 1 || u.Acted != 0 || !GUnitTypes.InRange(u.TIP)) return;
    const TUnitType& type = GUnitTypes[u.TIP];
    int r = GetRepairRate(GMARKobj);
    if (type.Armour - u.oklop < r) r = type.Armour - u.oklop;
    if (r <= 0) return;
    u.oklop = static_cast<std::uint8_t>(u.oklop + r);
    BattleLogInsert("           repaired for " + std::to_string(r) + " armor", 0);
    BattleLogInsert(std::string(type.Code.View()) + " " + UnitName(u), 0);
    DrawUnitInfoPanel(GMARKobj, 1);
    SetBattleButtonEnabled(BattleButton::Repair, false);
    ShowMoveRange(GMARKobj, false);
    u.Acted = 1;
    DrawUnitStatusStrip();
    CheckMissionEnd();
    if (GMissionOver != 0) {
        EndMission();
    } else if (GGroupMode == 0 && GMARKobj < PlayerUnitBase + 90) {
        SelectNextUnit();
    }
}

// Blinks the selected unit by drawing it in turn without and with its mark. It pauses when the
// window is inactive, in the enemy phase, in group mode and in the strategic view, since
// DrawTileAtCell works in tactical cells.
void TForm1::TblinkTimer() {
    if (GBlinkAllowed == 0 || !IsPlayerUnitId(GMARKobj) || GGroupMode != 0 || !Active() || GEnemyPhase != 0 ||
        StrategicViewShown())
        return;
    TUnitRec& u = GUnits[GMARKobj];
    if (u.Alive != 1) return;
    // Flips between 0 and 1 on each tick that gets past the checks.
    GBlinkPhase = static_cast<std::uint8_t>(1 - GBlinkPhase);
    if (GBlinkPhase == 1) {
        // The mark is cleared just while the tile is composed and drawn, then set again, so the
        // unit still counts as marked between ticks.
        u.Marked = 0;
        DrawUnitTile(GMARKobj);
        DrawTileAtCell(u.X, u.Y);
        u.Marked = 1;
    } else {
        DrawUnitTile(GMARKobj);
        DrawTileAtCell(u.X, u.Y);
    }
}

void TForm1::TMavionTimer() {
    if (!Active() || GAirPlacement == 0) return;
    TMavion.SetEnabled(false);
    ShowOrderButtons();
    GMessageCode = 52;
    BattleWindowLinks().ShowMessageWindowModal();
}

// ---------------------------------------------------------------- the rules' display

void TForm1::RedrawMapCell(int x, int y) {
    // When nothing was composed, GTileBitmap still holds an earlier tile, and drawing it would put
    // the wrong picture in this cell.
    if (ComposeViewCell(x, y)) DrawTileAtCell(x, y);
}

void TForm1::RedrawUnit(std::uint16_t id) {
    // An invalid id is ignored here, before it can index GUnits.
    if (!IsUnitId(id)) return;
    DrawUnitTile(id);
    DrawTileAtCell(GUnits[id].X, GUnits[id].Y);
}

void TForm1::DrawExplosionOnUnit(std::uint16_t id, int frame) {
    if (!IsUnitId(id)) return;
    // The unit goes into the shared work tile first and the explosion frame over it; reversing the
    // two would hide the explosion.
    DrawUnitTile(id);
    GExplosionImages.Draw(GTileBitmap.Canvas(), 0, 0, frame);
    DrawTileAtCell(GUnits[id].X, GUnits[id].Y);
}

// The leading :: selects the free function. Without it the member would call itself without end,
// and the same goes for PlaySoundEffect below.
void TForm1::UpdateShipOverlay(std::uint16_t id, int clear) { ::UpdateShipOverlay(id, clear); }

void TForm1::BattleLogInsert(const std::string& line, int index) {
    // Out-of-range positions go to the nearest end: with 3 lines, 7 becomes 3 and -1 becomes 0,
    // the top of the list.
    LBinfo.Insert(std::clamp(index, 0, LBinfo.Count()), line);
}

void TForm1::BattleLogClear() { LBinfo.Clear(); }

void TForm1::SetPhaseBanner(const std::string& caption, std::uint32_t background, std::uint32_t text, bool visible) {
    lbENDTURNPORUKA.SetCaption(caption);
    lbENDTURNPORUKA.SetColor(background);
    lbENDTURNPORUKA.Font().color = text;
    // Visibility is set last, so a hidden banner appears with its new text and colours already in
    // place.
    lbENDTURNPORUKA.SetVisible(visible);
}

void TForm1::RepaintPhaseBanner() { lbENDTURNPORUKA.Repaint(); }
void TForm1::HidePhaseBanner() { lbENDTURNPORUKA.SetVisible(false); }

void TForm1::SetBattleButtonEnabled(BattleButton button, bool enabled) {
    switch (button) {
        case BattleButton::HQ: btHQ.SetEnabled(enabled); break;
        case BattleButton::Repair: repairAllowed_ = enabled; break;
        case BattleButton::Stand: btSTAND.SetEnabled(enabled); break;
        case BattleButton::Buy: buyAllowed_ = enabled; break;
    }
    // The rules switch the headquarters as the wait for fire targets begins and ends.
    ShowOrderButtons();
}

void TForm1::SetBattleLabel(BattleLabel label, const std::string& caption) {
    switch (label) {
        case BattleLabel::Turn: lbT.SetCaption(caption); break;
        case BattleLabel::ProductionPoints: LBpare.SetCaption(caption); break;
        case BattleLabel::Score: LbSKOR.SetCaption(caption); break;
    }
}

void TForm1::SetAirPlacementTimer(bool enabled) {
    TMavion.SetEnabled(enabled);
    // Bought aircraft: the placement has begun.
    ShowOrderButtons();
}
void TForm1::PlaySoundEffect(TSoundCode code) { ::PlaySoundEffect(code); }
bool TForm1::IsBattleWindowActive() { return Active(); }

void TForm1::BattleProcessMessages() {
    // One turn of the loop that waits for input (or the next timer).
    plat::App().RunOnce(true);
}

bool TForm1::ApplicationTerminated() { return plat::App().Terminated(); }

void TForm1::CloseBattleWindow() {
    // Hiding fires onHide, which stops an edge scroll; the Close that follows reaches FormClose,
    // which counts the close and lowers the panel picture flag.
    Hide();
    Close();
}
