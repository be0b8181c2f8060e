/*
 * Turns the scenario, objective and campaign records held in global state into the briefing
 * window's captions, flag and medals, and decides when a new battle is set up. Activation does the
 * main work: after BeginMission it shows a loaded battle, refreshes one already set up, or calls
 * SetUpNewBattle and fills the labels on success. Painting adds the pictures separately. A failed
 * set-up stays in setUpFailed_ until the next showing, and the OK click reads it with
 * GBriefingAfterLoad and GVREME to choose between just closing and opening the battle window.
 */
#include "screens/briefing.h"

#include "battle/sound.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/place_names.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "rules/modal_windows.h"
#include "rules/objectives.h"
#include "screens/battle_window_calls.h"
#include "screens/message_state.h"
#include "screens/mission_picture.h"
#include "screens/purchase_window.h"
#include "screens/screen_look.h"
#include "screens/startup.h"
#include "screens/tutorial.h"
#include "screens/window_pictures.h"

namespace {
// Shared by the window's paint methods; the onShow handler resets it at each showing.
TWindowPictures gPictures;
}  // namespace

TF08_UVOD* F08_UVOD = nullptr;
plat::ImageList GBriefingMedalImages;

namespace {

std::string TypeName(std::uint8_t type) { return GUnitTypes[type].Name.Str(); }

// Only a count of 1 leaves the word bare; 0 takes the "s" too.
std::string Plural(std::uint8_t count) { return count == 1 ? "" : "s"; }

const char* const kVictoryHint = "VICTORY CONDITIONS FOR CURRENT MISSION";
const char* const kRestrictionHint = "RESTRICTION FOR PURCHASING NEW UNITS";

// Returns the label it was given, so the constructor's initializer list can wrap it round Hinted
// and MakeLabel. The size is adjusted after the font has changed.
plat::Label& Underlined(plat::Label& l) {
    l.Font().underline = true;
    l.AdjustSize();
    return l;
}

plat::Image& MakeFlag(plat::Form& form) {
    plat::Image& im = form.Make<plat::Image>();
    im.SetBounds(21, 40, 52, 33);
    im.hint = "PLAYER SIDE";
    im.showHint = true;
    return im;
}

plat::SpeedButton& MakeButton(plat::Form& form, const std::string& caption, int top, int height, plat::Color color,
                              int pixels, const std::string& hint) {
    plat::SpeedButton& b = form.Make<plat::SpeedButton>(caption);
    b.SetBounds(626, top, 170, height);
    ConfigureFont(b, "Arial", pixels, true, color);
    return Hinted(b, hint);
}

plat::Panel& MakeHelpPanel(plat::Form& form) {
    plat::Panel& p = form.Make<plat::Panel>("");
    p.SetBounds(2, 407, 255, 189);
    p.SetColor(plat::clGray);
    return p;
}

// A word in a coloured box of the quick help.
plat::Label& Boxed(plat::Control& parent, const std::string& text, int left, int top, plat::Color box) {
    plat::Label& l = parent.Make<plat::Label>(text);
    l.SetTransparent(false);
    l.SetColor(box);
    ConfigureFont(l, "Arial", 11, true, plat::clWhite);
    l.AdjustSize();
    l.SetPos(left, top);
    return l;
}

plat::Label& HelpText(plat::Control& parent, const std::string& text, int left, int top) {
    plat::Label& l = parent.Make<plat::Label>(text);
    l.SetTransparent(true);
    ConfigureFont(l, "Arial", 11, false, plat::clBlack);
    l.AdjustSize();
    l.SetPos(left, top);
    return l;
}

}  // namespace

// Builds the sentence from the record's kind and limits: okEliminateType with UnitCount 3 gives
// "Eliminate 3 enemy", the type's name and an "s", with UnitCount 1 no "s". A kind without a case
// gives an empty string, which FillBriefing reads as "there is no such objective", so a new kind
// needs a case here to be seen.
std::string GetObjectiveText(int k) {
    const TObjectiveRec& o = GObjectives[k];
    switch (o.Kind) {
        case okConquerPorts: return "Conquer all enemy major ports";
        case okDefendPorts: return "Defend your major ports for " + std::to_string(o.TurnLimit) + " turns";
        case okEliminateType:
            return "Eliminate " + std::to_string(o.UnitCount) + " enemy " + TypeName(o.UnitType) + Plural(o.UnitCount);
        case okEscort: {
            std::string port;
            try {
                port = GetPlaceName(o.PortNo);
            } catch (const plat::RangeError&) {
                // A port number past the theatre's names has no name to show.
            }
            return "Escort your " + std::to_string(o.VictoryLimit) + " " + TypeName(o.UnitType) + Plural(o.UnitCount) +
                   " to the Port " + port + " in " + std::to_string(o.TurnLimit) + " turns";
        }
        case okDestroyAll: return "Destroy all enemy units.";
        case okDestroyTransporters:
            return "Destroy as many as possible enemy transporters in " + std::to_string(o.TurnLimit) + " turns";
        default: return std::string();
    }
}

// The title goes to the first restriction label and the text to the second. A code above 4 leaves
// both empty.
std::pair<std::string, std::string> GetRestrictionText(std::uint8_t code) {
    std::pair<std::string, std::string> r;
    switch (code) {
        case 0: r = {"None", ""}; break;
        case 1: r = {"Our factories are under attack:", "No purchases in this mission."}; break;
        case 2: r = {"Storm ocean:", "Submarines can not operate."}; break;
        case 3: r = {"No airfields on islands:", "Planes can not operate."}; break;
        case 4: r = {"Bad weather:", "Carriers and planes can not operate"}; break;
        default: break;
    }
    // Tested after the switch, so a scenario with these words anywhere in its name, in capitals,
    // loses the restriction text chosen above, even the "None" of code 0.
    if (GScenario.Name.View().find("FREE HUNT") != std::string_view::npos)
        r = {"", "MAJOR VICTORY DISABLED IN FREE HUNT MISSIONS"};
    return r;
}

void LoadBriefingMedalImages() {
    plat::Bitmap work;
    work.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\bmPOM1.BMP"));
    CutMedalImages(GBriefingMedalImages);
}

// ---- The window ------------------------------------------------------------

TF08_UVOD::TF08_UVOD()
    : LbIMEkamp(Hinted(MakeLabel(*this, "", 21, 13, 19, plat::clBlack), "NAME OF THE CURRENT CAMPAIGN")),
      IMzastava(MakeFlag(*this)),
      lbKSC(Hinted(MakeLabel(*this, "", 21, 124, 13, plat::clRed),
                   "SALDO OF ALL PREVIOUS MISSION SCORES IN CURRENT CAMPAIGN")),
      LBvreme(MakeLabel(*this, "", 21, 141, 13, plat::clRed)),
      LBtxSCEN(Hinted(MakeLabel(*this, "MISSION:", 276, 14, 13, plat::clBlack), "NAME OF THE CURRENT MISSION")),
      LbIMEsc(Hinted(MakeLabel(*this, "", 275, 28, 16, plat::clRed), "NAME OF THE CURRENT MISSION")),
      LBtextOBJ1(Hinted(MakeLabel(*this, "", 276, 65, 13, plat::clBlack), "MISSION GOAL ")),
      lbCILJ1(Underlined(Hinted(MakeLabel(*this, "", 275, 81, 13, plat::clRed), "MISSION GOAL "))),
      LBtextOBJ2(MakeLabel(*this, "", 317, 91, 13, plat::clBlack)),
      lbCILJ2(Underlined(MakeLabel(*this, "", 316, 107, 13, plat::clRed))),
      Label1(Hinted(MakeLabel(*this, "MAJOR VICTORY", 525, 16, 13, plat::clBlack), kVictoryHint)),
      Label2(Hinted(MakeLabel(*this, "VICTORY", 526, 39, 13, plat::clBlack), kVictoryHint)),
      Label3(Hinted(MakeLabel(*this, "MINOR VICTORY", 526, 61, 13, plat::clBlack), kVictoryHint)),
      lbT1(Hinted(MakeLabel(*this, "", 644, 16, 13, plat::clRed), kVictoryHint)),
      lbT2(Hinted(MakeLabel(*this, "", 645, 39, 13, plat::clRed), kVictoryHint)),
      lbT3(Hinted(MakeLabel(*this, "", 645, 61, 13, plat::clRed), kVictoryHint)),
      lbTXrest(Hinted(MakeLabel(*this, "RESTRICTION:", 276, 123, 13, plat::clBlack), kRestrictionHint)),
      lbREST1(Underlined(Hinted(MakeLabel(*this, "", 277, 138, 13, plat::clRed), kRestrictionHint))),
      lbREST2(Underlined(Hinted(MakeLabel(*this, "", 277, 151, 13, plat::clRed), kRestrictionHint))),
      Label20(Hinted(MakeLabel(*this, "PRODUCTION POINTS:", 276, 176, 13, plat::clBlack),
                     "NUMBER OF PRODUCTION POINTS")),
      lbPP(Hinted(MakeLabel(*this, "", 424, 176, 13, plat::clBlack), "NUMBER OF PRODUCTION POINTS")),
      LBLEVtext(Hinted(MakeLabel(*this, "LEVEL:", 276, 235, 13, plat::clBlack), "Level")),
      lbLEV(Hinted(MakeLabel(*this, "", 331, 235, 13, plat::clBlack), "Level")),
      SBTproduct(MakeButton(*this, "Purchase New Units ", 484, 23, plat::clNavy, 13, "PURCHASE NEW UNITS")),
      sbtTUTOR(MakeButton(*this, "TUTORIAL", 511, 23, plat::clNavy, 13, "")),
      SBTok(MakeButton(*this, "OK", 546, 33, plat::clRed, 16, "TO THE GAME WINDOW")),
      pnHELP(MakeHelpPanel(*this)),
      Label19(Boxed(pnHELP, " close help ", 4, 170, plat::clNavy)) {
    F08_UVOD = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 553);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clGray);
    BuildQuickHelp();
    Label19.cursor = plat::Cursor::HandPoint;
    Label19.onClick = [this] { Label19Click(); };
    // The flag is cleared per showing and not per activation, because closing the error box
    // activates the window again within the same showing.
    onShow = [this] {
        setUpFailed_ = false;
        gPictures.Reset();
    };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    SBTok.onClick = [this] { SBTokClick(); };
    SBTproduct.onClick = [this] { SBTproductClick(); };
    sbtTUTOR.onClick = [this] { sbtTUTORClick(); };
}

TF08_UVOD::~TF08_UVOD() {
    // The pointer is cleared only if it still names this window; a window built later keeps its
    // own entry when an earlier one is destroyed.
    if (F08_UVOD == this) F08_UVOD = nullptr;
}

void TF08_UVOD::BuildQuickHelp() {
    plat::Panel& p = pnHELP;
    // A mouse word in its box, and what it does just after it.
    auto line = [&p](const std::string& word, const std::string& text, int top) {
        // Boxed has already fitted the label to its text, so its width can be used to place the
        // explanation 4 pixels to its right: a box 70 wide at left 10 puts the text at 84.
        const plat::Label& box = Boxed(p, word, 10, top, plat::clBlue);
        HelpText(p, text, box.Left() + box.Width() + 4, top);
    };
    Boxed(p, " QUICK HELP ", 176, 3, plat::clGreen);
    Boxed(p, " MOVE UNIT ", 4, 18, plat::clRed);
    line(" LEFTCLICK ", "to select unit", 34);
    line(" RIGHTCLICK ", "to select destination", 49);
    Boxed(p, " FIRE ", 4, 68, plat::clRed);
    line(" RIGHTCLICK ", "to select target and fire", 84);
    Boxed(p, " GROUP MOVE ", 4, 103, plat::clRed);
    line(" DRAG (LEFTCLICK)", "to select area (rectangle)", 119);
    HelpText(p, "( All units in area are ready for move )", 10, 134);
    line(" RIGHTCLICK ", "to select destination", 150);
}

// Rewrites the captions from the current global records and changes none of them, so it can run
// again whenever the points or the turn have changed. It needs a scenario that is set up or
// loaded, and FormActivate calls it only on those paths.
void TF08_UVOD::FillBriefing() {
    LbIMEsc.SetCaption(GScenario.Name.Str());
    // An empty second sentence decides the layout: the first heading loses its number and the
    // second objective's two labels go blank, which also wipes what an earlier mission left there.
    const std::string second = GetObjectiveText(2);
    if (second.empty()) {
        LBtextOBJ1.SetCaption("OBJECTIVE: ");
        LBtextOBJ2.SetCaption("");
    } else {
        LBtextOBJ1.SetCaption("OBJECTIVE 1: ");
        LBtextOBJ2.SetCaption("OBJECTIVE 2: ");
    }
    lbCILJ1.SetCaption(GetObjectiveText(1));
    lbCILJ2.SetCaption(second);

    // The three victory thresholds come from objective 1 alone, even when a second objective is
    // shown.
    const TObjectiveRec& o = GObjectives[1];
    std::string word;
    // The unit word follows the kind: a MajorLimit of 12 under okDestroyAll reads "12 TURNS". A
    // kind not listed, such as okDestroyTransporters, shows the bare number.
    switch (o.Kind) {
        case okConquerPorts:
        case okEliminateType:
        case okDestroyAll: word = " TURNS"; break;
        case okDefendPorts: word = " FRIENDLY PORTS"; break;
        case okEscort: word = " ESCORTED SHIPS"; break;
        default: break;
    }
    // Set at each fill and not once in the constructor, since the player's side may differ from
    // one mission to the next.
    const plat::Color colour = GPlayerNation == naJapan ? plat::clYellow : plat::clRed;
    for (plat::Label* l : {&lbT1, &lbT2, &lbT3}) l->Font().color = colour;
    lbT1.SetCaption(std::to_string(o.MajorLimit) + word);
    lbT2.SetCaption(std::to_string(o.VictoryLimit) + word);
    lbT3.SetCaption(std::to_string(o.MinorLimit) + word);

    // Turn 0, before play starts, is shown as the first turn: 0 and 1 both give "1. TURN", 5 gives
    // "5. TURN".
    LBvreme.SetCaption(GVREME == 0 ? std::string("1. TURN") : std::to_string(GVREME) + ". TURN");
    const auto [title, text] = GetRestrictionText(GScenario.PurchaseRestriction);
    lbREST1.SetCaption(title);
    lbREST2.SetCaption(text);
    lbPP.SetCaption(std::to_string(GPlayerPP) + " PP");
    static const char* const kLevels[] = {"CADET", "CAPTAIN", "ADMIRAL"};
    // Levels count from 1 and the array from 0, so 2 picks kLevels[1], "CAPTAIN". The range test
    // keeps any other value from reading outside the array and leaves the label blank.
    lbLEV.SetCaption(GDifficulty >= 1 && GDifficulty <= 3 ? kLevels[GDifficulty - 1] : "");
    // Hidden first and shown again only in campaign mode, so a score from an earlier campaign
    // doesn't stay up in another mode.
    lbKSC.Hide();
    if (GGameMode == gmCampaign) {
        lbKSC.SetCaption("Current Campaign Score: " + std::to_string(GCampaign.Score));
        lbKSC.Show();
    }
}

// Runs at every activation, so it can come several times in one showing. Each path has to stand
// being repeated; the tests of GVREME, GSetUpDone and setUpFailed_ keep the set-up from running
// twice.
void TF08_UVOD::FormActivate() {
    // Written straight to the canvas, because the set-up further down runs inside this same
    // handler and the words have to be there before it starts.
    plat::Canvas& c = GetCanvas();
    c.brush.style = plat::BrushStyle::Clear;
    c.font = GetFont();
    c.TextOut(350, 290, "L O A D I N G");
    plat::App().MarkScreenDirty();

    // A new battle may begin: the end of the last one no longer holds.
    BeginMission();
    EnableBattleHQ();
    // A single mission has no campaign title. A death match puts its mode's name in that label,
    // and the other modes the campaign's name.
    if (GGameMode == gmMission) {
        LbIMEkamp.Hide();
    } else {
        LbIMEkamp.SetCaption(GGameMode == gmDeathMatch ? GameModeName(gmDeathMatch) : GCampaign.Name.Str());
        LbIMEkamp.Show();
    }
    // A loaded battle leaves here before the set-up test, so SetUpNewBattle can't run over it even
    // when its turn is 0. Purchasing is not offered, and the quick help keeps the visibility it
    // had.
    if (GBriefingAfterLoad == 1) {
        SBTproduct.Hide();
        FillBriefing();
        return;
    }
    SBTproduct.Show();
    // Shown again before the first turn (after a purchase) it shows the points left.
    if (GVREME > 0 || GSetUpDone == 1) FillBriefing();
    if (GVREME == 0 && GSetUpDone == 0 && !setUpFailed_) {
        // One failure per showing: the activation that follows the error box
        // must not try again and raise it once more.
        setUpFailed_ = true;
        bool ok = false;
        // This text is for a set-up that returns false without throwing; a GameError replaces it
        // with its own message.
        std::string error = "This mission cannot be set up. Choose another one.";
        try {
            ok = SetUpNewBattle();
        } catch (const plat::GameError& e) {
            error = e.what();
        }
        // Only success clears the flag. On failure the labels are not refilled, purchasing is
        // withdrawn, and the flag is still set when OK is clicked.
        if (ok) {
            setUpFailed_ = false;
            FillBriefing();
        } else {
            SBTproduct.Hide();
            plat::App().ShowError(error);
        }
    }
    pnHELP.SetVisible(GQuickHelp == 1);
}

void TF08_UVOD::FormPaint() {
    plat::Canvas& c = GetCanvas();
    // NavyPicture can return null, and then no picture is drawn.
    if (const char* pic = NavyPicture(GPlayerNation)) gPictures.Draw(c, 2, 4, pic);
    // Nations count from 1 and the flag images from 0, so nation 1 draws image 0. Nation 0 would
    // ask for image -1 and is kept out by the test.
    if (GPlayerNation >= 1) {
        plat::Canvas& flag = IMzastava.GetCanvas();
        GNavyFlags.Draw(flag, 0, 0, GPlayerNation - 1);
        IMzastava.Invalidate();
    }
    plat::Bitmap sign;
    if (gPictures.Load("\\BMP\\MENI\\ZNAK.BMP", sign)) {
        sign.transparent = true;
        c.StretchDraw(plat::Rect{16, 80, 78, 125}, sign);
    }
    if (GGameMode == gmCampaign) DrawCampaignResults();
}

// Draws up to fifteen medals in three rows of five. The image list is filled at the start and
// cleared at the end, so it holds pictures only while this method runs; a return added in between
// would have to clear it too.
void TF08_UVOD::DrawCampaignResults() {
    gPictures.Read("\\BMP\\MR_MED.BMP", LoadBriefingMedalImages);
    plat::Canvas& c = GetCanvas();
    plat::Bitmap work(70, 100, plat::clWhite);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 5; ++i) {
            // Mission records are numbered along the rows from 1: row 2, column 3 is mission 8,
            // drawn at x 37 + 48 = 85 and y 160 + 33 = 193.
            const int k = 5 * (j - 1) + i;
            // Only a won mission has a medal; anything else in the record shows none.
            const int medal = MedalIndexForResult(GCampaign.Missions[k].Result, GPlayerNation);
            if (medal < 0) continue;
            // Cleared for every medal, so no earlier medal shows through this one.
            work.Fill(plat::clWhite);
            // The medal is drawn at full size on the 70 by 100 work bitmap first, then shrunk to
            // 22 by 31 on the window.
            GBriefingMedalImages.Draw(work.Canvas(), 0, 0, medal);
            c.StretchDraw(plat::Bounds(37 + 24 * (i - 1), 160 + 33 * (j - 1), 22, 31), work);
        }
    GBriefingMedalImages.Clear();
}

// Has three ways out: a failed set-up only closes, turn 0 or a loaded battle goes on to the battle
// window, and any later turn just closes the briefing.
void TF08_UVOD::SBTokClick() {
    PlaySoundEffect(253);
    ModalWindows().CloseMessageWindow();
    if (setUpFailed_ && GBriefingAfterLoad != 1) {
        // Nothing was set up: no battle starts, the menu is in front again.
        Close();
        return;
    }
    // At turn 0 the F_JPG window, if there is one, runs modally first. The battle window is shown
    // before the briefing closes and once more afterwards, so that it ends up in front.
    if (GVREME == 0) {
        if (F_JPG) F_JPG->ShowModal();
        ShowBattleWindow();
    }
    Close();
    if (GVREME == 0) ShowBattleWindow();
    // The flag serves one briefing. Left at 1, it would send the next activation down the
    // loaded-battle path, and a new mission would never be set up.
    if (GBriefingAfterLoad == 1) {
        GBriefingAfterLoad = 0;
        ShowBattleWindow();
    }
}

void TF08_UVOD::SBTproductClick() {
    PlaySoundEffect(253);
    Close();
    if (F6_KUPI) F6_KUPI->Show();
}

void TF08_UVOD::sbtTUTORClick() {
    PlaySoundEffect(253);
    if (FTUTOR) FTUTOR->ShowFirstPageModal();
}

// Clearing GQuickHelp as well as hiding the panel matters, because FormActivate sets the panel's
// visibility from it and would bring the help back.
void TF08_UVOD::Label19Click() {
    PlaySoundEffect(253);
    pnHELP.Hide();
    GQuickHelp = 0;
}
