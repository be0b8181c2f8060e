#include "screens/modal_windows_screens.h"

#include "rules/modal_windows.h"
#include "screens/end_of_mission.h"
#include "screens/message_window.h"

namespace {

// The modal windows the battle rules open, as the screens show them.
class TScreensModalWindows : public TModalWindows {
public:
    void ShowMessageWindowModal() override {
        if (F70_PORUKA) F70_PORUKA->ShowModal();
    }
    void CloseMessageWindow() override {
        if (F70_PORUKA && F70_PORUKA->Visible()) F70_PORUKA->Close();
    }
    void ShowEndOfMissionWindow() override {
        if (F85_KRAJ) F85_KRAJ->ShowModal();
    }
};

TScreensModalWindows gModalWindows;

}  // namespace

void InstallScreensModalWindows() { SetModalWindows(&gModalWindows); }
