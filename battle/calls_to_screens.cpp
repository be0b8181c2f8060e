#include "battle/calls_to_screens.h"

#include "platform/app.h"
#include "rules/modal_windows.h"

namespace {
TBattleWindowLinks gDefaultLinks;
TBattleWindowLinks* gLinks = nullptr;
}  // namespace

void TBattleWindowLinks::ShowMessageWindowModal() { ModalWindows().ShowMessageWindowModal(); }

void TBattleWindowLinks::CloseMainMenu() {
    if (plat::Form* main = plat::App().MainForm()) main->Close();
    // Without a main window there is nothing else that would end the program.
    if (!plat::App().Terminated()) plat::App().Terminate();
}

TBattleWindowLinks& BattleWindowLinks() { return gLinks ? *gLinks : gDefaultLinks; }
void SetBattleWindowLinks(TBattleWindowLinks* links) { gLinks = links; }
