/*
 * Connects the battle window with the other screens in both directions. The free functions act on
 * Form1 and do nothing while it is null, while gBattleLinks answers what the battle window asks of
 * the screens. InstallScreensBattleLinks registers that object and the caption link.
 */
#include "battle/battle_window_links.h"

#include "battle/battle_window.h"
#include "screens/battle_links.h"
#include "screens/diagnostics.h"
#include "screens/headquarters.h"
#include "screens/loading_window.h"
#include "screens/message_window.h"
#include "screens/mission_links.h"
#include "screens/purchase_window.h"
#include "screens/startup.h"

void SetBattleViewToTactical() {
    if (Form1) Form1->sbtSTR.SetCaption("STR");
}

void CloseBattleWindow() {
    if (Form1) Form1->CloseBattleWindow();
}

void RepaintBattleMap() {
    if (Form1) Form1->EKR.Repaint();
}

void RedrawBattleTacticalView() {
    if (Form1 && Form1->Visible()) Form1->DrawTacticalView();
}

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

TScreensBattleLinks gBattleLinks;

}  // namespace

void InstallScreensBattleLinks() {
    // The links object has static storage, so the pointer handed over stays valid until the
    // program ends.
    SetBattleWindowLinks(&gBattleLinks);
    // The next mission's name is read from its variable; the caption is only kept in step.
    MissionLinks().setMessageCaption = [](const std::string& name) {
        if (F70_PORUKA) F70_PORUKA->SetCaption(name);
    };
}
