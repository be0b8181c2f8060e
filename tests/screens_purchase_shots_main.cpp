// Screenshots of the battle's own windows in a real SDL window under Xvfb:
// the purchase window, the headquarters, the fleet list's two pages and two
// tutorial pages, over a shipped mission with some purchases and losses.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/losses.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/random.h"
#include "rules/battle_start.h"
#include "screens/fleet_list.h"
#include "screens/headquarters.h"
#include "screens/program.h"
#include "screens/purchase_window.h"
#include "screens/tutorial.h"

namespace {

// Plays a fixed sequence over the first shipped mission and saves a picture at chosen points:
// purchases first, then losses and damage written straight into the battle state, then the
// tutorial. Shot builds its paths from this folder name, so main sets it before anything is drawn.
// The window, the unit types, the sprite sheets and the mission have to be ready, in that order
// here, before the game's windows are created. The exit code is 2 for missing arguments, 1 for a
// failed start or an exception, and 0 once the sequence is through.
std::string gOut;

void Shot(const std::string& name) {
    // Several passes, so that work posted while one pass runs is handled before the picture is
    // taken.
    for (int i = 0; i < 3; ++i) plat::App().ProcessMessages();
    const std::string path = gOut + "/" + name + ".png";
    plat::App().SaveScreenshot(path);
    std::printf("saved %s\n", path.c_str());
}

// Battles are numbered from 1 while records are found from byte 0, so record n starts at (n - 1) *
// kScenarioRecBytes. The division drops an incomplete record at the end. The first mission decides
// the result: if it can't be started, no later one is tried.
bool StartFirstMission() {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    for (std::size_t n = 1; n <= db.size() / kScenarioRecBytes; ++n) {
        const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode == gmMission) return StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode);
    }
    return false;
}

// Slot 0 of GLosses is no loss but the counter, kept in its UnitType. With two losses recorded,
// the next goes into slot 3 and slot 0 becomes 3. Both writes are needed, or the new entry would
// not be counted. Side 1 is the player, 2 the enemy.
void Lose(int type, int side) {
    const int n = LossCount() + 1;
    GLosses[n] = TLossRec{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(side)};
    GLosses[0].UnitType = static_cast<std::uint8_t>(n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <game folder> <output folder>\n", argv[0]);
        return 2;
    }
    gOut = argv[2];
    std::filesystem::create_directories(gOut);
    plat::Application& app = plat::App();
    app.title = "Tallorn";
    if (!app.StartSdl("Tallorn")) {
        std::fprintf(stderr, "no SDL display\n");
        return 1;
    }
    try {
        GGameDir = argv[1];
        plat::RandSeed = 7;
        InitUnitTypes();
        LoadGameBitmaps();
        if (!StartFirstMission()) {
            std::fprintf(stderr, "no mission could be set up\n");
            return 1;
        }
        CreateGameWindows();
        // A plain maximized backdrop that serves as the main form while the game's windows come
        // and go above it.
        plat::Form desk;
        desk.SetWindowState(plat::WindowState::Maximized);
        desk.SetColor(plat::clBackground);
        app.SetMainForm(&desk);
        desk.Show();

        // The purchase window with some units bought, the grid at the top and at the cruisers.
        GPlayerPP = 3000;
        if (PortCount() >= 1) GPorts[1].Owner = 1;
        F6_KUPI->Show();
        // The flag true buys; each call takes one unit of the given type.
        for (int k = 0; k < 3; ++k) F6_KUPI->BuyOrReturnUnit(40, true);
        for (int k = 0; k < 2; ++k) F6_KUPI->BuyOrReturnUnit(43, true);
        F6_KUPI->BuyOrReturnUnit(23, true);
        F6_KUPI->DG1.SetRow(5);
        F6_KUPI->DG1.SetFocus();
        F6_KUPI->Invalidate();
        Shot("purchase_top");
        for (int k = 0; k < 4; ++k) F6_KUPI->BuyOrReturnUnit(50, true);
        F6_KUPI->BuyOrReturnUnit(63, true);
        F6_KUPI->DG1.SetRow(14);
        F6_KUPI->DG1.SetTopRow(13);
        F6_KUPI->Invalidate();
        Shot("purchase_cruisers");
        // A type with no fire: its FIRE row shows the empty squares only.
        F6_KUPI->DG1.SetRow(UnitTypeToPurchaseRow(90));
        F6_KUPI->Invalidate();
        Shot("purchase_auxiliary");
        // Many of one type: the grid scrolled right by its bar's arrow and track shows the last pictures.
        for (int k = 0; k < 12; ++k) F6_KUPI->BuyOrReturnUnit(40, true);
        F6_KUPI->DG1.SetTopRow(1);
        F6_KUPI->DG1.SetRow(5);
        F6_KUPI->Invalidate();
        Shot("purchase_many_unscrolled");
        {
            const plat::Point o = F6_KUPI->DG1.ScreenOrigin();
            const int barY = o.y + F6_KUPI->DG1.Height() - 10;
            // The arrow's centre: in from the right edge by the 2-pixel border, the 16 pixels of
            // the vertical bar and half of the 16-pixel arrow.
            const int rightArrow = o.x + F6_KUPI->DG1.Width() - 2 - 16 - 8;
            app.PostClick(rightArrow, barY);
            for (int i = 0; i < 3; ++i) plat::App().ProcessMessages();
            Shot("purchase_many_one_column");
            app.PostClick(rightArrow - 30, barY);  // the track beyond the thumb: a page
            for (int i = 0; i < 3; ++i) plat::App().ProcessMessages();
        }
        std::printf("light destroyers bought: %d, grid's left column %d\n",
                    GPurchaseCounts[UnitTypeToPurchaseRow(40)], F6_KUPI->DG1.LeftCol());
        Shot("purchase_many_scrolled");
        F6_KUPI->BTfinish.Click();

        // Later in the battle: losses on both sides.
        GVREME = 4;
        int sunk = 0;
        for (int i = 1; i <= GNOBROD && sunk < 3; ++i) {
            TUnitRec& u = GUnits[PlayerUnitBase + i];
            // Only this one slot is cleared, so types that cover two cells are passed over.
            if (u.Alive == 0 || IsTwoCellType(u.TIP)) continue;
            u.Alive = 0;
            Lose(u.TIP, 1);
            ++sunk;
        }
        for (int t : {40, 43, 53, 63, 20, 93, 81}) Lose(t, 2);
        for (int i = 1; i <= GNOBROD; i += 3) {
            TUnitRec& u = GUnits[PlayerUnitBase + i];
            // Every third slot loses a point, but a value of 1 stays: a living unit is shown
            // damaged, never at zero.
            if (u.oklop > 1) --u.oklop;
        }
        F6_KUPI->Hide();
        F95_HQ->Show();
        Shot("headquarters");
        GFleetScreenMode = 1;
        F90_FLOTA->Show();
        F90_FLOTA->Invalidate();
        Shot("fleet_order_of_battle");
        GFleetScreenMode = 2;
        // The window is already open, so the new mode appears only after a repaint.
        F90_FLOTA->Invalidate();
        Shot("fleet_losses");
        F90_FLOTA->Hide();
        F95_HQ->Hide();

        FTUTOR->Show();
        Shot("tutorial_main");
        FTUTOR->btNEXTClick();
        FTUTOR->btNEXTClick();
        Shot("tutorial_move");
        // Each click turns one page: two led from the main page to the move page, three more lead
        // to the game turn, and one after that to victory.
        for (int k = 0; k < 3; ++k) FTUTOR->btNEXTClick();
        Shot("tutorial_game_turn");
        FTUTOR->btNEXTClick();
        Shot("tutorial_victory");
        FTUTOR->Hide();
        desk.Hide();
        // The backdrop is a local object, so the application has to let go of it before the block
        // ends.
        app.SetMainForm(nullptr);
        DestroyGameWindows();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    app.StopSdl();
    return 0;
}
