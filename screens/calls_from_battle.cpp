/*
 * Gives the battle window one object whose virtual calls lead to the screens' windows, so the
 * battle code can reach them through the TBattleWindowLinks interface alone.
 */
#include "screens/calls_from_battle.h"

#include "battle/calls_to_screens.h"
#include "screens/diagnostics.h"
#include "screens/headquarters.h"
#include "screens/loading_window.h"
#include "screens/purchase_window.h"
#include "screens/startup.h"

namespace {

class TScreensBattleLinks : public TBattleWindowLinks {
public:
    void RestoreDisplayMode() override { RestoreScreenResolution(); }
    bool FogOfWar() override { return GFogOfWar != 0; }
    void ShowDiagnostics() override {
        if (Fservis) Fservis->Show();
    }
    // The leading :: picks the free function; without it the method would call itself without end.
    void ShowHeadquartersModal() override { ::ShowHeadquartersModal(); }
    void ShowPurchaseFromBattle() override {
        if (F6_KUPI == nullptr) return;
        // FINISH then returns straight to the battle.
        F6_KUPI->tag = kPurchaseFromBattle;
        F6_KUPI->Show();
    }
};

// Static, because its address is handed over.
TScreensBattleLinks gBattleLinks;

}  // namespace

void InstallScreensBattleLinks() { SetBattleWindowLinks(&gBattleLinks); }
