/*
 * Ends a mission in two stages: it shows the result, then takes the game out of the battle.
 * FormActivate sets the rank and score captions, and FormPaint draws the pictures, the losses of
 * both sides and the medal. OK leads straight to FinishEndOfMission, or first through the name
 * entry when the score earns a place in a table; the Enter key there stores the score and brings
 * up a second OK that ends in the same method. FinishEndOfMission reads what the next campaign
 * mission needs before it resets the battle, closes the windows and posts the next briefing.
 */
#include "screens/end_of_mission.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/sound.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/losses.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/dialogs.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/modal_windows.h"
#include "screens/battle_window_calls.h"
#include "screens/briefing.h"
#include "screens/message_window.h"
#include "screens/score_tables.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

std::uint8_t GEndDetailsShown = 0;
plat::ImageList GEndMedalImages;
std::string GNextMissionName;
TF85_KRAJ* F85_KRAJ = nullptr;

namespace {

// One counter of the panel: its code and up to two unit types that add to it. The cell TH, for
// instance, counts losses of type 6 and of type 96 together. An empty code leaves the place blank.
struct TCountCell {
    const char* code;
    std::array<int, 2> types;  // 0 = none
};
// The panel's count table: rows 1..12, columns 1..4.
const TCountCell kCountTable[12][4] = {
    {{"AF", {78, 0}}, {"AH", {76, 0}}, {"AC", {73, 0}}, {"AV", {74, 0}}},
    {{"AL", {70, 0}}, {"AA", {72, 0}}, {"AE", {71, 0}}, {"", {0, 0}}},
    {{"BH", {66, 0}}, {"BB", {63, 0}}, {"BC", {60, 0}}, {"BF", {68, 0}}},
    {{"", {0, 0}}, {"", {0, 0}}, {"", {0, 0}}, {"", {0, 0}}},
    {{"CH", {56, 0}}, {"CR", {53, 0}}, {"CL", {50, 0}}, {"CF", {58, 0}}},
    {{"CA", {52, 0}}, {"CE", {51, 0}}, {"CS", {54, 0}}, {"", {0, 0}}},
    {{"DH", {46, 0}}, {"DE", {43, 0}}, {"DL", {40, 0}}, {"DF", {48, 0}}},
    {{"FR", {30, 0}}, {"CO", {20, 0}}, {"PB", {23, 0}}, {"TB", {26, 0}}},
    {{"SF", {18, 0}}, {"SH", {16, 0}}, {"SU", {13, 0}}, {"SL", {10, 0}}},
    {{"BS", {88, 0}}, {"BO", {86, 0}}, {"NV", {83, 0}}, {"NL", {84, 0}}},
    {{"NA", {82, 0}}, {"FT", {80, 0}}, {"FL", {81, 0}}, {"BH", {87, 0}}},
    {{"TH", {6, 96}}, {"TR", {3, 93}}, {"TL", {2, 90}}, {"", {0, 0}}},
};

// Row r starts at 310 + 22 * (r - 1), so row 12 starts at 552 and its icons end at 573, exactly
// where the closing line is drawn. A change to one of these three values moves that fit.
constexpr int kPanelTop = 310;
constexpr int kRowPitch = 22;
constexpr int kIconSize = 21;
constexpr int kIconsFrom = 100;   // from the side's origin
constexpr int kIconsWidth = 297;  // the side's half, less a margin

// An aborted mission shows the navy's own picture, a defeat shows one picture shared by all
// navies, and any other result shows the victory picture of the nation. Nations count from 1, the
// array from 0.
std::string OutcomePicture(std::uint8_t result, std::uint8_t nation) {
    static const char* const kVictory[] = {"POBusa.JPG", "POBnem.JPG", "POBeng.JPG", "POBjap.JPG"};
    // A navy out of range shows the first navy's pictures.
    if (nation < naUSA || nation > naJapan) nation = naUSA;
    if (result == mrAborted) return NavyPicture(nation);
    const std::string name = result == mrDefeat ? "PORAZ.JPG" : kVictory[nation - 1];
    return "\\BMP\\MENI\\" + name;
}

plat::Label& CentredLabel(plat::Form& form, int left, int top, int width, int height, int pixels, plat::Color color) {
    plat::Label& l = MakeLabel(form, "", left, top, width, height, pixels, color);
    l.SetAlignment(plat::Alignment::Center);
    return l;
}

plat::SpeedButton& MakeOk(plat::Form& form, int left, int top, int width, int height) {
    plat::SpeedButton& b = form.Make<plat::SpeedButton>("OK");
    b.flat = true;
    b.SetBounds(left, top, width, height);
    ConfigureFont(b, "Arial", 16, true, plat::clRed);
    return b;
}

plat::Shape& MakeShape(plat::Form& form) {
    plat::Shape& s = form.Make<plat::Shape>();
    s.SetBounds(312, 314, 166, 25);
    s.brush.color = plat::clNavy;
    s.pen.color = plat::clNavy;
    return s;
}

plat::Label& MakeEnterLabel(plat::Form& form) {
    plat::Label& l = form.Make<plat::Label>("Enter your name:");
    l.SetAutoSize(false);
    l.SetBounds(336, 318, 109, 16);
    l.SetColor(plat::clNavy);
    ConfigureFont(l, "Arial", 13, true, plat::clYellow);
    return l;
}

plat::Edit& MakeNameField(plat::Form& form) {
    plat::Edit& e = form.Make<plat::Edit>("");
    e.SetBounds(312, 343, 169, 26);
    e.SetColor(plat::clNavy);
    ConfigureFont(e, "Courier New", 16, true, plat::clYellow);
    return e;
}

// Opens the next mission's briefing once every handler of the ended battle has
// returned: from the main loop, not from inside the old battle's calls.
void OpenNextBriefing() {
    // While a nested loop is still running, the call posts itself again and returns, so the modal
    // briefing starts only when the depth is down to 1.
    if (plat::App().LoopDepth() > 1) {
        plat::App().PostCall(OpenNextBriefing);
        return;
    }
    // The conditions are tested when the posted call runs, not when it was posted, because the
    // scenario or the window may have changed in between. A briefing already on the screen is not
    // shown a second time.
    if (F08_UVOD && GScenarioCode > 0 && !F08_UVOD->Visible()) F08_UVOD->ShowModal();
}

}  // namespace

// Keeps the name in GNextMissionName as well as in the caption, so it is there even without a
// message window. A record that cannot be read throws before the old name is replaced.
void LoadNextScenarioName(std::uint8_t recordNo) {
    // No record: nothing to read, and no name.
    if (recordNo == 0) {
        GNextMissionName.clear();
    } else {
        const std::optional<TScenarioRec> rec = ReadScenarioRecord(recordNo);
        if (!rec) throw plat::FileError("Read beyond end of file \"" + ScenarioDatabasePath() + "\"");
        GNextMissionName = rec->Name.Str();
    }
    if (F70_PORUKA) F70_PORUKA->SetCaption(GNextMissionName);
}

// The ranges are not all full tens: type 30 belongs to class 5 with 20 to 29, while 31 to 39 give
// 0, as do 0 and 1. Class 8 joins two separate ranges, so 6 and 96 are the same class. The results
// index kRowOfClass here and the boxes of the fleet list, so a new class number needs room in
// both.
int UnitClassOfType(int t) {
    if (t >= 70 && t <= 79) return 1;
    if (t >= 60 && t <= 69) return 2;
    if (t >= 50 && t <= 59) return 3;
    if (t >= 40 && t <= 49) return 4;
    if (t >= 20 && t <= 30) return 5;
    if (t >= 10 && t <= 19) return 6;
    if (t >= 80 && t <= 89) return 7;
    if ((t >= 2 && t <= 9) || (t >= 90 && t <= 99)) return 8;
    return 0;
}

// Gives the first row of the class. Classes 1, 2, 3 and 7 own two rows each, which leaves the row
// below free for the second cell of a tall icon: class 2 starts at row 3 and class 3 at row 5.
// These rows must agree with the order of kCountTable.
int DestroyedUnitsRow(int t) {
    static constexpr int kRowOfClass[] = {0, 1, 3, 5, 7, 8, 9, 10, 12};
    return kRowOfClass[UnitClassOfType(t)];
}

// Up to 14 icons fit side by side, as 14 * 21 = 294 is within 297. With 15 the pitch becomes 276 /
// 14 = 19, so they overlap and the last one ends 287 pixels after the first one's left edge. Above
// 277 icons the division gives 0 and they all lie on one spot.
int DestroyedUnitIconLeft(int x0, int k, int n) {
    int pitch = kIconSize;
    if (n > 1 && kIconSize * n > kIconsWidth) pitch = (kIconsWidth - kIconSize) / (n - 1);
    return x0 + kIconsFrom + pitch * (k - 1);
}

// Works through each side in turn: count the icons of every row, draw them, then write the
// counters in the 100 pixels to their left. The canvas's font, pen and brush are left changed, so
// a caller that draws afterwards must set its own.
void DrawEndDestroyedUnits(plat::Canvas& c, int titleLeft) {
    if (GPlayerNation >= 1) GNavyFlags.Draw(c, 102, 260, GPlayerNation - 1);
    if (GComputerNation >= 1) GNavyFlags.Draw(c, 500, 260, GComputerNation - 1);
    c.brush.style = plat::BrushStyle::Clear;
    c.font = ScaledFont("Arial", 12, true, plat::clRed);
    c.TextOut(titleLeft, 122, "DESTROYED UNITS");
    c.font.color = plat::clYellow;
    c.font.SetSize(ScaledFontSize(9));
    c.TextOut(102, 575, "LOST UNITS");
    c.TextOut(500, 575, "DESTROYED ENEMY UNITS");
    c.font.bold = false;

    plat::Bitmap tile(TileSize, TileSize, plat::clBlue);
    const int losses = std::min(LossCount(), kMaxLosses);
    for (int side = 1; side <= 2; ++side) {
        const int x0 = side == 1 ? 2 : 400;
        // The number of icons in a row must be known before the first is drawn, since it decides
        // how closely they are set; hence this separate pass. Element 0 gathers the types without
        // a row.
        std::array<int, 13> inRow{};
        for (int i = 1; i <= losses; ++i)
            if (GLosses[i].Side == side) ++inRow[static_cast<std::size_t>(DestroyedUnitsRow(GLosses[i].UnitType))];
        std::array<int, 13> drawn{};
        std::array<std::array<int, 4>, 12> counts{};
        for (int i = 1; i <= losses; ++i) {
            const TLossRec& loss = GLosses[i];
            if (loss.Side != side) continue;
            const int r = DestroyedUnitsRow(loss.UnitType);
            // A type without a row gets neither an icon nor a count.
            if (r == 0) continue;
            for (int row = 0; row < 12; ++row)
                for (int col = 0; col < 4; ++col)
                    for (int t : kCountTable[row][col].types)
                        if (t != 0 && t == loss.UnitType) ++counts[row][col];
            const int k = ++drawn[static_cast<std::size_t>(r)];
            const int x = DestroyedUnitIconLeft(x0, k, inRow[static_cast<std::size_t>(r)]);
            const int y = kPanelTop + kRowPitch * (r - 1);
            const int spriteRow = GUnitTypes[loss.UnitType].SpriteRow;
            // The tile is filled afresh for every icon, or the sprite drawn before would show
            // through around the new one.
            tile.Fill(plat::clBlue);
            GPlayerSprites.Draw(tile.Canvas(), 0, 0, spriteRow * 8 + 6);
            c.StretchDraw(plat::Bounds(x, y, kIconSize, kIconSize), tile);
            // A two-cell unit has its other half in the next sprite row. It goes 21 pixels further
            // down, into the second row of its class.
            if (IsTwoCellType(loss.UnitType)) {
                tile.Fill(plat::clBlue);
                GPlayerSprites.Draw(tile.Canvas(), 0, 0, (spriteRow + 1) * 8 + 6);
                c.StretchDraw(plat::Bounds(x, y + kIconSize, kIconSize, kIconSize), tile);
            }
        }
        c.pen = plat::Pen{};
        c.brush = plat::Brush{plat::clBlack, plat::BrushStyle::Solid};
        // Blackens only the counter columns, from x0 to x0 + 100. The icons start at x0 + 100, so
        // those already drawn stay whole.
        c.FillRect(plat::Rect{x0, kPanelTop, x0 + 100, 571});
        c.brush.style = plat::BrushStyle::Clear;
        c.font.SetSize(ScaledFontSize(7));
        c.font.color = side == 1 ? plat::clAqua : plat::clRed;
        for (int r = 1; r <= 12; ++r) {
            const int y = kPanelTop + kRowPitch * (r - 1);
            // These are the values of kRowOfClass, so a red line separates the classes and never
            // cuts through a class that has two rows.
            if (r == 1 || r == 3 || r == 5 || r == 7 || r == 8 || r == 9 || r == 10 || r == 12) {
                c.pen.color = plat::clRed;
                c.MoveTo(2, y - 1);
                c.LineTo(797, y - 1);
            }
            for (int col = 1; col <= 4; ++col) {
                const TCountCell& cell = kCountTable[r - 1][col - 1];
                if (cell.code[0] == 0) continue;
                c.TextOut(x0 + 25 * (col - 1), y, std::string(cell.code) + ":" + std::to_string(counts[r - 1][col - 1]));
            }
        }
        c.pen.color = plat::clRed;
        c.MoveTo(2, 573);
        c.LineTo(797, 573);
    }
}

// ---- The window ------------------------------------------------------------

TF85_KRAJ::TF85_KRAJ()
    : lbTEXT(CentredLabel(*this, 230, 57, 345, 27, 27, plat::clRed)),
      lbRANK(CentredLabel(*this, 218, 96, 366, 24, 19, plat::clNavy)),
      lbmisSCORE(CentredLabel(*this, 237, 126, 329, 24, 19, plat::clNavy)),
      LBcamSCORE(CentredLabel(*this, 219, 151, 366, 24, 19, plat::clNavy)),
      SBtOK(MakeOk(*this, 733, -2, 66, 28)),
      SBttOK2(MakeOk(*this, 734, 0, 65, 25)),
      SHenter(MakeShape(*this)),
      LBenter(MakeEnterLabel(*this)),
      edIME(MakeNameField(*this)) {
    F85_KRAJ = this;
    borderStyle = plat::BorderStyle::None;
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);
    Font().name = "Arial";
    SBttOK2.Hide();
    SHenter.Hide();
    LBenter.Hide();
    edIME.Hide();
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    onClick = [this] { FormClick(); };
    onClose = [this](plat::CloseAction& a) { FormClose(a); };
    SBtOK.onClick = [this] { SBtOKClick(); };
    SBttOK2.onClick = [this] { SBttOK2Click(); };
    edIME.onKeyPress = [this](char& ch) { edIMEKeyPress(ch); };
}

TF85_KRAJ::~TF85_KRAJ() {
    if (F85_KRAJ == this) F85_KRAJ = nullptr;
}

// Runs again at each activation and first hides the rank and both scores, so nothing from an
// earlier mission stays visible when the method returns early.
void TF85_KRAJ::FormActivate() {
    GEndDetailsShown = 1;
    lbRANK.Hide();
    lbmisSCORE.Hide();
    LBcamSCORE.Hide();
    if (GMissionResult > mrMajorVictory) return;
    lbTEXT.Show();
    lbRANK.Show();
    plat::Color color = GPlayerNation == naUSA || GPlayerNation == naJapan ? plat::clYellow : plat::clNavy;
    if (GMissionResult == mrDefeat) color = plat::clNavy;
    for (plat::Label* l : {&lbRANK, &lbmisSCORE, &LBcamSCORE}) l->Font().color = color;
    if (GGameMode != gmCampaign) {
        lbRANK.SetCaption("RANK: " + GetRankTitle(GPlayerNation, ComputeMissionRank()));
        LBcamSCORE.Hide();
        lbmisSCORE.SetCaption("SCORE: " + std::to_string(GBOD));
        lbmisSCORE.Show();
    } else {
        // The rank caption is left empty until the campaign is finished; between missions only the
        // two scores say anything.
        lbRANK.SetCaption(GCampaign.Finished == 1
                              ? "FINAL RANK: " + GetRankTitle(GPlayerNation, ComputeCampaignRank())
                              : std::string());
        lbmisSCORE.SetCaption("MISSION SCORE: " + std::to_string(GBOD));
        LBcamSCORE.SetCaption("CURRENT CAMPAIGN SCORE: " + std::to_string(GCampaign.Score));
        lbmisSCORE.Show();
        LBcamSCORE.Show();
    }
}

// The outcome picture is drawn at every paint, but the rest only while GEndDetailsShown is 1.
// After the name entry it is 0, and the window shows just the picture.
void TF85_KRAJ::FormPaint() {
    plat::Canvas& c = GetCanvas();
    gPictures.Draw(c, 3, 3, OutcomePicture(GMissionResult, GPlayerNation));
    if (GEndDetailsShown != 1) return;
    if (GPlayerNation >= 1) GNavyFlags.Draw(c, 370, 5, GPlayerNation - 1);
    if (GMissionResult != mrAborted) DrawEndDestroyedUnits(c);
    switch (GMissionResult) {
        case mrDefeat: lbTEXT.SetCaption("DEFEAT"); break;
        case mrMinorVictory: lbTEXT.SetCaption("MINOR VICTORY"); break;
        case mrVictory: lbTEXT.SetCaption("VICTORY"); break;
        case mrMajorVictory: lbTEXT.SetCaption("MAJOR VICTORY"); break;
        case mrAborted: lbTEXT.SetCaption("MISSION ABORTED"); break;
        default: break;
    }
    // A negative index means no medal. The medal images are read at the first paint that needs
    // them and kept for later paints; if the read fails, the medal is simply left out.
    const int medal = MedalIndexForResult(GMissionResult, GPlayerNation);
    if (medal >= 0 && (GEndMedalImages.Count() > 0 ||
                       gPictures.Read("\\BMP\\MR_MED.BMP", [] { CutMedalImages(GEndMedalImages); })))
        GEndMedalImages.Draw(c, 362, 190, medal);
}

// After a defeat or an abort a click anywhere leads on. After a victory only OK does, because a
// name may have to be entered first.
void TF85_KRAJ::FormClick() {
    PlaySoundEffect(253);
    if (GMissionResult == mrDefeat || GMissionResult == mrAborted) FinishEndOfMission();
}

void TF85_KRAJ::OpenNameEntry() {
    SBtOK.Hide();
    edIME.SetText("");
    edIME.Show();
    edIME.SetFocus();
    LBenter.Show();
    SHenter.Show();
}

// A single mission is judged by its own score, a campaign by its total and only once it is
// finished. Without a place in the table the name entry is skipped.
void TF85_KRAJ::SBtOKClick() {
    PlaySoundEffect(253);
    if (GMissionResult == mrDefeat || GMissionResult == mrAborted) {
        FinishEndOfMission();
    } else if (GGameMode != gmCampaign) {
        if (FindScorePosition(GBOD) > 0) OpenNameEntry();
        else FinishEndOfMission();
    } else {
        if (GCampaign.Finished == 1 && FindScorePosition(GCampaign.Score) > 0) OpenNameEntry();
        else FinishEndOfMission();
    }
}

void TF85_KRAJ::edIMEKeyPress(char& key) {
    if (key != '\r') return;
    // Clearing the key keeps the Enter from also reaching the edit field.
    key = 0;
    // A name of 16 or more characters is refused and the field stays open with its text, so it can
    // be shortened. An empty name is accepted.
    if (edIME.Text().size() > 15) {
        plat::ShowMessage("Maximum 15 characters");
        return;
    }
    for (plat::Control* c : std::initializer_list<plat::Control*>{&edIME, &lbRANK, &LBcamSCORE, &lbmisSCORE, &lbTEXT,
                                                                   &LBenter, &SHenter})
        c->Hide();
    // The way out is in place before the table is touched: a table that cannot
    // be written never keeps the player in this window.
    SBttOK2.Show();
    GEndDetailsShown = 0;
    Invalidate();
    try {
        InsertScore(GGameMode);
    } catch (const plat::GameError& e) {
        plat::App().ShowError(e.what());
    }
    // The table is shown even when storing the score failed, and its kind must be set before the
    // modal call.
    GScoreTableKind = GGameMode;
    if (F88_SKOR) F88_SKOR->ShowModal();
}

void TF85_KRAJ::SBttOK2Click() {
    PlaySoundEffect(253);
    SBttOK2.Hide();
    FinishEndOfMission();
}

void TF85_KRAJ::FinishEndOfMission() {
    // Everything that reads a file comes first: a failure there leaves the
    // campaign where it stood, and OK can be pressed again.
    const bool campaign = GGameMode == gmCampaign;
    // Worked out before the reset and before the game mode is changed below, since the later steps
    // still depend on how the mission ended.
    const bool lost = GMissionResult == mrDefeat || GMissionResult == mrAborted;
    const bool goesOn = campaign && !lost;
    std::uint8_t nextMission = 0;
    std::uint8_t nextCode = 0;
    bool finished = false;
    if (goesOn) {
        nextMission = static_cast<std::uint8_t>(GCampaign.MissionNo + 1);
        // The lookup can report the end of the campaign through GCampaign.Finished. The answer is
        // copied and the old value put back, so a failure while the name is read does not leave
        // the campaign marked as finished.
        const std::uint8_t wasFinished = GCampaign.Finished;
        nextCode = GetCampaignMissionScenario(static_cast<std::uint8_t>(GCampaign.Code & 0xFF), nextMission);
        finished = GCampaign.Finished == 1;
        GCampaign.Finished = wasFinished;
        if (!finished) LoadNextScenarioName(static_cast<std::uint8_t>(std::min<unsigned>(FindScenarioRecord(nextCode), 255)));
    }

    GEndMedalImages.Clear();
    ResetBattleState();
    // A lost campaign continues as a single mission: the next line then clears its progress, and
    // the last branch closes the windows without a next briefing.
    if (campaign && lost) GGameMode = gmMission;
    if (GGameMode == gmDeathMatch || GGameMode == gmMission) ResetGameProgress();
    lbTEXT.Show();
    SBtOK.Show();
    if (GGameMode == gmCampaign) {
        GCampaign.MissionNo = nextMission;
        if (finished) GCampaign.Finished = 1;
        GScenarioCode = nextCode;
        if (finished) {
            ResetGameProgress();
        } else {
            GMessageCode = 55;
            ModalWindows().ShowMessageWindowModal();
        }
        CloseBattleWindow();
        // Must be set before Close, or FormClose would take this for a close from outside and run
        // the whole method again.
        leaving_ = true;
        Close();
        if (GScenarioCode > 0) plat::App().PostCall(OpenNextBriefing);
    } else {
        CloseBattleWindow();
        leaving_ = true;
        Close();
    }
}

void TF85_KRAJ::FormClose(plat::CloseAction& action) {
    if (leaving_) {
        leaving_ = false;
        return;
    }
    // Closed by the desktop: the mission is left as OK leaves it.
    try {
        FinishEndOfMission();
    } catch (const plat::GameError& e) {
        plat::App().ShowError(e.what());
        // Cancels the close, so the window stays and the player can try again.
        action = plat::CloseAction::None;
    }
    // Cleared here too, in case the inner Close did not come back through this handler. Left set,
    // it would make the next close skip FinishEndOfMission.
    leaving_ = false;
}
