#pragma once
// The headquarters: the battle's menu over the battle window, with the
// player's fleet and the objective's progress.
#include <cstdint>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/form.h"

class TF95_HQ : public plat::Form {
public:
    TF95_HQ();
    ~TF95_HQ() override;

    plat::Label& Label1;
    plat::Label& lbHQ;
    plat::Image& IMzastava;
    plat::Shape& Shape2;
    plat::SpeedButton& btBUY;
    plat::SpeedButton& BTobj;
    plat::SpeedButton& btORDER;
    plat::SpeedButton& btLOSSES;
    plat::SpeedButton& sbtTUTOR;
    plat::SpeedButton& btHELP;
    plat::SpeedButton& btEND;
    plat::SpeedButton& btWIN;
    plat::SpeedButton& btRETURN;

    void FormPaint();
    void DrawHQFleetStatus();
    void btBUYClick();
    void BTobjClick();
    void btORDERClick();
    void btLOSSESClick();
    void sbtTUTORClick();
    void btHELPClick();
    void btENDClick();
    void btWINClick();
    void btRETURNClick();
};

extern TF95_HQ* F95_HQ;

// The battle window's HQ button: the headquarters modally. A mission given up
// there ends once the headquarters' handler and its loop have returned.
void ShowHeadquartersModal();
