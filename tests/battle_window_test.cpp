// The battle window driven as a player drives it: activation, buttons, keys,
// timer ticks and pointer moves through the application's event queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "battle/calls_to_screens.h"
#include "battle/ship_overlay.h"
#include "rules/delay.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "game_dir_fixture.h"
#include "platform/error.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "battle_window_fixture.h"
#include "platform_ui_fixture.h"
#include "unit_placement.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"

using plat::App;

namespace {

// Stands in for the rest of the program behind the window. Most calls are counted and go no
// further, so a test can show that an order went through, or was refused, without opening another
// window.
struct RecordingLinks : TBattleWindowLinks {
    int headquarters = 0, purchases = 0, messages = 0, diagnostics = 0, displayRestores = 0, mainMenuCloses = 0;
    std::vector<std::uint16_t> messageCodes;
    void ShowHeadquartersModal() override { ++headquarters; }
    void ShowPurchaseFromBattle() override { ++purchases; }
    void ShowMessageWindowModal() override {
        ++messages;
        // Reads the global code at the moment of the call, because a later message overwrites it.
        // The vector therefore keeps the order of the messages as well as their number.
        messageCodes.push_back(GMessageCode);
    }
    void ShowDiagnostics() override { ++diagnostics; }
    void RestoreDisplayMode() override { ++displayRestores; }
    void CloseMainMenu() override {
        ++mainMenuCloses;
        // Still runs the base version after counting, since the Alt+F4 test checks that the main
        // menu form is really hidden and not just that the call was made.
        TBattleWindowLinks::CloseMainMenu();
    }
};

// What the window had done when the turn message opened inside its activation.
struct AtTurnMessage {
    // Guards the snapshot: once set, later turn messages leave the record alone. The -1 defaults
    // below are values a finished activation would not leave, so a field that was not filled in
    // fails its check.
    bool seen = false;
    int tileWidth = 0;
    int backgrounds = 0;
    int miniMapScale = 0;
    int miniMapWidth = 0;
    std::string view;
    bool standEnabled = false;
    bool hqEnabled = false;
    int scrollX = -1, scrollY = -1;
    int inputMode = -1;
    int turn = -1;
    int loaded = -1;
};

class BattleWindowTest : public BattleWindowFixture<RecordingLinks> {
protected:
    void SetUp() override {
        BattleWindowFixture::SetUp();
        ModalHooks().onMessage = [this](std::uint16_t code) {
            if (code != 1 || at.seen) return;
            at.seen = true;
            at.tileWidth = GTileBitmap.Width();
            at.backgrounds = GCellBackgrounds.Count();
            at.miniMapScale = GMiniMapScale;
            at.miniMapWidth = form->SMPBox.Width();
            at.view = form->sbtSTR.Caption();
            at.standEnabled = form->btSTAND.Enabled();
            at.hqEnabled = form->btHQ.Enabled();
            at.scrollX = GScrollX;
            at.scrollY = GScrollY;
            at.inputMode = GInputMode;
            at.turn = GVREME;
            at.loaded = GGameLoaded;
        };
    }

    void TearDown() override {
        if (form) form->Hide();
        other.Hide();
        BattleWindowFixture::TearDown();
    }

    // A small running battle: one destroyer of the player's in the middle of a sea.
    void SmallBattle(int w = 20, int h = 20) {
        Sea(w, h);
        Place(P(1), 40, std::max(1, w / 2), std::max(1, h / 2));
    }

    // Makes the battle window lose and regain the focus, as a closing modal window does.
    void Reactivate() {
        other.Show();
        other.Hide();
        App().ProcessMessages();
    }

    // Runs fn inside the wait for fire targets of player unit `scanner`, which
    // has spotted computer unit `contact`; the wait ends after fn.
    void InFireTargetWait(std::uint16_t scanner, std::uint16_t contact, const std::function<void()>& fn) {
        // Entry 0 holds how many contacts there are and the entries after it their unit ids, so
        // this is a list of one. The rest is zeroed so that no contact is left from earlier.
        AODSTREL.Fill(0);
        AODSTREL[0] = 1;
        AODSTREL[1] = contact;
        GUnits[contact].VID = 0;
        GMARKobj = scanner;
        bool ran = false;
        // The wait runs its own message loop inside ResolveContacts. Calls posted after this one
        // are therefore handled while it is still on the stack, and that is how fn gets to run in
        // the middle of the wait.
        App().PostCall([scanner] { ResolveContacts(scanner); });
        App().PostCall([&] {
            ran = IsFireTargetWaitActive();
            fn();
        });
        // Setting the input mode to 1 ends the wait. It is posted last so that fn has finished by
        // then; without it RunPosted would stay inside the wait. The lambdas hold references to
        // locals, which works because the queue is drained before this function returns.
        App().PostCall([] { GInputMode = 1; });
        RunPosted();
        EXPECT_TRUE(ran) << "the calls did not run inside the wait";
        EXPECT_FALSE(IsFireTargetWaitActive());
    }

    plat::Form other;
    AtTurnMessage at;
};

TEST_F(BattleWindowTest, ActivationSetsTheBattleUpOnceInItsOrder) {
    SmallBattle();
    GScrollX = 40;  // left over from a larger map
    ShowWindow();
    ASSERT_TRUE(at.seen);
    // Buffers, backgrounds and the mini-map were ready before the first turn opened.
    EXPECT_EQ(at.tileWidth, TileSize);
    // The snapshot is compared with the whole sheet, so a set of backgrounds that was only partly
    // built at the time of the message would fail.
    EXPECT_EQ(at.backgrounds, GBackgroundSheet.Count());
    // A 20-cell map at 4 pixels a cell makes the mini-map 80 pixels wide, the figure checked next.
    EXPECT_EQ(at.miniMapScale, 4);
    EXPECT_EQ(at.miniMapWidth, 80);
    EXPECT_EQ(at.view, "STR");
    EXPECT_TRUE(at.standEnabled);
    EXPECT_TRUE(at.hqEnabled);
    EXPECT_EQ(at.inputMode, 1);
    EXPECT_EQ(at.turn, 1);
    // The view shows 14 cells, so on a 20-cell map the origin runs from 0 to 20 - 14 = 6. The
    // leftover 40 must have been pulled into that range before the message opened.
    EXPECT_GE(at.scrollX, 0);
    EXPECT_LE(at.scrollX, 6);
    EXPECT_EQ(ModalHooks().messages, std::vector<std::uint16_t>{1});
    EXPECT_EQ(form->BattleSetUps(), 1);
    // Starting the turn selects the player's one ship, and many tests below rely on that.
    EXPECT_EQ(GMARKobj, P(1));
    // Closing the turn message and every later return to the window only repeat
    // the per-activation steps.
    for (int k = 0; k < 3; ++k) Reactivate();
    EXPECT_EQ(form->BattleSetUps(), 1);
    EXPECT_EQ(ModalHooks().messages.size(), 1u);
    EXPECT_EQ(GVREME, 1);
    EXPECT_FALSE(form->lbENDTURNPORUKA.Visible());
    EXPECT_TRUE(App().errorLog.empty()) << App().errorLog.front();
}

TEST_F(BattleWindowTest, ATurnThatCouldNotStartStartsAtTheNextActivation) {
    SmallBattle();
    ShowWindow();
    ASSERT_EQ(GVREME, 1);
    // Sets the flag by hand to stand for a turn whose start was put off. The next activation
    // starts it, which takes the turn from 1 to 2, and clears the flag, while the battle is not
    // set up again.
    GStartTurnPending = 1;
    Reactivate();
    EXPECT_EQ(GVREME, 2);
    EXPECT_EQ(GStartTurnPending, 0);
    EXPECT_EQ(form->BattleSetUps(), 1);
}

TEST_F(BattleWindowTest, ALoadedGameGetsItsCornerPiecesBeforeTheFirstMoveRange) {
    SmallBattle();
    // A diagonal cruiser as a saved game brings it back: no corner pieces.
    Place(P(2), 50, 14, 14, 1, false);
    ASSERT_EQ(GpM(13, 14), 0);
    GVREME = 4;
    GGameLoaded = 1;
    int pieceDigitAtMessage = -1;
    std::string turnAtMessage;
    ModalHooks().onMessage = [&](std::uint16_t) {
        pieceDigitAtMessage = CellUnits(GMap(13, 14));
        turnAtMessage = form->lbT.Caption();
    };
    ShowWindow();
    EXPECT_EQ(pieceDigitAtMessage, 1);
    EXPECT_EQ(turnAtMessage, "5. turn") << "the saved turn, started again";
    EXPECT_NE(GpM(13, 14), 0);
    EXPECT_NE(GpM(14, 13), 0);
    EXPECT_EQ(GVREME, 5);
    EXPECT_EQ(GGameLoaded, 0);
    EXPECT_EQ(form->BattleSetUps(), 1);
    // The first paint does not add them a second time, and later activations set nothing up.
    App().ProcessMessages();
    Reactivate();
    EXPECT_EQ(CellUnits(GMap(13, 14)), 1);
    EXPECT_EQ(form->BattleSetUps(), 1);
}

TEST_F(BattleWindowTest, APaintWithNoUnitSelectedDrawsTheEmptyPanel) {
    Sea(20, 20);
    GVREME = 3;  // a running battle whose units are all gone
    ShowWindow();
    // Clears the selection after activation, so the next paint has to cope with unit 0 and still
    // lay out the panel and its points label.
    GMARKobj = 0;
    form->Invalidate();
    App().ProcessMessages();
    EXPECT_TRUE(App().errorLog.empty());
    EXPECT_EQ(form->ISPIS.Height(), 290);
    EXPECT_EQ(form->LBpare.Caption(), "PP: 0");
}

TEST_F(BattleWindowTest, EveryBattleStartsInTheTacticalView) {
    SmallBattle(40, 40);
    ShowWindow();
    ClickOn(form->sbtSTR);
    RunPosted();
    ASSERT_EQ(form->sbtSTR.Caption(), "TAC");
    EXPECT_FALSE(form->btSTAND.Enabled());
    // Hiding the window ends this battle's set-up, so the next Show builds a new one. The count of
    // 2 further down checks that.
    form->Hide();
    // The next battle, on a smaller map, with the origin the last one left.
    at = AtTurnMessage{};
    SmallBattle(20, 20);
    GScrollX = 30;
    GScrollY = 30;
    ShowWindow();
    ASSERT_TRUE(at.seen);
    EXPECT_EQ(at.view, "STR");
    EXPECT_TRUE(at.standEnabled);
    EXPECT_EQ(form->BattleSetUps(), 2);
    EXPECT_LE(GScrollX, 6);
    EXPECT_LE(GScrollY, 6);
}

TEST_F(BattleWindowTest, TheViewSwitchKeepsTheOriginInsideEachView) {
    // Origins for one battle size: where the tactical view starts, where the switch to the
    // strategic view puts it, and where the switch back lands. Half the difference in width is
    // taken off and then the map's limit applies. For 96 cells, 82 - 7 = 75 is cut to 96 - 28 =
    // 68, and back is 68 + 7 = 75. For 24 cells, 10 - 3 = 7 is cut to 24 - 20 = 4, and back is 7.
    struct Case {
        int size;
        int from;
        int strategic;
        int back;
    } cases[] = {
        {96, 82, 68, 75},  // tactical right edge: the 28-cell square ends at the map's edge
        {96, 0, 0, 7},
        {40, 26, 12, 19},
        {24, 10, 4, 7},    // 20 cells, moved by 3
        {20, 6, 0, 6},     // smaller than the strategic square: 0 there, and back inside 14 cells
    };
    for (const Case& c : cases) {
        SmallBattle(c.size, c.size);
        ShowWindow();
        GScrollX = GScrollY = c.from;
        // Calls the handler directly instead of clicking, so no queued event comes between the
        // write to the origin and the switch.
        form->sbtSTRClick();
        EXPECT_EQ(GScrollX, c.strategic) << c.size;
        EXPECT_EQ(GScrollY, c.strategic) << c.size;
        form->sbtSTRClick();
        EXPECT_EQ(GScrollX, c.back) << c.size;
        EXPECT_EQ(form->sbtSTR.Caption(), "STR");
        EXPECT_TRUE(form->btSTAND.Enabled());
        // Lets the next pass start a battle of another size with a new set-up, back in the
        // tactical view.
        form->Hide();
    }
    // No strategic view on 18-cell maps.
    SmallBattle(18, 30);
    ShowWindow();
    EXPECT_FALSE(form->sbtSTR.Enabled());
    EXPECT_TRUE(App().errorLog.empty()) << App().errorLog.front();
}

TEST_F(BattleWindowTest, TheStrategicViewNeverReadsPastTheMap) {
    SmallBattle(96, 96);
    ShowWindow();
    ClickOn(form->sbtSTR);
    RunPosted();
    ASSERT_EQ(form->sbtSTR.Caption(), "TAC");
    // A tactical origin written while the strategic view shows (the rules centre the view).
    GScrollX = GScrollY = 82;
    // The paint has to correct the origin before it reads any cell: 82 + 28 would run to column
    // 110 of a 96-cell map. The largest strategic origin is 96 - 28 = 68.
    form->Invalidate();
    App().ProcessMessages();
    EXPECT_TRUE(App().errorLog.empty()) << App().errorLog.front();
    EXPECT_EQ(GScrollX, 68);
    EXPECT_EQ(GScrollY, 68);
}

TEST_F(BattleWindowTest, SmallMapsHaveNoNegativeOrigin) {
    for (int size : {1, 5, 13, 14, 17}) {
        SmallBattle(size, size);
        GScrollX = GScrollY = 30;
        ShowWindow();
        // The largest origin is the map size less 14, but not below 0: sizes 1 to 14 give 0 and 17
        // gives 3. Both the leftover 30 and a click on the last mini-map pixel must end there.
        const int last = MaxViewOrigin(size, 14);
        EXPECT_EQ(last, std::max(0, size - 14));
        EXPECT_EQ(GScrollX, last) << size;
        // Width - 1 and height - 1 are the last pixels inside the box, the corner where centring
        // the view on the click would overshoot the most.
        form->SMPBoxMouseDown(plat::MouseButton::Left, 0, form->SMPBox.Width() - 1, form->SMPBox.Height() - 1);
        EXPECT_EQ(GScrollX, last) << size;
        EXPECT_EQ(GScrollY, last) << size;
        form->SMPBoxMouseDown(plat::MouseButton::Left, 0, 0, 0);
        EXPECT_EQ(GScrollX, 0) << size;
        EXPECT_LE(form->SMPBox.Width(), 200);
        form->Hide();
    }
    EXPECT_TRUE(App().errorLog.empty()) << App().errorLog.front();
}

TEST_F(BattleWindowTest, EveryMapSizeGetsAMiniMapInsideItsBox) {
    // Tries every width with a flat map, a square one and the tallest one. The longer side
    // decides: 100 cells leave room for exactly 2 pixels each in the 200-pixel box, which is also
    // the smallest scale allowed.
    for (int w = 1; w <= 100; ++w)
        for (int h : {1, w, 100}) {
            const int s = MiniMapScaleFor(w, h);
            ASSERT_GE(s, 2) << w << "x" << h;
            EXPECT_LE(s * std::max(w, h), 200) << w << "x" << h;
        }
    // The shipped sizes keep their scales.
    EXPECT_EQ(MiniMapScaleFor(96, 96), 2);
    // 60 cells at 3 pixels take 180, while 4 would need 240. The smaller maps below would fit a
    // larger scale but stay at 4.
    EXPECT_EQ(MiniMapScaleFor(60, 30), 3);
    EXPECT_EQ(MiniMapScaleFor(24, 24), 4);
    EXPECT_EQ(MiniMapScaleFor(18, 18), 4);
    SmallBattle(96, 96);
    ShowWindow();
    EXPECT_EQ(form->SMPBox.Left(), 596);
    EXPECT_EQ(form->SMPBox.Top(), 7);
    EXPECT_EQ(form->SMPBox.Width(), 192);
}

// A mini-map cell looks the same whether the whole map is repainted or the
// cell alone: at scale 4 a port's outline tells its class, at scale 2 a ring
// of that colour covers its neighbours, also at the map's edge.
TEST_F(BattleWindowTest, TheMiniMapPaintsACellAloneAsTheFullRepaintDoes) {
    for (int size : {24, 96}) {
        SmallBattle(size, size);
        for (int x = 5; x <= 8; ++x) GMap(x, 9) = 37000;  // land
        const struct {
            int x, y, tile;
        } ports[] = {{1, 1, kTileMajorPortPlayer}, {7, 8, kTilePortComputer}, {12, 4, kTileMajorPortComputer},
                     {13, 5, kTilePortPlayer}};
        GPorts[0].X = 4;
        for (int k = 0; k < 4; ++k) {
            GPorts[k + 1] = TPortRec{static_cast<std::uint8_t>(ports[k].x), static_cast<std::uint8_t>(ports[k].y), 1, 1, 0, 1, 0};
            GMap(ports[k].x, ports[k].y) = static_cast<std::uint16_t>(ports[k].tile * 100);
        }
        ShowWindow();
        const int s = GMiniMapScale;
        const plat::Point o = form->SMPBox.ScreenOrigin();
        auto pixels = [&] {
            App().Present();
            std::vector<plat::Color> out;
            for (int y = 0; y < size * s; ++y)
                for (int x = 0; x < size * s; ++x) out.push_back(App().ScreenPixel(o.x + x, o.y + y));
            return out;
        };
        auto cellPixel = [&](int x, int y, int dx, int dy) {
            return App().ScreenPixel(o.x + (x - 1) * s + dx, o.y + (y - 1) * s + dy);
        };
        form->DrawMiniMap();
        const std::vector<plat::Color> full = pixels();
        if (s == 4) {
            EXPECT_EQ(cellPixel(1, 1, 3, 3), plat::clYellow) << "a major port's outline";
            EXPECT_EQ(cellPixel(1, 1, 1, 1), plat::clNavy);
            EXPECT_EQ(cellPixel(13, 5, 3, 3), plat::clSilver) << "a port's outline";
            EXPECT_EQ(cellPixel(2, 2, 1, 1), plat::clBlue) << "no ring at scale 4";
        } else {
            EXPECT_EQ(cellPixel(2, 2, 0, 0), plat::clYellow) << "the ring of a major port";
            EXPECT_EQ(cellPixel(7, 9, 0, 0), plat::clSilver) << "the ring of a port covers land";
            EXPECT_EQ(cellPixel(12, 5, 0, 0), plat::clSilver) << "the last port found decides";
            EXPECT_EQ(cellPixel(12, 4, 0, 0), plat::clSilver) << "even on a port of its own";
        }
        // Everything over-painted, then each cell and the unit alone.
        plat::Canvas& c = form->SMPBox.GetCanvas();
        c.brush.color = plat::clBlack;
        c.FillRect({0, 0, size * s, size * s});
        for (int x = 1; x <= size; ++x)
            for (int y = 1; y <= size; ++y) form->DrawMiniMapCell(x, y, 0, 0);
        form->DrawMiniMapCell(0, 0, GUnits[P(1)].X, GUnits[P(1)].Y);
        form->ToggleMiniMapViewRect(GScrollX, GScrollY);
        const std::vector<plat::Color> alone = pixels();
        const auto diff = std::mismatch(alone.begin(), alone.end(), full.begin());
        EXPECT_TRUE(diff.first == alone.end())
            << size << ": pixel " << (diff.first - alone.begin()) % (size * s) << "," << (diff.first - alone.begin()) / (size * s);
        form->Hide();
    }
}

TEST_F(BattleWindowTest, RepairAddsArmourAndWritesTheLogNewestFirst) {
    SmallBattle();
    Place(P(2), 96, 11, 10);  // a repair ship beside the destroyer
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    GUnits[P(1)].oklop = static_cast<std::uint8_t>(GUnitTypes[40].Armour - 1);
    // Enabled by hand so that the click reaches the handler whatever the panel decided when it was
    // last drawn.
    form->BtREPAIR.SetEnabled(true);
    ClickOn(form->BtREPAIR);
    RunPosted();
    EXPECT_EQ(GUnits[P(1)].oklop, GUnitTypes[40].Armour);
    EXPECT_EQ(GUnits[P(1)].Acted, 1);
    ASSERT_EQ(form->LBinfo.Count(), 2);
    // New lines go in at the top, so the unit's name, written after the repair line, stands above
    // it and the two read in order.
    EXPECT_EQ(form->LBinfo.Item(0), std::string(GUnitTypes[40].Code.View()) + " Unit");
    EXPECT_EQ(form->LBinfo.Item(1), "           repaired for 1 armor");
    EXPECT_FALSE(form->BtREPAIR.Enabled());
    EXPECT_EQ(GMARKobj, P(2));  // the next unit that has not acted
}

TEST_F(BattleWindowTest, RepairIsRefusedInTheStrategicViewAndDuringAirPlacement) {
    SmallBattle(40, 40);
    Place(P(2), 96, 21, 20);
    ShowWindow();
    // Two points short of full armour. The last check asks only for more than this, so it does not
    // depend on how much one repair restores.
    const std::uint8_t damaged = static_cast<std::uint8_t>(GUnitTypes[40].Armour - 2);
    GUnits[P(1)].oklop = damaged;
    form->sbtSTRClick();
    form->BtREPAIR.SetEnabled(true);
    ClickOn(form->BtREPAIR);
    RunPosted();
    EXPECT_EQ(GUnits[P(1)].oklop, damaged) << "strategic view";
    form->sbtSTRClick();
    GAirPlacement = 1;
    form->BtREPAIRClick();
    EXPECT_EQ(GUnits[P(1)].oklop, damaged) << "air placement";
    GAirPlacement = 0;
    // The control case: same ships, same damage, tactical view and no placement. Its success shows
    // that the two refusals came from the view and the placement, not from the position of the
    // ships.
    form->BtREPAIRClick();
    EXPECT_GT(GUnits[P(1)].oklop, damaged);
}

// A button that would refuse shows disabled for as long as it would, and
// usable again when that state ends.
TEST_F(BattleWindowTest, RepairAndProductionShowDisabledWhileTheyRefuse) {
    SmallBattle(40, 40);
    Place(P(2), 96, 21, 20);
    Place(C(1), 40, 23, 20);
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    GUnits[P(1)].oklop = static_cast<std::uint8_t>(GUnitTypes[40].Armour - 2);
    UpdateRepairButton(P(1));
    ASSERT_TRUE(form->BtREPAIR.Enabled());
    ASSERT_TRUE(form->sbtBuy.Enabled());

    ClickOn(form->sbtSTR);
    RunPosted();
    EXPECT_FALSE(form->BtREPAIR.Enabled()) << "strategic view";
    EXPECT_TRUE(form->sbtBuy.Enabled());
    ClickOn(form->sbtSTR);
    RunPosted();
    EXPECT_TRUE(form->BtREPAIR.Enabled()) << "back in the tactical view";

    // Aircraft bought: the purchase starts the placement, the prompt shows, the
    // last aircraft placed closes it with a message.
    GAirPlacement = 1;
    form->SetAirPlacementTimer(true);
    EXPECT_FALSE(form->BtREPAIR.Enabled()) << "air placement";
    clock.Advance(10);
    App().ProcessMessages();
    Reactivate();
    EXPECT_FALSE(form->BtREPAIR.Enabled()) << "after the prompt";
    GAirPlacement = 0;
    Reactivate();
    EXPECT_TRUE(form->BtREPAIR.Enabled()) << "after the placement";

    bool repairInWait = true, buyInWait = true;
    InFireTargetWait(P(1), C(1), [&] {
        repairInWait = form->BtREPAIR.Enabled();
        buyInWait = form->sbtBuy.Enabled();
    });
    EXPECT_FALSE(repairInWait) << "fire-target wait";
    EXPECT_FALSE(buyInWait) << "fire-target wait";
    EXPECT_TRUE(form->BtREPAIR.Enabled());
    EXPECT_TRUE(form->sbtBuy.Enabled());
    ClickOn(form->sbtBuy);
    RunPosted();
    EXPECT_EQ(links.purchases, 1);
}

// The turn label and the pointer read-outs belong to the battle being set up,
// not to the design or to the last battle.
TEST_F(BattleWindowTest, EachSetUpShowsItsTurnAndNoStaleReadouts) {
    struct Shown {
        std::string turn, x, y;
    } atMessage;
    auto record = [&](std::uint16_t code) {
        if (code == 1) atMessage = {form->lbT.Caption(), form->lbX.Caption(), form->lbY.Caption()};
    };
    SmallBattle();
    ModalHooks().onMessage = record;
    ShowWindow();
    EXPECT_EQ(atMessage.turn, "1. turn");
    EXPECT_EQ(atMessage.x, "");
    EXPECT_EQ(atMessage.y, "");
    // The battle runs to turn 11 and the pointer reads a cell.
    GVREME = 11;
    const plat::Point o = form->EKR.ScreenOrigin();
    App().PostMouseMove(o.x + 3 * TileSize + 5, o.y + 5);
    App().ProcessMessages();
    ASSERT_EQ(form->lbT.Caption(), "11. turn");
    ASSERT_EQ(form->lbX.Caption(), std::to_string(GScrollX + 4));
    form->Hide();
    // The next battle: its first turn under its turn message, no cell yet.
    SmallBattle(30, 30);
    ModalHooks().onMessage = record;
    ShowWindow();
    EXPECT_EQ(form->BattleSetUps(), 2);
    EXPECT_EQ(atMessage.turn, "1. turn");
    EXPECT_EQ(atMessage.x, "");
    EXPECT_EQ(atMessage.y, "");
    EXPECT_EQ(form->lbT.Caption(), "1. turn");
    // Once the message has closed: the cell under the pointer, which rests on the map.
    EXPECT_EQ(form->lbX.Caption(), std::to_string(GScrollX + 4));
    EXPECT_EQ(form->lbY.Caption(), std::to_string(GScrollY + 1));
}

TEST_F(BattleWindowTest, OrdersThatCouldEndTheBattleWaitForTheFireTargets) {
    SmallBattle();
    Place(P(2), 96, 11, 10);
    Place(C(1), 40, 13, 10);
    ShowWindow();
    const std::uint8_t damaged = static_cast<std::uint8_t>(GUnitTypes[40].Armour - 1);
    GUnits[P(1)].oklop = damaged;
    // Starts as true so that the check for false passes only if the lambda really ran and found
    // the button disabled.
    bool hqDuringPlacementEnd = true;
    InFireTargetWait(P(1), C(1), [&] {
        form->BtREPAIR.SetEnabled(true);
        form->BtREPAIRClick();
        form->sbtBuyClick();
        form->btHQClick();
        form->btSTANDClick();
        // Placement has to be on for ending it to mean anything. Ending it would normally open the
        // headquarters button again, but while the wait lasts the button must stay shut.
        GAirPlacement = 1;
        form->EndAirPlacement();
        hqDuringPlacementEnd = form->btHQ.Enabled();
    });
    EXPECT_EQ(GUnits[P(1)].oklop, damaged);
    // Covers two orders at once: neither the repair nor the stand order may use up the unit's
    // action.
    EXPECT_EQ(GUnits[P(1)].Acted, 0);
    EXPECT_EQ(links.purchases, 0);
    EXPECT_EQ(links.headquarters, 0);
    EXPECT_FALSE(hqDuringPlacementEnd);
    EXPECT_TRUE(form->btHQ.Enabled()) << "the wait opens the headquarters again when it ends";
    // After the wait the same orders go through.
    form->sbtBuyClick();
    form->btHQClick();
    EXPECT_EQ(links.purchases, 1);
    EXPECT_EQ(links.headquarters, 1);
}

TEST_F(BattleWindowTest, AltF4InTheFireTargetWaitEndsTheProgramOnce) {
    SmallBattle();
    Place(C(1), 40, 12, 10);
    plat::Form mainMenu;
    // Shown before the battle window, so the battle window opens over it and is the active form
    // that receives the key.
    mainMenu.Show();
    App().SetMainForm(&mainMenu);
    ShowWindow();
    ASSERT_TRUE(form->Active());
    AODSTREL[0] = 1;
    AODSTREL[1] = C(1);
    GUnits[C(1)].VID = 0;
    bool returned = false;
    // The key is posted after this call and is therefore handled inside the wait. The flag shows
    // that ResolveContacts came back to its caller although the program was ending around it.
    App().PostCall([&] {
        ResolveContacts(P(1));
        returned = true;
    });
    App().PostKey(plat::key::F4, plat::ssAlt);
    App().Run();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(App().Terminated());
    EXPECT_EQ(boxes, std::vector<std::string>{"GAME OVER. NEXT TIME USE EXIT BUTTON"});
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_FALSE(form->Visible());
    // One close, one display restore and one main menu close: the wait and the outer loop both
    // unwind, and neither may repeat the shutdown.
    EXPECT_EQ(form->Closes(), 1);
    EXPECT_EQ(links.displayRestores, 1);
    EXPECT_EQ(links.mainMenuCloses, 1);
    EXPECT_FALSE(mainMenu.Visible());
    // The main menu is a local of this test, so the application must let go of it before it is
    // destroyed. The terminated flag is cleared so that it does not reach later tests.
    App().SetMainForm(nullptr);
    App().ClearTerminated();
}

TEST_F(BattleWindowTest, AltF4WithShiftOrCtrlOrWithoutF4IsIgnored) {
    SmallBattle();
    ShowWindow();
    // Only plain Alt+F4 ends the game. Each pair adds one modifier, and the Alt+F5 below keeps Alt
    // but changes the key.
    for (plat::ShiftState s : {plat::ShiftState(plat::ssAlt | plat::ssCtrl), plat::ShiftState(plat::ssAlt | plat::ssShift)}) {
        App().PostKey(plat::key::F4, s);
        RunPosted();
    }
    App().PostKey(plat::key::F5, plat::ssAlt);
    RunPosted();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(GMissionOver, 0);
}

TEST_F(BattleWindowTest, EdgeStripsScrollWhileThePointerRestsOnThem) {
    SmallBattle(40, 40);
    ShowWindow();
    GScrollX = GScrollY = 10;
    form->Invalidate();
    App().ProcessMessages();
    // One tick is 30 ms of the test clock, enough for one scroll step of one cell. Two ticks on
    // the left strip therefore take the origin from 10 to 8.
    auto tick = [&] {
        clock.Advance(30);
        App().ProcessMessages();
    };
    App().PostMouseMove(1, 300);  // the left strip
    App().ProcessMessages();
    EXPECT_TRUE(form->T1SKROL.Enabled());
    EXPECT_EQ(GScrollDir, 1);
    tick();
    tick();
    EXPECT_EQ(GScrollX, 8);
    // Onto the map view: the next tick stops.
    App().PostMouseMove(300, 300);
    App().ProcessMessages();
    // Moving onto the map does not stop the timer by itself. The tick that follows finds the
    // pointer off the strips and stops without moving the view.
    tick();
    EXPECT_FALSE(form->T1SKROL.Enabled());
    EXPECT_EQ(GScrollX, 8);
    // Up along the top strip, then straight onto the right strip at the right edge: up goes on.
    GScrollX = 26;
    App().PostMouseMove(300, 1);
    App().ProcessMessages();
    tick();
    EXPECT_EQ(GScrollY, 9);
    App().PostMouseMove(798, 300);
    App().ProcessMessages();
    tick();
    EXPECT_EQ(GScrollY, 8);
    EXPECT_EQ(GScrollX, 26);
    // A window over the battle window stops it, and so does hiding it.
    other.Show();
    App().ProcessMessages();
    EXPECT_FALSE(form->T1SKROL.Enabled());
    other.Hide();
    App().PostMouseMove(300, 598);  // the bottom strip
    App().ProcessMessages();
    ASSERT_TRUE(form->T1SKROL.Enabled());
    form->Hide();
    EXPECT_FALSE(form->T1SKROL.Enabled());
}

// In a window larger than the screen, or out of the window itself, a pointer
// pushed on past the edge of a scrolling strip keeps the scroll going until it
// comes back in, or the window loses the focus or is hidden.
TEST_F(BattleWindowTest, APointerPushedPastTheScreensEdgeKeepsTheEdgeScrollGoing) {
    struct Case {
        const char* name;
        plat::Point strip;
        std::function<void()> then;
        int dx, dy;  // per tick, while it goes on
        bool goesOn;
    };
    const Case cases[] = {
        {"out of the window from the top strip", {400, 1}, [] { App().PostMouseLeaveWindow(); }, 0, -1, true},
        {"into the margin from the left strip", {1, 300}, [] { App().PostMouseMove(-6, 300); }, -1, 0, true},
        {"from the margin out of the window",
         {1, 300},
         [] {
             App().PostMouseMove(-6, 300);
             App().PostMouseLeaveWindow();
         },
         -1, 0, true},
        {"into the margin from the right strip", {798, 300}, [] { App().PostMouseMove(812, 300); }, 1, 0, true},
        {"into the margin from the bottom strip", {300, 598}, [] { App().PostMouseMove(300, 640); }, 0, 1, true},
        {"out and back in onto the map",
         {400, 1},
         [] {
             App().PostMouseLeaveWindow();
             App().PostMouseMove(400, 300);
         },
         0, 0, false},
        {"out, and the window loses the focus",
         {400, 1},
         [] {
             App().PostMouseLeaveWindow();
             App().PostWindowFocus(false);
         },
         0, 0, false},
        {"out, and the battle window is hidden", {1, 300}, [this] {
             App().PostMouseLeaveWindow();
             App().PostCall([this] { form->Hide(); });
         },
         0, 0, false},
    };
    SmallBattle(40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWindow();
        GScrollX = GScrollY = 10;
        App().PostMouseMove(c.strip.x, c.strip.y);
        App().ProcessMessages();
        ASSERT_TRUE(form->T1SKROL.Enabled());
        c.then();
        App().ProcessMessages();
        for (int i = 0; i < 3; ++i) {
            clock.Advance(30);
            App().ProcessMessages();
        }
        EXPECT_EQ(form->T1SKROL.Enabled(), c.goesOn);
        EXPECT_EQ(GScrollX, 10 + 3 * c.dx);
        EXPECT_EQ(GScrollY, 10 + 3 * c.dy);
        App().PostWindowFocus(true);
        App().PostMouseMove(300, 300);
        App().ProcessMessages();
        form->Hide();
    }
}

TEST_F(BattleWindowTest, TheLeftStripDoesNotStartAtTheMapsEdge) {
    SmallBattle(40, 40);
    ShowWindow();
    GScrollX = 0;
    App().PostMouseMove(1, 300);
    App().ProcessMessages();
    EXPECT_FALSE(form->T1SKROL.Enabled());
    // The bottom limit, again 40 - 14, where the bottom strip must not start either.
    GScrollY = 26;
    App().PostMouseMove(300, 598);
    App().ProcessMessages();
    EXPECT_FALSE(form->T1SKROL.Enabled());
}

TEST_F(BattleWindowTest, AScrollStepMovesThePictureAndDrawsTheNewColumn) {
    SmallBattle(40, 40);
    ShowWindow();
    GScrollX = GScrollY = 10;
    form->DrawTacticalView();
    // The composed view of the origin one column further left, for comparison.
    std::vector<plat::Color> expected;
    GScrollX = 9;
    form->DrawTacticalView();
    // Samples every seventh pixel of the 588-pixel view, whose first pixel is at 1,1. The
    // comparison below walks the same points in the same order, since the samples are matched by
    // position alone.
    for (int y = 0; y < 588; y += 7)
        for (int x = 0; x < 588; x += 7) expected.push_back(App().Screen().Pixel(1 + x, 1 + y));
    // Puts the picture of the old origin back on the screen, because the scroll step moves what is
    // already there and draws just the new column.
    GScrollX = 10;
    form->DrawTacticalView();
    // The origin is still the old one during the call and is written afterwards. The third
    // argument is not a count of cells: it is -1 for a step to the left here and 14 for a step to
    // the right in the range circle test.
    form->ScrollTacticalView(10, 10, -1, 0);
    GScrollX = 9;
    std::size_t i = 0;
    for (int y = 0; y < 588; y += 7)
        for (int x = 0; x < 588; x += 7) ASSERT_EQ(App().Screen().Pixel(1 + x, 1 + y), expected[i++]) << x << "," << y;
}

TEST_F(BattleWindowTest, TheBlinkDrawsTheSelectedUnitWithAndWithoutItsMarker) {
    SmallBattle();
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    const TUnitRec& u = GUnits[P(1)];
    // Cells count from 1 and the origin from 0, hence the extra - 1: with origin 3, column 10 is
    // view column 6. The + 1 skips the view's border and the + 2 goes just inside the cell's
    // corner, where the marker shows.
    const int x = (u.X - GScrollX - 1) * TileSize + 1 + 2;
    const int y = (u.Y - GScrollY - 1) * TileSize + 1 + 2;
    std::vector<plat::Color> seen;
    for (int k = 0; k < 4; ++k) {
        clock.Advance(300);
        App().ProcessMessages();
        seen.push_back(App().Screen().Pixel(x, y));
        // The blink changes the picture and not the unit's mark, so rules that read the mark
        // between two ticks see it set in both phases.
        EXPECT_EQ(u.Marked, 1);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    // One of the two phases must show the navy marker. Which one comes first is left open.
    EXPECT_TRUE(seen[0] == plat::clNavy || seen[1] == plat::clNavy);
}

TEST_F(BattleWindowTest, TheAirPlacementPromptShowsOncePerPurchase) {
    SmallBattle();
    ShowWindow();
    GAirPlacement = 1;
    // Three timer periods with placement still on: the first one shows prompt 52 and switches the
    // timer off, so the other two add nothing. Only switching the timer on again brings a second
    // prompt.
    for (int k = 0; k < 3; ++k) {
        clock.Advance(10);
        App().ProcessMessages();
    }
    EXPECT_EQ(links.messageCodes, std::vector<std::uint16_t>{52});
    EXPECT_FALSE(form->TMavion.Enabled());
    form->SetAirPlacementTimer(true);  // another purchase with aircraft
    clock.Advance(10);
    App().ProcessMessages();
    EXPECT_EQ(links.messageCodes.size(), 2u);
    GAirPlacement = 0;
}

TEST_F(BattleWindowTest, DeveloperControlsShowOnlyWithTheReleaseSwitchOff) {
    SmallBattle();
    ShowWindow();
    EXPECT_FALSE(form->BtPARE.Visible());
    EXPECT_FALSE(form->BTinfo.Visible());
    EXPECT_FALSE(form->LbSKOR.Visible());
    GFINALE = 0;
    // The switch is looked at during activation, so changing it has no visible effect until the
    // window gets the focus again.
    Reactivate();
    EXPECT_TRUE(form->BtPARE.Visible());
    EXPECT_TRUE(form->BTinfo.Visible());
    GPlayerPP = 50;
    // Stand lies over the top of PARE and the log over INFO's lower half: click what shows.
    App().PostClick(695, 467);
    RunPosted();
    EXPECT_EQ(GPlayerPP, 150);
    // The button writes the label without a space, and a repaint writes it with one. Both
    // spellings are checked, which also tells which code wrote the label last.
    EXPECT_EQ(form->LBpare.Caption(), "PP:150");
    App().PostClick(640, 485);
    RunPosted();
    EXPECT_EQ(links.diagnostics, 1);
    form->Invalidate();
    App().ProcessMessages();
    EXPECT_EQ(form->LBpare.Caption(), "PP: 150");
    GFINALE = 1;
}

TEST_F(BattleWindowTest, StandMovesTheSelectedUnitToItsOwnCellOnly) {
    SmallBattle();
    Place(P(2), 40, 3, 3);
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    // In input mode 2 the stand order does nothing. Back in mode 1 the same order uses up the
    // unit's action, leaves it in its cell and passes the selection to the next ship.
    GInputMode = 2;
    form->btSTANDClick();
    EXPECT_EQ(GUnits[P(1)].Acted, 0);
    GInputMode = 1;
    ClickOn(form->btSTAND);
    RunPosted();
    EXPECT_EQ(GUnits[P(1)].Acted, 1);
    EXPECT_EQ(GUnits[P(1)].X, 10);
    EXPECT_EQ(GMARKobj, P(2));
}

TEST_F(BattleWindowTest, TheEndOfAMissionKeepsThePanelPicturesForTheHandlerThatEndedIt) {
    SmallBattle();
    ShowWindow();
    const int w = GPanelMask.Width();
    ASSERT_GT(w, 0);
    form->CloseBattleWindow();
    // Closing clears the flag but leaves the bitmaps in place. The flag makes the next activation
    // build them again, while drawing stays possible until then.
    EXPECT_EQ(GPanelBitmapsMade, 0);
    // The handler that ended the mission still draws the panel.
    form->DrawUnitInfoPanel(P(1), 1);
    EXPECT_EQ(GPanelMask.Width(), w);
    ShowWindow();
    EXPECT_EQ(GPanelBitmapsMade, 1);
}

TEST(BattleWindowPictures, AMissingPanelPictureIsReportedWhenTheWindowIsMade) {
    // A plain test without the fixture, because here making the window is expected to fail. The
    // application is reset before and after, so nothing from a half-made form reaches other tests.
    plat::App().ResetForTests();
    TempGameDir dir;
    try {
        TForm1 form;
        FAIL() << "made a battle window without its panel pictures";
    } catch (const plat::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("maska"), std::string::npos) << e.what();
    }
    // A constructor that throws must not leave the global pointer on an object that no longer
    // exists.
    EXPECT_EQ(Form1, nullptr);
    plat::App().ResetForTests();
}

}  // namespace

namespace {

// A pixel of the unit panel as the screen shows it.
plat::Color PanelPixel(int x, int y) { return App().ScreenPixel(590 + x, 200 + y); }

TEST_F(BattleWindowTest, ThePanelShowsTheRatingsAsSegments) {
    SmallBattle();
    Place(P(2), 80, 3, 3);  // an aircraft: 3-pixel segments at pitch 5
    ShowWindow();
    TUnitRec& ship = GUnits[P(1)];
    ship.PALJBA = 0;
    // Ten fills the whole row, so the last segment can be checked as well. A ship's segments start
    // at 68 + 7k: the tenth starts at 138 and is 5 pixels wide.
    ship.Speed = 10;
    form->DrawUnitInfoPanel(P(1), 1);
    // Brings the drawing to the screen. PanelPixel reads the screen, so without this it would see
    // the old panel.
    App().Present();
    // No attacks left: ten empty FIRE segments and no number.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(PanelPixel(68 + 7 * k, 75), plat::clSilver) << k;
    EXPECT_NE(PanelPixel(60, 72), plat::clSilver);
    // ARMOR and SPEED in their colours; a ship's tenth segment ends at x 142.
    EXPECT_EQ(PanelPixel(68 + 7, 90), plat::clBlack);
    EXPECT_EQ(PanelPixel(142, 105), plat::clBlue);
    EXPECT_EQ(PanelPixel(77, 107), GPanelMask.Pixel(77, 107)) << "segments are outlines";
    EXPECT_EQ(PanelPixel(57, 101), plat::clSilver) << "the box of the number";
    form->DrawUnitInfoPanel(P(2), 1);
    App().Present();
    // Armour 5 of 5: segments 1..5 black from x 73, the tenth (x 118..120) empty.
    EXPECT_EQ(PanelPixel(73, 90), plat::clBlack);
    // An aircraft's segments start at 68 + 5k. The fifth covers x 93 to 95 and is the last filled
    // one; the sixth starts at 98 and is empty.
    EXPECT_EQ(PanelPixel(95, 90), plat::clBlack);
    EXPECT_EQ(PanelPixel(98, 90), plat::clSilver);
    EXPECT_EQ(PanelPixel(118, 90), plat::clSilver);
    EXPECT_EQ(PanelPixel(120, 90), plat::clSilver);
    EXPECT_NE(PanelPixel(121, 90), plat::clSilver);
    // The sensor pattern: the unit itself navy in the middle.
    EXPECT_EQ(PanelPixel(173, 99), plat::clNavy);
}

TEST_F(BattleWindowTest, DamageIconsAndThePatternOfATransport) {
    SmallBattle();
    Place(P(2), 3, 4, 4);
    ShowWindow();
    TUnitRec& ship = GUnits[P(1)];
    // Icon slots start at x 145 and lie 20 pixels apart, so slot 2 is at 185. With these values
    // slot 0 shows badge 0 and slot 2 the port badge, number 3.
    ship.HitKinds = 123;
    ship.PortHit = 4;
    form->DrawUnitInfoPanel(P(1), 1);
    App().Present();
    plat::Bitmap icon;
    ASSERT_TRUE(GHitBadges.GetBitmap(3, icon));
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(PanelPixel(185 + x, 2 + y), icon.Pixel(x, y)) << "the port icon in slot 2";
    ASSERT_TRUE(GHitBadges.GetBitmap(0, icon));
    EXPECT_EQ(PanelPixel(145 + 8, 2 + 8), icon.Pixel(8, 8));
    // A transport shows a plain blue grid with a navy centre.
    form->DrawUnitInfoPanel(P(2), 1);
    App().Present();
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            EXPECT_EQ(PanelPixel(173 + 8 * dx, 99 + 8 * dy), dx == 0 && dy == 0 ? plat::clNavy : plat::clBlue);
    // An enemy panel sits 130 pixels lower and never shows damage icons.
    Place(C(1), 43, 15, 15);
    GUnits[C(1)].HitKinds = 100;
    form->DrawUnitInfoPanel(C(1), 1);
    App().Present();
    EXPECT_EQ(PanelPixel(173, 130 + 99), plat::clNavy);
    ASSERT_TRUE(GHitBadges.GetBitmap(0, icon));
    // Counts matching pixels over the whole slot, because the panel behind may share some colours
    // with the icon. Fewer than 17 * 17 = 289 matches means the icon is not there.
    int same = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) same += PanelPixel(145 + x, 132 + y) == icon.Pixel(x, y);
    EXPECT_LT(same, 17 * 17);
}

TEST_F(BattleWindowTest, TheStatusStripCountsLiveAndActedUnits) {
    Sea(20, 20);
    for (int k = 1; k <= 13; ++k) Place(P(k), 43, k, 5);
    // Leaves twelve live units. The dead one must get no box, and the place where a thirteenth
    // would be is checked for plain gray.
    GUnits[P(13)].Alive = 0;
    GVREME = 2;
    ShowWindow();
    // Acted units are spread over the even slots, yet the first five boxes are the ones that
    // change: the strip shows totals and does not tie a box to a unit.
    for (int k : {2, 4, 6, 8, 10}) GUnits[P(k)].Acted = 1;
    form->DrawUnitStatusStrip();
    App().Present();
    for (int box = 1; box <= 12; ++box) {
        // Boxes are 12 pixels apart from x 9, so the twelfth starts at 141. The inside is read at
        // x + 4 and the frame at the box's own corner.
        const int x = 9 + 12 * (box - 1);
        EXPECT_EQ(App().ScreenPixel(x + 4, 594), box <= 5 ? plat::clSilver : plat::clNavy) << box;
        EXPECT_EQ(App().ScreenPixel(x, 592), box <= 5 ? plat::clNavy : plat::clYellow) << box;
    }
    EXPECT_EQ(App().ScreenPixel(9 + 12 * 12 + 4, 594), plat::clGray);
}

TEST_F(BattleWindowTest, RangeCircleAndViewFrameUndoThemselves) {
    SmallBattle(40, 40);
    ShowWindow();
    ASSERT_EQ(GMARKobj, P(1));
    // A copy and not a reference, because the screen bitmap changes with the drawing below and
    // would otherwise be compared with itself.
    const plat::Bitmap before = App().Screen();
    form->ToggleRangeCircle(GMARKobj);
    form->ToggleMiniMapViewRect(GScrollX, GScrollY);
    App().Present();
    int changed = 0;
    const plat::Bitmap& drawn = App().Screen();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) changed += drawn.Pixel(x, y) != before.Pixel(x, y);
    // Makes sure the first pair of toggles drew something. Without it, two calls that do nothing
    // would pass the final comparison.
    EXPECT_GT(changed, 100);
    // A toggle restores the picture only if it covers the same pixels, so the unit and the origin
    // must be the same as in the first pair.
    form->ToggleRangeCircle(GMARKobj);
    form->ToggleMiniMapViewRect(GScrollX, GScrollY);
    App().Present();
    const plat::Bitmap& after = App().Screen();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST_F(BattleWindowTest, ScrollingCarriesTheRangeCircleWhole) {
    SmallBattle(40, 40);
    ShowWindow();
    GScrollX = GScrollY = 13;
    GRadarCircleShown = 1;
    form->DrawTacticalView();
    // Moves one column to the right with the circle already in the picture. The circle has to
    // travel with the map and be completed in the new column, without being drawn a second time
    // over the part that moved.
    form->ScrollTacticalView(13, 13, 14, 0);
    GScrollX = 14;
    App().Present();
    // Copied before the fresh drawing replaces it. Every pixel of the view is compared, since a
    // broken circle could slip through a coarser sample.
    const plat::Bitmap scrolled = App().Screen();
    form->DrawTacticalView();  // composed afresh, with the circle drawn once
    App().Present();
    const plat::Bitmap& fresh = App().Screen();
    for (int y = 1; y < 589; ++y)
        for (int x = 1; x < 589; ++x) ASSERT_EQ(scrolled.Pixel(x, y), fresh.Pixel(x, y)) << x << "," << y;
    GRadarCircleShown = 0;
}

}  // namespace

namespace {

TEST_F(BattleWindowTest, TheAirPlacementListTakesThePanelUntilTheLastUnitIsPlaced) {
    SmallBattle();
    ShowWindow();
    for (int k : {3, 5}) {
        Place(P(k), 80, 1, 1);
        // Takes the aircraft off the map again by giving the cell back what lay under it, and the
        // zero coordinates mark it as not yet placed. This also frees cell 1,1 for the second
        // aircraft.
        GMap(1, 1) = GUnits[P(k)].POZADINA;
        GUnits[P(k)].X = GUnits[P(k)].Y = 0;
    }
    GAirPlacement = 1;
    links.messageCodes.clear();
    // Keeps the placement prompt from adding its code, so the list at the end holds just the
    // closing message, 51.
    form->TMavion.SetEnabled(false);
    form->Invalidate();
    App().ProcessMessages();
    EXPECT_TRUE(form->PBAVION.Visible());
    EXPECT_FALSE(form->ISPIS.Visible());
    EXPECT_FALSE(form->btHQ.Enabled());
    EXPECT_EQ(GAirToPlace, 2);
    // While the list shows, Y2 carries a unit's row in it: slots 3 and 5 get rows 1 and 2. Both
    // this and PieceSet go back to 0 when placement ends, as the last checks show.
    EXPECT_EQ(GUnits[P(3)].Y2, 1);
    EXPECT_EQ(GUnits[P(5)].Y2, 2);
    EXPECT_EQ(GUnits[P(5)].PieceSet, 1);
    EXPECT_EQ(App().ScreenPixel(590 + 30, 208 + 23 + 1), plat::clSilver);
    for (int k : {3, 5}) {
        GAirPicked = P(k);
        GUnits[P(k)].X = GUnits[P(k)].Y = static_cast<std::uint8_t>(k);  // placed
        // Drawing the row of a unit that now has coordinates also counts it as placed. The call
        // for the last one ends the placement, shows message 51 and gives the panel and the
        // headquarters button back.
        form->DrawAirPlacementRow(P(k), false);
    }
    EXPECT_EQ(GAirPlacement, 0);
    EXPECT_EQ(links.messageCodes, std::vector<std::uint16_t>{51});
    EXPECT_TRUE(form->btHQ.Enabled());
    EXPECT_FALSE(form->PBAVION.Visible());
    EXPECT_TRUE(form->ISPIS.Visible());
    EXPECT_EQ(GUnits[P(5)].Y2, 0);
    EXPECT_EQ(GUnits[P(5)].PieceSet, 0);
}

}  // namespace

namespace {

TEST_F(BattleWindowTest, TheDesktopsCloseRequestIsTheBattleWindowsAltF4) {
    SmallBattle();
    plat::Form mainMenu;
    mainMenu.Show();
    App().SetMainForm(&mainMenu);
    ShowWindow();
    App().PostCloseRequest();
    // Run returns because the close request ends the program, just as the key does, with the same
    // box and a single close.
    App().Run();
    EXPECT_EQ(boxes, std::vector<std::string>{"GAME OVER. NEXT TIME USE EXIT BUTTON"});
    EXPECT_EQ(form->Closes(), 1);
    EXPECT_TRUE(App().Terminated());
    App().SetMainForm(nullptr);
    App().ClearTerminated();
}

// A termination signal is no close request: the battle asks nothing, the loops
// end and what the battle still does runs through its pauses without waiting.
TEST_F(BattleWindowTest, ATerminationSignalEndsTheProgramWithoutTheBattlesBox) {
    SmallBattle();
    plat::Form mainMenu;
    mainMenu.Show();
    App().SetMainForm(&mainMenu);
    ShowWindow();
    int restores = 0;
    App().onTerminationSignal = [&] { ++restores; };
    std::uint64_t slept = 0;
    App().PostCall([&] {
        // Mid-way through a phase: the signal comes, the phase's next pause is none.
        App().TerminationSignal();
        const std::uint64_t before = clock.Slept();
        Delay(1000);
        slept = clock.Slept() - before;
    });
    App().PostClick(300, 300);  // not dispatched any more
    App().Run();
    EXPECT_TRUE(App().Terminated());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(slept, 0u);
    EXPECT_EQ(GMissionOver, 0);
    EXPECT_EQ(form->Closes(), 0);
    EXPECT_EQ(links.mainMenuCloses, 0);
    App().SetMainForm(nullptr);
    App().ClearTerminated();
}

TEST_F(BattleWindowTest, TimersActOnlyWhileTheBattleWindowIsActive) {
    SmallBattle();
    ShowWindow();
    other.Show();
    App().ProcessMessages();
    // Set once the window has lost the focus, so the prompt falls due while it is inactive. The
    // tick in that time must not use the prompt up: it still appears after the focus returns.
    GAirPlacement = 1;
    const std::uint8_t phase = GBlinkPhase;
    clock.Advance(300);
    App().ProcessMessages();
    EXPECT_TRUE(links.messageCodes.empty());
    EXPECT_EQ(GBlinkPhase, phase);
    other.Hide();
    clock.Advance(300);
    App().ProcessMessages();
    EXPECT_EQ(links.messageCodes, std::vector<std::uint16_t>{52});
    EXPECT_NE(GBlinkPhase, phase);
    GAirPlacement = 0;
}

}  // namespace

namespace {

TEST_F(BattleWindowTest, TheRulesRedrawTheOverviewWhileItShows) {
    SmallBattle(60, 60);
    Place(P(2), 43, 40, 40);
    ShowWindow();
    form->sbtSTRClick();
    ASSERT_EQ(form->sbtSTR.Caption(), "TAC");
    // The rules centre the view on a unit with a tactical origin, between the frame's two toggles.
    form->ToggleMiniMapViewRect();
    // 46 is the largest tactical origin on 60 cells, 60 - 14, while the overview allows only 60 -
    // 28 = 32. The first toggle removes the frame at the old origin and the second draws it at the
    // new one, so just one frame remains.
    GScrollX = GScrollY = 46;
    form->DrawTacticalView();
    form->ToggleMiniMapViewRect();
    form->ToggleRangeCircle(P(1));  // and a scan's circle, which the overview does not show
    App().ProcessMessages();
    EXPECT_EQ(GScrollX, 32);
    // Kept as a copy, since the full repaint that follows draws over the same screen bitmap.
    const plat::Bitmap afterRules = App().Screen();
    form->Invalidate();
    App().ProcessMessages();
    // The map view and the mini-map with its one frame look as a full repaint draws them.
    const plat::Bitmap& repainted = App().Screen();
    for (int y = 0; y < 590; ++y)
        for (int x = 0; x < 794; ++x) ASSERT_EQ(afterRules.Pixel(x, y), repainted.Pixel(x, y)) << x << "," << y;
    // A unit redrawn by the rules lands in its cell of the overview.
    GUnits[P(2)].Marked = 1;
    form->RedrawUnit(P(2));
    App().Present();
    const int p = StrategicCellSize();
    // With the origin at 32, cell 40 is overview column 40 - 32 - 1 = 7. The marked unit's yellow
    // must be on the first pixel of that cell.
    EXPECT_EQ(App().ScreenPixel(1 + (40 - GScrollX - 1) * p, 1 + (40 - GScrollY - 1) * p), plat::clYellow);
    EXPECT_TRUE(App().errorLog.empty());
}

}  // namespace
