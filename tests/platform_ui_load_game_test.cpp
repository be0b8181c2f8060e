// LOAD GAME driven as a player does it, through the real file dialog and the
// real error box: refused files, keys and double clicks around them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "screens_fixture.h"

namespace {

namespace fs = std::filesystem;

template <class T>
T* FindControl(plat::Control* root) {
    for (plat::Control* c : root->Children()) {
        if (auto* t = dynamic_cast<T*>(c)) return t;
        if (T* t = FindControl<T>(c)) return t;
    }
    return nullptr;
}

plat::Button* FindButton(plat::Control* root, const std::string& caption) {
    for (plat::Control* c : root->Children()) {
        if (auto* b = dynamic_cast<plat::Button*>(c); b && b->Caption() == caption) return b;
        if (plat::Button* b = FindButton(c, caption)) return b;
    }
    return nullptr;
}

// The centre of a row of a list box on the screen.
plat::Point RowCentre(const plat::ListBox& list, const std::string& item) {
    const auto& items = list.Items();
    const int row = static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
    const plat::Point o = list.ScreenOrigin();
    return {o.x + 40, o.y + 2 + (row - list.TopIndex()) * list.itemHeight + list.itemHeight / 2};
}

}  // namespace

class LoadGameInputTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The real dialogs and boxes, answered by posted input.
        plat::App().messageBoxHook = nullptr;
        fs::remove(dir.Path("SAVE"));
        fs::create_directory(dir.Path("SAVE"));
        std::ofstream(dir.Path("SAVE/empty.sav"), std::ios::binary);
        std::ofstream big(dir.Path("SAVE/random.sav"), std::ios::binary);
        std::mt19937 gen(7);
        for (int i = 0; i < 3'000'001; ++i) big.put(static_cast<char>(gen()));  // not a whole number of slots
    }
    OwnGameDir dir{"load_input"};
};

// Each step posts the player's next input and then itself the step after it:
// everything runs in whatever loop is up, with no pause the headless loop
// would answer a box in.
TEST_F(LoadGameInputTest, ARefusedFileThenADoubleClickedOneEachGetTheirBox) {
    StartProgram(dir.Dir());
    std::vector<std::string> seen;
    auto& app = plat::App();
    auto top = [&](const char* at) {
        plat::Form* f = app.TopForm();
        std::string name = f == F2_MENI ? "menu" : f == F0_KARA ? "loading" : f ? f->Caption() : "none";
        seen.push_back(std::string(at) + ": " + name + (f == app.ActiveForm() ? "" : " (not active)"));
        return f;
    };
    std::function<void()> g = [&] { top("after the second box"); };
    std::function<void()> f = [&] {
        top("second box");
        app.PostKey(plat::key::Return);
        app.PostCall(g);
    };
    std::function<void()> e = [&] {
        plat::Form* d = top("second dialog");
        app.PostMouseLeaveWindow();
        const plat::Point p = RowCentre(*FindControl<plat::ListBox>(d), "random.sav");
        app.PostMouseMove(p.x, p.y);
        app.PostMouseDown(p.x, p.y);
        app.PostMouseUp(p.x, p.y);
        app.PostMouseDown(p.x, p.y, plat::MouseButton::Left, 0, 2);
        app.PostMouseUp(p.x, p.y);
        app.PostCall(f);
    };
    std::function<void()> d2 = [&] {
        top("after the first box");
        Click(F2_MENI->SBtLOAD);
        app.PostCall(e);
    };
    std::function<void()> c = [&] {
        top("first box");
        app.PostKey(plat::key::Return);
        app.PostCall(d2);
    };
    std::function<void()> b = [&] {
        plat::Form* d = top("first dialog");
        const plat::Point p = RowCentre(*FindControl<plat::ListBox>(d), "empty.sav");
        app.PostClick(p.x, p.y);
        ClickOn(*FindButton(d, "&Open"));
        app.PostCall(c);
    };
    Script({[&] {
                Click(F2_MENI->SBtLOAD);
                app.PostCall(b);
            },
            [] {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"first dialog: Varnholt  load game", "first box: Tallorn",
                                              "after the first box: menu", "second dialog: Varnholt  load game",
                                              "second box: Tallorn", "after the second box: menu"}));
    EXPECT_EQ(app.errorLog, (std::vector<std::string>{
                                "This saved game cannot be loaded: it is shorter than the fixed slots",
                                "This saved game cannot be loaded: it is larger than any saved game"}));
    EXPECT_FALSE(F0_KARA->Visible());
    // The menu has the keys again.
    EXPECT_EQ(app.ActiveForm(), F2_MENI);
}
