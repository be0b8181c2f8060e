// The headquarters opened from inside a battle, every button pressed by the
// mouse, and its fleet panel read off the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/calls_to_screens.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "rules/objectives.h"
#include "screens/calls_from_battle.h"
#include "screens/briefing.h"
#include "screens/end_of_mission.h"
#include "screens/modal_windows_screens.h"
#include "screens_purchase_fixture.h"

namespace {

// Tests the headquarters window in two ways. HeadquartersTest starts a mission, opens the window
// through the battle's HQ button and presses its buttons with posted clicks, so what one step
// clicks is checked by the next. Question boxes get their reply from `answer`, and started
// programs are caught in `spawned`. HeadquartersPanelTest needs no battle: it fills unit slots
// directly, paints the window and reads pixels back to see which rows, divider, background and
// captions were drawn.
class HeadquartersTest : public BattleScreensTest {
protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        StartMission();
        BeginMission();
        OpenBattleWindow();
        ASSERT_EQ(GVREME, 1);
        ASSERT_EQ(plat::App().ActiveForm(), battle);
        // Counted only now, so that sounds played while the battle opened stay out of a test's
        // difference. The fleet list test ends at this count plus 11: HQ, ORDER, OK, LOSSES, OK,
        // objective, OK, HELP, TUTOR, CLOSE and RETURN.
        sounds = plat::PlayedSounds().size();
        plat::SetSpawnHook([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        // The hook holds `this`, so it has to go before the fixture does.
        plat::SetSpawnHook(nullptr);
        BattleScreensTest::TearDown();
    }
    // Opens the headquarters by the battle window's HQ button; what is
    // posted after it runs inside the headquarters' loop.
    void PostOpenHeadquarters() {
        // A failed assert leaves only this helper: no click is posted, but the calling test goes
        // on.
        ASSERT_TRUE(battle->btHQ.Enabled());
        ClickOn(battle->btHQ);
    }
    // The call waits its turn behind clicks posted earlier and so sees their result. Locals it
    // captures by reference must still be alive when it runs.
    void PostCheck(std::function<void()> check) { plat::App().PostCall(std::move(check)); }
    void PostAnswer(plat::ModalResult r) {
        plat::App().PostCall([this, r] { answer = r; });
    }

    std::vector<std::vector<std::string>> spawned;
    std::size_t sounds = 0;
};

TEST_F(HeadquartersTest, FleetListObjectiveTutorialHelpAndReturn) {
    RunSteps({
        [&] { PostOpenHeadquarters(); },
        [&] {
            EXPECT_TRUE(F95_HQ->IsModal());
            EXPECT_EQ(plat::App().ActiveForm(), F95_HQ);
            ClickOn(F95_HQ->btORDER);
        },
        [&] {
            // One window serves both lists; the mode set by the button tells it which page to
            // draw, 1 for the fleet and 2 for the losses.
            EXPECT_EQ(GFleetScreenMode, 1);
            EXPECT_TRUE(F90_FLOTA->Visible());
            EXPECT_EQ(plat::App().TopForm(), F90_FLOTA);
            ClickOn(F90_FLOTA->btOK);
        },
        [&] {
            EXPECT_FALSE(F90_FLOTA->Visible());
            ClickOn(F95_HQ->btLOSSES);
        },
        [&] {
            EXPECT_EQ(GFleetScreenMode, 2);
            EXPECT_TRUE(F90_FLOTA->Visible());
            ClickOn(F90_FLOTA->btOK);
        },
        // The briefing shows over the headquarters; in a battle its OK only closes it.
        [&] { ClickOn(F95_HQ->BTobj); },
        [&] {
            EXPECT_TRUE(F08_UVOD->Visible());
            EXPECT_EQ(plat::App().TopForm(), F08_UVOD);
            EXPECT_TRUE(F08_UVOD->SBTproduct.Visible());
            ClickOn(F08_UVOD->SBTok);
        },
        [&] {
            EXPECT_FALSE(F08_UVOD->Visible());
            EXPECT_EQ(plat::App().TopForm(), F95_HQ);
            EXPECT_EQ(GVREME, 1);
            ClickOn(F95_HQ->btHELP);
        },
        [&] {
            ASSERT_EQ(spawned.size(), 1u);
            ASSERT_EQ(spawned[0].size(), 2u);
            EXPECT_EQ(spawned[0][1], plat::GamePath(GGameDir, "\\help\\help.htm"));
            ClickOn(F95_HQ->sbtTUTOR);
        },
        // The tutorial opens modally at its first page and comes back here.
        [&] {
            EXPECT_TRUE(FTUTOR->IsModal());
            EXPECT_EQ(FTUTOR->PC.ActivePageIndex(), 0);
            ClickOn(FTUTOR->btCLOSE);
        },
        [&] {
            EXPECT_FALSE(FTUTOR->Visible());
            EXPECT_EQ(plat::App().ActiveForm(), F95_HQ);
            ClickOn(F95_HQ->btRETURN);
        },
    });
    EXPECT_FALSE(F95_HQ->Visible());
    EXPECT_FALSE(FTUTOR->Visible());
    EXPECT_TRUE(battle->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), battle);
    EXPECT_EQ(GMissionOver, 0);
    // Every button played its click, the battle window's HQ button included.
    EXPECT_EQ(plat::PlayedSounds().size(), sounds + 11);
}

TEST_F(HeadquartersTest, PurchasesHideTheBattleAndFinishComesBackToTheHeadquarters) {
    GPlayerPP = 500;
    const int destroyers = LivePlayerUnits(40);
    PostOpenHeadquarters();
    ClickOn(F95_HQ->btBUY);
    PostCheck([&] {
        EXPECT_FALSE(battle->Visible());
        EXPECT_TRUE(F6_KUPI->Visible());
        EXPECT_TRUE(F95_HQ->Visible());
        EXPECT_EQ(plat::App().TopForm(), F6_KUPI);
        // The purchase, the finish click and the call below are queued in this order, so the inner
        // check finds the purchase window closed.
        PostBuy(40);
        ClickOn(F6_KUPI->BTfinish);
        plat::App().PostCall([&] {
            EXPECT_FALSE(F6_KUPI->Visible());
            EXPECT_EQ(plat::App().TopForm(), F95_HQ);
            EXPECT_FALSE(battle->Visible());
            ClickOn(F95_HQ->btRETURN);
        });
    });
    RunAll();
    EXPECT_EQ(LivePlayerUnits(40), destroyers + 1);
    EXPECT_EQ(GPlayerPP, 500 - GUnitTypes[40].Price);
    EXPECT_FALSE(F95_HQ->Visible());
    EXPECT_TRUE(battle->Visible());
}

TEST_F(HeadquartersTest, ExitToMenuEndsTheMissionAfterTheHeadquartersHasClosed) {
    // The game's own end-of-mission window this time.
    InstallScreensModalWindows();
    RunSteps({
        [&] { PostOpenHeadquarters(); },
        [&] {
            answer = plat::mrNo;
            ClickOn(F95_HQ->btEND);
        },
        [&] {
            EXPECT_TRUE(F95_HQ->Visible());
            EXPECT_EQ(GMissionOver, 0);
            EXPECT_FALSE(F85_KRAJ->Visible());
            answer = plat::mrYes;
            ClickOn(F95_HQ->btEND);
        },
        [&] {
            // The headquarters has to close first, so the end window may not be up yet when this
            // step runs; Again() then takes over and nothing below is checked. Depth 2 is the main
            // loop plus the end window's own; a third level would mean that the headquarters' loop
            // is still underneath.
            if (!F85_KRAJ->IsModal()) return Again();
            // The end window runs from the main loop, once the headquarters has closed.
            EXPECT_EQ(plat::App().LoopDepth(), 2);
            EXPECT_FALSE(F95_HQ->Visible());
            EXPECT_FALSE(battle->Visible());
            EXPECT_EQ(GMissionResult, mrAborted);
            ClickOn(F85_KRAJ->SBtOK);
        },
        [&] {
            EXPECT_FALSE(F85_KRAJ->Visible());
            // The menu is in front again and takes the player's clicks.
            EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
            ClickOn(F2_MENI->sbtTUTOR);
        },
        [&] {
            EXPECT_TRUE(FTUTOR->IsModal());
            ClickOn(FTUTOR->btCLOSE);
        },
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{"Are you sure you want to quit the mission?",
                                                "Are you sure you want to quit the mission?"}));
    EXPECT_FALSE(FTUTOR->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
    EXPECT_EQ(GVREME, 0);  // the battle is cleared
}

TEST_F(HeadquartersTest, ExitToWindowsEndsTheProgram) {
    // Links of the test's own that open the real headquarters but only count the display restore.
    // The `::` matters: without it the method would call itself without end.
    struct DisplayLinks : TBattleWindowLinks {
        int restores = 0;
        void ShowHeadquartersModal() override { ::ShowHeadquartersModal(); }
        void RestoreDisplayMode() override { ++restores; }
    } links;
    // `links` is a local, so the screens' own links are installed again on the last line, before
    // it is destroyed.
    SetBattleWindowLinks(&links);
    // The program must end by the button: nothing after it finds the menu still up.
    bool menuStayed = false;
    RunSteps({
        [&] { PostOpenHeadquarters(); },
        [&] {
            answer = plat::mrNo;
            ClickOn(F95_HQ->btWIN);
        },
        [&] {
            EXPECT_TRUE(F95_HQ->Visible());
            EXPECT_EQ(GMissionOver, 0);
            answer = plat::mrYes;
            ClickOn(F95_HQ->btWIN);
        },
        [&] { menuStayed = F2_MENI->Visible(); },
    });
    EXPECT_FALSE(menuStayed);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Are you sure you want to quit the game?",
                                                "Are you sure you want to quit the game?"}));
    EXPECT_EQ(GMissionOver, 1);
    EXPECT_FALSE(F95_HQ->Visible());
    EXPECT_FALSE(battle->Visible());
    EXPECT_FALSE(F2_MENI->Visible());
    EXPECT_EQ(links.restores, 1);
    EXPECT_EQ(ModalHooks().endOfMissionShows, 0);
    InstallScreensBattleLinks();
}

// ---- the fleet panel ------------------------------------------------------

class HeadquartersPanelTest : public BattleScreensTest {
protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        GPlayerNation = naUSA;
        GGameMode = gmMission;
        KillAllPlayerUnits();
        GNOBROD = 0;
    }
    void Paint() {
        // Show alone need not redraw a window that is already up, so it is marked for painting
        // too; ProcessMessages then lets the paint happen before pixels are read.
        F95_HQ->Show();
        F95_HQ->Invalidate();
        plat::App().ProcessMessages();
    }
    // The first fire pip of list row k (0..20) of column c.
    static bool RowListed(int c, int k) {
        // Columns start at x 10 and 310, and rows are 25 pixels apart: column 0, row 0 is read at
        // (183, 78) and column 1, row 20 at (483, 578).
        return plat::App().ScreenPixel((c == 0 ? 10 : 310) + 172 + 1, 72 + 25 * k + 6) == plat::clRed;
    }
    static int RowsListed(int c) {
        // Counts from the top and stops at the first row without a pip, so a gap in the list gives
        // a short count. The limit is tested first, which keeps k within 0..20.
        int n = 0;
        while (n < 21 && RowListed(c, n)) ++n;
        return n;
    }
    static bool DividerDrawn() {
        for (int y = 60; y < 590; y += 10)
            if (plat::App().ScreenPixel(305, y) != plat::clBlack) return false;
        return true;
    }
};

TEST_F(HeadquartersPanelTest, TwentyFiveLiveUnitsWithSlotTwentyTwoSunkFillTwentyOneRowsAndFour) {
    FillSlots(1, 26, 40);
    // Slot 22 would open the second column. With it sunk, slots 1 to 21 fill the first column and
    // 23 to 26 give the four rows of the second, with no empty row between.
    GUnits[PlayerUnitBase + 22].Alive = 0;
    Paint();
    EXPECT_EQ(RowsListed(0), 21);
    EXPECT_EQ(RowsListed(1), 4);
    EXPECT_TRUE(DividerDrawn());
}

TEST_F(HeadquartersPanelTest, TwentyOneLiveUnitsNeedNoSecondColumn) {
    // The edge case: 21 units just fill the first column, and the divider comes only with a second
    // one.
    FillSlots(1, 21, 40);
    Paint();
    EXPECT_EQ(RowsListed(0), 21);
    EXPECT_EQ(RowsListed(1), 0);
    EXPECT_FALSE(DividerDrawn());
}

TEST_F(HeadquartersPanelTest, TheFirstLiveUnitsAreListedWhateverTheirSlots) {
    // Ten units in high slots must start at the top row: rows go by the order of the live units,
    // not by slot number.
    FillSlots(50, 59, 40);
    Paint();
    EXPECT_EQ(RowsListed(0), 10);
    KillAllPlayerUnits();
    FillSlots(1, 60, 40);
    for (int i = 1; i <= 30; ++i) GUnits[PlayerUnitBase + i].Alive = 0;
    Paint();
    // Slots 31..60: twenty-one in the first column, nine in the second.
    EXPECT_EQ(RowsListed(0), 21);
    EXPECT_EQ(RowsListed(1), 9);
}

TEST_F(HeadquartersPanelTest, ADeathMatchShowsItsOwnBackground) {
    GGameMode = gmDeathMatch;
    Paint();
    plat::Bitmap hood = plat::LoadPicture(plat::GamePath(GGameDir, "\\BMP\\MENI\\GOTOVHOOD.BMP"));
    EXPECT_EQ(plat::App().ScreenPixel(300, 590), hood.Pixel(300, 590));
    F95_HQ->Hide();
    GGameMode = gmMission;
    Paint();
    plat::Bitmap hq = plat::LoadPicture(plat::GamePath(GGameDir, "\\BMP\\MENI\\HQ.BMP"));
    EXPECT_EQ(plat::App().ScreenPixel(300, 590), hq.Pixel(300, 590));
}

// The navy and black captions read on the picture behind the buttons, in a
// death match as in a mission: a contrast of 4.5 to 1 at least.
TEST_F(HeadquartersPanelTest, TheButtonCaptionsReadOnTheBackground) {
    // Relative luminance, from 0 for black to 1 for white. The channels are made linear before
    // they are weighted: navy (0, 0, 128) comes to about 0.0722 * 0.216 = 0.016.
    auto luminance = [](plat::Color c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(plat::RedOf(c)) + 0.7152 * lin(plat::GreenOf(c)) + 0.0722 * lin(plat::BlueOf(c));
    };
    for (std::uint8_t mode : {gmDeathMatch, gmMission}) {
        GGameMode = mode;
        F95_HQ->Hide();
        Paint();
        for (const plat::SpeedButton* b : {&F95_HQ->btBUY, &F95_HQ->BTobj, &F95_HQ->btORDER, &F95_HQ->btLOSSES,
                                           &F95_HQ->sbtTUTOR, &F95_HQ->btHELP, &F95_HQ->btEND, &F95_HQ->btRETURN}) {
            const plat::Color ink = b->GetFont().color;
            double sum = 0;
            int n = 0;
            for (int y = b->Top() + 2; y < b->Top() + b->Height() - 2; ++y)
                for (int x = b->Left() + 2; x < b->Left() + b->Width() - 2; ++x) {
                    const plat::Color c = plat::App().ScreenPixel(x, y);
                    // Pixels of exactly the caption's colour are its letters; leaving them out
                    // makes the mean that of the background. The 2-pixel inset of the loops keeps
                    // the button's edge out.
                    if (c == ink) continue;
                    sum += luminance(c);
                    ++n;
                }
            ASSERT_GT(n, 0);
            // Background over ink, so a background darker than the letters gives less than 1 and
            // fails. Black ink needs a mean luminance of at least 4.5 * 0.05 - 0.05 = 0.175;
            // lighter ink needs more.
            const double ratio = (sum / n + 0.05) / (luminance(ink) + 0.05);
            EXPECT_GE(ratio, 4.5) << b->Caption() << " in mode " << int{mode};
        }
    }
}

}  // namespace
