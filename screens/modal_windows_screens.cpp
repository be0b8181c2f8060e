// The modal windows the battle rules open, as the screens show them.
#include "rules/modal_windows.h"
#include "screens/end_of_mission.h"
#include "screens/program.h"

namespace {

class TScreenModalWindows : public TModalWindows {
public:
    void ShowEndOfMissionWindow() override {
        if (F85_KRAJ) F85_KRAJ->ShowModal();
    }
};

}  // namespace

TModalWindows& ScreenModalWindows() {
    static TScreenModalWindows windows;
    return windows;
}
