#pragma once
// The battle window headless on a test clock, with the game's pictures, a
// fresh battle state and the window's links recorded by `Links`; the tests
// build their seas and place their units themselves.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "data/game_state.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "rules/contacts.h"
#include "rules/objectives.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"
#include "unit_placement.h"

template <class Links>
class BattleWindowFixture : public UiTest {
protected:
    static void SetUpTestSuite() {
        GGameDir = TALLORN_GAME_DIR;
        InitUnitTypes();
        LoadGameBitmaps();
    }

    void SetUp() override {
        UiTest::SetUp();
        GGameDir = TALLORN_GAME_DIR;
        plat::RandSeed = 4242;
        plat::SetSoundOutputEnabled(false);
        InitUnitTypes();
        ResetGameProgress();
        ResetBattleState();
        BeginMission();
        GFINALE = 1;
        ModalHooks() = ModalHookState{};
        AODSTREL.Fill(0);
        SetBattleWindowLinks(&links);
        form = std::make_unique<TForm1>();
    }

    void TearDown() override {
        if (form) form->Hide();
        form.reset();
        SetBattleWindowLinks(nullptr);
        InstallRecordingDisplay();
        ModalHooks() = ModalHookState{};
        AODSTREL.Fill(0);
        ResetBattleState();
        BeginMission();
        UiTest::TearDown();
    }

    // A sea of w x h cells with no unit yet, between the United States and Japan.
    static void Sea(int w, int h) {
        test_units::Sea(w, h);
        GPlayerNation = naUSA;
        GComputerNation = naJapan;
    }

    static std::uint16_t Place(std::uint16_t id, int type, int x, int y, int heading = 0, bool overlay = true) {
        return test_units::PlaceDrawn(id, type, x, y, heading, "Unit", overlay);
    }
    static std::uint16_t Place(std::uint16_t id, int type, int x, int y, const char* name) {
        return test_units::PlaceDrawn(id, type, x, y, 0, name);
    }

    void ShowWindow() {
        form->Show();
        plat::App().ProcessMessages();
    }

    Links links;
    std::unique_ptr<TForm1> form;
};
