#pragma once
// The mission picture shown once before the first turn of a mission.
#include <cstdint>
#include <string>

#include "platform/controls.h"

// The picture name (navy letter and three digits) of a scenario code; "U110"
// for a code without a picture of its own.
std::string GetMissionPictureCode(std::uint8_t code);

class TF_JPG : public plat::Form {
public:
    TF_JPG();
    ~TF_JPG() override;

    plat::Label& Label1;
    plat::Label& Label2;

    void FormActivate();
    void FormPaint();
    void FormClick();
};

extern TF_JPG* F_JPG;
