// What the desktop does around the forms: repainting what a closed form
// uncovers, the pointer entering and leaving, idle wait loops, close requests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform_ui_fixture.h"

using namespace plat;

namespace {

// A form that logs its paints.
struct PaintedForm : Form {
    // The form holds a reference to the log but its own copy of the name, so the log has to
    // outlive the form while a short-lived name, such as the result of std::to_string, will do.
    PaintedForm(std::vector<std::string>& log, std::string name) {
        onPaint = [&log, name] { log.push_back(name); };
    }
};

// Logs a control's enter and leave events under a name.
void LogCrossings(Control& c, std::vector<std::string>& log, const std::string& name) {
    c.onMouseEnter = [&log, name] { log.push_back(name + ".enter"); };
    c.onMouseLeave = [&log, name] { log.push_back(name + ".leave"); };
}

// Centre of the close box in a bordered form's title bar.
Point CloseBox(const Form& f) { return {f.Left() + f.Width() - 13, f.Top() + 12}; }

}  // namespace

// ---------------------------------------------------------------- uncovered forms

TEST_F(UiTest, HidingAFormPaintsTheFormsItUncovers) {
    struct Case {
        const char* name;
        std::vector<Rect> forms;  // bottom first
        std::size_t hidden;
        std::vector<std::string> painted;
    };
    const Rect full = Bounds(0, 0, 800, 600);
    // In the third case the hidden form spans 100 to 200 both ways and overlaps forms 0, 1 and 2.
    // Form 1 (150 to 200) lies wholly within form 2 (120 to 320), so a paint of it could not be
    // seen and the log holds 0 and 2, bottom first. In the last case the hidden form ends at x =
    // -200 + 150 = -50, left of the screen, so it covered nothing.
    const std::vector<Case> cases = {
        {"a dialog over the main window", {full, Bounds(100, 100, 300, 200)}, 1, {"0"}},
        {"a form beside the dialog stays as it is",
         {full, Bounds(600, 0, 200, 100), Bounds(100, 100, 300, 200)}, 2, {"0"}},
        {"a form still covered by another one is not painted",
         {full, Bounds(150, 150, 50, 50), Bounds(120, 120, 200, 200), Bounds(100, 100, 100, 100)}, 3, {"0", "2"}},
        {"forms above the hidden one were never covered by it",
         {full, Bounds(100, 100, 200, 200), Bounds(150, 150, 200, 200)}, 1, {"0"}},
        {"nothing shows under a screen-filling form", {full, Bounds(100, 100, 50, 50), full}, 1, {}},
        {"a form overlapping nothing", {Bounds(0, 0, 100, 100), Bounds(200, 200, 100, 100)}, 1, {}},
        {"only the part on the screen counts", {Bounds(0, 0, 100, 100), Bounds(-200, 0, 150, 100)}, 1, {}},
    };
    for (const auto& c : cases) {
        // Declared before the forms so that it is destroyed after them, since their paint handlers
        // refer to it.
        std::vector<std::string> log;
        std::vector<std::unique_ptr<PaintedForm>> forms;
        for (std::size_t i = 0; i < c.forms.size(); ++i) {
            forms.push_back(std::make_unique<PaintedForm>(log, std::to_string(i)));
            forms.back()->SetBounds(c.forms[i].left, c.forms[i].top, c.forms[i].Width(), c.forms[i].Height());
            forms.back()->Show();
        }
        RunPosted();
        log.clear();
        forms[c.hidden]->Hide();
        EXPECT_TRUE(log.empty()) << c.name << ": painted at the next turn, not inside Hide";
        RunPosted();
        EXPECT_EQ(log, c.painted) << c.name;
        for (auto& f : forms) f->Hide();
    }
}

// The game's windows fill the screen: a hidden one holds no picture of itself,
// and shown again it is painted whole, with what its controls draw.
TEST_F(UiTest, AHiddenFormHoldsNoSurfaceAndIsPaintedWholeWhenShownAgain) {
    std::vector<std::string> log;
    PaintedForm f(log, "form");
    // Without a border the controls' coordinates are also those of the surface, which the pixel
    // checks below rely on.
    f.borderStyle = BorderStyle::None;
    f.SetColor(clNavy);
    f.SetBounds(0, 0, 800, 600);
    auto& box = f.Make<PaintBox>();
    box.SetBounds(10, 10, 20, 20);
    box.onPaint = [&] {
        box.GetCanvas().brush.color = clYellow;
        box.GetCanvas().FillRect(Bounds(0, 0, 20, 20));
    };
    f.Show();
    RunPosted();
    ASSERT_NE(f.Surface(), nullptr);
    f.Hide();
    // No loop turn comes between, so Hide itself lets the surface go.
    EXPECT_EQ(f.Surface(), nullptr);
    log.clear();
    f.Show();
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"form"}));
    ASSERT_NE(f.Surface(), nullptr);
    // 15,15 is inside the box and 400,300 outside it: the first shows that the controls were drawn
    // into the new surface, the second that the form's background was filled.
    EXPECT_EQ(f.Surface()->Pixel(15, 15), clYellow);
    EXPECT_EQ(f.Surface()->Pixel(400, 300), clNavy);
    f.Hide();
}

TEST_F(UiTest, TheControlsOfAnUncoveredFormThatLayUnderThePaintAgain) {
    Form back;
    back.SetWindowState(WindowState::Maximized);
    std::vector<std::string> log;
    // Paint boxes straight on the form, and on panels under and away from the dialog.
    auto& onForm = back.Make<PaintBox>();
    // Clear of the dialog, which spans 100 to 400 across and 100 to 300 down, yet expected to
    // paint: a box placed straight on the form is painted along with it.
    onForm.SetBounds(600, 10, 50, 50);
    onForm.onPaint = [&] { log.push_back("form box"); };
    auto& under = back.Make<Panel>();
    under.SetBounds(120, 120, 60, 60);
    auto& underBox = under.Make<PaintBox>();
    underBox.SetBounds(5, 5, 20, 20);
    underBox.onPaint = [&] { log.push_back("under box"); };
    auto& away = back.Make<Panel>();
    away.SetBounds(600, 400, 60, 60);
    auto& awayBox = away.Make<PaintBox>();
    awayBox.SetBounds(5, 5, 20, 20);
    awayBox.onPaint = [&] { log.push_back("away box"); };
    Form dialog;
    dialog.SetBounds(100, 100, 300, 200);
    back.Show();
    dialog.Show();
    RunPosted();
    log.clear();
    dialog.Hide();
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"form box", "under box"}));
    back.Hide();
}

TEST_F(UiTest, AClosedModalFormOrMessageBoxLetsTheFormBeneathPaint) {
    std::vector<std::string> log;
    PaintedForm battle(log, "battle"), corner(log, "corner");
    battle.SetWindowState(WindowState::Maximized);
    // Stands at 0 to 50, clear of the purchase form that starts at 100, so it serves as the form
    // that must not be painted.
    corner.SetBounds(0, 0, 50, 50);
    battle.Show();
    corner.Show();
    RunPosted();
    log.clear();
    Form purchase;
    purchase.SetBounds(100, 100, 500, 400);
    purchase.onShow = [&] { App().PostCall([&] { purchase.SetModalResult(mrOk); }); };
    EXPECT_EQ(purchase.ShowModal(), mrOk);
    EXPECT_TRUE(log.empty());
    App().ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"battle"}));
    // The real box: headless, it takes its default answer once its loop has nothing to do.
    log.clear();
    // Takes out the hook of the fixture, which would answer without a form and so uncover nothing.
    // SetUp installs it again for the next test.
    App().messageBoxHook = nullptr;
    EXPECT_EQ(App().MessageBox("Deploy Air Force units:"), mrOk);
    App().ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"battle"}));
    corner.Hide();
    battle.Hide();
}

// A window that prepares itself on activation can tell getting the focus back
// from its own error box apart from a new visit.
TEST_F(UiTest, TheActivationAfterAnErrorBoxKnowsItComesFromTheBox) {
    Form list;
    std::vector<bool> fromBox;
    list.onActivate = [&] { fromBox.push_back(App().InErrorBox()); };
    list.Show();
    App().messageBoxHook = nullptr;
    App().ShowError("Cannot open file \"GOTOVUSA.JPG\".");
    EXPECT_EQ(fromBox, (std::vector<bool>{false, true}));
    EXPECT_FALSE(App().InErrorBox());
    list.Hide();
}

// ---------------------------------------------------------------- pointer entering and leaving

TEST_F(UiTest, ControlsHearThePointerEnterAndLeaveThemAndTheWindow) {
    Form f;
    f.SetWindowState(WindowState::Maximized);
    auto& left = f.Make<PaintBox>();
    left.SetBounds(0, 0, 10, 600);
    auto& right = f.Make<PaintBox>();
    right.SetBounds(790, 0, 10, 600);
    std::vector<std::string> log;
    LogCrossings(f, log, "form");
    LogCrossings(left, log, "left");
    LogCrossings(right, log, "right");
    f.Show();
    struct Step {
        const char* name;
        std::function<void()> post;
        std::vector<std::string> log;
    };
    // The steps build on each other: the pointer position, the entered control and a held button
    // carry over, so the order cannot be changed freely.
    const std::vector<Step> steps = {
        {"onto a strip", [] { App().PostMouseMove(5, 300); }, {"left.enter"}},
        {"moving on it", [] { App().PostMouseMove(6, 200); }, {}},
        {"off it onto the form", [] { App().PostMouseMove(400, 300); }, {"left.leave", "form.enter"}},
        {"across to the other strip", [] { App().PostMouseMove(795, 300); }, {"form.leave", "right.enter"}},
        {"out of the game window", [] { App().PostMouseLeaveWindow(); }, {"right.leave"}},
        {"out again changes nothing", [] { App().PostMouseLeaveWindow(); }, {}},
        {"back in", [] { App().PostMouseMove(795, 300); }, {"right.enter"}},
        {"held and dragged off, only the held control hears",
         [] {
             // The press at 795 ties the mouse to the right strip. 400 is outside it and gives a
             // leave, 5 is still outside and gives nothing, 796 is back in, and 5 leaves again.
             // Neither the form nor the left strip hears of it until the button goes up in the
             // next step.
             App().PostMouseDown(795, 300);
             App().PostMouseMove(400, 300);
             App().PostMouseMove(5, 300);
             App().PostMouseMove(796, 300);
             App().PostMouseMove(5, 300);
         },
         {"right.leave", "right.enter", "right.leave"}},
        {"released over the other strip", [] { App().PostMouseUp(5, 300); }, {"left.enter"}},
        {"held when leaving the window", [] {
             App().PostMouseDown(5, 300);
             App().PostMouseLeaveWindow();
             App().PostMouseUp(-1, -1);
         }, {"left.leave"}},
    };
    for (const auto& s : steps) {
        log.clear();
        s.post();
        RunPosted();
        EXPECT_EQ(log, s.log) << s.name;
    }
    f.Hide();
}

TEST_F(UiTest, FormsComingAndGoingUnderARestingPointerMoveTheEnteredControl) {
    Form battle;
    battle.SetWindowState(WindowState::Maximized);
    auto& strip = battle.Make<PaintBox>();
    strip.SetBounds(790, 0, 10, 600);
    std::vector<std::string> log;
    LogCrossings(strip, log, "strip");
    battle.Show();
    App().PostMouseMove(795, 300);
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"strip.enter"}));
    // A modal form elsewhere disables the window, but the pointer is still on the strip.
    Form message;
    message.SetBounds(200, 200, 300, 100);
    LogCrossings(message, log, "message");
    message.onShow = [&] { App().PostCall([&] { message.SetModalResult(mrOk); }); };
    log.clear();
    // The form covers 200 to 500 across, so it opens and closes without touching the pointer at
    // 795. The mouse is not moved again in this test; later crossings come from forms appearing
    // and going.
    message.ShowModal();
    RunPosted();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(App().EnteredControl(), &strip);
    // One shown under the pointer takes it over; once it goes, the strip has it back.
    message.SetBounds(700, 200, 100, 200);
    // Now 700 to 800 across and 200 to 400 down, right over 795,300. onShow is still set and ends
    // this second run as well.
    message.ShowModal();
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"strip.leave", "message.enter", "message.leave", "strip.enter"}));
    // Hiding the window under the pointer leaves at once.
    log.clear();
    battle.Hide();
    // Checked without a loop turn in between, so the leave has to come from within Hide.
    EXPECT_EQ(log, (std::vector<std::string>{"strip.leave"}));
    EXPECT_FALSE(strip.MouseInside());
}

TEST_F(UiTest, AnEdgeStripScrollsOnlyWhileThePointerIsOnIt) {
    Form battle;
    battle.SetWindowState(WindowState::Maximized);
    auto& strip = battle.Make<PaintBox>();
    strip.SetBounds(0, 0, 10, 600);
    Timer scroll(&battle, 30, false);
    int steps = 0;
    scroll.onTimer = [&] { ++steps; };
    strip.onMouseEnter = [&] { scroll.SetEnabled(true); };
    strip.onMouseLeave = [&] { scroll.SetEnabled(false); };
    battle.Show();
    for (const bool viaWindow : {false, true}) {
        App().PostMouseMove(5, 300);
        RunPosted();
        EXPECT_TRUE(scroll.Enabled());
        // 100 ms hold three intervals of 30 ms, yet one step is expected since missed ticks are
        // not made up for.
        clock.Advance(100);
        App().ProcessMessages();
        EXPECT_EQ(steps, 1);
        if (viaWindow) App().PostMouseLeaveWindow();
        else App().PostMouseMove(400, 300);
        RunPosted();
        EXPECT_FALSE(scroll.Enabled());
        clock.Advance(100);
        App().ProcessMessages();
        EXPECT_EQ(steps, 1);
        steps = 0;
    }
    battle.Hide();
}

// ---------------------------------------------------------------- idle wait loops

TEST_F(UiTest, AHeadlessWaitLoopWithNothingToComeStalls) {
    // Bounds the loops below should the stall ever fail to come.
    constexpr int kTurnLimit = 100 * Application::kIdleTurnsToStall;
    Form f;
    int paints = 0;
    f.onPaint = [&] { ++paints; };
    f.Show();
    // Nothing queued, no timer: once the first turn has painted, the loop ends through Terminated.
    int turns = 0;
    bool done = false;
    // Three ways out: the wait is over, the stall set Terminated, or the turn limit stops a loop
    // that would otherwise hang the test run.
    while (!done && !App().Terminated() && turns < kTurnLimit) {
        App().ProcessMessages();
        ++turns;
    }
    EXPECT_TRUE(App().Stalled());
    EXPECT_EQ(paints, 1);
    // One turn that paints, then kIdleTurnsToStall turns with nothing to do.
    EXPECT_EQ(turns, 1 + Application::kIdleTurnsToStall);
    App().ClearTerminated();
    // A few idle calls are no stall: the next paint still happens.
    for (int i = 0; i < 5; ++i) App().ProcessMessages();
    EXPECT_FALSE(App().Terminated());
    f.Invalidate();
    App().ProcessMessages();
    EXPECT_EQ(paints, 2);
    // The test is asked for more first, as in the modal loop.
    App().onHeadlessIdle = [&] {
        // Posts work in answer to the idle call; returning true tells the loop that more is
        // coming, so it goes on instead of stalling.
        App().PostCall([&] { done = true; });
        return true;
    };
    turns = 0;
    while (!done && !App().Terminated() && turns < kTurnLimit) {
        App().ProcessMessages();
        ++turns;
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(App().Stalled());
    // The idle turns run up to the limit, where the hook is asked, and one more turn dispatches
    // the call it posted.
    EXPECT_EQ(turns, Application::kIdleTurnsToStall + 1);
    // With a timer running something can still happen: no stall however long it takes.
    App().onHeadlessIdle = nullptr;
    Timer t(&f, 500);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    turns = 0;
    while (ticks < 1 && !App().Terminated() && turns < kTurnLimit) {
        App().ProcessMessages();
        ++turns;
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(App().Terminated());
    // More turns went by than a stall takes, so it was the running timer that held it off.
    EXPECT_GT(turns, Application::kIdleTurnsToStall);
    f.Hide();
}

TEST_F(UiTest, AWaitLoopInsideAMessageBoxsLoopLetsTheBoxAnswer) {
    App().messageBoxHook = nullptr;
    Form f;
    f.Show();
    // A wait inside the box's loop: the box's own stall handler answers it.
    Form* box = nullptr;
    ModalResult result = mrNone;
    // Queued before the box opens, so it is dispatched by the box's own loop, when ActiveForm is
    // the box.
    App().PostCall([&] {
        box = App().ActiveForm();
        // This wait blocks the box's loop, which called it, so the answer has to be given from
        // inside this ProcessMessages. The turn limit ends the test if it is not.
        for (int turns = 0; box->GetModalResult() == mrNone && !App().Terminated() && turns < 100000; ++turns)
            App().ProcessMessages();
    });
    result = App().MessageBox("Wait", "", MsgButtons::YesNo);
    EXPECT_EQ(result, mrYes);
    EXPECT_FALSE(App().Stalled());
    f.Hide();
}

// ---------------------------------------------------------------- close requests

TEST_F(UiTest, TheDesktopCloseRequestGoesToItsHandlerWhateverFormIsActive) {
    Form battle, message;
    battle.SetWindowState(WindowState::Maximized);
    message.borderStyle = BorderStyle::Dialog;
    message.SetBounds(200, 200, 300, 150);
    std::vector<std::string> log;
    message.onKeyDown = [&](KeyCode& k, ShiftState) { log.push_back("message key " + std::to_string(k)); };
    App().onCloseRequest = [&] {
        log.push_back(std::string("handler, active ") + (App().ActiveForm() == &message ? "message" : "other") +
                      (IsKeyDown(key::F4) ? ", F4 down" : ""));
        message.SetModalResult(mrAbort);
    };
    battle.Show();
    message.onShow = [&] { App().PostCloseRequest(); };
    EXPECT_EQ(message.ShowModal(), mrAbort);
    // One entry: with a handler installed the active form gets no key, though F4 counts as held
    // while the handler runs.
    EXPECT_EQ(log, (std::vector<std::string>{"handler, active message, F4 down"}));
    EXPECT_FALSE(IsKeyDown(key::F4));
    EXPECT_TRUE(battle.Visible());
    // A form's own close box still closes that form.
    log.clear();
    message.onShow = [&] {
        const Point p = CloseBox(message);
        App().PostClick(p.x, p.y);
    };
    EXPECT_EQ(message.ShowModal(), mrCancel);
    // The close box goes through F4 on its own form and past onCloseRequest, which is still
    // installed and would have logged an entry.
    EXPECT_EQ(log, (std::vector<std::string>{"message key " + std::to_string(key::F4)}));
    battle.Hide();
}

TEST_F(UiTest, ACloseBoxClickedJustBeforeItsFormIsFreedClosesNothing) {
    Form main;
    main.SetWindowState(WindowState::Maximized);
    int mainCloses = 0;
    main.onClose = [&](CloseAction&) { ++mainCloses; };
    main.Show();
    auto dialog = std::make_unique<Form>();
    dialog->borderStyle = BorderStyle::Dialog;
    dialog->SetBounds(200, 200, 300, 150);
    dialog->Show();
    const Point p = CloseBox(*dialog);
    App().PostClick(p.x, p.y);
    // Queue order matters: the click is handled first and queues a close request behind this call,
    // so by the time that request comes up its form is gone.
    App().PostCall([&] {
        dialog.reset();  // handled before the close box's request
        main.Show();
    });
    RunPosted();
    EXPECT_EQ(mainCloses, 0);
    EXPECT_TRUE(main.Visible());
    main.Hide();
}

// Where the pointer is past the screen's edges: by its place in the window's
// margin, or, out of the window, by the edge it went out nearest to, while the
// window keeps the focus.
TEST_F(UiTest, ThePointerIsPastTheEdgeItLeftTheScreenBy) {
    struct Case {
        const char* name;
        std::function<void()> post;
        std::vector<ScreenSide> past;
    };
    const Case cases[] = {
        {"on the screen", [] { App().PostMouseMove(2, 300); }, {}},
        {"in the left margin", [] { App().PostMouseMove(-3, 300); }, {ScreenSide::Left}},
        {"out of the window from the left margin", [] { App().PostMouseLeaveWindow(); }, {ScreenSide::Left}},
        {"back in", [] { App().PostMouseMove(400, 300); }, {}},
        {"in a corner of the margin", [] { App().PostMouseMove(805, -2); }, {ScreenSide::Right, ScreenSide::Top}},
        {"out of the window near the bottom",
         [] {
             App().PostMouseMove(300, 597);
             App().PostMouseLeaveWindow();
         },
         {ScreenSide::Bottom}},
        {"out of the window at the top right corner",
         [] {
             App().PostMouseMove(799, 0);
             App().PostMouseLeaveWindow();
         },
         {ScreenSide::Right, ScreenSide::Top}},
        {"the window loses the focus", [] { App().PostWindowFocus(false); }, {}},
        {"and gets it back", [] { App().PostWindowFocus(true); }, {ScreenSide::Right, ScreenSide::Top}},
    };
    Form f;
    f.SetWindowState(WindowState::Maximized);
    f.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.post();
        RunPosted();
        std::vector<ScreenSide> past;
        for (ScreenSide s : {ScreenSide::Left, ScreenSide::Right, ScreenSide::Top, ScreenSide::Bottom})
            if (App().PointerPast(s)) past.push_back(s);
        EXPECT_EQ(past, c.past);
    }
    f.Hide();
}
