// The order of the set-up's random draws, pinned on a tiny battle whose every
// expected value was worked out from the generator and the placement rules,
// not taken from a run.
#include <gtest/gtest.h>

#include "data/placement.h"
#include "setup_fixture.h"

using setup_test::ForceEntry;
using setup_test::NameBlock;
using setup_test::SetupFixture;

namespace {

// 20 x 20 sea; grid lines on columns and rows 8 and 16.
// Player port (2, 18) with land at (1, 17..20), (2, 19..20), (3, 19).
// Computer port (19, 18) with land at (20, 17..20), (19, 19), (18, 19).
// Land at (15, 14) and an islet at (4, 12), (5, 12), (4, 13).
// Zones: home 1 (navy 1, edge 0) at (1, 1); home 2 (navy 2, edge 4) at (15, 1);
// mission zones 5 (size 8) at (1, 9) and 6 (size 8) at (9, 9); port zone 7
// (size 6) at (14, 14) holding port 2.
std::string TinyMap() {
    std::string m = "20 20 size\n1 3 2 18 port\n1 4 19 18 port\n";
    const int land[][2] = {{1, 17}, {1, 18}, {1, 19}, {2, 19}, {3, 19},  {1, 20}, {2, 20}, {20, 17}, {20, 18},
                           {20, 19}, {19, 19}, {18, 19}, {20, 20}, {15, 14}, {4, 12}, {5, 12}, {4, 13}};
    for (const auto& c : land) m += "1 13 " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " land\n";
    m += "0 0 0 0 end\n1 zones\n2\n3\n";
    m += "1 0 1 1 0 0 0 0 0 1 0\n";
    m += "2 4 15 1 0 0 0 0 0 2 0\n";
    m += "3 0 0 0 0 0 0 0 0 3 0\n";
    m += "4 0 0 0 0 0 0 0 0 4 0\n";
    m += "5 8 1 9 0 0 0 0 0 1 0\n";
    m += "6 8 9 9 0 0 0 0 0 1 0\n";
    m += "7 6 14 14 0 0 0 0 0 1 2\n";
    return m + "0\n";
}

class DrawOrder : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        WriteMap(TinyMap());
        // Player: two destroyers (type 40), a fighter (80). Computer: groups of
        // a destroyer 40, a destroyer 43, a heavy cruiser 56, a fighter 80.
        WriteForces(ForceEntry(10, {{40, 2, 0, 0}, {80, 1, 0, 0}}) +
                    ForceEntry(11, {{40, 1, 0, 0}, {43, 1, 0, 0}, {56, 1, 0, 0}, {80, 1, 0, 0}}));
        // Names "<class>-<k>": 10 to a block, 20 for class 56.
        setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NUSA.TXT", NameBlock(40, 10) + NameBlock(80, 10));
        setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NGER.TXT",
                              NameBlock(40, 10) + NameBlock(43, 10) + NameBlock(56, 20) + NameBlock(80, 10));
        GScenario.SpreadClass1 = 140;  // types 40..49 go to the mission zones
        GScenario.GarrisonPorts = 1;
        GScenario.PortDefence = 200;
        GScenario.PortDefenceKinds = 3;
        plat::SetClock(&at9);
    }
    // 09:00:03.119; every reading moves it on by 3 ms, so reading k seeds 32403119 + 3k.
    plat::TestClock at9{32'403'119, 3};
};

struct Expected {
    std::uint16_t id;
    int type;
    const char* name;
    int x, y, heading, zona;
};

}  // namespace

// Random(N) advances seed := seed * 134775813 + 1 (mod 2^32) and gives
// (N * seed) div 2^32. Each re-seed reads the clock: reading k sets the seed to
// 32403119 + 3k. The draws, in order:
//  names (one re-seed per draw; a name a live unit of the side bears is drawn again)
//   1  32403122 Random(10)=0  60001 "40-1"
//   2  32403125 Random(10)=0  60002 "40-1", borne by 60001
//   3  32403128 Random(10)=1  60002 "40-2"
//   4  32403131 Random(10)=2  60003 "80-3"
//   5  32403134 Random(10)=3  60201 "40-4"
//   6  32403137 Random(10)=4  60202 "43-5"
//   7  32403140 Random(20)=11 60203 "56-12"
//   8  32403143 Random(10)=6  60204 "80-7"
//  mission zones: groups 1 and 2 match; zones 5 and 6 take groups, so cap 1.
//  A zone is drawn after one re-seed until it is not a port zone; a zone that
//  already holds cap groups sends the draw back to the re-seed.
//   9  32403146 Random(3)=2 zone 7 (port zone), Random(3)=1 zone 6: group 1
//  10  32403149 Random(2)=1 Random(2)=1 Random(5)=1 Random(5)=2: (13+1, 13+2) = (14, 15)
//  11  32403152 Random(3)=2 zone 7, Random(3)=1 zone 6, which is full
//  12  32403155 Random(3)=0 zone 5: group 2; cap becomes 2
//  13  32403158 Random(2)=0 Random(2)=0 Random(5)=1 Random(5)=0: (5-1, 13-0) = (4, 13), land
//  14  32403161 Random(2)=0 Random(2)=1 Random(5)=1 Random(5)=1: (5-1, 13+1) = (4, 14)
//  garrison of port 2 (zone 7): only group 3 is still home and may go
//  15  32403164 Random(4)=1 group 2 (in zone 5)
//  16  32403167 Random(4)=1 group 2
//  17  32403170 Random(4)=2 group 3: its cruiser walks from (15, 15) east; (15, 14)
//      above it is land, so it stands at (16, 15), its stern at (16, 14)
//  aircraft: a port is drawn until it is the side's own, then a land cell near it
//  18..22 Random(2)=1 port 2, not the player's; 23 32403188 Random(2)=0 port 1
//  24  32403191 Random(19)=3: near (2, 18) the rings k = 1..3 list
//      (1,17) (1,18) (1,19) (2,19) (3,19) | (1,17) (1,18) (1,19) (1,20) (2,19) (2,20) (3,19) | the same 7;
//      entry 4 = (2, 19)
//  25..27 Random(2)=0 port 1, not the computer's; 28 32403203 Random(2)=1 port 2
//  29  32403206 Random(17)=10: near (19, 18) the rings list
//      (18,19) (19,19) (20,17) (20,18) (20,19) | (18,19) (19,19) (20,17) (20,18) (20,19) (20,20) | the same 6;
//      entry 11 = (20, 20)
//  port artillery 200 with 3 kinds: 2 units, a third when Random(101) <= 0
//  30  32403209 Random(101)=73: 2 units; Random(3)=2: type 106
//  31  32403212 Random(15)=12: the lists above without the fighter's (20, 20); entry 13 = (20, 17)
//      then, without re-seeding, Random(3)=0: type 100
//  32  32403215 Random(12)=11: without (20, 17) as well; entry 12 = (20, 19)
// Home zones fill without draws: the player's pair of columns 1, 2 from the top
// (60001 (1, 1), 60002 (2, 1), heading 0); the computer's columns 19, 20 first
// (60201 (19, 1), 60202 (20, 1), and the cruiser's bow on the left of row 2).
TEST_F(DrawOrder, TinyBattleGetsTheWorkedOutPlacesAndNames) {
    ASSERT_TRUE(SetUpMission());
    CreatePortArtillery(GScenario.PortDefence, GScenario.PortDefenceKinds);

    const Expected want[] = {
        {60001, 40, "40-1", 1, 1, 0, 0},    {60002, 40, "40-2", 2, 1, 0, 0},    {60003, 80, "80-3", 2, 19, 6, 1},
        {60201, 40, "40-4", 14, 15, 2, 6},  {60202, 43, "43-5", 4, 14, 2, 5},   {60203, 56, "56-12", 16, 15, 2, 7},
        {60303, 56, "", 16, 14, 2, 0},      {60204, 80, "80-7", 20, 20, 6, 2},  {60205, 106, "", 20, 17, 0, 0},
        {60206, 100, "", 20, 19, 0, 0},
    };
    for (const Expected& e : want) {
        const TUnitRec& u = GUnits[e.id];
        EXPECT_EQ(u.TIP, e.type) << e.id;
        std::string name = u.IME.Str();
        while (!name.empty() && name.back() == ' ') name.pop_back();
        EXPECT_EQ(name, e.name) << e.id;
        EXPECT_EQ(u.X, e.x) << e.id;
        EXPECT_EQ(u.Y, e.y) << e.id;
        EXPECT_EQ(u.Heading, e.heading) << e.id;
        if (e.id != 60303) {
            EXPECT_EQ(u.ZONA, e.zona) << e.id;
        }
        EXPECT_EQ(GMap(e.x, e.y), e.id) << e.id;
    }
    EXPECT_EQ(GNOBROD, 3);
    EXPECT_EQ(GComputerUnitCount, 6);
    EXPECT_EQ(GGroups[1].Zone, 6);
    EXPECT_EQ(GGroups[2].Zone, 5);
    EXPECT_EQ(GGroups[3].Zone, 7);
    EXPECT_EQ(GGroups[4].Zone, 2);
    // The cruiser's home cells are sea again.
    EXPECT_EQ(GMap(19, 2), 0);
    EXPECT_EQ(GMap(20, 2), 0);
    // Every reading of the clock was one of the re-seeds above.
    EXPECT_EQ(at9.Now(), 32'403'119u + 3u * 32u);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
}
