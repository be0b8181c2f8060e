// The tutorial paged forward and back by its buttons, as the menu and the
// headquarters open it.
#include <gtest/gtest.h>

#include "screens_purchase_fixture.h"

namespace {

// Each test queues its whole script of clicks and checks first, then runs it in one go, so the
// expectations fire between the clicks in the order they were posted. Expectations after the run
// see the closed window.
class TutorialTest : public BattleScreensTest {
protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        // Once shown the window has its place in the middle of the screen.
        FTUTOR->Show();
        FTUTOR->Hide();
        // Sound counts in the tests start from zero here, after the show and hide above.
        plat::ClearPlayedSounds();
    }
    void PostOpen() {
        // ShowModal holds until the window closes, so what is posted after this runs while the
        // tutorial is open. A script therefore has to end with a click on CLOSE.
        plat::App().PostCall([] { FTUTOR->ShowModal(); });
    }
    // The check runs later, from the queue: whatever it captures by reference must still exist
    // then.
    void PostCheck(std::function<void()> check) { plat::App().PostCall(std::move(check)); }
    static int Page() { return FTUTOR->PC.ActivePageIndex(); }
};

TEST_F(TutorialTest, SevenPagesForwardAndBackWithTheirPictures) {
    PostOpen();
    PostCheck([&] {
        EXPECT_TRUE(FTUTOR->IsModal());
        EXPECT_EQ(Page(), 0);
        EXPECT_EQ(FTUTOR->PC.ActivePage()->Caption(), "main");
        EXPECT_FALSE(FTUTOR->btBACK.Enabled());
        EXPECT_TRUE(FTUTOR->btNEXT.Enabled());
        EXPECT_FALSE(FTUTOR->Image[0]->picture.Empty());
        // The buttons and tabs in the window's font, the tabs all one width.
        for (const plat::Control* c : std::initializer_list<const plat::Control*>{
                 &FTUTOR->btBACK, &FTUTOR->btNEXT, &FTUTOR->btCLOSE, &FTUTOR->PC}) {
            EXPECT_EQ(c->GetFont().name, "Arial");
            EXPECT_EQ(c->GetFont().Height(), 15);
            EXPECT_TRUE(c->GetFont().bold);
        }
        for (int t = 0; t < 7; ++t) EXPECT_EQ(FTUTOR->PC.TabRect(t).Width(), 107) << t;
    });
    for (int p = 1; p <= 6; ++p) {
        ClickOn(FTUTOR->btNEXT);
        PostCheck([&, p] {
            EXPECT_EQ(Page(), p);
            EXPECT_FALSE(FTUTOR->Image[p]->picture.Empty());
            EXPECT_TRUE(FTUTOR->btBACK.Enabled());
            EXPECT_EQ(FTUTOR->btNEXT.Enabled(), p < 6);
            // Only reaching the last page clicks.
            EXPECT_EQ(plat::PlayedSounds().size(), p < 6 ? 0u : 1u);
        });
    }
    ClickOn(FTUTOR->btNEXT);  // disabled: nothing happens
    PostCheck([&] {
        EXPECT_EQ(Page(), 6);
        EXPECT_EQ(FTUTOR->PC.ActivePage()->Caption(), "victory");
    });
    ClickOn(FTUTOR->btBACK);
    PostCheck([&] {
        EXPECT_EQ(Page(), 5);
        EXPECT_TRUE(FTUTOR->btNEXT.Enabled());
        EXPECT_EQ(plat::PlayedSounds().size(), 1u);
    });
    for (int k = 0; k < 5; ++k) ClickOn(FTUTOR->btBACK);
    PostCheck([&] {
        EXPECT_EQ(Page(), 0);
        EXPECT_FALSE(FTUTOR->btBACK.Enabled());
        EXPECT_EQ(plat::PlayedSounds().size(), 2u);
    });
    // The tabs do not change the page: only the buttons do.
    PostCheck([&] {
        const plat::Rect tab = FTUTOR->PC.TabRect(3);
        const plat::Point o = FTUTOR->PC.ScreenOrigin();
        plat::App().PostClick(o.x + tab.left + 4, o.y + tab.top + 4);
        plat::App().PostKey(plat::key::Right);
        plat::App().PostCall([] {
            EXPECT_EQ(Page(), 0);
            ClickOn(FTUTOR->btNEXT);
            ClickOn(FTUTOR->btNEXT);
            ClickOn(FTUTOR->btCLOSE);
        });
    });
    RunAll();
    EXPECT_FALSE(FTUTOR->Visible());
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(plat::PlayedSounds().size(), 3u);

    // Reopened, it starts again at the first page.
    PostOpen();
    PostCheck([&] {
        EXPECT_EQ(Page(), 0);
        EXPECT_FALSE(FTUTOR->btBACK.Enabled());
        EXPECT_TRUE(FTUTOR->btNEXT.Enabled());
        ClickOn(FTUTOR->btCLOSE);
    });
    RunAll();
    EXPECT_FALSE(FTUTOR->Visible());
}

TEST_F(TutorialTest, AMissingPictureShowsAnErrorAndThePagesGoOn) {
    F2_MENI->Hide();  // only the tutorial paints from the missing folder
    PostOpen();
    PostCheck([&] {
        GGameDir = "/nonexistent/tallorn";
        ClickOn(FTUTOR->btNEXT);
        // The box comes once the click's handler is done.
        plat::App().PostCall([&] {
            plat::App().PostCall([&] {
                EXPECT_EQ(plat::App().errorLog.size(), 1u);
                EXPECT_TRUE(FTUTOR->Visible());
                GGameDir = TALLORN_GAME_DIR;
                ClickOn(FTUTOR->btCLOSE);
            });
        });
    });
    RunAll();
    EXPECT_FALSE(FTUTOR->Visible());
}

TEST_F(TutorialTest, TheMenusTutorialButtonOpensItAtTheFirstPage) {
    // A leftover state, page 4 with NEXT disabled, that opening from the menu has to undo.
    FTUTOR->PC.SetActivePageIndex(4);
    FTUTOR->btNEXT.SetEnabled(false);
    RunSteps({
        [&] { ClickOn(F2_MENI->sbtTUTOR); },
        [&] {
            EXPECT_TRUE(FTUTOR->IsModal());
            EXPECT_EQ(Page(), 0);
            EXPECT_TRUE(FTUTOR->btNEXT.Enabled());
            EXPECT_FALSE(FTUTOR->btBACK.Enabled());
            ClickOn(FTUTOR->btCLOSE);
        },
    });
    EXPECT_FALSE(FTUTOR->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
    EXPECT_EQ(plat::PlayedSounds().size(), 2u);  // the menu's click and CLOSE's
}

}  // namespace
