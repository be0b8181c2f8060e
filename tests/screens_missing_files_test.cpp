// Windows over a data folder with a file gone, with real error boxes: each
// box comes once per showing of its window, the window is drawn and keeps
// working, and the start-up ends cleanly where it cannot go on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TALLORN_LSAN 1
#endif
#endif

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "screens/message_window.h"
#include "screens_fixture.h"

namespace {

namespace fs = std::filesystem;

// A whole copy of the shipped folder, without the files a test removes.
class CopiedGameDir {
public:
    explicit CopiedGameDir(const std::string& tag) {
        root_ = fs::temp_directory_path() / ("tallorn_missing_" + std::to_string(::getpid()) + "_" + tag);
        fs::remove_all(root_);
        fs::copy(TALLORN_GAME_DIR, root_, fs::copy_options::recursive);
    }
    ~CopiedGameDir() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Remove(const std::string& relative) const { ASSERT_TRUE(fs::remove(root_ / relative)) << relative; }
    std::string Dir() const { return root_.string(); }

private:
    fs::path root_;
};

class MissingFileTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Real boxes, closed by the player's Enter: they cover the window and
        // uncover it again when they close. A window that raised its box again
        // at each repaint would never stop.
        plat::App().messageBoxHook = [this](const plat::MessageBoxInfo& m) {
            boxes.push_back(m.text);
            if (boxes.size() > 20) {
                plat::App().Terminate();
                return plat::mrOk;
            }
            plat::App().PostKey(plat::key::Return);
            return plat::RunMessageBoxForm(m);
        };
    }
    int ErrorBoxes() const { return static_cast<int>(plat::App().errorLog.size()); }
    // The screenshot, where TALLORN_SHOTS names a folder for them.
    static void Shot(const std::string& name) {
        if (const char* d = std::getenv("TALLORN_SHOTS")) plat::App().SaveScreenshot(std::string(d) + "/" + name + ".png");
    }
};

TEST_F(MissingFileTest, TheMenuWithoutItsPictureRaisesOneBoxAndStillEnds) {
    CopiedGameDir dir("menu");
    dir.Remove("BMP/MENI/uvod.bmp");
    StartProgram(dir.Dir());
    Script({[] {
                // Pointing at the buttons repaints them over the window's picture.
                for (const plat::Control* b : {&F2_MENI->SBtEXIT, &F2_MENI->BTsSCEN, &F2_MENI->SBtABOUT}) {
                    const plat::Point o = b->ScreenOrigin();
                    plat::App().PostMouseMove(o.x + 20, o.y + 10);
                }
                F2_MENI->Invalidate();
            },
            [] {
                Shot("menu_without_its_picture");
                Click(F2_MENI->SBtABOUT);
            },
            [] { plat::App().PostKey(plat::key::Space); },
            [] { Click(F2_MENI->SBtEXIT); }});
    EXPECT_EQ(ErrorBoxes(), 1) << plat::App().errorLog.back();
    EXPECT_FALSE(plat::App().Stalled()) << "EXIT GAME ended the program";
}

TEST_F(MissingFileTest, ACampaignPickWithoutItsNavysPictureTakesTheRowItShows) {
    CopiedGameDir dir("campaign");
    dir.Remove("BMP/MENI/GOTOVUSA.JPG");
    StartProgram(dir.Dir());
    int usa = 0, other = 0;
    Script({[] { Click(F2_MENI->SBtCAMP); }, [] { Click(F130_TEKST->Button1); },
            [&] {
                for (std::size_t r = 1; r < GScenarioListTable.size(); ++r) {
                    const std::uint8_t n = GScenarioListTable[r].Rec.PlayerNation;
                    if (n == naUSA && usa == 0) usa = static_cast<int>(r);
                    if (n != naUSA && other == 0) other = static_cast<int>(r);
                }
                ASSERT_GT(usa, 0);
                ASSERT_GT(other, 0);
                ClickRow(other);
            },
            [&] { ClickRow(usa); },
            [&] {
                EXPECT_EQ(F04_SIDE->dg1.Row(), usa);
                EXPECT_EQ(GPlayerNation, naUSA);
                EXPECT_EQ(GCampaign.RecordNo, GScenarioListTable[static_cast<std::size_t>(usa)].Position);
                EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                const plat::Point o = F04_SIDE->SBtBACK.ScreenOrigin();
                plat::App().PostMouseMove(o.x + 10, o.y + 10);
            },
            [] {
                Shot("campaign_list_without_its_picture");
                Click(F04_SIDE->SBtBACK);
            },
            [] { Click(F2_MENI->SBtEXIT); }});
    EXPECT_EQ(ErrorBoxes(), 1) << "one box for the showing of the list";
    EXPECT_FALSE(plat::App().Stalled());
}

TEST_F(MissingFileTest, ASpriteSheetThatCannotBeReadClosesTheLoadingWindowAndEndsTheGame) {
    CopiedGameDir dir("sheet");
    dir.Remove("BMP/MR_SIM.BMP");
    StartProgram(dir.Dir());
    EXPECT_TRUE(plat::App().Terminated());
    EXPECT_FALSE(plat::App().Stalled()) << "the loading window was left on screen with nothing to do";
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_NE(GStartupFault.find("MR_SIM.BMP"), std::string::npos) << GStartupFault;
    plat::App().ClearTerminated();
}

TEST_F(MissingFileTest, TheDifficultyPageWithoutItsLayoutKeepsItsPanelsThroughTheBox) {
    CopiedGameDir dir("layout");
    dir.Remove("BAZE/LEVEL.TXT");
    StartProgram(dir.Dir());
    Script({[] { Click(F2_MENI->BTsSCEN); },
            [] {
                // The box has come and gone over the page: the repaint under it drew the panels again.
                for (int x : {150, 400, 650}) EXPECT_EQ(plat::App().ScreenPixel(x, 250), plat::clBlue);
                Shot("difficulty_page_without_its_layout");
                Click(F130_TEKST->Button1);
            },
            [] { Click(F04_SIDE->SBtBACK); }, [] { Click(F2_MENI->SBtEXIT); }});
    EXPECT_EQ(ErrorBoxes(), 1);
}

// The loading window closed before its load: the menu loads the sheets itself,
// and a sheet that cannot be read ends the game there too, once.
TEST_F(MissingFileTest, ASpriteSheetTheMenuCannotReadEndsTheGameOnce) {
    CopiedGameDir dir("menu_sheet");
    dir.Remove("BMP/MR_SIM.BMP");
    plat::App().PostCall([] { F0_KARA->Close(); });
    StartProgram(dir.Dir());
    EXPECT_TRUE(plat::App().Terminated());
    EXPECT_FALSE(plat::App().Stalled());
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_NE(GStartupFault.find("MR_SIM.BMP"), std::string::npos) << GStartupFault;
    plat::App().ClearTerminated();
}

TEST_F(MissingFileTest, AFailedDisplaySwitchIsCheckedOnceThroughItsBoxes) {
    plat::SetScreenCaps({1024, 768, 32, 96});
    spawnResult = false;
    StartProgram();
    EXPECT_TRUE(plat::App().Terminated());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Couldnt execute the application");
    EXPECT_EQ(spawned.size(), 1u);
    plat::App().ClearTerminated();
}

// Without a display SDL would fall back on a driver that shows nothing.
TEST(NoDisplay, TheInvisibleDriversAreTakenOnlyWhenChosen) {
#ifdef TALLORN_LSAN
    // The display libraries SDL tries keep what they allocate for the process's life.
    __lsan::ScopedDisabler libraryAllocations;
#endif
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(v);
    EXPECT_FALSE(plat::App().StartSdl("Tallorn"));
    EXPECT_TRUE(plat::App().Headless());
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(plat::App().StartSdl("Tallorn"));
    plat::App().StopSdl();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(plat::App().Headless());
}

}  // namespace
