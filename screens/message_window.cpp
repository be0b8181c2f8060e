/*
 * Shows one small window whose whole content follows from the number in GMessageCode. Activation
 * undoes the look of the previous message, lets the fill routine for the code's range write the
 * captions, and then shrinks lines that are too long; painting chooses the background and flags
 * from the same code. A click or a key closes the window, except on the about message's link, and
 * port messages then repaint the battle map. The save button belongs to the turn report alone.
 */
#include "screens/message_window.h"

#include <cstdint>
#include <string>

#include "data/game_state.h"
#include "data/saved_game.h"
#include "data/place_names.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "screens/battle_window_calls.h"
#include "screens/end_of_mission.h"
#include "screens/screen_look.h"
#include "screens/startup.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

// There is no web site of the game; the link opens the help page that ships with it.
const char* const kHomePageAddress = "\\help\\help.htm";

TF70_PORUKA* F70_PORUKA = nullptr;

namespace {

constexpr const char* kClickHint = "CLICK TO CONTINUE";

// Makes one centred text line. The width is fixed at 330 with auto-size off, because FitLine
// compares the text against that width; an auto-sized label would grow with its text instead.
plat::Label& Line(plat::Form& f, int x, int y, int px, plat::Color color) {
    auto& l = f.Make<plat::Label>();
    l.SetAutoSize(false);
    l.SetTransparent(true);
    l.SetAlignment(plat::Alignment::Center);
    l.SetBounds(x, y, 330, 17);
    ConfigureFont(l, "Courier New", px, true, color);
    l.hint = kClickHint;
    l.showHint = true;
    return l;
}

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// A line longer than its box (the warnings run to 50 characters) is set
// smaller until it fits, rather than losing its ends.
void FitLine(plat::Label& l) {
    // Size 6 is the floor and also ends the loop for a text that never fits. FormActivate starts
    // lines at 11 or 13, so at most five or seven steps are taken.
    while (l.GetFont().Size() > 6 && plat::TextWidth(l.GetFont(), l.Caption()) > l.Width())
        l.Font().SetSize(l.GetFont().Size() - 1);
}

}  // namespace

// The running turn counts as still available, hence the + 1: limit 10 at turn 8 gives "3 TURNS",
// at turn 10 "LAST TURN", and from turn 11 on "-". The smallest number printed is 2, so the plural
// fits.
std::string TurnCountWord(int limit, int turn) {
    if (limit > turn) return std::to_string(limit - turn + 1) + " TURNS";
    if (limit == turn) return "LAST TURN";
    return "-";
}

TF70_PORUKA::TF70_PORUKA()
    : LB1(Line(*this, 8, 1, 15, plat::clRed)),
      IMzastava(Make<plat::Image>()),
      LB2(Line(*this, 9, 60, 15, plat::clRed)),
      LB3(Line(*this, 9, 83, 13, plat::clNavy)),
      LB4(Line(*this, 9, 107, 13, plat::clNavy)),
      lb5(Line(*this, 9, 131, 13, plat::clNavy)),
      BTsave(Make<plat::Button>("SAVE GAME")) {
    F70_PORUKA = this;
    borderStyle = plat::BorderStyle::None;
    position = plat::FormPosition::ScreenCenter;
    SetClientSize(346, 240);
    hint = kClickHint;
    showHint = true;
    // Any key closes the message, whatever has the focus.
    keyPreview = true;

    IMzastava.SetBounds(145, 20, 52, 33);
    IMzastava.hint = kClickHint;
    IMzastava.showHint = true;

    BTsave.SetBounds(2, 220, 78, 19);
    ConfigureFont(BTsave, "Times New Roman", 11, true, plat::clWindowText);
    BTsave.hint = "SAVE THE CURRENT GAME";
    BTsave.showHint = true;
    // Hidden until FillTurnReport shows it.
    BTsave.Hide();

    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    onClick = [this] { FormClick(); };
    LB1.onClick = [this] { LB1Click(); };
    LB2.onClick = [this] { LB2Click(); };
    LB3.onClick = [this] { LB3Click(); };
    LB4.onClick = [this] { LB4Click(); };
    lb5.onClick = [this] { LB4Click(); };
    IMzastava.onClick = [this] { IMzastavaClick(); };
    onKeyDown = [this](plat::KeyCode& k, plat::ShiftState s) { FormKeyDown(k, s); };
    BTsave.onClick = [this] { BTsaveClick(); };
}

TF70_PORUKA::~TF70_PORUKA() {
    if (F70_PORUKA == this) F70_PORUKA = nullptr;
}

// The same window serves message after message, so whatever an earlier code changed has to be put
// back before the new texts go in. lb5 is missing from the colour loops because nothing here
// recolours it; it keeps the navy given in the constructor.
void TF70_PORUKA::FormActivate() {
    for (plat::Label* l : {&LB1, &LB2, &LB3, &LB4}) l->Font().color = plat::clNavy;
    LB2.cursor = plat::Cursor::Arrow;
    LB2.Font().bold = true;
    LB2.Font().underline = false;
    BTsave.Hide();
    const std::uint16_t code = GMessageCode;
    // Only the about message turns LB2 into a link, and LB2Click tests the same code.
    if (code == 53) {
        LB2.cursor = plat::Cursor::HandPoint;
        LB2.Font().color = plat::clRed;
        LB2.Font().underline = true;
    }
    // Blanked up front because the fill routines write only the lines they need, and
    // FillTurnReport may write none.
    for (plat::Label* l : {&LB1, &LB2, &LB3, &LB4, &lb5}) {
        l->SetCaption("");
        l->Font().SetSize(11);
    }
    // The test for 51, 52 and 54 must come before the range 53 to 100, or 54 would be caught there
    // and lose its red lines. A code outside these ranges leaves the lines empty.
    if (code == 1) {
        FillTurnReport();
    } else if (code == 51 || code == 52 || code == 54) {
        for (plat::Label* l : {&LB1, &LB2, &LB3, &LB4}) l->Font().color = plat::clRed;
        FillInformationTexts();
    } else if (code >= 53 && code <= 100) {
        FillInformationTexts();
    } else if (code >= 101 && code <= 160) {
        LB1.Font().color = plat::clBlack;
        for (plat::Label* l : {&LB2, &LB3}) {
            // Navy for a liberated port (101 to 130), red for a conquered one (131 to 160).
            l->Font().color = code <= 130 ? plat::clNavy : plat::clRed;
            l->Font().SetSize(13);
        }
        FillPortTexts();
    } else if (code >= 251 && code <= 255) {
        FillWarningTexts();
    }
    // Has to come last, when captions and font sizes are final.
    for (plat::Label* l : {&LB1, &LB2, &LB3, &LB4, &lb5}) FitLine(*l);
}

void TF70_PORUKA::FillTurnReport() {
    // After the mission has ended the report stays blank, and the save button stays hidden as
    // FormActivate left it.
    if (GMissionOver != 0) return;
    BTsave.Show();
    const int t = GVREME;
    LB1.SetCaption("TURN " + std::to_string(t));
    // The victory lines follow objective 1 alone; a kind not listed below leaves just the turn
    // number.
    const TObjectiveRec& o = GObjectives[1];
    switch (o.Kind) {
        case okConquerPorts:
        case okEliminateType:
        case okDestroyAll:
            LB2.SetCaption("MAJOR VICTORY: " + TurnCountWord(o.MajorLimit, t));
            LB3.SetCaption("VICTORY: " + TurnCountWord(o.VictoryLimit, t));
            LB4.SetCaption("MINOR VICTORY: " + TurnCountWord(o.MinorLimit, t));
            break;
        case okDefendPorts:
        case okEscort: {
            // For these kinds the three victory limits count ports or ships rather than turns, so
            // the time comes from TurnLimit and a fourth line, lb5, is needed.
            const std::string what = o.Kind == okDefendPorts ? " friendly Major Ports" : " escorted ships";
            LB2.SetCaption("Time left: " + TurnCountWord(o.TurnLimit, t));
            LB3.SetCaption("Major victory: " + std::to_string(o.MajorLimit) + what);
            LB4.SetCaption("Victory: " + std::to_string(o.VictoryLimit) + what);
            lb5.SetCaption("Minor victory: " + std::to_string(o.MinorLimit) + what);
            break;
        }
        default: break;
    }
}

// The title goes to LB1 and l1 to l4 go to LB2 to lb5, one label further on than the names
// suggest. Texts that a case leaves unset blank their label.
void TF70_PORUKA::FillInformationTexts() {
    const std::uint16_t code = GMessageCode;
    std::string title = "INFORMATION", l1, l2, l3, l4;
    switch (code) {
        case 51:
            l1 = "Air Force deployment is complete.";
            l2 = "Continue the mission";
            break;
        case 52:
            l1 = "Deploy Air Force units:";
            l2 = "1. Left click to select plane";
            l3 = "2. Left click to deploy on map";
            break;
        case 53:
            // The caption is capped after each part is added: 29 characters, then 32 with the
            // separator, then 40 with the build number. The fixed prefix takes 17 of the first 29,
            // so up to 12 characters of the version text remain.
            title = Cut(Cut(Cut("Varnholt:TALLORN " + GVersionText, 29) + GVersionSeparator, 32) +
                            std::to_string(GVersionBuild),
                        40);
            l1 = "Tallorn Homepage";
            l2 = "Check for new updates and missions";
            l3 = "Made by Varnholt";
            l4 = "Free to play and to share";
            break;
        case 54:
            l1 = "Air unit must be placed on";
            l2 = "clear land in radius of 3 squares";
            l3 = "around friendly controlled port";
            break;
        case 55:
            // l1 and l3 stay empty here, which leaves a blank line between the heading and the
            // mission name.
            l2 = "YOUR NEXT MISSION:";
            l4 = Cut(GNextMissionName, 40);
            break;
        case 57: l2 = "OUT OF RESOURCES"; break;
        default: break;
    }
    LB1.SetCaption(title);
    LB2.SetCaption(l1);
    LB3.SetCaption(l2);
    LB4.SetCaption(l3);
    lb5.SetCaption(l4);
}

// The port number is packed into the code with a different base for each event: 105 is port 5
// liberated (105 - 100), 135 is port 5 conquered (135 - 130).
void TF70_PORUKA::FillPortTexts() {
    const std::uint16_t code = GMessageCode;
    const bool liberated = code <= 130;
    LB1.SetCaption(std::to_string(GVREME) + ". TURN");
    LB2.SetCaption(liberated ? "You have liberated" : "Enemy has conquered");
    LB3.SetCaption(GetPortLabel(static_cast<std::uint8_t>(code - (liberated ? 100 : 130))));
}

// l1 to l3 land in LB2 to LB4; lb5 keeps the empty caption from FormActivate.
void TF70_PORUKA::FillWarningTexts() {
    std::string l1, l2, l3;
    switch (GMessageCode) {
        case 251:
            l1 = "Factories under heavy attack";
            l2 = "You cant purchase any ship/plane in this mission.";
            break;
        case 252:
            l1 = "Storm ocean";
            l2 = "You cant have subs in this mission.";
            break;
        case 253:
            l1 = "Bad airfields on islands.";
            l2 = "You cant have planes in this mission.";
            break;
        case 254:
            l1 = "Bad weather.";
            l2 = "You cant have planes or carriers";
            l3 = "in this mission";
            break;
        case 255:
            l1 = "You dont control any port";
            l2 = "to deploy planes around";
            break;
        default: break;
    }
    LB1.SetCaption("WARNING");
    LB2.SetCaption(l1);
    LB3.SetCaption(l2);
    LB4.SetCaption(l3);
}

void TF70_PORUKA::FormPaint() {
    const std::uint16_t code = GMessageCode;
    // The default picture, kept for codes that match neither of the tests below.
    const char* picture = "\\BMP\\MENI\\PORUKA.JPG";
    if (code == 51 || code == 52 || code == 54) picture = "\\BMP\\MENI\\AVIO.JPG";
    else if (code >= 101 && code <= 130) picture = "\\BMP\\MENI\\LUKAPC.JPG";
    else if (code >= 131 && code <= 160) picture = "\\BMP\\MENI\\LUKA.JPG";
    gPictures.Draw(GetCanvas(), 0, 0, picture);
    // Before any game has chosen a navy the about message shows the first one's flag.
    const int nation = GPlayerNation == 0 ? int{naUSA} : int{GPlayerNation};
    plat::Canvas& flag = IMzastava.GetCanvas();
    // Nations count from 1 while the flag pictures count from 0.
    GNavyFlags.Draw(flag, 0, 0, nation - 1);
    // For a conquered port the computer's flag is drawn over the player's at the same place.
    if (code >= 131 && code <= 160) GNavyFlags.Draw(flag, 0, 0, GComputerNation - 1);
}

// The code is copied before Close, so the test afterwards concerns this message even if
// GMessageCode changes meanwhile. Only a click on the flag passes true for redrawView.
void TF70_PORUKA::CloseMessage(bool redrawView) {
    const std::uint16_t code = GMessageCode;
    Close();
    if (redrawView) RedrawBattleTacticalView();
    if (code >= 101 && code <= 160) RepaintBattleMap();
}

void TF70_PORUKA::FormClick() { CloseMessage(false); }
void TF70_PORUKA::LB1Click() { CloseMessage(false); }

void TF70_PORUKA::LB2Click() {
    // The about message's link opens the help page and leaves the window open; for other codes the
    // line closes the window like the rest.
    if (GMessageCode == 53) {
        plat::ShellOpen(plat::GamePath(GGameDir, kHomePageAddress));
        return;
    }
    CloseMessage(false);
}

void TF70_PORUKA::LB3Click() { CloseMessage(false); }
void TF70_PORUKA::LB4Click() { CloseMessage(false); }
void TF70_PORUKA::IMzastavaClick() { CloseMessage(true); }
void TF70_PORUKA::FormKeyDown(plat::KeyCode& key, plat::ShiftState /*shift*/) {
    // Clears the caller's key, so code that looks at it after this handler finds no key left to
    // act on.
    key = 0;
    CloseMessage(false);
}

void TF70_PORUKA::BTsaveClick() {
    // Stored one turn lower, so the loaded game starts this turn again; saved,
    // cancelled or failed, the running game keeps its turn and the message closes.
    --GVREME;
    // The clean-up sits in a destructor so that it runs both when SaveGame returns and when an
    // exception unwinds through here; otherwise GVREME could stay one turn low.
    struct Restore {
        TF70_PORUKA& window;
        ~Restore() {
            ++GVREME;
            window.BTsave.Hide();
            window.Close();
        }
    } restore{*this};
    SaveGame();
}
