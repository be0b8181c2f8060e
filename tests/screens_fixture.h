#pragma once
// The program started as main starts it, headless: the start-up step, every
// window created, the menu shown and activated (which runs the loading
// window). Tests then drive it with a script of steps: each step posts input
// or checks the state, and runs when the loop has nothing else to do, in
// whatever modal loop is running at that moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/battle_window.h"
#include "data/game_state.h"
#include "data/message_box.h"
#include "platform/app.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "screens/end_of_mission.h"
#include "screens/level_page.h"
#include "screens/loading_window.h"
#include "screens/main_menu.h"
#include "screens/message_window.h"
#include "screens/program.h"
#include "screens/scenario_list.h"
#include "screens/startup.h"

class ScreensTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::RandSeed = 1;
        plat::SetSpawnHook([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return spawnResult;
        });
        plat::ClearPlayedSounds();
        // What an earlier test in this process left behind.
        GModeChanged = 0;
        GLoadingPainted = 0;
        GNextMissionName.clear();
    }
    void TearDown() override {
        plat::App().onHeadlessIdle = nullptr;
        for (plat::Form* f : std::vector<plat::Form*>(plat::App().ZOrder())) f->Hide();
        DestroyGameWindows();
        plat::SetSpawnHook({});
        UiTest::TearDown();
    }
    // Start-up as main does it, in the folder `gameDir`.
    void StartProgram(const std::string& gameDir = TALLORN_GAME_DIR) {
        InitializeStartupState();
        GGameDir = gameDir;
        plat::App().title = "Tallorn";
        CreateGameWindows();
        QuietBattleTimers();
        F2_MENI->Show();
    }
    // The battle window's blink and air-prompt timers run all the time (they
    // act only while it is active); stopped, the loops can fall idle for the script.
    static void QuietBattleTimers() {
        Form1->Tblink.SetEnabled(false);
        Form1->TMavion.SetEnabled(false);
    }
    // Runs the steps one by one as the loops fall idle; returns when all have run.
    void Script(std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        plat::App().onHeadlessIdle = [&] {
            if (next >= steps.size()) return false;
            steps[next++]();
            return true;
        };
        plat::App().Run();
        plat::App().ClearTerminated();
        plat::App().onHeadlessIdle = nullptr;
        EXPECT_EQ(next, steps.size()) << "the script stopped early";
    }
    static void Click(const plat::Control& c) { ClickOn(c); }
    // A click on row `row` of the scenario grid, in the name column.
    static void ClickRow(int row) {
        const plat::Rect r = F04_SIDE->dg1.CellRect(3, row);
        const plat::Point o = F04_SIDE->dg1.ScreenOrigin();
        plat::App().PostClick(o.x + r.left + 10, o.y + r.top + r.Height() / 2);
    }
    int Clicks() const {
        int n = 0;
        for (const std::string& s : plat::PlayedSounds())
            if (s.find("1CLICK") != std::string::npos) ++n;
        return n;
    }

    std::vector<std::vector<std::string>> spawned;
    bool spawnResult = true;
};

// A game folder of its own: the shipped one's pictures and sounds, a copy of
// its tables that a test may change.
class OwnGameDir {
public:
    explicit OwnGameDir(const std::string& tag) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("tallorn_screens_" + std::to_string(::getpid()) + "_" + tag);
        fs::remove_all(root_);
        fs::create_directories(root_ / "BMP");
        const fs::path src = TALLORN_GAME_DIR;
        fs::copy(src / "BAZE", root_ / "BAZE", fs::copy_options::recursive);
        for (const char* d : {"EFF", "help", "BIN", "SAVE"}) fs::create_directory_symlink(src / d, root_ / d);
        for (const auto& e : fs::directory_iterator(src / "BMP")) {
            if (e.is_directory()) fs::create_directory_symlink(e.path(), root_ / "BMP" / e.path().filename());
            else fs::create_symlink(e.path(), root_ / "BMP" / e.path().filename());
        }
    }
    ~OwnGameDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Dir() const { return root_.string(); }
    std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

private:
    std::filesystem::path root_;
};
