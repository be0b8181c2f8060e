// What the desktop does around the forms: repainting what a closed form
// uncovers, the pointer entering and leaving, idle wait loops, close requests.
#include <memory>
#include <string>
#include <vector>

#include "platform_ui_fixture.h"

using namespace plat;

namespace {

// Centre of the close box in a bordered form's title bar.
Point CloseBox(const Form& f) { return {f.Left() + f.Width() - 13, f.Top() + 12}; }

}  // namespace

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
    App().PostCall([&] {
        dialog.reset();  // handled before the close box's request
        main.Show();
    });
    RunPosted();
    EXPECT_EQ(mainCloses, 0);
    EXPECT_TRUE(main.Visible());
    main.Hide();
}
