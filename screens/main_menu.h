#pragma once
// The main menu, the application's main window: every game starts here and
// the program ends here.
#include "platform/controls.h"
#include "platform/form.h"

class TF2_MENI : public plat::Form {
public:
    TF2_MENI();
    ~TF2_MENI() override;

    plat::SpeedButton& BTsSCEN;
    plat::SpeedButton& SBtCAMP;
    plat::SpeedButton& SBtDEATH;
    plat::SpeedButton& SBtLOAD;
    plat::SpeedButton& sbtTUTOR;
    plat::SpeedButton& SBtHELP;
    plat::SpeedButton& sbSKOR;
    plat::SpeedButton& SBtABOUT;
    plat::SpeedButton& SBtEXIT;
    plat::Shape& VersionSquare;
    plat::Label& lbVERZIJA;
    plat::Label& TitleMaker;
    plat::Label& TitleGame;
    plat::Shape& TitleLine;
    plat::Label& TitleSeries;

    void FormActivate();
    void FormPaint();
    void SBtDEATHClick();
    void BTsSCENClick();
    void SBtCAMPClick();
    void SBtLOADClick();
    void sbtTUTORClick();
    void SBtHELPClick();
    void sbSKORClick();
    void SBtABOUTClick();
    void SBtEXITClick();

private:
    // DEATH MATCH, NEW MISSION and NEW CAMPAIGN differ only in the mode.
    void StartNewGame(std::uint8_t mode);
};

extern TF2_MENI* F2_MENI;
