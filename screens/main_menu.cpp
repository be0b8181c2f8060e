/*
 * Runs the game's start menu: each button sets the global state that the next window reads, then
 * opens that window. The constructor lays out the controls and wires the clicks, and the first
 * activation brings up the loading window and loads the sprite sheets. The three new-game buttons
 * share one routine that differs by game mode, while a saved game takes its own route to the
 * briefing. Other windows are reached through their global pointers, which are tested for null
 * before use.
 */
#include "screens/main_menu.h"

#include <cstdint>
#include <string>

#include "battle/sound.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/saved_game.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/bitmap.h"
#include "platform/paths.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "screens/battle_window_calls.h"
#include "screens/briefing.h"
#include "screens/help_page.h"
#include "screens/tutorial.h"
#include "screens/level_page.h"
#include "screens/loading_window.h"
#include "screens/message_state.h"
#include "screens/message_window.h"
#include "screens/scenario_list.h"
#include "screens/score_tables.h"
#include "screens/screen_look.h"
#include "screens/startup.h"
#include "screens/window_pictures.h"

TF2_MENI* F2_MENI = nullptr;

namespace {

TWindowPictures gPictures;

// Called with *this from the member initializer list. The Form base is already built by then, so
// Make works, but f's own reference members are still being bound and must not be used here.
plat::SpeedButton& MenuButton(plat::Form& f, const std::string& caption, int x, int y, plat::Color color) {
    auto& b = f.Make<plat::SpeedButton>(caption);
    b.flat = true;
    b.SetBounds(x, y, 170, 33);
    ConfigureFont(b, "Arial", 15, true, color);
    return b;
}

}  // namespace

TF2_MENI::TF2_MENI()
    : BTsSCEN(MenuButton(*this, "NEW MISSION", 2, 49, plat::clYellow)),
      SBtCAMP(MenuButton(*this, "NEW CAMPAIGN", 2, 106, plat::clYellow)),
      SBtDEATH(MenuButton(*this, "DEATH MATCH", 1, 164, plat::clYellow)),
      SBtLOAD(MenuButton(*this, "LOAD GAME", 2, 275, plat::clYellow)),
      sbtTUTOR(MenuButton(*this, "TUTORIAL", 2, 330, plat::clYellow)),
      SBtHELP(MenuButton(*this, "HELP", 2, 384, plat::clYellow)),
      sbSKOR(MenuButton(*this, "HALL OF FAME", 2, 437, plat::clYellow)),
      SBtABOUT(MenuButton(*this, "ABOUT", 3, 489, plat::clYellow)),
      SBtEXIT(MenuButton(*this, "EXIT GAME", 4, 541, plat::clRed)),
      VersionSquare(VersionMark(*this, 19, 9)),
      lbVERZIJA(VersionLabel(*this, 34, 7)),
      // Our monospaced face has taller letters than the titles were laid out
      // for: the maker's name sits higher, clear of the game's title.
      TitleMaker(TitleLabel(*this, "Varnholt:", 602, -1, 29, plat::clRed)),
      TitleGame(TitleLabel(*this, "Tallorn", 491, 20, 45, plat::clNavy)),
      TitleLine(Make<plat::Shape>()),
      TitleSeries(TitleLabel(*this, "THE WAR AT SEA", 540, 74, 13, plat::clNavy)) {
    F2_MENI = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 575);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clSilver);

    // The label keeps its height but gets a fixed width of 297, so that centring has a box to work
    // in.
    TitleGame.SetAutoSize(false);
    TitleGame.SetBounds(491, 20, 297, TitleGame.Height());
    TitleGame.SetAlignment(plat::Alignment::Center);
    // The line and the series under it sit close to the title's letters, which
    // leave room below them, so the series stays clear of the emblem.
    TitleLine.SetBounds(520, 20 + TitleGame.Height() - 3, 240, 2);
    TitleLine.brush.color = plat::clRed;
    TitleLine.pen.color = plat::clRed;
    // Centres the series title in the same 297-wide box as the game's title: a label 97 wide would
    // start at 491 + 200 / 2 = 591.
    TitleSeries.SetPos(491 + (297 - TitleSeries.Width()) / 2, TitleLine.Top() + 3);
    TitleSeries.Font().bold = true;

    BTsSCEN.onClick = [this] { BTsSCENClick(); };
    SBtCAMP.onClick = [this] { SBtCAMPClick(); };
    SBtDEATH.onClick = [this] { SBtDEATHClick(); };
    SBtLOAD.onClick = [this] { SBtLOADClick(); };
    sbtTUTOR.onClick = [this] { sbtTUTORClick(); };
    SBtHELP.onClick = [this] { SBtHELPClick(); };
    sbSKOR.onClick = [this] { sbSKORClick(); };
    SBtABOUT.onClick = [this] { SBtABOUTClick(); };
    SBtEXIT.onClick = [this] { SBtEXITClick(); };
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
}

TF2_MENI::~TF2_MENI() {
    // Clears the global only while it still points here, so destroying an older instance leaves a
    // newer one's pointer alone.
    if (F2_MENI == this) F2_MENI = nullptr;
}

// Runs on each activation, so both steps are guarded by global flags. This method sets neither
// flag itself: a step repeats on a later activation for as long as its flag stays 0.
void TF2_MENI::FormActivate() {
    if (GLoadingShown == 0 && F0_KARA) {
        F0_KARA->ShowModal();
        // Painted under the loading window while it was disabled.
        Invalidate();
    }
    // A failed display switch ends the program: nothing more to load then.
    if (GGraphicsLoaded == 0 && !plat::App().Terminated()) LoadSpriteSheets();
}

void TF2_MENI::FormPaint() {
    lbVERZIJA.SetCaption(GVersionText);
    plat::Canvas& c = GetCanvas();
    // The background goes first, because the two smaller pictures lie on top of it.
    gPictures.Draw(c, 0, 0, "\\BMP\\MENI\\uvod.bmp");
    gPictures.Draw(c, 580, 85, "\\BMP\\MENI\\ZNAK.BMP", true);
    gPictures.Draw(c, 607, 215, "\\BMP\\MENI\\LOGO.BMP", true);
}

// Every global is set before the window opens, since a modal window keeps this call waiting until
// it closes. Campaign differs in three ways: the summary labels are hidden, the scenario record is
// left as it is, and the window opens non-modally.
void TF2_MENI::StartNewGame(std::uint8_t mode) {
    PlaySoundEffect(253);
    SetBattleViewToTactical();
    if (F04_SIDE) F04_SIDE->ShowSummaryLabels(mode != gmCampaign);
    GMissionOver = 0;
    // A new game, whatever a loaded game's briefing closed by the desktop left.
    GBriefingAfterLoad = 0;
    GGameMode = mode;
    if (mode != gmCampaign) GScenarioRecNo = 1;
    if (F04_SIDE) F04_SIDE->SBtNEXT.SetEnabled(false);
    if (!F130_TEKST) return;
    F130_TEKST->tag = 0;
    if (mode == gmCampaign) F130_TEKST->Show();
    else F130_TEKST->ShowModal();
}

void TF2_MENI::SBtDEATHClick() { StartNewGame(gmDeathMatch); }
void TF2_MENI::BTsSCENClick() { StartNewGame(gmMission); }
void TF2_MENI::SBtCAMPClick() { StartNewGame(gmCampaign); }

void TF2_MENI::SBtLOADClick() {
    PlaySoundEffect(253);
    SetBattleViewToTactical();
    // The unit types are set up before the saved game is read. If LoadGame fails, the flags below
    // keep their values and the menu simply stays.
    InitUnitTypes();
    if (!LoadGame()) return;
    GMissionOver = 0;
    GGameLoaded = 1;
    // While this is 1, leaving the purchase window leads back to the briefing even when the turn
    // is past 0, unless the purchase was opened from the battle.
    GBriefingAfterLoad = 1;
    BuildEnemyGroups();
    if (F08_UVOD) F08_UVOD->ShowModal();
}

void TF2_MENI::sbtTUTORClick() {
    PlaySoundEffect(253);
    if (FTUTOR) FTUTOR->ShowFirstPageModal();
}

void TF2_MENI::SBtHELPClick() {
    PlaySoundEffect(253);
    OpenHelpPage();
}

void TF2_MENI::sbSKORClick() {
    PlaySoundEffect(253);
    GScoreTableKind = 1;
    if (F88_SKOR) F88_SKOR->ShowModal();
}

void TF2_MENI::SBtABOUTClick() {
    PlaySoundEffect(253);
    // The code must be set before the window is shown: TF70_PORUKA picks its texts from it when
    // activated.
    GMessageCode = 53;
    if (F70_PORUKA) F70_PORUKA->ShowModal();
}

void TF2_MENI::SBtEXITClick() {
    PlaySoundEffect(253);
    RestoreScreenResolution();
    CloseBattleWindow();
    plat::App().Terminate();
}
