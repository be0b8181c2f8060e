#include "screens/loading_window.h"

#include <string>

#include "data/game_state.h"
#include "data/sprites.h"
#include "platform/app.h"
#include "platform/error.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "rules/delay.h"
#include "screens/battle_window_calls.h"
#include "screens/screen_look.h"
#include "screens/startup.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

// Stays 0 until the screen mode is settled; up to then FormPaint draws nothing.
std::uint8_t GLoadingPainted = 0;
std::int32_t GOldScreenWidth = 0;
std::int32_t GOldScreenHeight = 0;
std::int32_t GOldColours = 0;
std::int32_t GOldBitsPerPixel = 0;
// Tells RestoreScreenResolution whether there is a mode to go back to.
std::uint8_t GModeChanged = 0;

TF0_KARA* F0_KARA = nullptr;

TF0_KARA::TF0_KARA()
    : lBLOAD(Make<plat::Label>("LOADING...")),
      LBverzija(VersionLabel(*this, 21, 7)),
      VersionSquare(VersionMark(*this, 8, 10)),
      Label1(Make<plat::Label>("BEST PERFORMANCE WITH RESOLUTION 800x600  ")),
      // Our monospaced face has taller letters than the titles were laid out
      // for: the maker's name sits higher, clear of the game's title.
      TitleMaker(TitleLabel(*this, "Varnholt:", 602, -1, 29, plat::clRed)),
      TitleGame(TitleLabel(*this, "Tallorn", 491, 20, 45, plat::clRed)),
      ProgressBar1(Make<plat::ProgressBar>()),
      Timer1(this, 100, false) {
    F0_KARA = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 578);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);

    lBLOAD.SetTransparent(true);
    ConfigureFont(lBLOAD, "Courier New", 13, true, plat::clBlack);
    lBLOAD.AdjustSize();
    lBLOAD.SetPos(358, 514);
    lBLOAD.Hide();

    Label1.SetTransparent(true);
    ConfigureFont(Label1, "Arial", 11, false, plat::clBlack);
    Label1.AdjustSize();
    Label1.SetPos(263, 550);

    // The game title is centred in the same 297-pixel box as on the menu.
    TitleGame.SetAutoSize(false);
    TitleGame.SetBounds(491, 20, 297, TitleGame.Height());
    TitleGame.SetAlignment(plat::Alignment::Center);

    ProgressBar1.SetBounds(248, 530, 281, 17);
    ProgressBar1.Hide();

    Timer1.onTimer = [this] { Timer1Timer(); };
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
}

TF0_KARA::~TF0_KARA() {
    if (F0_KARA == this) F0_KARA = nullptr;
}

void TF0_KARA::FormActivate() {
    GFontScale = 1.0;
    const int ppi = plat::GetScreenCaps().pixelsPerInch;
    if (ppi >= 97 && ppi <= 120) GFontScale = 96.0 / ppi;
    LBverzija.SetCaption(GVersionText);
    RefreshTaskbar();
    plat::App().BringToFront(this);
    GLoadingShown = 1;
    // Once: a box of the check (or of a picture) gives the focus back to this
    // window, and checking again would raise it again, without end.
    if (!screenChecked_) {
        screenChecked_ = true;
        GLoadingPainted = 0;
        CheckScreenResolution();
    }
    ProgressBar1.SetRange(1, 18);
    ProgressBar1.step = 1;
}

void TF0_KARA::FormPaint() {
    if (GLoadingPainted == 0) return;
    plat::Canvas& c = GetCanvas();
    gPictures.Draw(c, 0, 0, "\\BMP\\MENI\\sareni.JPG");
    gPictures.Draw(c, 580, 85, "\\BMP\\MENI\\ZNAK.BMP", true);
    gPictures.Draw(c, 607, 215, "\\BMP\\MENI\\LOGO.BMP", true);
}

void TF0_KARA::Timer1Timer() {
    // Once only: the load blocks, and an activation meanwhile must not start
    // it again. (A disabled window would draw its captions greyed, so the flag
    // is the window's own rather than its enabled state.)
    if (!Active() || !Enabled() || loadStarted_) return;
    loadStarted_ = true;
    Timer1.SetEnabled(false);
    lBLOAD.Show();
    ProgressBar1.Show();
    // The load blocks the loop: painted now, or not before the window closes.
    lBLOAD.Repaint();
    if (!LoadSpriteSheets([this](int) { ProgressBar1.StepIt(); })) {
        // The window closes in every case.
        Close();
        return;
    }
    Delay(2500);
    Close();
}

bool LoadSpriteSheets(const TLoadProgress& progress) {
    // Set first: a failure must not bring the load back at the next activation.
    GGraphicsLoaded = 1;
    try {
        LoadGameBitmaps(progress);
    } catch (const plat::GameError& e) {
        // No battle can be drawn without every sheet: the game ends with the
        // error once its box is read.
        GStartupFault = e.what();
        plat::App().ShowError(e.what());
        plat::App().Terminate();
        return false;
    }
    return true;
}

void RefreshTaskbar() {}

void CheckScreenResolution() {
    plat::Canvas* c = F0_KARA ? &F0_KARA->GetCanvas() : nullptr;
    if (c) {
        c->font.SetSize(8);
        c->font.color = plat::clBlack;
        c->font.bold = true;
        c->font.name = "CURIER NEW";
        c->brush.style = plat::BrushStyle::Clear;
    }
    const plat::ScreenCaps& caps = plat::GetScreenCaps();
    GOldScreenWidth = caps.width;
    GOldScreenHeight = caps.height;
    GOldBitsPerPixel = caps.bitsPerPixel;
    GOldColours = static_cast<std::int32_t>(1u << (static_cast<unsigned>(caps.bitsPerPixel) & 31u));
    // The display is at 800 x 600: the loading itself can start.
    auto startLoading = [](std::uint8_t modeChanged) {
        GModeChanged = modeChanged;
        GLoadingPainted = 1;
        if (F0_KARA) {
            F0_KARA->Timer1.SetEnabled(true);
            F0_KARA->Invalidate();
        }
    };
    if (GOldScreenWidth == 800 && GOldScreenHeight == 600) {
        startLoading(0);
        return;
    }
    if (c) c->TextOut(10, 15, "CHANGING SCREEN RESOLUTION TO 800x600....");
    Delay(1000);
    if (ChangeScreenResolution(800, 600, GOldColours, GOldBitsPerPixel)) {
        Delay(4000);
        startLoading(1);
        return;
    }
    plat::App().MessageBox(
        " AUTOMATIC CHANGE FAILED!\rYOU MUST MANUALLY CHANGE\r    SCREEN RESOLUTION TO\r  800x600 WITH 256 COLORS\r AND "
        "START PROGRAM AGAIN");
    if (F0_KARA) F0_KARA->Close();
    CloseBattleWindow();
    plat::App().Terminate();
}

// The colour count takes no part in the change; the tool is given the depth in bits instead.
bool ChangeScreenResolution(std::int32_t width, std::int32_t height, std::int32_t /*colours*/,
                            std::int32_t bitsPerPixel) {
    return RunResolutionTool(width, height, bitsPerPixel);
}

bool RunResolutionTool(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // One argument each, no shell: nothing in the folder name can change what runs.
    const std::string file = plat::GamePath(GGameDir, "\\BIN\\AUT\\tallorn.bat");
    // For 800, 600 and 16 the arguments are /w800, /h600 and /b16.
    const std::vector<std::string> params{"/w" + std::to_string(width), "/h" + std::to_string(height),
                                          "/b" + std::to_string(bitsPerPixel)};
    if (plat::RunProgram(file, params)) return true;
    // The failure is reported here and also returned, so at startup this message is followed by
    // the one from CheckScreenResolution.
    plat::App().MessageBox("Couldnt execute the application", "Error", plat::MsgButtons::Ok,
                           plat::MsgIcon::Exclamation);
    return false;
}

void RestoreScreenResolution() {
    // Goes back through the same tool, with the size and depth saved before the switch. The result
    // is not looked at; a failure shows only in the tool's own message.
    if (GModeChanged == 1) ChangeScreenResolution(GOldScreenWidth, GOldScreenHeight, GOldColours, GOldBitsPerPixel);
}
