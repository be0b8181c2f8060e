#pragma once
// The message window: the turn report with its victory conditions, port
// events, air-placement and purchase notices, the next campaign mission and
// the about message. Callers set GMessageCode and show it modally.
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

// Where the about message's link line leads.
extern const char* const kHomePageAddress;

class TF70_PORUKA : public plat::Form {
public:
    TF70_PORUKA();
    ~TF70_PORUKA() override;

    plat::Label& LB1;
    plat::Image& IMzastava;
    plat::Label& LB2;
    plat::Label& LB3;
    plat::Label& LB4;
    plat::Label& lb5;
    plat::Button& BTsave;

    void FormActivate();
    void FormPaint();
    void FormClick();
    void LB1Click();
    void LB2Click();
    void LB3Click();
    void LB4Click();
    void IMzastavaClick();
    void FormKeyDown(plat::KeyCode& key, plat::ShiftState shift);
    void BTsaveClick();

private:
    void FillTurnReport();
    void FillInformationTexts();
    void FillPortTexts();
    void FillWarningTexts();
    void CloseMessage(bool redrawView);
};

extern TF70_PORUKA* F70_PORUKA;

// The count word of the turn report for limit `limit` at turn `turn`.
std::string TurnCountWord(int limit, int turn);
