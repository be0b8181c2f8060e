#pragma once
// Shared set-up of the window-layer tests: a clean headless application and a
// test clock, so loops and timers run exactly and nothing really waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/screen.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        plat::App().ResetForTests();
        plat::App().title = "Tallorn";
        // Message boxes answer OK unless a test says otherwise.
        plat::App().messageBoxHook = [this](const plat::MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return answer;
        };
    }
    void TearDown() override {
        plat::App().ResetForTests();
        plat::SetClock(nullptr);
        plat::ResetScreenCaps();
    }
    // Centre of a control on the screen.
    static plat::Point Centre(const plat::Control& c) {
        const plat::Point o = c.ScreenOrigin();
        return {o.x + c.Width() / 2, o.y + c.Height() / 2};
    }
    static void ClickOn(const plat::Control& c) {
        const plat::Point p = Centre(c);
        plat::App().PostClick(p.x, p.y);
    }
    // Runs the main loop until everything posted is handled.
    static void RunPosted() {
        plat::App().PostCall([] { plat::App().Terminate(); });
        plat::App().Run();
        plat::App().ClearTerminated();
        plat::App().ProcessMessages();  // paints what the last event changed
    }

    plat::TestClock clock{1000, 1};
    std::vector<std::string> boxes;
    plat::ModalResult answer = plat::mrOk;
};
