// The diagnostics window's four lists, filled from a small battle state each
// time the window becomes active.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/ports_zones.h"
#include "data/unit_types.h"
#include "platform_ui_fixture.h"
#include "rules/contacts.h"
#include "screens/diagnostics.h"
#include "screens/startup.h"

namespace {

using Lines = std::vector<std::string>;

Lines Items(const plat::ListBox& lb) { return lb.Items(); }

// Lines [from, from + n) of a list.
Lines Slice(const plat::ListBox& lb, std::size_t from, std::size_t n) {
    const Lines& all = lb.Items();
    if (from > all.size()) return {};
    return Lines(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(std::min(all.size(), from + n)));
}

class DiagnosticsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InitUnitTypes();
        ClearState();
    }
    void TearDown() override {
        form.Hide();
        ClearState();
        UiTest::TearDown();
    }
    static void ClearState() {
        ResetBattleState();
        ClearCampaignRecord();
        GZones.Fill(TZoneRec{});
        AODSTREL.Fill(0);
        AGONIC.Fill(0);
        GGameMode = 0;
        GPlayerPP = 0;
        GComputerPP = 0;
    }
    // A mission in its fourth turn: two player ships and an aircraft, a
    // destroyer and a two-cell cruiser of the computer in one group, one
    // mission zone cut into a row sector and a column sector.
    static void SetUpFixtureBattle() {
        GGameMode = gmCampaign;
        GScenarioRecNo = 7;
        GScenarioCode = 103;
        GCampaign.RecordNo = 2;
        GCampaign.Code = 201;
        GCampaign.MissionNo = 3;
        GVREME = 4;
        GMARKobj = 60002;
        GInputMode = 1;
        GGroupMode = 0;
        GPlayerPP = 350;
        GComputerPP = 120;
        GNOBROD = 2;
        GNOAVION = 1;
        GComputerUnitCount = 2;
        GZoneCount = 1;
        GGroupCount = 1;
        GMapNumber = 12;

        TUnitRec& p1 = GUnits[60001];
        p1.IME = "Fletcher";
        p1.TIP = 40;
        p1.X = 10, p1.Y = 11, p1.X2 = 12, p1.Y2 = 13, p1.X3 = 0, p1.Y3 = 0;
        p1.ZONA = 1, p1.POZADINA = 120, p1.ISPOD = 7, p1.VID = 1, p1.PALJBA = 2, p1.BMP = 5, p1.oklop = 3;
        GUnits[60002].IME = "Benson";
        GUnits[60002].TIP = 41;
        GUnits[60003].IME = "Hellcat";
        GUnits[60003].TIP = 80;

        TUnitRec& c1 = GUnits[60201];
        c1.IME = "Z 21";
        c1.TIP = 42;
        c1.X = 40, c1.Y = 41, c1.GRUPA = 1, c1.ZONA = 5, c1.STANJE = coToLane, c1.SEKTOR = 2, c1.SINA = 1;
        c1.POZADINA = 100, c1.VID = 0, c1.PALJBA = 1;
        TUnitRec& c2 = GUnits[60202];
        c2.IME = "Hipper";
        c2.TIP = 55;
        c2.X = 44, c2.Y = 45, c2.GRUPA = 1, c2.ZONA = 5, c2.STANJE = coSweepLane;
        GUnits[60302].VID = 1;  // the cruiser's stern is in sight
        GUnits[60093].IME = "Mark";
        GUnits[60093].X = 3;

        GGroups[1].Sector = 2;
        GGroups[1].Zone = 5;
        GGroups[1].SectorKind = 'V';
        GGroups[1].T = 6;
        GGroups[1].TurnsInZone = 2;
        GGroups[1].ShipCount = 2;
        GGroups[1].BRODOVI[1] = 60201;
        GGroups[1].BRODOVI[2] = 60202;

        TZoneRec& z = GZones[5];
        z.Port = 3;
        z.SectorCount = 2;
        z.Sectors[1].Kind = 'H';
        z.Sectors[1].VELICINA = 3;
        z.Sectors[1].SINA[1] = TLaneRec{21, 10, 21, 15, 21, 3};
        z.Sectors[2].Kind = 'V';
        z.Sectors[2].VELICINA = 1;
        z.Sectors[2].SINA[2] = TLaneRec{12, 12, 20, 12, 24, 2};

        AODSTREL[0] = 1;
        AODSTREL[1] = 60201;
        AGONIC[0] = 1;
        AGONIC[30] = 60003;
    }

    TFservis form;
};

TEST_F(DiagnosticsTest, TheListsShowTheBattleStateWhenTheWindowOpens) {
    SetUpFixtureBattle();
    ShowDiagnosticsWindow();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(plat::App().ActiveForm(), &form);

    const Lines gameState{"TIP IGRE: 3", "7BROJ SCENARIJA KOJI SE IGRA", "2 BROJ KAMPANJE KOJA SE IGRAD",
                          "201 IDX KAPMANJE NPR 201", "3 TRENUTNI BROJ SCENARIJA U KAMPANJI", "103 IDX SCEN NPR 101",
                          "OBJ60201 40", " ", "GVREME 4", "GMARKobj 60002", "G MOD IGRE 1", "G MOD GRUPNI 0",
                          "PARE JA 350", "PARE PC 120", "BrBROD 2", "BrAVION 1", "Br PC BROD 2", "NO ZONA 1",
                          "TIP IGRE 3", "BB MAPE 12", "BR SCEN 7",
                          // The group, briefly and then in full.
                          " ", "GRUPA BR 1", "  ZONA GRUPE 5", "GRUPA BR 1", "SEKTOR GRUPE 2", "  ZONA GRUPE 5",
                          "TIP SEKTORA GRUPE V", "T6", "T U ZONI 2", "BrBRODOVA U GR 2", "  BRODOVI 60201",
                          "  BRODOVI 60202", "  BRODOVI 0", "  BRODOVI 0", " ", " ", " "};
    EXPECT_EQ(Items(form.LB), gameState);

    // Zones: the port list, then each sector with its three lanes.
    EXPECT_EQ(Slice(form.LB4, 0, 14),
              (Lines{"ZONA BR:5", "LUKA ZONE :3", "------------- ", "ZONA 5", " ", "SEKTOR/TIP 1H", "   VELICINA3",
                     "    SINA 1", "    FU   21", "    EKS0X 10 EKS0Y 21", "    EKS1X 15 EKS1Y 21",
                     "     L RASPONA 6", "     TIP SH 3", "    SINA 2"}));
    // A row sector's lane runs along X, a column sector's along Y; an empty lane is 1 long.
    EXPECT_EQ(form.LB4.Count(), 4 + 2 * (3 + 3 * 6));
    EXPECT_EQ(form.LB4.Item(4 + 21 + 1), "SEKTOR/TIP 2V");
    EXPECT_EQ(Slice(form.LB4, 4 + 21 + 3, 6),
              (Lines{"    SINA 1", "    FU   0", "    EKS0X 0 EKS0Y 0", "    EKS1X 0 EKS1Y 0", "     L RASPONA 1",
                     "     TIP SH 0"}));
    EXPECT_EQ(Slice(form.LB4, 4 + 21 + 9, 6),
              (Lines{"    SINA 2", "    FU   12", "    EKS0X 12 EKS0Y 20", "    EKS1X 12 EKS1Y 24",
                     "     L RASPONA 5", "     TIP SH 2"}));

    // The player's side: counts, the two contact lists, then every unit and aircraft.
    EXPECT_EQ(Slice(form.LB2, 0, 4), (Lines{" GNOBROD 2", " GNOAVION 1", "AODSTREL 60201", "AODSTREL 0"}));
    EXPECT_EQ(form.LB2.Item(2 + 20), "AGONIC 0");
    EXPECT_EQ(form.LB2.Item(2 + 20 + 29), "AGONIC 60003");
    EXPECT_EQ(Slice(form.LB2, 52, 19),
              (Lines{" ", "       OBJ 60001", " ZONA 1", " TIP 40", " IME Fletcher", "X 10", "Y 11", "POZADINA 120",
                     "ISPOD 7", "X2 12", "Y2 13", "  X3 0", "  Y3 0", "TIP 40", "VID 1", "PALJBA 2",
                     "FIRE PO DEF. " + std::to_string(GUnitTypes[40].Fire), "BMP 5", "oklop 3"}));
    EXPECT_EQ(form.LB2.Count(), 52 + 3 * 19);
    EXPECT_EQ(form.LB2.Item(52 + 2 * 19 + 4), " IME Hellcat");

    // The computer's side: the short pass, the full pass (the cruiser with its
    // stern's sight), then the player's ids 60091..60099.
    EXPECT_EQ(Slice(form.LB3, 0, 10),
              (Lines{"BROD 60201", "   X 40  Y 41", "    GRUPA 1", "    ZONA 5", "    STANJE 1", "BROD 60202",
                     "   X 44  Y 45", "    GRUPA 1", "    ZONA 5", "    STANJE 2"}));
    EXPECT_EQ(Slice(form.LB3, 10, 18),
              (Lines{"BROD 60201", "Z 21", "  X 40   Y 41", "  POZADINA 100", "  X2 0   Y2 0", "  X3 0   Y3 0",
                     "  NPOZADINA 100", "  TIP 42", "  VID 0", "  PALJBA 1",
                     "  FIRE PO DEF. " + std::to_string(GUnitTypes[42].Fire), "  GRUPA 1", "  SEKTOR 2", "  SINA 1",
                     "  ZONA 5", "  STANJE 1", " ", "BROD 60202"}));
    EXPECT_EQ(form.LB3.Item(27 + 10), "  FIRE PO DEF. " + std::to_string(GUnitTypes[55].Fire));
    EXPECT_EQ(form.LB3.Item(27 + 11), "  VID2 1");
    const int marks = 10 + 17 + 18;
    EXPECT_EQ(Slice(form.LB3, marks + 2 * 9, 9),
              (Lines{"BROD 60093", "Mark", "X 3   Y 0", "POZADINA 0", "X2 0   Y2 0", "X3 0   Y3 0", "NPOZADINA 0",
                     "TIP 0", "VID 0"}));
    EXPECT_EQ(form.LB3.Count(), marks + 9 * 9);
}

TEST_F(DiagnosticsTest, WithoutGroupsZonesOrComputerUnitsTheirPartsAreAbsent) {
    ShowDiagnosticsWindow();
    ASSERT_EQ(form.LB.Count(), 21 + 3);
    for (int i = 21; i < 24; ++i) EXPECT_EQ(form.LB.Item(i), " ");
    EXPECT_EQ(form.LB4.Count(), 0);
    EXPECT_EQ(form.LB2.Count(), 2 + 20 + 30);
    EXPECT_EQ(form.LB3.Count(), 9 * 9);
    EXPECT_EQ(form.LB3.Item(0), "BROD 60091");
}

TEST_F(DiagnosticsTest, TheListsAreBuiltAgainEachTimeTheWindowIsActivatedNotAtEveryPaint) {
    SetUpFixtureBattle();
    ShowDiagnosticsWindow();
    ASSERT_EQ(form.LB.Item(8), "GVREME 4");
    GVREME = 5;
    GPlayerPP = 450;
    // Painting leaves the lists as they are.
    form.Invalidate();
    plat::App().ProcessMessages();
    EXPECT_EQ(form.LB.Item(8), "GVREME 4");

    // Another window over it, then a click back on the window's caption.
    plat::Form other;
    other.SetBounds(300, 200, 200, 100);
    other.Show();
    ASSERT_EQ(plat::App().ActiveForm(), &other);
    plat::App().PostClick(100, 8);
    RunPosted();
    EXPECT_EQ(plat::App().ActiveForm(), &form);
    EXPECT_EQ(form.LB.Item(8), "GVREME 5");
    EXPECT_EQ(form.LB.Item(12), "PARE JA 450");
    // Rebuilt, not added to.
    EXPECT_EQ(form.LB.Count(), 38);
    other.Hide();
}

TEST_F(DiagnosticsTest, CountsPastTheRecordsListOnlyWhatExists) {
    // Damaged counts (a bad saved game, say) must not read outside the records.
    GGroupCount = 255;
    GZoneCount = 255;
    GComputerUnitCount = 255;
    GNOBROD = 255;
    GNOAVION = 255;
    GZones[5].SectorCount = 200;
    GUnits[60350].TIP = 55;  // its stern would lie past the last record
    GUnits[60001].TIP = 200;  // no such type
    ShowDiagnosticsWindow();
    EXPECT_TRUE(plat::App().errorLog.empty());
    EXPECT_EQ(form.LB.Count(), 21 + kMaxGroups * 3 + kMaxGroups * 11 + 3);
    EXPECT_EQ(form.LB2.Count(), 52 + 200 * 19);
    EXPECT_EQ(form.LB2.Item(52 + 16), "FIRE PO DEF. 0");
    // The cruiser at 60350 gets no stern line: its stern would be 60450.
    EXPECT_EQ(form.LB3.Count(), 200 * 5 + 200 * 17 + 9 * 9);
    EXPECT_EQ(form.LB4.Item(2 * 22), "------------- ");
    EXPECT_EQ(form.LB4.Item(2 * 22 + 1), "ZONA 5");
    EXPECT_EQ(form.LB4.Item(2 * 22 + 2 + 30 * 21), "------------- ");
}

TEST_F(DiagnosticsTest, TheWindowIsASizeableMaximizedWindowWithItsCaption) {
    ShowDiagnosticsWindow();
    EXPECT_EQ(form.Caption(), "Fservis");
    EXPECT_EQ(form.borderStyle, plat::BorderStyle::Single);
    EXPECT_EQ(form.BoundsRect(), plat::Bounds(0, 0, 800, 600));
    // Every list lies inside the client area.
    for (const plat::ListBox* lb : {&form.LB, &form.LB2, &form.LB3, &form.LB4})
        EXPECT_LE(lb->Top() + lb->Height(), form.ClientHeight());
}

TEST(ReleaseSwitch, IsOnAfterStartUpUnlessTheBuildIsTheDevelopers) {
    const std::string savedDir = GGameDir;
    InitializeStartupState();
#ifdef TALLORN_DEVELOPER_BUILD
    EXPECT_EQ(GFINALE, 0);
#else
    EXPECT_EQ(GFINALE, 1);
#endif
    GGameDir = savedDir;
    GFINALE = 0;
    ResetBattleState();
}

}  // namespace
