#pragma once
// One window, two pages chosen by its tag: the difficulty page (0), whose
// three panels show what each level brings, and a campaign's nation page (1).
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/image_list.h"

class TF130_TEKST : public plat::Form {
public:
    TF130_TEKST();
    ~TF130_TEKST() override;

    plat::SpeedButton& SBtCAD;
    plat::SpeedButton& SBtCAP;
    plat::SpeedButton& SBtADM;
    plat::Label& LbTEZINA;
    plat::Button& Button1;
    plat::Memo& Memo;
    // The eight 51 x 15 level labels of the layout file.
    plat::ImageList LevelLabels;

    void FormActivate();
    void FormPaint();
    void FormClose(plat::CloseAction& action);
    void Button1Click();
    void SBtCADClick();
    void SBtCAPClick();
    void SBtADMClick();

    void LoadLevelLabelImages();
    void DrawLevelOverview();
    void DrawLevelEntry(std::uint8_t p, std::uint8_t x, std::uint8_t row, std::uint8_t t);

private:
    void PickLevel(std::uint8_t level);
};

extern TF130_TEKST* F130_TEKST;
