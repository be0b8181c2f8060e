#pragma once
// The tutorial: seven illustrated pages that explain the game by comparing it
// with the classic paper game of battleships.
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/form.h"

// Pages change only through BACK and NEXT: the tab strip takes no clicks or keys.
class TTutorialPages : public plat::PageControl {
public:
    using plat::PageControl::PageControl;
    bool CanFocus() const override { return false; }
    void MouseDown(plat::MouseButton, plat::ShiftState, int, int) override {}
    bool KeyDown(plat::KeyCode&, plat::ShiftState) override { return false; }
};

class TFTUTOR : public plat::Form {
public:
    TFTUTOR();
    ~TFTUTOR() override;

    plat::Label& Label1;
    plat::Button& btBACK;
    plat::Button& btNEXT;
    plat::Button& btCLOSE;
    TTutorialPages& PC;
    plat::Image* Image[7] = {};

    void FormActivate();
    void FormPaint() {}
    void btNEXTClick();
    void btBACKClick();
    void btCLOSEClick();
    void LoadTutorialPagePicture();
    // What its callers do: the first page with NEXT enabled, then modally.
    void ShowFirstPageModal();
};

extern TFTUTOR* FTUTOR;
