/*
 * The rules reach the windows through two pointers that are never null: each starts at a built-in
 * default object and returns to it when nullptr is installed.
 */
#include "rules/battle_display.h"

#include "data/set_up_hooks.h"
#include "rules/modal_windows.h"

namespace {

TBattleDisplay gNoDisplay;
TBattleDisplay* gDisplay = &gNoDisplay;
TModalWindows gNoWindows;
TModalWindows* gWindows = &gNoWindows;

// Bought aircraft start the window's placement prompt, through the display.
void AirPlacementTimer(bool on) { BattleDisplay().SetAirPlacementTimer(on); }

// Runs during static initialization; the hook looks up the display at each call, so it follows
// later installs.
[[maybe_unused]] const bool kHooked = [] {
    SetUpHooks().setAirPlacementTimer = &AirPlacementTimer;
    return true;
}();

}  // namespace

TBattleDisplay& BattleDisplay() { return *gDisplay; }
void SetBattleDisplay(TBattleDisplay* display) { gDisplay = display != nullptr ? display : &gNoDisplay; }

TModalWindows& ModalWindows() { return *gWindows; }
void SetModalWindows(TModalWindows* windows) { gWindows = windows != nullptr ? windows : &gNoWindows; }
