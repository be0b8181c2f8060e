#pragma once
// The developer's diagnostics window: the game state, the computer's groups
// and zones, and the unit records of both sides as lines in four lists. It
// only reads the game state.
#include "platform/controls.h"

class TFservis : public plat::Form {
public:
    TFservis();
    ~TFservis() override;

    plat::ListBox& LB;   // game state and the computer's groups
    plat::ListBox& LB2;  // the player's side
    plat::ListBox& LB3;  // the computer's side
    plat::ListBox& LB4;  // the mission zones

    // Each time the window becomes active the four lists are built again
    // from the state as it is then.
    void FormActivate();

private:
    void FillGameState();
    void FillZones();
    void FillPlayerUnits();
    void FillComputerUnits();
};

extern TFservis* Fservis;

// The battle window's INFO button: shows the diagnostics window, not modal.
void ShowDiagnosticsWindow();
