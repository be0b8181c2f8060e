// Faults of the way into a battle that the windows must not have: damaged
// layout entries, lists longer or shorter than before, a pick inside a pick,
// maps that cannot be read, miniatures of every size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "screens_fixture.h"

namespace {

std::vector<TScenarioRec> ShippedRecords() {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(std::string(TALLORN_GAME_DIR) + "/BAZE/SCEN/SCENARIO.FLS");
    std::vector<TScenarioRec> out;
    for (std::size_t at = 0; at + kScenarioRecBytes <= db.size(); at += kScenarioRecBytes)
        out.push_back(DecodeScenarioRecord(db.data() + at, kScenarioRecBytes));
    return out;
}

TScenarioRec FirstWithKind(std::uint8_t mode, std::uint8_t kind) {
    for (const TScenarioRec& r : ShippedRecords())
        if (r.Mode == mode && r.Objective1.Kind == kind) return r;
    ADD_FAILURE() << "no shipped record of kind " << int{kind};
    return {};
}

// Writes `records` as the folder's database, numbered by position.
void WriteDatabase(const OwnGameDir& dir, std::vector<TScenarioRec> records) {
    for (std::size_t i = 0; i < records.size(); ++i) records[i].RecordNo = static_cast<std::uint16_t>(i + 1);
    WriteScenarioFile(dir.Path("BAZE/SCEN/SCENARIO.FLS"), records);
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST_F(ScreensTest, LayoutEntriesTheGameCannotMeanAreSkipped) {
    OwnGameDir dir("layout");
    WriteText(dir.Path("BAZE/LEVEL.TXT"),
              "1 1 1 200\n"    // no such unit type
              "3 5 5 1\n"      // type 1 is not defined
              "14 0 0 9\n"     // label past the eight
              "40 0 0 3\n"     // panel 4
              "0 1 1 20\n"     // panel 0
              "5 1 1 20\n"     // panel 5
              "2 4 1 20\n"     // a real one, after them all
              "35 150 80 10\n" // a frame
              "\n\n");
    StartProgram(dir.Dir());
    const int image = 8 * GUnitTypes[20].SpriteRow + 6;
    Script({[] { Click(F2_MENI->BTsSCEN); },
            [&] {
                EXPECT_TRUE(plat::App().errorLog.empty()) << plat::App().errorLog.front();
                // The real entry is drawn at (420, 88).
                plat::Bitmap sprite;
                ASSERT_TRUE(GPlayerSprites.GetBitmap(image, sprite));
                int compared = 0;
                for (int y = 0; y < 42; ++y)
                    for (int x = 0; x < 42; ++x)
                        if (GPlayerSprites.IsOpaque(image, x, y)) {
                            EXPECT_EQ(plat::App().ScreenPixel(420 + x, 88 + y), sprite.Pixel(x, y));
                            ++compared;
                        }
                EXPECT_GT(compared, 20);
                // The frame's left edge, and an empty cell where type 1 would have gone.
                EXPECT_EQ(plat::App().ScreenPixel(697, 100), plat::clGray);
                EXPECT_EQ(plat::App().ScreenPixel(714 + 21, 256 + 21), plat::clBlue);
                EXPECT_EQ(F130_TEKST->LevelLabels.Count(), 8);
                // The labels are built once: the sheet is not read again.
                std::filesystem::remove(dir.Path("BMP/MR_CIN.BMP"));
                F130_TEKST->Invalidate();
            },
            [] {
                EXPECT_TRUE(plat::App().errorLog.empty());
                EXPECT_EQ(F130_TEKST->LevelLabels.Count(), 8);
                Click(F130_TEKST->Button1);
            },
            [] { Click(F04_SIDE->SBtBACK); }});
}

TEST_F(ScreensTest, EmptyLayoutLeavesThePanelsEmpty) {
    OwnGameDir dir("empty_layout");
    WriteText(dir.Path("BAZE/LEVEL.TXT"), "");
    StartProgram(dir.Dir());
    Script({[] { Click(F2_MENI->BTsSCEN); },
            [] {
                EXPECT_TRUE(plat::App().errorLog.empty());
                for (int x : {150, 400, 650}) EXPECT_EQ(plat::App().ScreenPixel(x, 250), plat::clBlue);
                Click(F130_TEKST->Button1);
            },
            [] { Click(F04_SIDE->SBtBACK); }});
}

// Every record of the mode is listed, however many; a shorter list after a
// longer one leaves no rows of the old one; a mode without records is empty.
TEST_F(ScreensTest, TheListHoldsExactlyTheRecordsOfTheMode) {
    OwnGameDir dir("long_list");
    const std::vector<TScenarioRec> shipped = ShippedRecords();
    std::vector<TScenarioRec> records;
    for (const TScenarioRec& r : shipped)
        if (r.Mode == gmMission) records.push_back(r);
    for (std::size_t i = 0; records.size() < 60; ++i) {
        TScenarioRec extra = records[i];
        extra.Name = "Extra " + std::to_string(i);
        records.push_back(extra);
    }
    std::vector<TScenarioRec> deathMatches;
    for (const TScenarioRec& r : shipped)
        if (r.Mode == gmDeathMatch && deathMatches.size() < 3) deathMatches.push_back(r);
    records.insert(records.end(), deathMatches.begin(), deathMatches.end());
    WriteDatabase(dir, records);
    StartProgram(dir.Dir());

    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); },
            [&] {
                ASSERT_EQ(F04_SIDE->dg1.RowCount(), 61);
                ASSERT_EQ(GScenarioNames.size(), 61u);
                EXPECT_EQ(GScenarioNames[60], records[59].Name.View());
                // The last row can be picked like any other.
                plat::App().PostCall([] { F04_SIDE->dg1.SetRow(60); });
            },
            [&] {
                EXPECT_EQ(GScenarioRecNo, 60);
                EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                Click(F04_SIDE->SBtBACK);
            },
            [] { Click(F2_MENI->SBtDEATH); }, [] { Click(F130_TEKST->Button1); },
            [&] {
                EXPECT_EQ(F04_SIDE->dg1.RowCount(), 4);
                EXPECT_EQ(GScenarioListTable.size(), 4u);
                EXPECT_EQ(GScenarioNames[3], deathMatches[2].Name.View().substr(0, 18));
                Click(F04_SIDE->SBtBACK);
            },
            [] { Click(F2_MENI->SBtCAMP); }, [] { Click(F130_TEKST->Button1); },
            [] {
                // No campaigns in this folder: an empty list, nothing picked, no error.
                ASSERT_TRUE(F04_SIDE->Visible());
                EXPECT_EQ(F04_SIDE->dg1.RowCount(), 1);
                EXPECT_FALSE(F04_SIDE->SBtNEXT.Enabled());
                Click(F04_SIDE->SBtNEXT);
            },
            [] {
                EXPECT_TRUE(F04_SIDE->Visible()) << "a disabled START GAME does nothing";
                Click(F04_SIDE->SBtBACK);
            },
            [] { EXPECT_FALSE(F04_SIDE->Visible()); }});
    EXPECT_TRUE(plat::App().errorLog.empty());
    EXPECT_TRUE(boxes.empty());
}

// The record comes before its map, so the map's ports are read for the
// objectives of the record picked, not of the one picked before.
TEST_F(ScreensTest, APickLoadsItsRecordBeforeItsMap) {
    OwnGameDir dir("record_first");
    const TScenarioRec conquer = FirstWithKind(gmMission, okConquerPorts);
    TScenarioRec eliminate = FirstWithKind(gmMission, okEliminateType);
    eliminate.MapNo = conquer.MapNo;
    eliminate.Theatre = conquer.Theatre;
    WriteDatabase(dir, {conquer, eliminate});
    StartProgram(dir.Dir());
    auto majorPorts = [] {
        int n = 0;
        for (int i = 1; i <= PortCount(); ++i) n += GPorts[i].Class == 1;
        return n;
    };
    int majorsOfConquer = 0;
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(2); },
            [] { ClickRow(1); },
            [&] {
                majorsOfConquer = majorPorts();
                EXPECT_GT(majorsOfConquer, 0) << "conquering major ports needs major ports";
                ClickRow(2);
            },
            [&] {
                EXPECT_EQ(GScenarioCode, eliminate.Code);
                EXPECT_EQ(majorPorts(), 0) << "no major ports matter to this objective";
                EXPECT_GT(PortCount(), 0);
                ClickRow(1);
            },
            [&] {
                EXPECT_EQ(majorPorts(), majorsOfConquer);
                Click(F04_SIDE->SBtBACK);
            }});
    EXPECT_TRUE(boxes.empty());
}

// The map reader's error box gives the focus back to the list when it closes;
// that activation must not pick row 1 inside the pick of row 2, and a map that
// cannot be read leaves START GAME disabled.
TEST_F(ScreensTest, AMapErrorDuringAPickNeitherPicksAgainNorEnablesStart) {
    OwnGameDir dir("bad_map");
    TScenarioRec good = FirstWithKind(gmMission, okEliminateType);
    TScenarioRec bad = FirstWithKind(gmMission, okConquerPorts);
    bad.MapNo = 999;
    bad.Code = static_cast<std::uint8_t>(good.Code + 2);
    TScenarioRec other = good;
    other.Code = static_cast<std::uint8_t>(good.Code + 4);
    WriteDatabase(dir, {good, bad, other});
    WriteText(dir.Path("BAZE/ZEM/F999_OST.TXT"), "96 96\n1 x y\n");
    StartProgram(dir.Dir());
    plat::App().messageBoxHook = nullptr;  // real boxes: they take the focus and give it back
    // Row 3 current, so that setting the row to 1 would pick.
    Script({[] { Click(F2_MENI->BTsSCEN); }, [] { Click(F130_TEKST->Button1); }, [] { ClickRow(3); },
            [] {
                EXPECT_TRUE(F04_SIDE->SBtNEXT.Enabled());
                ClickRow(2);
            },
            [&] {
                EXPECT_EQ(F04_SIDE->dg1.Row(), 2);
                EXPECT_EQ(GScenarioCode, bad.Code);
                EXPECT_EQ(GMapNumber, 999);
                EXPECT_FALSE(F04_SIDE->SBtNEXT.Enabled());
                EXPECT_EQ(plat::App().ActiveForm(), F04_SIDE);
                Click(F04_SIDE->SBtNEXT);
            },
            [] {
                EXPECT_TRUE(F04_SIDE->Visible());
                Click(F04_SIDE->SBtBACK);
            }});
    int fatal = 0;
    for (const plat::MessageBoxInfo& m : plat::App().messageLog) fatal += m.text == "FATAL ERROR LOADING FILE";
    EXPECT_EQ(fatal, 1);
}

TEST(ScenarioPreview, EveryMapSizeFitsTheSquare) {
    const struct {
        int w, h, size;
    } cases[] = {{18, 18, 5}, {36, 36, 5}, {48, 48, 5}, {60, 60, 5}, {66, 66, 3}, {96, 96, 3},
                 {40, 40, 5}, {50, 50, 5}, {62, 62, 4}, {64, 64, 4}, {100, 100, 3}, {97, 97, 3},
                 {10, 10, 5}, {1, 1, 5},   {30, 100, 3}, {60, 80, 3}};
    for (const auto& c : cases) EXPECT_EQ(PreviewCellSizeFor(c.w, c.h), c.size) << c.w << "x" << c.h;
    for (int w = 1; w <= 100; ++w)
        for (int h = 1; h <= 100; ++h) {
            const int s = PreviewCellSizeFor(w, h);
            ASSERT_GE(s, 1);
            ASSERT_LE(s * std::max(w, h), 300) << w << "x" << h;
        }
}
