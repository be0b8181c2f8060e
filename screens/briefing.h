#pragma once
// The briefing: the current scenario's objectives, victory thresholds,
// purchase restriction, points and level, and in a campaign its score and
// medals. Its activation sets a new battle up; its OK leads to the battle.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/controls.h"
#include "platform/image_list.h"

// The sentence of objective k (1 or 2) of GObjectives.
std::string GetObjectiveText(int k);
// The title and text of a purchase restriction (TPurchaseRestriction 0..4).
std::pair<std::string, std::string> GetRestrictionText(std::uint8_t code);

// The briefing's medal pictures, built and released by each campaign paint.
extern plat::ImageList GBriefingMedalImages;
void LoadBriefingMedalImages();

class TF08_UVOD : public plat::Form {
public:
    TF08_UVOD();
    ~TF08_UVOD() override;

    plat::Label& LbIMEkamp;
    plat::Image& IMzastava;
    plat::Label& lbKSC;
    plat::Label& LBvreme;
    plat::Label& LBtxSCEN;
    plat::Label& LbIMEsc;
    plat::Label& LBtextOBJ1;
    plat::Label& lbCILJ1;
    plat::Label& LBtextOBJ2;
    plat::Label& lbCILJ2;
    plat::Label& Label1;
    plat::Label& Label2;
    plat::Label& Label3;
    plat::Label& lbT1;
    plat::Label& lbT2;
    plat::Label& lbT3;
    plat::Label& lbTXrest;
    plat::Label& lbREST1;
    plat::Label& lbREST2;
    plat::Label& Label20;
    plat::Label& lbPP;
    plat::Label& LBLEVtext;
    plat::Label& lbLEV;
    plat::SpeedButton& SBTproduct;
    plat::SpeedButton& sbtTUTOR;
    plat::SpeedButton& SBTok;
    plat::Panel& pnHELP;
    plat::Label& Label19;

    void FillBriefing();
    void DrawCampaignResults();
    void FormActivate();
    void FormPaint();
    void SBTokClick();
    void SBTproductClick();
    void sbtTUTORClick();
    void Label19Click();

    // True when this showing's new-game set-up failed: OK then starts no battle.
    bool SetUpFailed() const { return setUpFailed_; }

private:
    void BuildQuickHelp();
    bool setUpFailed_ = false;
};

extern TF08_UVOD* F08_UVOD;
