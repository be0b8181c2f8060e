#pragma once
// The battle's own windows over a shipped mission at turn 0: the shipped data
// folder, the sprite sheets, the game's windows, a stand-in main menu and
// battle window, and the recorders of the message and end-of-mission windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "rules/battle_start.h"
#include "rules/mission_state.h"
#include "screens/fleet_list.h"
#include "screens/headquarters.h"
#include "screens/main_menu.h"
#include "screens/startup.h"
#include "screens/program.h"
#include "screens/purchase_window.h"
#include "screens/tutorial.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"

class BattleScreensTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GGameDir = TALLORN_GAME_DIR;
        plat::SetSoundOutputEnabled(false);
        plat::ClearPlayedSounds();
        plat::RandSeed = 4242;
        InitUnitTypes();
        static bool loaded = [] {
            LoadGameBitmaps();
            return true;
        }();
        (void)loaded;
        BattleView() = BattleViewState{};
        ModalHooks() = ModalHookState{};
        ResetBattleState();
        ResetGameProgress();
        GMissionOver = 0;
        GMissionResult = 0;
        // The sprite sheets are loaded, the display needs no switch.
        GLoadingShown = 1;
        GGraphicsLoaded = 1;
        CreateGameWindows();
        // The message and end-of-mission windows are recorded, not shown.
        InstallRecordingModals();
        F2_MENI->Show();
        plat::App().ProcessMessages();
    }

    void TearDown() override {
        for (plat::Form* f : std::vector<plat::Form*>(plat::App().ZOrder())) f->Hide();
        DestroyGameWindows();
        plat::App().SetMainForm(nullptr);
        InstallRecordingDisplay();
        InstallRecordingModals();
        UiTest::TearDown();
    }

    // The first mission of the scenario database, set up as a new game would be.
    void StartMission() {
        const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
        for (std::size_t n = 1; n <= db.size() / kScenarioRecBytes; ++n) {
            const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
            if (rec.Mode != gmMission) continue;
            ASSERT_TRUE(StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode));
            GScenario.PurchaseRestriction = 0;
            return;
        }
        FAIL() << "no mission in the scenario database";
    }

    // Runs the main loop until everything posted, and all that it posts in
    // turn, is done (the battle window's timers never let the loop run dry).
    static void RunAll() {
        plat::App().PostCall([] { EndWhenDrained(1000); });
        plat::App().Run();
        plat::App().ClearTerminated();
        plat::App().ProcessMessages();
    }
    static void EndWhenDrained(int passes) {
        if (plat::App().QueuedEvents() == 0 || passes == 0) {
            plat::App().Terminate();
            return;
        }
        plat::App().PostCall([passes] { EndWhenDrained(passes - 1); });
    }

    // Runs the steps in order inside whatever loop is running when each comes
    // up: a step's clicks are all handled before the next step runs, also
    // when one of them opens a modal window (a step posts what opens one).
    void RunSteps(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        plat::App().PostCall([this] { Step(0); });
        RunAll();
    }
    void Step(std::size_t i) {
        if (i >= steps_.size()) return;
        again_ = false;
        steps_[i]();
        // A step that calls Again waits for what its window posts in turn.
        const std::size_t next = again_ && ++waits_ < 100 ? i : i + 1;
        if (next != i) waits_ = 0;
        plat::App().PostCall([this, next] { Step(next); });
    }
    void Again() { again_ = true; }
    std::vector<std::function<void()>> steps_;
    bool again_ = false;
    int waits_ = 0;

    // The battle window shown as the briefing's OK shows it: its activation
    // sets the battle up and starts the first turn.
    void OpenBattleWindow() {
        battle = Form1;
        battle->Show();
        plat::App().ProcessMessages();
    }

    static int LivePlayerUnits(int type = -1) {
        int n = 0;
        for (int i = 1; i <= 100; ++i) {
            const TUnitRec& u = GUnits[PlayerUnitBase + i];
            if (u.Alive != 0 && (type < 0 || u.TIP == type)) ++n;
        }
        return n;
    }

    // Fills player slots with live units of `type` from `from` on (off the map; the windows only count them).
    static void FillSlots(int from, int to, int type) {
        for (int i = from; i <= to; ++i) {
            TUnitRec& u = GUnits[PlayerUnitBase + i];
            u = TUnitRec{};
            u.Alive = 1;
            u.TIP = static_cast<std::uint8_t>(type);
            u.BMP = GUnitTypes[type].SpriteRow;
            u.Speed = GUnitTypes[type].Speed;
            u.oklop = GUnitTypes[type].Armour;
            u.PALJBA = GUnitTypes[type].Fire;
            u.IME = "Unit " + std::to_string(i);
        }
        if (to > GNOBROD) GNOBROD = static_cast<std::uint8_t>(to);
    }

    static void KillAllPlayerUnits() {
        for (int i = 1; i <= 200; ++i) GUnits[PlayerUnitBase + i].Alive = 0;
    }

    // The purchase window shown as the briefing shows it.
    void OpenPurchase(int tag = 0) {
        F6_KUPI->tag = tag;
        F6_KUPI->Show();
        plat::App().ProcessMessages();
    }

    // Picks purchase row r by the mouse and the keyboard, as a player would.
    void PostSelectRow(int r) {
        plat::DrawGrid& g = F6_KUPI->DG1;
        const plat::Rect cell = g.CellRect(1, g.TopRow());
        const plat::Point o = g.ScreenOrigin();
        plat::App().PostClick(o.x + cell.left + 5, o.y + cell.top + 5);
        plat::App().PostKey(plat::key::Home);
        for (int k = 1; k < r; ++k) plat::App().PostKey(plat::key::Down);
    }
    void PostBuy(int type, int times = 1) {
        PostSelectRow(UnitTypeToPurchaseRow(static_cast<std::uint8_t>(type)));
        for (int k = 0; k < times; ++k) ClickOn(F6_KUPI->btKUPI);
    }
    void PostRemove(int type, int times = 1) {
        PostSelectRow(UnitTypeToPurchaseRow(static_cast<std::uint8_t>(type)));
        for (int k = 0; k < times; ++k) ClickOn(F6_KUPI->btVRATI);
    }
    void Buy(int type, int times = 1) {
        PostBuy(type, times);
        RunPosted();
    }
    static int Count(int type) { return GPurchaseCounts[UnitTypeToPurchaseRow(static_cast<std::uint8_t>(type))]; }
    static int Icon(int slot, int type) { return GBoughtIcons[slot][UnitTypeToPurchaseRow(static_cast<std::uint8_t>(type))]; }

    static void OwnPort(bool own) {
        for (int p = 1; p <= PortCount(); ++p) GPorts[p].Owner = 2;
        if (own && PortCount() >= 1) GPorts[1].Owner = 1;
    }

    int ClickSounds() const {
        int n = 0;
        for (const std::string& s : plat::PlayedSounds())
            if (!s.empty()) ++n;
        return n;
    }

    TForm1* battle = nullptr;
};
