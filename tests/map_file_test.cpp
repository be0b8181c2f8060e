// The map file reader: tiles, ports, land lines, zones and its own errors.
#include <gtest/gtest.h>

#include <string>

#include "data/game_state.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "tests/game_dir_fixture.h"

namespace {

// Three lines stand between the end of the cell section and the first zone row.
const char* const kZoneHeader = "1 zones\n2\n3\n";

// Builds a whole map file: size line, cell rows, the row of zeros that ends them, the zone header
// and the zone rows. Cell rows must bring their own line ends, and zones must bring its closing 0,
// which lets a test leave that out. The word after the size shows that text behind the numbers is
// ignored.
std::string Map(const std::string& cells, const std::string& zones = "0\n", const std::string& size = "40 30") {
    return size + " size\n" + cells + "0 0 0 0\n" + kZoneHeader + zones;
}

class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattleState();
        InitMapLayers();
        // The log is shared by all tests, and ExpectFailed counts its entries.
        DataMessageLog().clear();
    }
    // Keeps the loaded map and objectives from reaching tests that run later in the same process.
    void TearDown() override { ResetBattleState(); }

    // Writes the text under the name the loader looks for and loads it at once. Repeated calls
    // with the same number replace the file, but nothing is reset in between, so tests can see
    // what one read leaves for the next.
    bool Load(const std::string& text, std::uint16_t n = 7) {
        dir.WriteText("BAZE/ZEM/F" + std::to_string(n) + "_OST.TXT", text);
        return LoadMapFile(n);
    }
    // Expects exactly one message, so the log must be empty before the failing load. The ASSERT
    // leaves this helper before an empty log is indexed, but it does not stop the calling test.
    void ExpectFailed() {
        ASSERT_EQ(DataMessageLog().size(), 1u);
        EXPECT_EQ(DataMessageLog()[0], "FATAL ERROR LOADING FILE");
    }

    // As a member it exists before SetUp runs and until after TearDown, so GGameDir points at the
    // temporary folder throughout.
    TempGameDir dir;
};

}  // namespace

TEST_F(MapFileTest, SizeLineSetsThePlayedSize) {
    ASSERT_TRUE(Load(Map("", "0\n", "40 30 anything here")));
    EXPECT_EQ(GMapSizeX, 40);
    EXPECT_EQ(GMapSizeY, 30);
    EXPECT_EQ(GFileMapSizeX, 40);
    EXPECT_EQ(GFileMapSizeY, 30);
    EXPECT_TRUE(DataMessageLog().empty());
}

// Codes 101 to 120 are map objects: the tile is the code less 100, times 100, so 120 gives 2000,
// and each one is counted. Unknown codes are skipped without an error. 257 must not be cut to a
// byte, as it would become 1 and place a port.
TEST_F(MapFileTest, CellCodesWriteTheirTiles) {
    struct Case {
        int code;
        std::uint16_t cell;  // 0: untouched
        int objects;
    } cases[] = {
        {5, 4100, 0},  {6, 4200, 0},  {7, 4300, 0},  {8, 37000, 0}, {9, 40700, 0}, {12, 51800, 0},
        {13, 55500, 0}, {57, 59900, 0}, {101, 100, 1}, {120, 2000, 1}, {58, 0, 0},   {59, 0, 0},
        {0, 0, 0},     {61, 0, 0},   {100, 0, 0},  {121, 0, 0},   {257, 0, 0},   {-3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResetBattleState();
        InitMapLayers();
        // The second row has kind 2 and a valid tile code, so 5,5 stays empty only if the kind is
        // checked.
        ASSERT_TRUE(Load(Map("1 " + std::to_string(c.code) + " 3 4 label\n2 8 5 5\n")));
        EXPECT_EQ(GMap(3, 4), c.cell);
        EXPECT_EQ(GMap(5, 5), 0) << "only kind 1 places anything";
        EXPECT_EQ(GMapObjectCount, c.objects);
        EXPECT_EQ(PortCount(), 0);
    }
}

// Codes 1 and 2 are major ports of sides 1 and 2 if either objective conquers or defends ports;
// otherwise they load just like the ordinary ports of codes 3 and 4. Code 1 thus gives tile 3700
// and class 1, or tile 3900 and class 2.
TEST_F(MapFileTest, MajorPortsOnlyWhenAnObjectiveIsAboutThem) {
    struct Case {
        int kind1, kind2;
        bool major;
    } cases[] = {{okConquerPorts, 0, true}, {0, okDefendPorts, true}, {okEliminateType, okDestroyAll, false},
                 {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind1 << "/" << c.kind2);
        ResetBattleState();
        InitMapLayers();
        GObjectives[1].Kind = static_cast<std::uint8_t>(c.kind1);
        GObjectives[2].Kind = static_cast<std::uint8_t>(c.kind2);
        // Ports are numbered from 1 in file order, so the port at 10,20 is GPorts[1].
        ASSERT_TRUE(Load(Map("1 1 10 20\n1 2 11 20\n1 3 12 20\n1 4 13 20\n")));
        ASSERT_EQ(PortCount(), 4);
        EXPECT_EQ(GMap(10, 20), c.major ? 3700 : 3900);
        EXPECT_EQ(GMap(11, 20), c.major ? 3800 : 4000);
        EXPECT_EQ(GMap(12, 20), 3900);
        EXPECT_EQ(GMap(13, 20), 4000);
        const TPortRec& p1 = GPorts[1];
        EXPECT_EQ(p1.X, 10);
        EXPECT_EQ(p1.Y, 20);
        EXPECT_EQ(p1.Owner, 1);
        EXPECT_EQ(p1.StartOwner, 1);
        EXPECT_EQ(p1.Class, c.major ? 1 : 2);
        EXPECT_EQ(p1.TakenBySide1, c.major ? 1 : 0);
        EXPECT_EQ(GPorts[2].Owner, 2);
        EXPECT_EQ(GPorts[2].Class, c.major ? 1 : 2);
        EXPECT_EQ(GPorts[2].TakenBySide1, 0);
        EXPECT_EQ(GPorts[3].Owner, 1);
        EXPECT_EQ(GPorts[3].TakenBySide1, 0);  // a port of side 1 of class 2
        EXPECT_EQ(GPorts[4].Owner, 2);
    }
}

// Two points of code 60 make one line. With equal columns it runs down from the first row to the
// second; otherwise it runs right along the first point's row, and the second row is ignored: 2,7
// and 6,4 fill row 7 from 2 to 6. Points in descending order write nothing, and two equal points
// write one cell.
TEST_F(MapFileTest, LandLines) {
    struct Case {
        const char* lines;
        int x0, y0, x1, y1;  // the rectangle written, x1 < x0 for none
    } cases[] = {
        {"1 60 5 3\n1 60 5 9\n", 5, 3, 5, 9},
        {"1 60 5 9\n1 60 5 3\n", 1, 1, 0, 0},
        {"1 60 2 7\n1 60 6 4\n", 2, 7, 6, 7},
        {"1 60 6 7\n1 60 2 7\n", 1, 1, 0, 0},
        {"1 60 4 4\n1 60 4 4\n", 4, 4, 4, 4},
        {"1 60 2 7\n1 101 30 30\n2 60 1 1\n1 60 6 7\n", 2, 7, 6, 7},  // split by other lines
        {"1 60 2 7\n1 60 6 7\n1 60 9 9\n", 2, 7, 6, 7},                // unpaired last point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ResetBattleState();
        InitMapLayers();
        ASSERT_TRUE(Load(Map(c.lines)));
        for (int x = 1; x <= 20; ++x)
            for (int y = 1; y <= 20; ++y) {
                // Every cell in the 20 by 20 corner is compared, so land outside the line fails as
                // well. For the rectangle 1,1,0,0 this is false everywhere.
                const bool in = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                ASSERT_EQ(GMap(x, y) == 37000, in) << x << "," << y;
            }
    }
}

// If the first read left its point waiting, the second would pair it with 6,7 and fill row 7 from
// column 2 to 6.
TEST_F(MapFileTest, LinePointsDoNotPairAcrossReads) {
    ASSERT_TRUE(Load(Map("1 60 2 7\n")));
    ASSERT_TRUE(Load(Map("1 60 6 7\n")));
    for (int x = 1; x <= 10; ++x) EXPECT_NE(GMap(x, 7), 37000);
}

// A zone row holds index, size, X, Y, five links, nation and port. Row 5 therefore reads as size 6
// at 8,18 with links 6 and 7, nation 0 and port 1. The highest index is 7, which gives a count of
// 3.
TEST_F(MapFileTest, ZoneHeadersAndCount) {
    const std::string zones =
        "1 0 1 1 5 6 0 0 0 2 0\n"
        "2 2 90 1 0 0 0 0 0 3 0\n"
        "3 4 1 90 0 0 0 0 0 1 0\n"
        "4 6 90 90 0 0 0 0 0 4 0\n"
        "5 6 8 18 6 7 0 0 0 0 1 rest ignored\n"
        "6 12 20 20 5 0 0 0 0 0 0\n"
        "7 6 30 5 6 0 0 0 0 0 2\n"
        "0\n";
    ASSERT_TRUE(Load(Map("1 3 10 20\n1 4 33 8\n", zones)));
    EXPECT_EQ(GZoneCount, 3);
    EXPECT_EQ(GZones[1].Nation, 2);
    EXPECT_EQ(GZones[2].X, 90);
    EXPECT_EQ(GZones[5].Size, 6);
    EXPECT_EQ(GZones[5].X, 8);
    EXPECT_EQ(GZones[5].Y, 18);
    EXPECT_EQ(GZones[5].Links[1], 6);
    EXPECT_EQ(GZones[5].Links[2], 7);
    EXPECT_EQ(GZones[5].Nation, 0);
    EXPECT_EQ(GZones[5].Port, 1);
    // Port zones name their port; zone 6 (size 12) names none.
    EXPECT_EQ(GPorts[1].Zone, 5);
    EXPECT_EQ(GPorts[2].Zone, 7);
    EXPECT_EQ(GZones[8].Nation, 1);  // not in the file: cleared
}

// Indexes 1 to 4 do not count, so 26 gives 22, and a highest index of 3 gives 0, not -1.
TEST_F(MapFileTest, ZoneCountIsTheHighestIndexLessFourAndStartsAgainEachRead) {
    struct Case {
        const char* zones;
        int count;
    } cases[] = {
        {"1 0 1 1 0 0 0 0 0 1 0\n2 0 1 1 0 0 0 0 0 2 0\n5 6 1 1 0 0 0 0 0 0 0\n"
         "6 6 1 1 0 0 0 0 0 0 0\n7 6 1 1 0 0 0 0 0 0 0\n0\n", 3},
        {"7 6 1 1 0 0 0 0 0 0 0\n5 6 1 1 0 0 0 0 0 0 0\n0\n", 3},  // the last one read is not what counts
        {"1 0 1 1 0 0 0 0 0 1 0\n3 0 1 1 0 0 0 0 0 3 0\n0\n", 0},  // home zones only
        {"0\n", 0},
        {"26 6 1 1 0 0 0 0 0 0 0\n0\n", 22},
        {"", 0},  // the end of the file ends the section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones);
        // A value no case expects, so a count left over from before the read is noticed.
        GZoneCount = 99;
        ASSERT_TRUE(Load(Map("", c.zones)));
        EXPECT_EQ(GZoneCount, c.count);
    }
}

// The first map fills the last zone and the second has no zones at all. A cleared zone has nation
// 1, while its other checked fields are 0.
TEST_F(MapFileTest, EveryZoneIsClearedBeforeAMapIsRead) {
    ASSERT_TRUE(Load(Map("1 3 10 20\n", "26 6 40 40 25 0 0 0 0 3 1\n0\n")));
    EXPECT_EQ(GZones[26].X, 40);
    ASSERT_TRUE(Load(Map("", "0\n")));
    EXPECT_EQ(GZones[26].Size, 0);
    EXPECT_EQ(GZones[26].X, 0);
    EXPECT_EQ(GZones[26].Links[1], 0);
    EXPECT_EQ(GZones[26].Nation, 1);
    EXPECT_EQ(GZones[26].Port, 0);
}

// For an escort the port number must lie between 1 and the number of ports in the file: with two
// ports 2 loads, while 3 fails, and 0 fails too.
TEST_F(MapFileTest, OnlyAnEscortObjectiveNeedsOneOfTheMapsPorts) {
    GObjectives[1].Kind = okEscort;
    GObjectives[1].PortNo = 2;
    EXPECT_TRUE(Load(Map("1 3 10 20\n1 4 12 20\n")));
    GObjectives[1].PortNo = 3;
    EXPECT_FALSE(Load(Map("1 3 10 20\n1 4 12 20\n")));
    ExpectFailed();
    DataMessageLog().clear();
    GObjectives[1].PortNo = 0;
    EXPECT_FALSE(Load(Map("1 3 10 20\n")));
    DataMessageLog().clear();
    // An escort as objective 2 is held to the same rule.
    GObjectives[1] = TObjectiveRec{};
    GObjectives[2].Kind = okEscort;
    GObjectives[2].PortNo = 5;
    EXPECT_FALSE(Load(Map("1 3 10 20\n")));
    ExpectFailed();
    DataMessageLog().clear();
    // The other kinds never read the field: whatever it holds, the map loads.
    for (const std::uint8_t kind :
         {okNone, okConquerPorts, okDefendPorts, okEliminateType, okDestroyAll, okDestroyTransporters}) {
        // Port 5 does not exist in this one-port map, so the load would fail if the field were
        // read for these kinds. The count staying at 1 also shows that each load numbers the ports
        // afresh.
        for (const int slot : {1, 2}) {
            GObjectives[1] = TObjectiveRec{};
            GObjectives[2] = TObjectiveRec{};
            GObjectives[slot].Kind = kind;
            GObjectives[slot].PortNo = 5;
            EXPECT_TRUE(Load(Map("1 3 10 20\n"))) << "kind " << int(kind) << " in objective " << slot;
            EXPECT_EQ(PortCount(), 1);
        }
    }
    EXPECT_TRUE(DataMessageLog().empty());
}

TEST_F(MapFileTest, DamagedFilesFailAndKeepWhatWasRead) {
    std::string ports;
    // Ports go to columns 1 to 26 of row 2. The first 25 are kept and the 26th makes the load
    // fail.
    for (int i = 1; i <= 26; ++i) ports += "1 3 " + std::to_string(i) + " 2\n";
    struct Case {
        const char* what;
        std::string text;
        int portsRead;
    } cases[] = {
        {"width 0", Map("1 3 10 20\n", "0\n", "0 30"), 0},
        {"height 101", Map("1 3 10 20\n", "0\n", "40 101"), 0},
        {"width 356 (not cut to 100)", Map("1 3 10 20\n", "0\n", "356 30"), 0},
        {"column 101", "40 30\n1 3 10 20\n1 13 101 5\n0 0 0 0\n", 1},
        {"column 256 (not cut to 0)", "40 30\n1 3 10 20\n1 13 256 5\n0 0 0 0\n", 1},
        {"row 0", "40 30\n1 3 10 20\n1 101 5 0\n0 0 0 0\n", 1},
        {"line point outside", "40 30\n1 3 10 20\n1 60 5 300\n0 0 0 0\n", 1},
        {"26 ports", "40 30\n" + ports + "0 0 0 0\n", 25},
        {"not a number", "40 30\n1 3 10 20\n1 x 5 5\n0 0 0 0\n", 1},
        {"zone index 27", Map("1 3 10 20\n", "27 6 1 1 0 0 0 0 0 0 0\n0\n"), 1},
        {"negative zone index", Map("1 3 10 20\n", "-1 6 1 1 0 0 0 0 0 0 0\n0\n"), 1},
        {"zone port past the ports", Map("1 3 10 20\n", "5 6 1 1 0 0 0 0 0 0 2\n0\n"), 1},
        {"zone size 262 (not cut to 6)", Map("1 3 10 20\n", "5 262 1 1 0 0 0 0 0 0 1\n0\n"), 1},
        {"zone link 27", Map("1 3 10 20\n", "5 6 1 1 27 0 0 0 0 0 1\n0\n"), 1},
        {"zone nation 5", Map("1 3 10 20\n", "5 6 1 1 0 0 0 0 0 5 1\n0\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        InitMapLayers();
        // Each case has to log its own single message.
        DataMessageLog().clear();
        EXPECT_FALSE(Load(c.text));
        ExpectFailed();
        EXPECT_EQ(PortCount(), c.portsRead);
        // A bad size is found before any port is read and leaves the default of 96. Later damage
        // keeps the size from the file and the ports read up to that point.
        if (c.portsRead == 0) {
            EXPECT_EQ(GMapSizeX, 96);
        } else {
            EXPECT_EQ(GMapSizeX, 40);
            EXPECT_EQ(GPorts[1].Owner, 1);
            // The tile is looked up through the port's own position, because the case with 26
            // ports puts port 1 at 1,2 and not at 10,20.
            EXPECT_EQ(GMap(GPorts[1].X, GPorts[1].Y), 3900);
        }
    }
}

// Size and tiles stay, but the port count, which is held in GPorts[0].X, drops from 3 to 0 even
// though there is no file to read.
TEST_F(MapFileTest, MissingFileLeavesTheMapAsItWas) {
    GMapSizeX = 80;
    GMapSizeY = 70;
    InitMapLayers();
    GPorts[0].X = 3;
    EXPECT_FALSE(LoadMapFile(12));
    ExpectFailed();
    EXPECT_EQ(GMapSizeX, 80);
    EXPECT_EQ(GMapSizeY, 70);
    EXPECT_EQ(GMap(8, 1), 4100);
    EXPECT_EQ(GMap(1, 1), 0);
    EXPECT_EQ(PortCount(), 0);
}

// Number 0 counts as success without a file. Unlike a missing file it leaves the port count alone,
// along with objects and zones.
TEST_F(MapFileTest, MapZeroDoesNothing) {
    GPorts[0].X = 2;
    GPorts[1].Owner = 2;
    GMapObjectCount = 4;
    GZoneCount = 3;
    EXPECT_TRUE(LoadMapFile(0));
    EXPECT_EQ(PortCount(), 2);
    EXPECT_EQ(GPorts[1].Owner, 2);
    EXPECT_EQ(GMapObjectCount, 4);
    EXPECT_EQ(GZoneCount, 3);
    EXPECT_TRUE(DataMessageLog().empty());
}

// Folders and file are written in lower case, so on a case-sensitive file system an exact name
// match would not find them.
TEST_F(MapFileTest, FileNamesMatchWithoutRegardToCase) {
    dir.WriteText("baze/zem/f40_ost.txt", Map("1 101 3 3\n"));
    EXPECT_TRUE(LoadMapFile(40));
    EXPECT_EQ(GMap(3, 3), 100);
}

// The owner comes from the port's code on every read, so changes made during play are lost, and
// the count stays 2 instead of growing to 4.
TEST_F(MapFileTest, LoadingTwiceResetsPortOwners) {
    const std::string text = Map("1 3 10 20\n1 4 12 20\n");
    ASSERT_TRUE(Load(text));
    GPorts[2].Owner = 1;
    GPorts[2].TakenBySide1 = 1;
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(PortCount(), 2);
    EXPECT_EQ(GPorts[2].Owner, 2);
    EXPECT_EQ(GPorts[2].TakenBySide1, 0);
}

TEST_F(MapFileTest, AHookShowsTheMessageInsteadOfTheLog) {
    std::string shown;
    SetDataMessageHook([&](const std::string& text) { shown = text; });
    // No file was written for map 13, so this load must report an error.
    EXPECT_FALSE(LoadMapFile(13));
    // The hook refers to a local string and would outlive it. Removing it also sends later
    // messages back to the log, where other tests look for them.
    SetDataMessageHook({});
    EXPECT_EQ(shown, "FATAL ERROR LOADING FILE");
    EXPECT_TRUE(DataMessageLog().empty());
}
