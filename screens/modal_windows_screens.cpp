#include "screens/modal_windows_screens.h"

#include "rules/modal_windows.h"
#include "screens/message_window.h"

namespace {

class TScreensModalWindows : public TModalWindows {
public:
    void ShowMessageWindowModal() override {
        if (F70_PORUKA) F70_PORUKA->ShowModal();
    }
    void CloseMessageWindow() override {
        if (F70_PORUKA && F70_PORUKA->Visible()) F70_PORUKA->Close();
    }
};

TScreensModalWindows gModalWindows;

}  // namespace

void InstallScreensModalWindows() { SetModalWindows(&gModalWindows); }
