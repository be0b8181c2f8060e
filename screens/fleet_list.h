#pragma once
// The fleet list: the order of battle (the player's live units in eight class
// boxes) or the destroyed units of both sides.
#include <cstdint>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/form.h"

// The page the fleet list shows: 1 order of battle, 2 destroyed units.
extern std::uint8_t GFleetScreenMode;

class TF90_FLOTA : public plat::Form {
public:
    TF90_FLOTA();
    ~TF90_FLOTA() override;

    plat::SpeedButton& btOK;

    void FormPaint();
    void btOKClick();
    void SetFleetBoxLayout();
    void DrawFleetBoxes();
    void DrawFleetBoxTitles();
    void DrawOwnFleet();
    void DrawFleetDestroyedUnits();
};

extern TF90_FLOTA* F90_FLOTA;
