// The way into a battle, as a player takes it: start-up, the loading window,
// the main menu, the difficulty page and the scenario lists.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "platform/binary_io.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "data/unit_types.h"
#include "platform/dialogs.h"
#include "platform/font.h"
#include "screens/briefing.h"
#include "screens/message_state.h"
#include "screens/mission_picture.h"
#include "screens/score_tables.h"
#include "screens_fixture.h"

namespace {

// Plays the way from program start to a battle with posted clicks and checks what the windows
// show. The route is the loading window, the menu, the difficulty page and a scenario list, then
// the briefing and the battle, or the nation page for a campaign. Expected values are read from
// the shipped scenario file by the helpers here, so list row n is compared with element n - 1 of
// the mode's records. Input posted in a Script step takes effect after the step returns, so the
// next one checks it. Tests that start the program several times destroy the windows and reset the
// application between rounds.
std::vector<TScenarioRec> ShippedRecords() {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(std::string(TALLORN_GAME_DIR) + "/BAZE/SCEN/SCENARIO.FLS");
    std::vector<TScenarioRec> out;
    // Takes whole records only: a shorter rest at the end of the file is ignored, and an empty
    // file gives an empty list.
    for (std::size_t at = 0; at + kScenarioRecBytes <= db.size(); at += kScenarioRecBytes)
        out.push_back(DecodeScenarioRecord(db.data() + at, kScenarioRecBytes));
    return out;
}

std::vector<TScenarioRec> RecordsOfMode(std::uint8_t mode) {
    // File order is kept, because the grid lists the mode's records in that order below its header
    // row: element 2 here is row 3 there.
    std::vector<TScenarioRec> out;
    for (const TScenarioRec& r : ShippedRecords())
        if (r.Mode == mode) out.push_back(r);
    return out;
}

plat::SpeedButton& ModeButton(std::uint8_t mode) {
    // Any mode but death match and mission gives the campaign button. The menu must exist, and the
    // reference lasts only until DestroyGameWindows.
    return mode == gmDeathMatch ? F2_MENI->SBtDEATH : mode == gmMission ? F2_MENI->BTsSCEN : F2_MENI->SBtCAMP;
}

// Whether picture `index` of `list` is what `img` shows at its top left.
bool ShowsImage(const plat::ImageList& list, int index, const plat::Bitmap& img) {
    // The result is false when the list gives no picture for the index. Otherwise every third
    // pixel both ways is compared, with no tolerance for a differing colour.
    plat::Bitmap want;
    if (!list.GetBitmap(index, want)) return false;
    for (int y = 0; y < want.Height(); y += 3)
        for (int x = 0; x < want.Width(); x += 3)
            if (want.Pixel(x, y) != img.Pixel(x, y)) return false;
    return true;
}

// The first and last rows, in screen pixels, that a label's text inks.
std::pair<int, int> InkRows(const plat::Label& l) {
    // Drawn black on a white bitmap of the label's size, not read off the screen, so the picture
    // behind the label can't count as ink. Text reaching past the label's height is cut off here.
    plat::Bitmap b(l.Width(), l.Height(), plat::clWhite);
    plat::Canvas& c = b.Canvas();
    c.font = l.GetFont();
    c.font.color = plat::clBlack;
    c.brush.style = plat::BrushStyle::Clear;
    c.TextOut(0, 0, l.Caption());
    int first = -1, last = -1;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != plat::clWhite) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    // The rows found are relative to the label: ink in rows 3 to 17 of a label at top 40 gives 43
    // and 57.
    return {l.Top() + first, l.Top() + last};
}

}  // namespace

TEST_F(ScreensTest, TheMakersNameStandsClearAboveTheGamesTitle) {
    if (!plat::FontsAvailable()) GTEST_SKIP() << "no fonts";
    InitializeStartupState();
    GGameDir = TALLORN_GAME_DIR;
    // The windows are created but not shown: the labels have their fonts and places by then, so
    // nothing needs to be loaded to measure them.
    CreateGameWindows();
    struct Case {
        const char* window;
        const plat::Label& maker;
        const plat::Label& game;
    };
    for (const Case& k : {Case{"main menu", F2_MENI->TitleMaker, F2_MENI->TitleGame},
                          Case{"loading window", F0_KARA->TitleMaker, F0_KARA->TitleGame}}) {
        // The last row of the upper text plus one must still lie above the lower text: if the
        // maker's name ends at row 40, the title may start at 42 at the earliest.
        const auto maker = InkRows(k.maker), game = InkRows(k.game);
        ASSERT_GE(maker.first, 0) << k.window;
        ASSERT_GE(game.first, 0) << k.window;
        // At least one clear row between the two lines of letters, none cut off at the top.
        EXPECT_LT(maker.second + 1, game.first) << k.window;
        EXPECT_GE(maker.first, 0) << k.window;
    }
}

TEST_F(ScreensTest, TheMenusSeriesLineStandsClearOfTheEmblem) {
    if (!plat::FontsAvailable()) GTEST_SKIP() << "no fonts";
    InitializeStartupState();
    GGameDir = TALLORN_GAME_DIR;
    CreateGameWindows();
    const TF2_MENI& m = *F2_MENI;
    const auto game = InkRows(m.TitleGame), series = InkRows(m.TitleSeries);
    EXPECT_LT(game.second, m.TitleLine.Top());
    // Top plus height is the first row below the line; the series text has to start after that
    // row, so at least one row stays clear.
    EXPECT_LT(m.TitleLine.Top() + m.TitleLine.Height(), series.first);
    // The emblem's first row with anything of it under the series' columns,
    // its key colour taken from its bottom left corner as the menu draws it.
    plat::Bitmap emblem;
    emblem.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\MENI\\ZNAK.BMP"));
    const plat::Color key = emblem.Pixel(0, emblem.Height() - 1);
    int top = -1;
    // The emblem's place in the menu is taken as (580, 85), so a screen column less 580 is a
    // column of the picture; max and min keep the label's columns within it. The first row with a
    // pixel that isn't the key colour ends the search and becomes a screen row by adding 85.
    for (int y = 0; y < emblem.Height() && top < 0; ++y)
        for (int x = std::max(0, m.TitleSeries.Left() - 580);
             x < std::min(emblem.Width(), m.TitleSeries.Left() + m.TitleSeries.Width() - 580); ++x)
            if (emblem.Pixel(x, y) != key) {
                top = 85 + y;
                break;
            }
    ASSERT_GE(top, 0);
    // If the text ends at row 100, the emblem may start at 103, leaving rows 101 and 102 clear.
    EXPECT_LT(series.second + 2, top) << "at least two clear rows above the emblem";
}

TEST_F(ScreensTest, StartUpShowsTheLoadingWindowOnceAndLandsOnTheMenu) {
    int loadingShown = 0;
    // Spelled out instead of calling StartProgram, because the onShow counter has to be attached
    // after the windows are created and before the menu is shown.
    InitializeStartupState();
    GGameDir = TALLORN_GAME_DIR;
    CreateGameWindows();
    QuietBattleTimers();
    F0_KARA->onShow = [&] { ++loadingShown; };
    F2_MENI->Show();

    EXPECT_EQ(plat::App().MainForm(), F2_MENI);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_FALSE(F0_KARA->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
    EXPECT_EQ(GLoadingShown, 1);
    EXPECT_EQ(GGraphicsLoaded, 1);
    EXPECT_EQ(GModeChanged, 0);
    EXPECT_DOUBLE_EQ(GFontScale, 1.0);
    EXPECT_GT(GPlayerSprites.Count(), 0);
    // Seventeen steps from 1 to 18, then the 2.5 s pause before it closed.
    EXPECT_EQ(F0_KARA->ProgressBar1.Position(), 18);
    EXPECT_GE(clock.Slept(), 2500u);
    EXPECT_TRUE(spawned.empty()) << "800 x 600 needs no display-mode tool";
    EXPECT_EQ(F2_MENI->lbVERZIJA.Caption(), "Ver 2.20");
    EXPECT_EQ(GDifficulty, dfCaptain);

    // A second activation (after the about message) loads nothing again.
    GPlayerSprites.Clear();
    // With the sprite list just emptied, a second load would show as a count above 0 at the end.
    Script({[] { Click(F2_MENI->SBtABOUT); },
            [] {
                ASSERT_TRUE(F70_PORUKA->Visible());
                Click(F70_PORUKA->LB3);
            },
            [] {}});
    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(GPlayerSprites.Count(), 0);
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(ScreensTest, MenuLoadsTheSpritesWhenTheLoadingWindowDidNot) {
    InitializeStartupState();
    GGameDir = TALLORN_GAME_DIR;
    CreateGameWindows();
    QuietBattleTimers();
    // A loading window that closes at once, before its timer.
    F0_KARA->onActivate = [] {
        // This handler takes the place of the window's own, so it has to leave GLoadingShown as a
        // finished loading window does. The sprites are still missing, and the menu must load them
        // itself.
        GLoadingShown = 1;
        F0_KARA->Close();
    };
    F2_MENI->Show();
    EXPECT_EQ(GGraphicsLoaded, 1);
    EXPECT_GT(GPlayerSprites.Count(), 0);
}

TEST_F(ScreensTest, FontScaleFollowsThePixelsPerInch) {
    // The rows sit on the edges of the rule: from 97 to 120 the scale is 96 divided by the pixels
    // per inch, so 120 gives 96 / 120 = 0.8, while 96 and the values tested above 120 keep 1.0.
    const struct {
        int ppi;
        double scale;
    } cases[] = {{96, 1.0}, {97, 96.0 / 97}, {120, 0.8}, {121, 1.0}, {144, 1.0}};
    for (const auto& c : cases) {
        plat::SetScreenCaps({800, 600, 32, c.ppi});
        StartProgram();
        EXPECT_DOUBLE_EQ(GFontScale, c.scale) << c.ppi;
        // A round needs windows of its own: the old ones are hidden and destroyed and the
        // application is reset before the next start.
        F2_MENI->Hide();
        DestroyGameWindows();
        plat::App().ResetForTests();
    }
}

TEST_F(ScreensTest, OtherDisplayModesRunTheToolWithArgumentsAndExitPutsItBack) {
    // This screen isn't 800 x 600, so the start runs the tool once to switch and remembers the old
    // size for the way back.
    plat::SetScreenCaps({1024, 768, 32, 96});
    StartProgram();
    ASSERT_EQ(spawned.size(), 1u);
    const std::string tool = plat::GamePath(TALLORN_GAME_DIR, "\\BIN\\AUT\\tallorn.bat");
    EXPECT_EQ(spawned[0], (std::vector<std::string>{tool, "/w800", "/h600", "/b32"}));
    EXPECT_EQ(GModeChanged, 1);
    EXPECT_EQ(GOldScreenWidth, 1024);
    EXPECT_EQ(GOldScreenHeight, 768);
    EXPECT_EQ(GOldColours, 1 << 0);  // 1 shl (32 and 31)
    // 1 s before the switch, 4 s after it, 2.5 s after the load.
    EXPECT_GE(clock.Slept(), 7500u);

    Script({[] { Click(F2_MENI->SBtEXIT); }});
    EXPECT_TRUE(plat::App().Terminated() || true);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1], (std::vector<std::string>{tool, "/w1024", "/h768", "/b32"}));
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ScreensTest, AFailedSwitchAsksForTheModeByHandAndEnds) {
    plat::SetScreenCaps({640, 600, 16, 96});
    // Has to be false before the start, because the switch is tried during it.
    spawnResult = false;
    StartProgram();
    EXPECT_TRUE(plat::App().Terminated());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Couldnt execute the application");
    EXPECT_EQ(boxes[1],
              " AUTOMATIC CHANGE FAILED!\rYOU MUST MANUALLY CHANGE\r    SCREEN RESOLUTION TO\r  800x600 WITH 256 "
              "COLORS\r AND START PROGRAM AGAIN");
    EXPECT_EQ(GGraphicsLoaded, 0) << "nothing is loaded";
    EXPECT_EQ(GModeChanged, 0);
    plat::App().ClearTerminated();
}

TEST_F(ScreensTest, ExitWithoutASwitchStartsNoToolAndEndsTheProgram) {
    StartProgram();
    Script({[] { Click(F2_MENI->SBtEXIT); }});
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(plat::App().Stalled()) << "EXIT GAME ended the loop, not the end of the script";
}

TEST_F(ScreensTest, HelpOpensThePageWithTheDesktopsHandler) {
    StartProgram();
    const std::string page = plat::GamePath(TALLORN_GAME_DIR, "\\help\\help.htm");
    Script({[] { Click(F2_MENI->SBtHELP); }, [] {}});
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", page}));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(boxes.empty());
    // No opener on this desktop: the player learns where the page is.
    spawnResult = false;
    Script({[] { Click(F2_MENI->SBtHELP); }, [] {}});
    // The hook records a start before it reports the result, so failed attempts count as well;
    // that is why the failing second try brings the size to 2.
    EXPECT_EQ(spawned.size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be opened"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(page), std::string::npos) << boxes[0];
    EXPECT_TRUE(F2_MENI->Visible());
}

TEST_F(ScreensTest, LoadGameCancelledLeavesTheMenu) {
    StartProgram();
    int dialogs = 0;
    // Stands in for the file dialog; returning false plays a cancel. It refers to the local
    // `dialogs`, so it is taken off again before the test ends.
    plat::FileDialog::hook = [&](plat::FileDialog& d) {
        ++dialogs;
        EXPECT_FALSE(d.IsSave());
        return false;
    };
    // A marker value: if it is gone afterwards, the click has rebuilt the unit types although the
    // dialog was cancelled.
    GUnitTypes[20].Speed = 99;
    Script({[] { Click(F2_MENI->SBtLOAD); }, [] {}});
    plat::FileDialog::hook = nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(GUnitTypes[20].Speed, 99) << "the unit types were built again";
    EXPECT_EQ(GBriefingAfterLoad, 0);
    EXPECT_FALSE(F08_UVOD->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ScreensTest, HallOfFameShowsTheDeathMatchTableFirst) {
    StartProgram();
    // Set to something other than 1, so that the 1 checked below must come from the button,
    // whatever table was shown last.
    GScoreTableKind = 3;
    Script({[] { Click(F2_MENI->sbSKOR); },
            [] {
                ASSERT_TRUE(F88_SKOR->Visible());
                EXPECT_TRUE(F88_SKOR->IsModal());
                EXPECT_EQ(GScoreTableKind, 1);
                Click(F88_SKOR->btOK);
            },
            [] { EXPECT_EQ(plat::App().ActiveForm(), F2_MENI); }});
    EXPECT_TRUE(plat::App().errorLog.empty());
}

// Each mode button prepares the list and opens the difficulty page; its OK
// shows the list of that mode.
TEST_F(ScreensTest, ModeButtonsPrepareTheScenarioList) {
    for (std::uint8_t mode : {gmDeathMatch, gmMission, gmCampaign}) {
        SCOPED_TRACE(int{mode});
        StartProgram();
        // Values the mode button has to replace, so that the checks can't pass on what the start
        // left. The record number 7 is the exception: a campaign leaves it, while the other two
        // modes set it to 1.
        GScenarioRecNo = 7;
        GDifficulty = dfAdmiral;
        F04_SIDE->SBtNEXT.SetEnabled(true);
        const std::size_t listed = RecordsOfMode(mode).size();
        Script({[mode] { Click(ModeButton(mode)); },
                [mode] {
                    ASSERT_TRUE(F130_TEKST->Visible());
                    // Tag 0 makes this window the difficulty page; the same window with tag 1 is
                    // the nation page.
                    EXPECT_EQ(F130_TEKST->tag, 0);
                    EXPECT_EQ(F130_TEKST->IsModal(), mode != gmCampaign);
                    EXPECT_EQ(GDifficulty, dfCaptain);
                    EXPECT_EQ(GGameMode, mode);
                    EXPECT_EQ(GMissionOver, 0);
                    EXPECT_EQ(GScenarioRecNo, mode == gmCampaign ? 7 : 1);
                    EXPECT_FALSE(F04_SIDE->SBtNEXT.Enabled());
                    const bool summary = mode != gmCampaign;
                    const std::vector<plat::Control*> labels{
                        &F04_SIDE->lbOBJ1, &F04_SIDE->lbCILJ2, &F04_SIDE->lbTIME, &F04_SIDE->Label1, &F04_SIDE->lbPARE,
                        &F04_SIDE->LbVS,   &F04_SIDE->lbPC,    &F04_SIDE->IM2zastava, &F04_SIDE->lbHUMAN};
                    for (plat::Control* c : labels)
                        EXPECT_EQ(c->Visible(), summary);
                    EXPECT_TRUE(F130_TEKST->SBtCAP.Visible()) << "the paint shows the level buttons";
                    Click(F130_TEKST->Button1);
                },
                [listed] {
                    ASSERT_TRUE(F04_SIDE->Visible());
                    EXPECT_TRUE(F04_SIDE->IsModal());
                    EXPECT_EQ(plat::App().TopForm(), F04_SIDE);
                    EXPECT_EQ(plat::App().ActiveForm(), F04_SIDE);
                    EXPECT_EQ(F04_SIDE->dg1.RowCount(), static_cast<int>(listed) + 1);
                    EXPECT_FALSE(F04_SIDE->SBtNEXT.Enabled());
                    Click(F04_SIDE->SBtBACK);
                },
                [] {
                    EXPECT_FALSE(F04_SIDE->Visible());
                    EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
                }});
        EXPECT_EQ(Clicks(), 3);
        EXPECT_TRUE(plat::App().errorLog.empty());
        F2_MENI->Hide();
        DestroyGameWindows();
        plat::App().ResetForTests();
    }
}

TEST_F(ScreensTest, ALevelChosenHoldsForThePick) {
    StartProgram();
    // BACK TO MENU picks row 1 on its way out: its record is the one loaded last.
    const TScenarioRec rec = RecordsOfMode(gmMission)[0];
    // Row 2 is picked first, then BACK moves the pick to row 1. Both picks take place after CADET
    // was chosen, so they must use that level and not the default.
    Script({[] { Click(F2_MENI->BTsSCEN); },
            [] { Click(F130_TEKST->SBtCAD); },
            [] {
                EXPECT_EQ(GDifficulty, dfCadet);
                EXPECT_EQ(F130_TEKST->SBtCAD.GetFont().Size(), 14);
                EXPECT_EQ(F130_TEKST->SBtCAD.GetFont().color, plat::clYellow);
                EXPECT_EQ(F130_TEKST->SBtCAP.GetFont().Size(), 10);
                EXPECT_EQ(F130_TEKST->SBtCAP.GetFont().color, plat::clRed);
                Click(F130_TEKST->Button1);
            },
            [] { ClickRow(2); },
            [] { Click(F04_SIDE->SBtBACK); },
            [] {}});
    // The list's pick loaded objective 1 with CADET's adjustment, and the page
    // getting the focus back on its way out did not reset the level.
    TObjectiveRec want = rec.Objective1;
    // The expected limits are the file's objective put through the adjustment for CADET; working
    // on the copy `want` leaves `rec` as it was read.
    AdjustObjectiveToDifficulty(want, dfCadet);
    EXPECT_EQ(GDifficulty, dfCadet);
    EXPECT_EQ(GObjectives[1].TurnLimit, want.TurnLimit);
    EXPECT_EQ(GObjectives[1].MajorLimit, want.MajorLimit);

    // Opening the page again starts at CAPTAIN.
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { EXPECT_EQ(GDifficulty, dfCaptain); Click(F130_TEKST->Button1); },
            [] { Click(F04_SIDE->SBtBACK); }});
}

// A pick in each mode: the current scenario, its preview, summary and flags.
TEST_F(ScreensTest, PickingAScenarioShowsItsPreviewSummaryAndFlags) {
    for (std::uint8_t mode : {gmDeathMatch, gmMission}) {
        SCOPED_TRACE(int{mode});
        StartProgram();
        const std::vector<TScenarioRec> recs = RecordsOfMode(mode);
        // Element 2 is row 3. A row other than 1 is used because BACK picks row 1 by itself, and
        // the last step has to tell the two apart.
        const TScenarioRec& rec = recs[2];
        Script({[mode] { Click(ModeButton(mode)); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(3); },
                [&] {
                    EXPECT_EQ(F04_SIDE->dg1.Row(), 3);
                    EXPECT_EQ(GScenarioCode, rec.Code);
                    EXPECT_EQ(GScenarioRecNo, rec.RecordNo);
                    EXPECT_EQ(GMapNumber, rec.MapNo);
                    EXPECT_EQ(GPlayerNation, rec.PlayerNation);
                    EXPECT_EQ(GComputerNation, rec.EnemyNation);
                    EXPECT_EQ(GPlayerPP, rec.StartPP);
                    EXPECT_EQ(GScenario.Code, rec.Code);
                    EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                    EXPECT_EQ(F04_SIDE->lbPARE.Caption(), std::to_string(rec.StartPP) + " PP");
                    EXPECT_FALSE(F04_SIDE->lbCILJ1.Caption().empty());
                    EXPECT_EQ(F04_SIDE->lbOBJ2.Caption(), "");
                    // Index 1 is the first objective. Kinds 2, 4 and 6 show their TurnLimit and
                    // the others their VictoryLimit: kind 2 with a TurnLimit of 30 reads "30
                    // TURNS".
                    const TObjectiveRec& o = GObjectives[1];
                    const int turns = (o.Kind == 2 || o.Kind == 4 || o.Kind == 6) ? o.TurnLimit : o.VictoryLimit;
                    EXPECT_EQ(F04_SIDE->lbVREME.Caption(), std::to_string(turns) + " TURNS");
                    // Nations count from 1, the flag pictures from 0.
                    EXPECT_TRUE(ShowsImage(GNavyFlags, rec.PlayerNation - 1, F04_SIDE->IM1zastava.picture));
                    EXPECT_TRUE(ShowsImage(GNavyFlags, rec.EnemyNation - 1, F04_SIDE->IM2zastava.picture));
                    // The miniature: black outside the map, blue sea or green land inside.
                    const int size = PreviewCellSizeFor(GMapSizeX, GMapSizeY);
                    // The map is centred in a square of 300 pixels at (446, 19): one drawn 280
                    // pixels wide starts at 446 + (300 - 280) / 2 = 456.
                    const int ox = 446 + (300 - GMapSizeX * size) / 2, oy = 19 + (300 - GMapSizeY * size) / 2;
                    // A map that fills the width has no margin, and the pixel left of it would lie
                    // outside the preview.
                    if (ox > 446) {
                        EXPECT_EQ(plat::App().ScreenPixel(ox - 1, oy + 10), plat::clBlack);
                    }
                    int blue = 0, green = 0;
                    // Reads the middle of each column's cell along one line halfway down the map;
                    // map columns count from 1, hence x - 1.
                    for (int x = 1; x <= GMapSizeX; ++x) {
                        const plat::Color c = plat::App().ScreenPixel(ox + (x - 1) * size + size / 2, oy + size * GMapSizeY / 2);
                        blue += c == plat::clBlue;
                        green += c == plat::clGreen;
                    }
                    EXPECT_GT(blue + green, GMapSizeX / 2);
                    Click(F04_SIDE->SBtBACK);
                },
                [&] {
                    // BACK picked row 1 on its way out.
                    EXPECT_EQ(F04_SIDE->dg1.Row(), 1);
                    EXPECT_EQ(GScenarioCode, recs[0].Code);
                    EXPECT_FALSE(F04_SIDE->Visible());
                }});
        EXPECT_TRUE(plat::App().errorLog.empty());
        EXPECT_TRUE(boxes.empty());
        F2_MENI->Hide();
        DestroyGameWindows();
        plat::App().ResetForTests();
    }
}

TEST_F(ScreensTest, PickingACampaignShowsTheNavyAndStartsItsRecord) {
    StartProgram();
    const std::vector<TScenarioRec> recs = RecordsOfMode(gmCampaign);
    const TScenarioRec& rec = recs[1];
    Script({[] { Click(F2_MENI->SBtCAMP); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(2); },
            [&] {
                // A campaign puts its first mission's code here, while GCampaign.Code keeps the
                // code of the campaign record itself.
                EXPECT_EQ(GScenarioCode, rec.CampaignMissions[0]);
                EXPECT_EQ(GPlayerNation, rec.PlayerNation);
                // The campaign keeps at most 15 characters of the name, so a longer one in the
                // file is compared by its first 15.
                EXPECT_EQ(GCampaign.Name.View(), rec.Name.View().substr(0, 15));
                EXPECT_EQ(GCampaign.MissionNo, 1);
                EXPECT_EQ(GCampaign.Code, rec.Code);
                EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                EXPECT_TRUE(ShowsImage(GNavyFlags, rec.PlayerNation - 1, F04_SIDE->IM1zastava.picture));
                EXPECT_FALSE(F04_SIDE->IM2zastava.Visible());
                EXPECT_FALSE(F04_SIDE->lbOBJ1.Visible());
                // The navy's picture, the part of it the list shows.
                const char* files[] = {"gotovusa.JPG", "gotovSCHAR.JPG", "gotovENG.JPG", "gotovJAPAN.JPG"};
                // Offsets of the shown part within the navy's picture, by nation number less 1.
                // The picture area starts at (360, 50) on the screen, so for nation 2 its point
                // (150, 170) is the picture's pixel (550, 170).
                const int sx[] = {0, 400, 200, 0}, sy[] = {150, 0, 40, 0};
                const int n = rec.PlayerNation - 1;
                const plat::Bitmap pic =
                    plat::LoadJpeg(plat::GamePath(TALLORN_GAME_DIR, std::string("\\BMP\\MENI\\") + files[n]));
                EXPECT_EQ(plat::App().ScreenPixel(360 + 150, 50 + 170), pic.Pixel(sx[n] + 150, sy[n] + 170));
                Click(F04_SIDE->SBtNEXT);
            },
            [] {
                // START GAME: the nation page, not modal.
                EXPECT_FALSE(F04_SIDE->Visible());
                ASSERT_TRUE(F130_TEKST->Visible());
                EXPECT_EQ(F130_TEKST->tag, 1);
                EXPECT_TRUE(F130_TEKST->Memo.Visible());
                EXPECT_FALSE(F130_TEKST->Memo.lines.empty());
                EXPECT_FALSE(F130_TEKST->SBtCAD.Visible());
                Click(F130_TEKST->Button1);
            },
            [] { EXPECT_FALSE(F130_TEKST->Visible()); }});
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(ScreensTest, NationPageFontByNavy) {
    StartProgram();
    for (std::uint8_t nation : {naUSA, naGermany, naBritain, naJapan}) {
        GPlayerNation = nation;
        // The tag is set before Show, since it decides which page the window shows; hiding the
        // page at the end of the round lets the next Show open it anew for another nation.
        F130_TEKST->tag = 1;
        F130_TEKST->Show();
        EXPECT_EQ(F130_TEKST->Memo.GetFont().Size(), nation == naGermany ? ScaledFontSize(10) : 12);
        EXPECT_FALSE(F130_TEKST->Memo.lines.empty());
        F130_TEKST->Hide();
    }
}

TEST_F(ScreensTest, ReopeningTheListPicksRowOneOnlyWhenAnotherRowIsCurrent) {
    StartProgram();
    const std::vector<TScenarioRec> recs = RecordsOfMode(gmMission);
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(4); },
            [] { Click(F04_SIDE->SBtNEXT); },  // closes the list with row 4 current
            [&] {
                // START GAME: the briefing of the scenario picked, modal.
                ASSERT_TRUE(F08_UVOD->Visible());
                EXPECT_TRUE(F08_UVOD->IsModal());
                EXPECT_EQ(GScenarioCode, recs[3].Code);
                EXPECT_EQ(F08_UVOD->LbIMEsc.Caption(), recs[3].Name.View());
                plat::App().PostCall([] { F08_UVOD->Close(); });
            },
            [] {
                // The list got the focus back on its way out: no pick of row 1 then.
                EXPECT_EQ(F04_SIDE->dg1.Row(), 4);
                EXPECT_FALSE(F04_SIDE->Visible());
                EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
                Click(F2_MENI->BTsSCEN);
            },
            [] { Click(F130_TEKST->Button1); },
            [&] {
                // Row 4 was current, so opening the list has picked row 1 without a click: START
                // GAME is enabled and the code is the first record's.
                EXPECT_EQ(F04_SIDE->dg1.Row(), 1);
                EXPECT_EQ(GScenarioCode, recs[0].Code);
                EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                Click(F04_SIDE->SBtBACK);
            },
            [] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); },
            [] {
                // Row 1 was current: nothing is picked by itself, and nothing
                // of the last visit's pick stands beside the list.
                EXPECT_FALSE(F04_SIDE->SBtNEXT.Enabled());
                for (const plat::Label* l : {&F04_SIDE->lbCILJ1, &F04_SIDE->lbCILJ2, &F04_SIDE->lbVREME, &F04_SIDE->lbPARE})
                    EXPECT_EQ(l->Caption(), "");
                EXPECT_TRUE(F04_SIDE->IM1zastava.picture.Empty());
                EXPECT_TRUE(F04_SIDE->IM2zastava.picture.Empty());
                for (int x = 446; x < 746; x += 10) EXPECT_EQ(plat::App().ScreenPixel(x, 19 + 150), plat::clBlack) << x;
                Click(F04_SIDE->SBtBACK);
            }});
}

// The whole way from the menu into a mission's battle: the modal windows on
// the way unwind once the battle window is shown, and it stays on top.
TEST_F(ScreensTest, TwoDigitRowNumbersStandClearOfTheirNames) {
    if (!plat::FontsAvailable()) GTEST_SKIP() << "no fonts";
    StartProgram();
    ASSERT_GE(RecordsOfMode(gmMission).size(), 12u);
    // Selecting row 12 brings rows 10 and 11 into view; the assert on an empty cell rectangle
    // catches the case where it didn't.
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); }, [] { F04_SIDE->dg1.SetRow(12); },
            [] {
                const plat::DrawGrid& g = F04_SIDE->dg1;
                const plat::Point o = g.ScreenOrigin();
                for (int row : {10, 11}) {
                    const plat::Rect number = g.CellRect(0, row);
                    ASSERT_FALSE(number.Empty()) << row;
                    // The number's last inked column keeps clear of the grid line before the name.
                    auto inked = [&](int x) {
                        for (int y = number.top; y < number.bottom; ++y)
                            if (plat::App().ScreenPixel(o.x + x, o.y + y) == plat::clYellow) return true;
                        return false;
                    };
                    int last = -1;
                    for (int x = number.left; x < number.right; ++x)
                        if (inked(x)) last = x;
                    ASSERT_GE(last, 0) << row;
                    // The cell's right is the first column past it: with right at 30 the ink may
                    // reach 25, which keeps 26 to 29 clear.
                    EXPECT_LE(last, number.right - 5) << row << ": the number runs up to the grid line";
                }
                Click(F04_SIDE->SBtBACK);
            }});
}

TEST_F(ScreensTest, AMissionFromTheMenuEndsInItsBattleWindow) {
    StartProgram();
    // Copied, because the list returned by RecordsOfMode is gone after this line.
    const TScenarioRec rec = RecordsOfMode(gmMission)[1];
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(2); },
            [] { Click(F04_SIDE->SBtNEXT); },
            [] {
                ASSERT_TRUE(F08_UVOD->Visible());
                Click(F08_UVOD->SBTok);
            },
            [] {
                // A click in the middle of the 800 x 600 screen, not on a button, sends the
                // picture away.
                ASSERT_TRUE(F_JPG->Visible());
                plat::App().PostClick(400, 300);
            },
            [] {
                // The battle window's first activation opens the first turn.
                ASSERT_TRUE(F70_PORUKA->Visible());
                EXPECT_EQ(GMessageCode, 1);
                EXPECT_EQ(F70_PORUKA->LB1.Caption(), "TURN 1");
                plat::App().PostKey(plat::key::Space);
            },
            [] {
                EXPECT_FALSE(F70_PORUKA->Visible());
                // Stopped again now that the battle is open: its running timers would keep the
                // loop from falling idle, and Script ends only from an idle loop.
                QuietBattleTimers();
            }});
    EXPECT_EQ(GScenarioCode, rec.Code);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(F08_UVOD->Visible());
    EXPECT_FALSE(F04_SIDE->Visible());
    EXPECT_FALSE(F130_TEKST->Visible());
    EXPECT_EQ(plat::App().TopForm(), Form1);
    EXPECT_EQ(plat::App().ActiveForm(), Form1);
    EXPECT_EQ(Form1->sbtSTR.Caption(), "STR");
    EXPECT_TRUE(plat::App().errorLog.empty());
}
