#pragma once
// The battle window's benchmarks: the headless program on a test clock, with
// the game's pictures, and the window taken down again afterwards.
#include <memory>

#include "battle/battle_window.h"
#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "rules/objectives.h"
#include "support/recording_display.h"

namespace bench_battle {

inline plat::TestClock& Clock() {
    static plat::TestClock clock{36000000, 1};
    return clock;
}

// Silent, on the test clock, the unit types and pictures loaded.
inline void StartHeadless() {
    plat::SetClock(&Clock());
    plat::SetSoundOutputEnabled(false);
    plat::App().ResetForTests();
    GGameDir = TALLORN_GAME_DIR;
    InitUnitTypes();
    LoadGameBitmaps();
    GFINALE = 1;
}

// The battle window on the battle set up, shown and painted; without `timers`
// its blink and prompt timers are off, so no tick draws in a measured loop.
inline std::unique_ptr<TForm1> OpenWindow(bool timers = true) {
    auto form = std::make_unique<TForm1>();
    if (!timers) {
        form->Tblink.SetEnabled(false);
        form->TMavion.SetEnabled(false);
    }
    form->Show();
    plat::App().ProcessMessages();
    return form;
}

inline void Close(std::unique_ptr<TForm1>& form) {
    form->Hide();
    form.reset();
    InstallRecordingDisplay();
    ResetBattleState();
    BeginMission();
    plat::App().ResetForTests();
    plat::SetClock(nullptr);
}

}  // namespace bench_battle
