/*
 * Owns the game's windows and connects them to the code that has to open them. The menu is built
 * first and made the main form, the other windows follow, and only then are the hooks for the
 * rules, the battle and the data reader installed. Tear-down goes the opposite way, taking the
 * hooks out before the windows are freed so that no hook leads to a destroyed window.
 */
#include "screens/program.h"

#include <memory>
#include <vector>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "data/message_box.h"
#include "platform/app.h"
#include "platform/form.h"
#include "rules/modal_windows.h"
#include "screens/calls_from_battle.h"
#include "screens/briefing.h"
#include "screens/diagnostics.h"
#include "screens/end_of_mission.h"
#include "screens/fleet_list.h"
#include "screens/headquarters.h"
#include "screens/level_page.h"
#include "screens/loading_window.h"
#include "screens/main_menu.h"
#include "screens/message_window.h"
#include "screens/mission_picture.h"
#include "screens/purchase_window.h"
#include "screens/modal_windows_screens.h"
#include "screens/scenario_list.h"
#include "screens/score_tables.h"
#include "screens/submission.h"
#include "screens/tutorial.h"

namespace {
// The list is built on first use. It holds the owning pointers, while the F..._ globals that the
// windows use to reach each other only refer to them.
std::vector<std::unique_ptr<plat::Form>>& Windows() {
    static std::vector<std::unique_ptr<plat::Form>> windows;
    return windows;
}
}  // namespace

void CreateGameWindows() {
    auto& w = Windows();
    w.push_back(std::make_unique<TF2_MENI>());
    // The menu's constructor has just set F2_MENI, so the pointer is valid here.
    plat::App().SetMainForm(F2_MENI);
    w.push_back(std::make_unique<TF0_KARA>());
    w.push_back(std::make_unique<TF6_KUPI>());
    w.push_back(std::make_unique<TForm1>());
    w.push_back(std::make_unique<TFservis>());
    w.push_back(std::make_unique<TF04_SIDE>());
    w.push_back(std::make_unique<TF08_UVOD>());
    w.push_back(std::make_unique<TF85_KRAJ>());
    w.push_back(std::make_unique<TF90_FLOTA>());
    w.push_back(std::make_unique<TF70_PORUKA>());
    w.push_back(std::make_unique<TF95_HQ>());
    w.push_back(std::make_unique<TF88_SKOR>());
    w.push_back(std::make_unique<TF130_TEKST>());
    w.push_back(std::make_unique<TFSUBMIT>());
    w.push_back(std::make_unique<TF_JPG>());
    w.push_back(std::make_unique<TFTUTOR>());
    InstallScreensModalWindows();
    InstallScreensBattleLinks();
    // The map reader's own failure box.
    SetDataMessageHook([](const std::string& text) { plat::App().MessageBox(text); });
}

void DestroyGameWindows() {
    SetDataMessageHook({});
    SetModalWindows(nullptr);
    SetBattleWindowLinks(nullptr);
    // Popping from the back fixes the reverse order; clearing the vector would not promise one.
    auto& w = Windows();
    while (!w.empty()) w.pop_back();
}

void RunProgram() {
    plat::App().title = "Tallorn";
    // A signal ends the program wherever it is, with the display put back as every exit does.
    plat::App().onTerminationSignal = [] { RestoreScreenResolution(); };
    // The signal handler is in place before this call, so a signal during window creation restores
    // the display too.
    CreateGameWindows();
    F2_MENI->Show();
    plat::App().Run();
}
