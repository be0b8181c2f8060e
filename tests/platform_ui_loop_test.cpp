// Forms, activation, modal loops, timers, Delay and the error boundary.
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform_ui_fixture.h"
#include "rules/delay.h"

using namespace plat;

namespace {

// A form that logs its events into a shared list.
struct LoggedForm : Form {
    // The handlers capture this, so a LoggedForm must stay where it was built. A test that assigns
    // one of them again, such as onShow or onActivate, replaces the logging too: that event is
    // then missing from the log unless the new handler pushes it itself.
    LoggedForm(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {
        onShow = [this] { log_.push_back(name_ + ".show"); };
        onActivate = [this] { log_.push_back(name_ + ".activate"); };
        onDeactivate = [this] { log_.push_back(name_ + ".deactivate"); };
        onClose = [this](CloseAction&) { log_.push_back(name_ + ".close"); };
        onPaint = [this] { log_.push_back(name_ + ".paint"); };
    }
    // Held by reference so that several forms write into one list and the order of events between
    // them can be compared. The tests declare the log before the forms, so it outlives them.
    std::vector<std::string>& log_;
    std::string name_;
};

// std::count returns a signed difference; the cast lets the result be compared with unsigned
// literals such as 1u without a sign warning.
std::size_t CountOf(const std::vector<std::string>& log, const std::string& what) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), what));
}

}  // namespace

// No loop runs anywhere in this test, so whatever is in the log was done inside Show or Hide
// itself.
TEST_F(UiTest, ShowActivatesSynchronouslyAndHideActivatesTheNextForm) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), b(log, "b");
    a.Show();
    // The whole list is compared, so this also checks that Show does not paint: "a.paint" would
    // have to wait for a loop.
    EXPECT_EQ(log, (std::vector<std::string>{"a.show", "a.activate"}));
    EXPECT_TRUE(a.Active());
    b.Show();
    EXPECT_TRUE(b.Active());
    EXPECT_FALSE(a.Active());
    EXPECT_EQ(App().TopForm(), &b);
    log.clear();
    b.Hide();
    EXPECT_FALSE(b.Visible());
    // The form that goes is told before the form that takes over. There is no "b.close" either:
    // Hide does not pass through OnClose, unlike Close.
    EXPECT_EQ(log, (std::vector<std::string>{"b.deactivate", "a.activate"}));
    a.Hide();
    EXPECT_EQ(App().ActiveForm(), nullptr);
}

TEST_F(UiTest, ShowOnAVisibleFormOnlyBringsItToTheFront) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), b(log, "b");
    a.Show();
    b.Show();
    log.clear();
    a.Show();
    EXPECT_EQ(CountOf(log, "a.show"), 0u);
    EXPECT_EQ(App().TopForm(), &a);
    EXPECT_TRUE(a.Active());
    // Even a form running a modal loop: Show inside its loop starts nothing new.
    b.onActivate = [&] {
        log.push_back("b.activate");
        if (b.IsModal()) {
            b.Show();
            b.Show();
            b.SetModalResult(mrOk);
        }
    };
    // b has to be hidden first, so that ShowModal really shows it and the expected single "b.show"
    // can come from there.
    b.Hide();
    log.clear();
    // The result is set during the activation, with b already modal. That it comes back as mrOk
    // shows that a result set so early is kept and ends the loop.
    EXPECT_EQ(b.ShowModal(), mrOk);
    EXPECT_EQ(CountOf(log, "b.show"), 1u);
    a.Hide();
}

TEST_F(UiTest, ClosingAModalFormEndsItsLoopOnlyAfterTheHandlerReturns) {
    Form modal;
    modal.SetBounds(100, 100, 200, 100);
    auto& btn = modal.Make<Button>("Close");
    btn.SetBounds(10, 10, 75, 25);
    bool visibleAfterClose = false;
    int closes = 0;
    modal.onClose = [&](CloseAction&) { ++closes; };
    btn.onClick = [&] {
        modal.Close();
        visibleAfterClose = modal.Visible();
        EXPECT_EQ(closes, 0);  // OnClose comes when the loop ends
    };
    // ClickOn merely queues the click, here at (100+10+37, 100+10+12) = (147, 122). The modal loop
    // that starts after OnShow is what delivers it to the button.
    modal.onShow = [&] { ClickOn(btn); };
    // The handler set no result of its own, so mrCancel is what Close gives a modal form.
    EXPECT_EQ(modal.ShowModal(), mrCancel);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(modal.Visible());
}

TEST_F(UiTest, ModalResultOfAButtonEndsTheLoopAndOnCloseMayRefuse) {
    Form modal;
    modal.SetBounds(0, 0, 300, 200);
    auto& ok = modal.Make<Button>("OK");
    ok.SetBounds(10, 10, 75, 25);
    ok.modalResult = mrOk;
    // Counts down through the two clicks: at the first, 1 > 0 refuses and leaves 0; at the second,
    // 0 > 0 is false, the close goes through and -1 is left. The final -1 therefore proves that
    // OnClose ran exactly twice.
    int refusals = 1;
    modal.onClose = [&](CloseAction& a) {
        if (refusals-- > 0) a = CloseAction::None;
    };
    // Both clicks are queued at once. The second finds the form still up only because the first
    // close was refused and the loop went on.
    modal.onShow = [&] {
        ClickOn(ok);
        ClickOn(ok);
    };
    EXPECT_EQ(modal.ShowModal(), mrOk);
    EXPECT_EQ(refusals, -1);
}

TEST_F(UiTest, ModalFormDisablesTheOthersButAFormShownMeanwhileIsUsable) {
    Form main, modal, extra;
    // Maximized, so that the main button at (700, 500) lies clear of the modal and the extra form.
    // Its click at (737, 512) is covered by neither, and just the disabling can stop it.
    main.SetWindowState(WindowState::Maximized);
    auto& mainBtn = main.Make<Button>("main");
    mainBtn.SetBounds(700, 500, 75, 25);
    int mainClicks = 0;
    mainBtn.onClick = [&] { ++mainClicks; };
    modal.SetBounds(0, 0, 300, 200);
    extra.SetBounds(400, 0, 300, 200);
    auto& extraBtn = extra.Make<Button>("extra");
    extraBtn.SetBounds(10, 10, 75, 25);
    int extraClicks = 0;
    extraBtn.onClick = [&] { ++extraClicks; };
    main.Show();
    modal.onShow = [&] {
        extra.Show();
        ClickOn(mainBtn);   // disabled by the modal loop
        ClickOn(extraBtn);  // shown during it: usable
        // Posted after the two clicks and so handled after them; ending the loop earlier would
        // leave the clicks to be handled with the main form enabled again.
        App().PostCall([&] {
            EXPECT_FALSE(main.Enabled());
            EXPECT_TRUE(extra.Enabled());
            modal.SetModalResult(mrOk);
        });
    };
    modal.ShowModal();
    EXPECT_EQ(mainClicks, 0);
    EXPECT_EQ(extraClicks, 1);
    EXPECT_TRUE(main.Enabled());
    extra.Hide();
    main.Hide();
}

TEST_F(UiTest, ActivationRunsAgainWhenABoxOrModalFormItOpenedCloses) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), m(log, "m");
    a.Show();
    log.clear();
    // A message box opened by the active form: re-activation happens inside the call.
    App().messageBoxHook = nullptr;
    // With neither hook set, the call puts up a real box that takes the activation from the form.
    // The fixture's hook would answer without any box, and there would be no activation to give
    // back.
    App().onHeadlessIdle = nullptr;
    App().MessageBox("hello");
    EXPECT_EQ(log.back(), "a.activate");
    EXPECT_EQ(App().messageLog.back().caption, "Tallorn");
    log.clear();
    // The result is set from a posted call, so it arrives in m's running loop, after m has taken
    // the activation from a.
    m.onShow = [&] { App().PostCall([&] { m.SetModalResult(mrOk); }); };
    m.ShowModal();
    EXPECT_EQ(log.back(), "a.activate");
    a.Hide();
}

TEST_F(UiTest, AModalFormEndingWhileNotActiveActivatesNothing) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), m(log, "m"), other(log, "o");
    a.Show();
    m.onShow = [&] {
        App().PostCall([&] {
            other.Show();  // takes the activation away from the modal form
            m.SetModalResult(mrOk);
        });
    };
    // Drops the entries of a's own Show, so that a count of zero speaks for the modal run alone.
    log.clear();
    m.ShowModal();
    // When m ends, the activation is with the form shown meanwhile. Handing it back to a, as after
    // an ordinary modal run, would take it from the window in use.
    EXPECT_EQ(CountOf(log, "a.activate"), 0u);
    EXPECT_TRUE(other.Active());
    other.Hide();
    a.Hide();
}

TEST_F(UiTest, PaintReachesFormsUnderANestedLoop) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), m(log, "m");
    a.Show();
    // Uses up the paint that showing the form asked for; otherwise it would be counted together
    // with the one requested under the modal loop.
    RunPosted();  // first paint
    log.clear();
    m.SetBounds(10, 10, 100, 100);
    m.onShow = [&] {
        a.Invalidate();
        App().PostCall([&] { m.SetModalResult(mrOk); });
    };
    m.ShowModal();
    EXPECT_EQ(CountOf(log, "a.paint"), 1u);
    // ProcessMessages paints too.
    a.Invalidate();
    App().ProcessMessages();
    // The log was not cleared in between: one paint from the modal loop and one from here.
    EXPECT_EQ(CountOf(log, "a.paint"), 2u);
    a.Hide();
}

TEST_F(UiTest, MaximizedFormsFillTheScreenAndCentredFormsAreCentred) {
    Form big, centred;
    // Bounds unlike the screen's in every value, so a maximized form that kept any of them would
    // fail the check below.
    big.SetBounds(13, 17, 640, 480);
    big.SetWindowState(WindowState::Maximized);
    centred.SetBounds(0, 0, 400, 300);
    centred.position = FormPosition::ScreenCenter;
    big.Show();
    centred.Show();
    EXPECT_EQ(big.BoundsRect(), Bounds(0, 0, 800, 600));
    // On the 800 by 600 screen: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
    EXPECT_EQ(centred.BoundsRect(), Bounds(200, 150, 400, 300));
    centred.Hide();
    big.Hide();
}

TEST_F(UiTest, KeysGoToTheActiveFormWithPreviewFirst) {
    Form f;
    f.SetBounds(0, 0, 300, 200);
    f.keyPreview = true;
    auto& e = f.Make<Edit>();
    e.SetBounds(10, 10, 100, 21);
    std::vector<std::string> log;
    f.onKeyDown = [&](KeyCode& k, ShiftState s) {
        log.push_back("form " + std::to_string(k) + " " + std::to_string(s));
        // The key is passed by reference, and setting it to 0 keeps it from the control that has
        // the focus. It was logged first, so the list still shows 88.
        if (k == 'X') k = 0;  // swallowed
    };
    f.Show();
    e.SetFocus();
    App().PostKey('X', ssCtrl);
    App().PostKey(key::Left);
    App().PostText("ab");
    RunPosted();
    // 88 is 'X' and 37 is the left arrow. Text is an event of its own: "ab" reaches the edit
    // without any entry from OnKeyDown.
    EXPECT_EQ(log, (std::vector<std::string>{"form 88 4", "form 37 0"}));
    EXPECT_EQ(e.Text(), "ab");
    f.Hide();
}

TEST_F(UiTest, MouseEventsCarryLocalPositionsButtonsAndShift) {
    Form f;
    f.SetBounds(50, 40, 300, 200);
    auto& pb = f.Make<PaintBox>();
    pb.SetBounds(20, 30, 100, 100);
    std::vector<std::string> log;
    pb.onMouseDown = [&](MouseButton b, ShiftState s, int x, int y) {
        log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(s) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    };
    pb.onMouseUp = [&](MouseButton, ShiftState, int x, int y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    pb.onClick = [&] { log.push_back("click"); };
    f.Show();
    App().PostMouseDown(75, 75, MouseButton::Right, ssShift);
    App().PostMouseUp(75, 75, MouseButton::Right);
    App().PostClick(71, 71);
    RunPosted();
    // The box starts at 50+20 = 70 across and 40+30 = 70 down, so 75 becomes 5 and 71 becomes 1.
    // The shift state of a press includes the pressed button, which is why the plain left press
    // carries 8 and not 0. The right button gives down and up but no click.
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 17 5,5", "up 5,5", "down 0 8 1,1", "up 1,1", "click"}));
    f.Hide();
}

TEST_F(UiTest, APaintBoxKeepsTheMouseWhileTheLeftButtonIsHeld) {
    Form f;
    f.SetWindowState(WindowState::Maximized);
    auto& pb = f.Make<PaintBox>();
    pb.SetBounds(100, 100, 50, 50);
    auto& other = f.Make<PaintBox>();
    other.SetBounds(300, 300, 50, 50);
    std::vector<std::string> log;
    pb.onMouseMove = [&](ShiftState s, int x, int y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + ((s & ssLeft) ? " L" : ""));
    };
    pb.onMouseUp = [&](MouseButton, ShiftState, int x, int y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    int otherMoves = 0;
    other.onMouseMove = [&](ShiftState, int, int) { ++otherMoves; };
    f.Show();
    App().PostMouseDown(110, 110);
    // This point lies inside the other box, which gets nothing while the button is held over from
    // the first one.
    App().PostMouseMove(320, 320);
    App().PostMouseMove(5, 590);
    App().PostMouseUp(5, 590);
    App().PostMouseMove(320, 320);  // released: the other box gets it
    RunPosted();
    // Positions stay relative to the box at (100, 100) even outside it: 320 - 100 = 220, 5 - 100 =
    // -95, 590 - 100 = 490.
    EXPECT_EQ(log, (std::vector<std::string>{"move 220,220 L", "move -95,490 L", "up -95,490"}));
    EXPECT_EQ(otherMoves, 1);
    f.Hide();
}

TEST_F(UiTest, TimersFireOnlyInLoopsNeverInDelayAndNeverCatchUp) {
    Form f;
    f.Show();
    Timer t(&f, 100);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    // Delay takes 15 ms off what is asked for, so 1015 sleeps 1000: ten intervals of the 100 ms
    // timer go by.
    Delay(1015);  // 1000 ms of test time without any tick
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clock.Slept(), 1000u);
    // The first loop turn makes up for nothing: one tick, not ten.
    App().ProcessMessages();
    EXPECT_EQ(ticks, 1);
    App().ProcessMessages();
    EXPECT_EQ(ticks, 1);
    // The main loop waits on the clock for the next tick.
    t.onTimer = [&] {
        // One tick has been counted already, so reaching 4 takes three more.
        if (++ticks == 4) App().Terminate();
    };
    const auto before = clock.Now();
    App().Run();
    App().ClearTerminated();
    EXPECT_EQ(ticks, 4);
    // Three intervals of 100 ms. The upper limit leaves a little room but not enough for a fourth,
    // so the loop neither rushes the ticks nor oversleeps them.
    EXPECT_GE(clock.Now() - before, 300u);
    EXPECT_LT(clock.Now() - before, 330u);
    // A modal loop runs timers too; a disabled timer never fires.
    Timer off(&f, 10, false);
    int offTicks = 0;
    off.onTimer = [&] { ++offTicks; };
    Form m;
    // The timer belongs to f, which the modal loop disables; its tick is nevertheless what ends
    // that loop.
    t.onTimer = [&] { m.SetModalResult(mrOk); };
    m.ShowModal();
    EXPECT_EQ(m.GetModalResult(), mrOk);
    EXPECT_EQ(offTicks, 0);
    f.Hide();
}

TEST_F(UiTest, TheTimersOfAHiddenFormWaitAndKeepNoLoopAwake) {
    Form hidden;
    Timer t(&hidden, 50);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    // A modal form with nothing to do stalls although the hidden form's timer is on.
    Form m;
    m.ShowModal();
    EXPECT_TRUE(App().Stalled());
    // A stalled loop leaves the application terminated, and no later loop would run without this.
    App().ClearTerminated();
    EXPECT_EQ(ticks, 0);
    // Shown, the form's timer ticks again.
    hidden.Show();
    // 60 ms is past the 50 ms interval, so one tick is due. The same step after Hide below brings
    // none, and the count stays at 1.
    clock.Advance(60);
    App().ProcessMessages();
    EXPECT_EQ(ticks, 1);
    hidden.Hide();
    clock.Advance(60);
    App().ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

TEST_F(UiTest, DelayPresentsThenWaitsWithoutDispatching) {
    Form f;
    f.SetWindowState(WindowState::Maximized);
    f.Show();
    RunPosted();
    int clicks = 0;
    auto& b = f.Make<Button>("b");
    b.SetBounds(10, 10, 75, 25);
    b.onClick = [&] { ++clicks; };
    // Paints the new button now, so that nothing but the pixel and the queued click is outstanding
    // when Delay is called.
    RunPosted();
    ClickOn(b);
    const std::size_t queued = App().QueuedEvents();
    // Drawn straight on the canvas with no Invalidate, so the pixel can reach the screen only by
    // Delay presenting it.
    f.GetCanvas().SetPixel(400, 300, clRed);
    const int presents = App().PresentCount();
    Delay(515);
    EXPECT_EQ(App().PresentCount(), presents + 1);
    EXPECT_EQ(App().Screen().Pixel(400, 300), clRed);  // drawn before the pause, shown
    EXPECT_EQ(clock.Slept(), 500u);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(App().QueuedEvents(), queued);
    RunPosted();
    EXPECT_EQ(clicks, 1);  // the input waited in the queue
    Delay(10);             // 15 ms or less: no wait at all
    EXPECT_EQ(clock.Slept(), 500u);
    f.Hide();
}

TEST_F(UiTest, TerminateEndsNestedLoopsAndWaitLoopsSeeIt) {
    Form outer, inner;
    int innerReturned = 0, waitTurns = 0;
    inner.onShow = [&] {
        App().PostCall([&] {
            // A wait loop of the game inside the innermost loop.
            App().PostCall([] { App().Terminate(); });
            // The limit of turns turns a missed Terminate into a failed check instead of a test
            // that hangs.
            while (!App().Terminated() && waitTurns < 1000) {
                App().ProcessMessages();
                ++waitTurns;
            }
        });
    };
    outer.onShow = [&] {
        App().PostCall([&] {
            inner.ShowModal();
            ++innerReturned;
        });
    };
    outer.ShowModal();
    // The inner ShowModal returned to its caller and the rest of that handler ran: terminating
    // unwinds the loops one by one.
    EXPECT_EQ(innerReturned, 1);
    EXPECT_TRUE(App().Terminated());
    EXPECT_LT(waitTurns, 5);
    EXPECT_FALSE(outer.Visible());
    EXPECT_FALSE(inner.Visible());
    // Once terminated, no loop runs.
    Form late;
    // Nothing here would ever close this form; ShowModal returns at once with mrCancel.
    EXPECT_EQ(late.ShowModal(), mrCancel);
    App().ClearTerminated();
}

TEST_F(UiTest, ClosingTheMainFormEndsTheProgram) {
    Form main;
    App().SetMainForm(&main);
    main.Show();
    App().PostCall([&] { main.Close(); });
    App().Run();
    EXPECT_TRUE(App().Terminated());
    // Tells the two ways out of Run apart: the loop ended because the main form closed, not
    // because it had nothing left to wait for.
    EXPECT_FALSE(App().Stalled());
    App().ClearTerminated();
}

TEST_F(UiTest, AnErrorEscapingAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
    Form f;
    f.SetWindowState(WindowState::Maximized);
    auto& b = f.Make<Button>("go");
    b.SetBounds(10, 10, 75, 25);
    int after = 0;
    b.onClick = [&] {
        throw FileError("Cannot open file \"X.BMP\"");
        ++after;  // never reached
    };
    f.onActivate = [&] { throw std::runtime_error("activation failed"); };
    f.Show();  // the error of the activation stays inside Show
    EXPECT_TRUE(f.Visible());
    ClickOn(b);
    // Queued behind the click whose handler throws, so the value 100 shows that the loop went on
    // to the next entry.
    App().PostCall([&] { after = 100; });
    RunPosted();
    EXPECT_EQ(after, 100);
    // One error from the activation and one from the click. The fixture's hook answers the boxes
    // without showing any, so no closing box activates the form again and makes its handler throw
    // a third time.
    ASSERT_EQ(App().errorLog.size(), 2u);
    EXPECT_EQ(App().errorLog[0], "activation failed");
    EXPECT_EQ(App().errorLog[1], "Cannot open file \"X.BMP\"");
    ASSERT_FALSE(App().messageLog.empty());
    EXPECT_EQ(App().messageLog.back().icon, MsgIcon::Stop);
    EXPECT_EQ(App().messageLog.back().caption, "Tallorn");
    f.Hide();
}

TEST_F(UiTest, AnErrorInAPaintHandlerIsReportedOnce) {
    Form f;
    f.SetWindowState(WindowState::Maximized);
    int paints = 0;
    f.onPaint = [&] {
        ++paints;
        throw GameError("bad picture");
    };
    // The real error box, answered by the headless loop, covers the form and goes.
    App().messageBoxHook = nullptr;
    f.Show();
    for (int i = 0; i < 5; ++i) App().ProcessMessages();
    // Neither the failed paint nor the box that covered the form leads to another try. If it did,
    // each turn would fail again and put up another box.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(App().errorLog, (std::vector<std::string>{"bad picture"}));
    f.Invalidate();
    App().ProcessMessages();
    EXPECT_EQ(paints, 2);  // a new paint request is a new paint
    f.Hide();
}

TEST_F(UiTest, TheDesktopCloseRequestReachesTheActiveFormAsAltF4) {
    Form f;
    f.SetBounds(0, 0, 200, 200);
    bool f4Down = false;
    ShiftState shift = 0;
    f.keyPreview = true;
    f.onKeyDown = [&](KeyCode& k, ShiftState s) {
        if (k == key::F4) {
            // Read inside the handler because the key counts as down just while the request is
            // being handled; by the end of RunPosted it is up again.
            f4Down = IsKeyDown(key::F4);
            shift = s;
        }
    };
    f.Show();
    App().PostCloseRequest();
    RunPosted();
    EXPECT_TRUE(f4Down);
    EXPECT_EQ(shift, ssAlt);
    EXPECT_FALSE(IsKeyDown(key::F4));
    // Unhandled, Alt+F4 closes the form, as the desktop does.
    EXPECT_FALSE(f.Visible());
}

TEST_F(UiTest, KeyStateFollowsTheKeysAsTheyAreHandled) {
    Form f;
    f.Show();
    std::vector<bool> seen;
    f.onKeyDown = [&](KeyCode& k, ShiftState) {
        seen.push_back(IsKeyDown(key::F4));
        k = 0;  // handled: no desktop Alt+F4
    };
    App().PostKeyDown(key::F4, ssAlt);
    App().PostKeyUp(key::F4, ssAlt);
    App().PostKeyDown('A');
    RunPosted();
    // All three keys were queued before any was handled. At the F4 press the key reads as down; at
    // the press of A its release has been handled, so it reads as up. The state follows the
    // handling, not the posting.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(IsKeyDown('A'));
    // No release of A was posted, so the test lifts the key itself.
    SetKeyDown('A', false);
    f.Hide();
}

TEST_F(UiTest, ClickingAnInactiveFormActivatesItAndBringsItToTheFront) {
    std::vector<std::string> log;
    LoggedForm a(log, "a"), b(log, "b");
    a.SetBounds(0, 0, 300, 300);
    b.SetBounds(200, 200, 300, 300);
    a.Show();
    b.Show();
    log.clear();
    // The forms overlap from (200, 200) on; (50, 50) belongs to a alone.
    App().PostClick(50, 50);
    RunPosted();
    EXPECT_TRUE(a.Active());
    EXPECT_EQ(App().TopForm(), &a);
    EXPECT_EQ(CountOf(log, "a.activate"), 1u);
    b.Hide();
    a.Hide();
}

// Typed text is asked of the desktop while, and only while, the active form's
// focused control is an edit: a dialog that closes, or goes, with its edit
// focused leaves it off, and an edit focused on a form in the background does
// not turn it on.
TEST_F(UiTest, TextInputFollowsTheActiveFormsFocusedEdit) {
    Form menu;
    auto& go = menu.Make<Button>("go");
    go.SetBounds(10, 10, 75, 25);
    Form side;
    side.SetBounds(400, 0, 200, 100);
    auto& sideEdit = side.Make<Edit>("side");
    sideEdit.SetBounds(10, 10, 100, 21);
    menu.Show();
    side.Show();
    menu.Show();  // in front again, and active
    RunPosted();
    ASSERT_EQ(App().ActiveForm(), &menu);
    // Gives the edit the focus within its own form, while the menu stays the active one.
    sideEdit.SetFocus();
    EXPECT_FALSE(App().TextInputOn());
    std::vector<bool> during;
    // The dialog is a local of this call: it closes and is then destroyed with its edit still
    // focused, the case in which typing could be left on.
    App().PostCall([&] {
        Form dialog;
        dialog.SetBounds(100, 100, 300, 200);
        auto& name = dialog.Make<Edit>("name");
        name.SetBounds(10, 10, 100, 21);
        dialog.onShow = [&] { name.SetFocus(); };
        // Queued before ShowModal, which blocks, so it is the dialog's own loop that runs it,
        // after OnShow has focused the edit.
        App().PostCall([&] {
            during.push_back(App().TextInputOn());
            dialog.SetModalResult(mrOk);
        });
        dialog.ShowModal();
        App().PostCall([] { App().Terminate(); });
    });
    App().Run();
    App().ClearTerminated();
    EXPECT_EQ(during, std::vector<bool>{true});
    EXPECT_EQ(App().ActiveForm(), &menu);
    EXPECT_FALSE(App().TextInputOn());
    // Clicking the form in the background brings its edit's typing back.
    ClickOn(side);
    RunPosted();
    EXPECT_TRUE(App().TextInputOn());
    side.Hide();
    // Checked with no loop run in between: hiding the form moves the activation to the menu, and
    // typing goes off within Hide.
    EXPECT_FALSE(App().TextInputOn());
    menu.Hide();
}
