#pragma once
// The end of a mission: its outcome, rank, score, medal and destroyed units,
// the name entry for a score table, and the way on to the main menu or to the
// campaign's next mission.
#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/image_list.h"

// 1 while the paint shows the flag, the destroyed units, the caption and the medal.
extern std::uint8_t GEndDetailsShown;
// The window's medals, cut when a victory is painted and released on leaving.
extern plat::ImageList GEndMedalImages;
// The name the next-mission message shows (the message window's caption).
extern std::string GNextMissionName;

// Puts the name of scenario record `recordNo` into the message window's
// caption; record 0 names no scenario and reads nothing.
void LoadNextScenarioName(std::uint8_t recordNo);
// The destroyed-units panel of both sides, drawn onto `c`, its title at
// (titleLeft, 122) (the fleet list puts it further left).
void DrawEndDestroyedUnits(plat::Canvas& c, int titleLeft = 40);
// The panel's class row (1..12) of a unit type, 0 for a type it does not show.
int DestroyedUnitsRow(int type);
// The class of a unit type, as the fleet list groups its boxes: 1 carriers,
// 2 battleships, 3 cruisers, 4 destroyers, 5 frigates, corvettes and boats,
// 6 submarines, 7 aircraft, 8 transports and auxiliaries; 0 for any other type.
int UnitClassOfType(int type);
// Left edge of the k-th (1-based) of n icons of a row in a side's half that
// starts at x0: 21 pixels apart while they fit, closer when they do not.
int DestroyedUnitIconLeft(int x0, int k, int n);

class TF85_KRAJ : public plat::Form {
public:
    TF85_KRAJ();
    ~TF85_KRAJ() override;

    plat::Label& lbTEXT;
    plat::Label& lbRANK;
    plat::Label& lbmisSCORE;
    plat::Label& LBcamSCORE;
    plat::SpeedButton& SBtOK;
    plat::SpeedButton& SBttOK2;
    plat::Shape& SHenter;
    plat::Label& LBenter;
    plat::Edit& edIME;

    void FormActivate();
    void FormPaint();
    void FormClick();
    void SBtOKClick();
    void edIMEKeyPress(char& key);
    void SBttOK2Click();
    void FinishEndOfMission();

private:
    void OpenNameEntry();
    void FormClose(plat::CloseAction& action);
    // Set while FinishEndOfMission closes the window, so the close is not taken
    // for the desktop's.
    bool leaving_ = false;
};

extern TF85_KRAJ* F85_KRAJ;
