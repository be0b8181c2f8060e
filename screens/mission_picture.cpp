/*
 * Shows a single picture for the current scenario, with the mission's name above it, until the
 * player clicks. The scenario code is looked up in a fixed table to get a file name, and painting
 * loads that file and centres it. The caption is rebuilt on activation from the game mode and
 * scenario name, so those globals must be set before the window is shown.
 */
#include "screens/mission_picture.h"

#include <utility>

#include "data/game_state.h"
#include "data/scenario.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TF_JPG* F_JPG = nullptr;

namespace {

// Pairs of scenario code and picture name. Several codes may share a picture (100 and 137 both use
// "G105"), but a code should appear once, since the lookup stops at its first match. The lookup
// does not depend on the ascending order.
constexpr std::pair<std::uint8_t, const char*> kPictures[] = {
    {10, "U121"},  {13, "U119"},  {15, "G101"},  {20, "U117"},  {25, "G115"},  {30, "U106"},  {35, "J108"},
    {40, "U111"},  {50, "U102"},  {60, "E109"},  {65, "U116"},  {70, "E103"},  {75, "E111"},  {80, "U112"},
    {83, "E104"},  {85, "E108"},  {90, "U118"},  {95, "J105"},  {100, "G105"}, {105, "G109"}, {110, "U113"},
    {115, "U120"}, {120, "G112"}, {125, "G106"}, {135, "U110"}, {137, "G105"}, {140, "U100"}, {147, "U111"},
    {150, "U108"}, {155, "G104"}, {160, "U122"}, {165, "G107"}, {167, "E101"}, {170, "G110"}, {172, "J109"},
    {174, "U123"}, {176, "E105"}, {178, "E107"}, {180, "G114"}, {182, "U105"}, {184, "G103"}, {186, "E102"},
    {188, "U120"}, {190, "E102"}, {192, "G106"}, {194, "U124"}, {196, "J108"}, {198, "U123"}, {200, "U121"},
    {202, "G106"}, {218, "U105"}, {220, "G108"}, {222, "U101"}, {224, "J101"}, {226, "J112"}, {228, "E106"},
    {230, "G113"}, {232, "E101"}, {234, "J106"}, {236, "U124"}, {238, "E112"}, {240, "U103"}, {242, "J103"},
    {244, "E110"}, {246, "G116"}, {248, "G102"}, {250, "U108"}, {252, "E105"},
};

}  // namespace

std::string GetMissionPictureCode(std::uint8_t code) {
    for (const auto& [c, name] : kPictures)
        if (c == code) return name;
    // Reached by codes without an entry: 10 finds "U121" above, while 12 ends here.
    return "U110";
}

TF_JPG::TF_JPG()
    : Label1(Make<plat::Label>("")), Label2(Make<plat::Label>("CLICK TO CONTINUE")) {
    F_JPG = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(790, 555);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);
    Label1.SetAutoSize(false);
    Label1.SetTransparent(true);
    Label1.SetAlignment(plat::Alignment::Center);
    Label1.SetBounds(121, 2, 544, 20);
    ConfigureFont(Label1, "Arial", 16, true, plat::clYellow);
    Label2.SetTransparent(true);
    ConfigureFont(Label2, "Arial", 11, false, plat::clRed);
    Label2.AdjustSize();
    // This lies below the 555-high client area set above, so the label needs the maximized window
    // to be seen.
    Label2.SetPos(353, 585);
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    onClick = [this] { FormClick(); };
    // The labels cover part of the form and take the clicks that land on them, so they need the
    // same handler.
    Label1.onClick = [this] { FormClick(); };
    Label2.onClick = [this] { FormClick(); };
}

TF_JPG::~TF_JPG() {
    if (F_JPG == this) F_JPG = nullptr;
}

void TF_JPG::FormActivate() {
    const char* prefix = GGameMode == gmDeathMatch ? "DEATH-MATCH: " : GGameMode == gmCampaign ? "CAMPAIGN MISSION: " : "MISSION: ";
    // The cut applies to prefix and name together: "CAMPAIGN MISSION: " uses 18 of the 45
    // characters and leaves 27 for the name.
    Label1.SetCaption((prefix + GScenario.Name.Str()).substr(0, 45));
}

void TF_JPG::FormPaint() {
    plat::Bitmap pic;
    // Without a picture nothing is drawn and the form's black background remains. A picture of 790
    // x 555 would be placed at (5, 20).
    if (!gPictures.Load("\\BMP\\1\\" + GetMissionPictureCode(GScenarioCode) + ".JPG", pic)) return;
    // Centred on the 800 x 595 design area, division truncating toward zero.
    GetCanvas().Draw((800 - pic.Width()) / 2, (595 - pic.Height()) / 2, pic);
}

void TF_JPG::FormClick() { Close(); }
