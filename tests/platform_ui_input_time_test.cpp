// Input made before a form was shown: the time stamps of presses and keys.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "screens_fixture.h"

using namespace plat;

namespace {

InputEvent Made(InputEvent::Kind kind, std::uint64_t time, int x = 0, int y = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.time = time;
    return e;
}

InputEvent KeyMade(InputEvent::Kind kind, KeyCode k, std::uint64_t time) {
    InputEvent e = Made(kind, time);
    e.key = k;
    return e;
}

// A full-screen form under a small box with a default OK and an edit.
struct Screens {
    Form under;
    Form box;
    Edit& edit;  // first: it has the focus
    Button& ok;
    int okClicks = 0;
    Screens() : edit(box.Make<Edit>("edit")), ok(box.Make<Button>("ok")) {
        under.SetWindowState(WindowState::Maximized);
        box.SetBounds(300, 250, 200, 100);
        edit.SetBounds(10, 10, 100, 21);
        edit.SetText("");
        ok.SetBounds(60, 60, 75, 25);
        ok.isDefault = true;
        ok.modalResult = mrOk;
        ok.onClick = [this] { ++okClicks; };
    }
};

}  // namespace

// Clicks and keys that waited in the queue through a pause are dispatched once
// it ends; the box shown at its end takes none made before it was on the
// screen, and everything made after that reaches it.
TEST_F(UiTest, APressOrKeyMadeBeforeAFormWasShownDoesNotReachIt) {
    using K = InputEvent::Kind;
    struct Case {
        const char* name;
        // The player's input, stamped `before` or `after` the box showed.
        std::vector<InputEvent> (*input)(Point ok, std::uint64_t before, std::uint64_t after);
        int okClicksWhileShown;
        const char* text;
    };
    const Case cases[] = {
        {"a click on OK made before",
         [](Point p, std::uint64_t b, std::uint64_t) {
             return std::vector<InputEvent>{Made(K::MouseMove, b, p.x, p.y), Made(K::MouseDown, b, p.x, p.y),
                                            Made(K::MouseUp, b, p.x, p.y)};
         },
         0, ""},
        {"a double click on OK made before",
         [](Point p, std::uint64_t b, std::uint64_t) {
             InputEvent second = Made(K::MouseDown, b, p.x, p.y);
             second.clicks = 2;
             return std::vector<InputEvent>{Made(K::MouseDown, b, p.x, p.y), Made(K::MouseUp, b, p.x, p.y), second,
                                            Made(K::MouseUp, b, p.x, p.y)};
         },
         0, ""},
        {"pressed before, released after",
         [](Point p, std::uint64_t b, std::uint64_t a) {
             return std::vector<InputEvent>{Made(K::MouseDown, b, p.x, p.y), Made(K::MouseUp, a, p.x, p.y)};
         },
         0, ""},
        {"Return made before",
         [](Point, std::uint64_t b, std::uint64_t) {
             return std::vector<InputEvent>{KeyMade(K::KeyDown, key::Return, b), KeyMade(K::KeyUp, key::Return, b)};
         },
         0, ""},
        {"text typed before",
         [](Point, std::uint64_t b, std::uint64_t) {
             InputEvent t = Made(K::Text, b);
             t.text = "x";
             return std::vector<InputEvent>{t};
         },
         0, ""},
        {"a click on OK made after",
         [](Point p, std::uint64_t, std::uint64_t a) {
             return std::vector<InputEvent>{Made(K::MouseDown, a, p.x, p.y), Made(K::MouseUp, a, p.x, p.y)};
         },
         1, ""},
        {"Return made after",
         [](Point, std::uint64_t, std::uint64_t a) {
             return std::vector<InputEvent>{KeyMade(K::KeyDown, key::Return, a), KeyMade(K::KeyUp, key::Return, a)};
         },
         1, ""},
        {"text typed after",
         [](Point, std::uint64_t, std::uint64_t a) {
             InputEvent t = Made(K::Text, a);
             t.text = "x";
             return std::vector<InputEvent>{t};
         },
         0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screens s;
        s.under.Show();
        RunPosted();
        int clicksWhileShown = -1;
        std::string textWhileShown;
        App().PostCall([&] {
            // The player acts during a pause; the box appears when it ends.
            const std::uint64_t before = clock.Now();
            BlockingWait(500);
            constexpr std::uint64_t kAfter = 1;  // stamped once the box is on the screen
            const std::vector<InputEvent> input = c.input(Centre(s.ok), before, kAfter);
            for (const InputEvent& e : input)
                if (e.time != kAfter) App().Post(e);
            // The box's first turn shows it; what the player does from the second on comes after.
            App().PostCall([&, input] {
                App().PostCall([&, input] {
                    for (InputEvent e : input) {
                        if (e.time != kAfter) continue;
                        e.time = clock.Now();
                        App().Post(e);
                    }
                    App().PostCall([&] {
                        clicksWhileShown = s.okClicks;
                        textWhileShown = s.edit.Text();
                    });
                    // The player's next click closes it.
                    App().PostCall([&] {
                        if (s.box.Visible()) ClickOn(s.ok);
                    });
                });
            });
            EXPECT_EQ(s.box.ShowModal(), mrOk);
            App().PostCall([] { App().Terminate(); });
        });
        App().Run();
        App().ClearTerminated();
        EXPECT_EQ(clicksWhileShown, c.okClicksWhileShown);
        EXPECT_EQ(textWhileShown, c.text);
        EXPECT_FALSE(s.box.Visible());
        s.under.Hide();
    }
}

// The window under a modal one that closes at the end of a pause takes no key
// or click made while the modal one covered it: it is shown to the player again
// only now.
TEST_F(UiTest, AFormActiveAgainTakesNoPressOrKeyMadeWhileItWasCovered) {
    using K = InputEvent::Kind;
    Form menu;
    menu.SetWindowState(WindowState::Maximized);
    auto& start = menu.Make<Button>("start");
    start.SetBounds(100, 100, 120, 30);
    start.isDefault = true;
    int starts = 0;
    start.onClick = [&] { ++starts; };
    Form loading;
    loading.SetWindowState(WindowState::Maximized);
    menu.Show();
    RunPosted();
    App().PostCall([&] { loading.ShowModal(); });
    App().PostCall([&] {
        // The loading window's last pause; the player clicks START and presses Return meanwhile.
        const std::uint64_t during = clock.Now();
        BlockingWait(2500);
        const Point p = Centre(start);
        App().Post(Made(K::MouseDown, during, p.x, p.y));
        App().Post(Made(K::MouseUp, during, p.x, p.y));
        App().Post(KeyMade(K::KeyDown, key::Return, during));
        App().Post(KeyMade(K::KeyUp, key::Return, during));
        loading.SetModalResult(mrOk);
    });
    RunPosted();
    EXPECT_FALSE(loading.Visible());
    EXPECT_EQ(App().ActiveForm(), &menu);
    EXPECT_EQ(starts, 0);
    // What the player does now reaches the menu.
    App().PostKey(key::Return);
    ClickOn(start);
    RunPosted();
    EXPECT_EQ(starts, 2);
    menu.Hide();
}

// ---------------------------------------------------------------- in the game

namespace {

// The test clock, and the player's input at the first moment the program
// pauses once `when` holds: what the desktop queues while the game waits.
class PlayerDuringPause final : public Clock {
public:
    explicit PlayerDuringPause(TestClock& base) : base_(base) {}
    std::uint64_t MonotonicMs() override { return base_.MonotonicMs(); }
    std::uint32_t TimeOfDayMs() override { return base_.TimeOfDayMs(); }
    std::uint64_t StampMs() override { return base_.StampMs(); }
    void SleepMs(std::uint32_t ms) override {
        base_.SleepMs(ms);
        if (input && when && when()) {
            const auto act = std::move(input);
            input = nullptr;
            act(base_.Now());
        }
    }
    std::function<bool()> when;
    std::function<void(std::uint64_t now)> input;

private:
    TestClock& base_;
};

}  // namespace

// Clicks on DEATH MATCH and Return during the loading window's last pause
// start nothing once the menu shows; a click made afterwards does.
TEST_F(ScreensTest, InputMadeDuringTheLoadingWindowsPauseStartsNoGame) {
    using K = InputEvent::Kind;
    PlayerDuringPause pausing(clock);
    pausing.when = [] { return GGraphicsLoaded == 1 && F0_KARA && F0_KARA->Visible(); };
    pausing.input = [](std::uint64_t now) {
        const Point p = Centre(F2_MENI->SBtDEATH);
        for (int i = 0; i < 2; ++i) {
            App().Post(Made(K::MouseMove, now, p.x, p.y));
            App().Post(Made(K::MouseDown, now, p.x, p.y));
            App().Post(Made(K::MouseUp, now, p.x, p.y));
        }
        App().Post(KeyMade(K::KeyDown, key::Return, now));
        App().Post(KeyMade(K::KeyUp, key::Return, now));
    };
    SetClock(&pausing);
    StartProgram();
    bool difficultyAfterLoading = true;
    Script({[&] { difficultyAfterLoading = F130_TEKST->Visible(); },
            [] { Click(F2_MENI->SBtDEATH); },
            [] {
                EXPECT_TRUE(F130_TEKST->Visible());
                F130_TEKST->Close();
            }});
    SetClock(&clock);
    EXPECT_EQ(pausing.input, nullptr) << "the loading window did not pause";
    EXPECT_FALSE(difficultyAfterLoading);
}

// A double click on the difficulty page's OK, made before the scenario list
// showed: its second click does not land on the list's BACK TO MENU.
TEST_F(ScreensTest, ADoubleClickOnTheDifficultyPagesOkLeavesTheListUp) {
    using K = InputEvent::Kind;
    StartProgram();
    bool listUp = false;
    Script({[] { Click(F2_MENI->SBtDEATH); },
            [&] {
                ASSERT_TRUE(F130_TEKST->Visible());
                const std::uint64_t now = clock.Now();
                const Point p = Centre(F130_TEKST->Button1);
                InputEvent second = Made(K::MouseDown, now + 80, p.x, p.y);
                second.clicks = 2;
                for (InputEvent e : {Made(K::MouseMove, now, p.x, p.y), Made(K::MouseDown, now, p.x, p.y),
                                     Made(K::MouseUp, now + 40, p.x, p.y), second, Made(K::MouseUp, now + 120, p.x, p.y)})
                    App().Post(e);
            },
            [&] {
                listUp = F04_SIDE->Visible();
                if (listUp) Click(F04_SIDE->SBtBACK);
            }});
    EXPECT_TRUE(listUp);
    EXPECT_EQ(App().ActiveForm(), F2_MENI);
}
