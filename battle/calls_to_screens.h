#pragma once
// The screens' windows that the battle window opens. The battle window sits
// below the screens, so it reaches them through this interface; the screens
// install their implementation when the windows are created. Until then every
// call does nothing harmful.
#include <cstdint>

class TBattleWindowLinks {
public:
    virtual ~TBattleWindowLinks() = default;
    // The headquarters, modal; returns when it closes.
    virtual void ShowHeadquartersModal() {}
    // The purchase window opened from the battle (its Tag 100), not modal.
    virtual void ShowPurchaseFromBattle() {}
    // The message window with GMessageCode, modal (the rules' message window by default).
    virtual void ShowMessageWindowModal();
    // The developer's diagnostics window, not modal.
    virtual void ShowDiagnostics() {}
    // Puts the display mode found at start-up back when the program changed it.
    virtual void RestoreDisplayMode() {}
    // Closes the main menu, which ends the program (by default the application's main form).
    virtual void CloseMainMenu();
    // Whether computer units the player does not see stay off the mini-map.
    virtual bool FogOfWar() { return true; }
};

TBattleWindowLinks& BattleWindowLinks();
// Installs `links` (nullptr: the defaults). The caller keeps it alive while installed.
void SetBattleWindowLinks(TBattleWindowLinks* links);
