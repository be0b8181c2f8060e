/*
 * Checks the unit type table, the sets and counters built with it, the ring offsets and the range
 * masks against fixed numbers. The tables are globals, so each test builds what it reads and can
 * run alone or in any order. Several tests build twice, to show that a rebuild starts afresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/game_state.h"
#include "data/unit_types.h"

namespace {

// One expected table entry. The id is the key: the code isn't unique, as "BH" stands for both 66
// and 87.
struct Row {
    int id;
    const char* code;
    const char* name;
    int speed, range, armour, fire, price, corner, sprite, icon;
    float radius;
    int special;
};

// The whole table, as the game's rules rely on it.
const Row kExpected[] = {
    {2, "TL", "Light Transporter", 3, 0, 3, 0, 25, 0, 29, 23, 0, 0},
    {3, "TR", "Transporter", 3, 0, 4, 0, 25, 0, 29, 22, 0, 0},
    {6, "TH", "Heavy Transporter", 2, 0, 5, 0, 25, 0, 29, 21, 0, 0},
    {10, "SL", "Light Submarine", 3, 1, 3, 2, 50, 0, 28, 14, 1, 0},
    {13, "SU", "Submarine", 2, 1, 4, 3, 55, 0, 11, 13, 1, 0},
    {16, "SH", "Heavy Submarine", 2, 1, 5, 3, 60, 0, 11, 12, 1, 0},
    {18, "SF", "Fleet Submarine", 3, 1, 5, 3, 70, 0, 37, 17, 1, 0},
    {20, "CO", "Corvette", 2, 0, 3, 2, 30, 0, 10, 16, 0.6f, 0},
    {23, "PB", "Patrol Boat", 2, 0, 3, 1, 20, 0, 30, 32, 0.6f, 0},
    {26, "TB", "Torpedo Boat", 3, 0, 3, 2, 25, 0, 30, 29, 0.6f, 0},
    {30, "FR", "Frigate", 2, 0, 4, 2, 35, 0, 10, 15, 0.6f, 0},
    {40, "DL", "Light Destroyer", 4, 1, 4, 2, 45, 0, 4, 11, 1, 0},
    {43, "DE", "Destroyer", 3, 1, 5, 2, 50, 0, 4, 10, 1, 0},
    {46, "DH", "Heavy Destroyer", 3, 1, 6, 3, 55, 0, 4, 9, 1, 0},
    {48, "DF", "Fleet Destroyer", 4, 1, 5, 3, 62, 0, 34, 36, 1, 0},
    {50, "CL", "Light Cruiser", 4, 2, 6, 2, 75, 2, 16, 8, 1.6f, 108},
    {51, "CE", "Escort Cruiser", 2, 2, 5, 2, 55, 2, 43, 27, 1.6f, 111},
    {52, "CA", "AntiSub Cruiser", 3, 2, 6, 2, 65, 2, 45, 28, 1.6f, 110},
    {53, "CR", "Cruiser", 3, 2, 7, 3, 80, 2, 14, 7, 1.6f, 107},
    {54, "CS", "Hvy AntiSub Cruiser", 3, 2, 7, 3, 85, 2, 21, 42, 1.6f, 109},
    {56, "CH", "Heavy Cruiser", 3, 2, 8, 4, 90, 2, 5, 6, 1.6f, 106},
    {58, "CF", "Fleet Cruiser", 4, 2, 6, 5, 100, 2, 41, 37, 1.6f, 105},
    {60, "BC", "BattleCruiser", 4, 3, 8, 3, 105, 1, 12, 5, 2, 103},
    {63, "BB", "Battleship", 3, 3, 10, 4, 105, 1, 2, 4, 2, 102},
    {66, "BH", "Heavy Battleship", 3, 3, 10, 5, 120, 1, 23, 3, 2, 101},
    {68, "BF", "Fleet Battleship", 4, 3, 9, 5, 135, 1, 38, 38, 2, 100},
    {70, "AL", "Light Air. Carrier", 4, 5, 6, 2, 125, 3, 26, 2, 3, 116},
    {71, "AE", "Escort Air.Carrier", 2, 5, 5, 2, 95, 3, 51, 25, 3, 117},
    {72, "AA", "AntiSub Air.Carrier", 3, 5, 6, 2, 118, 3, 31, 26, 3, 114},
    {73, "AC", "Air. Carrier", 3, 5, 8, 3, 140, 3, 18, 1, 3, 113},
    {74, "AV", "Fast Air. Carrier", 5, 5, 6, 2, 130, 3, 49, 43, 3, 115},
    {76, "AH", "Heavy Air.Carrier", 3, 5, 8, 4, 150, 0, 0, 0, 3, 112},
    {78, "AF", "Fleet Air.Carrier", 3, 5, 7, 5, 165, 0, 47, 24, 3, 104},
    {80, "FT", "Figher", 5, 1, 5, 2, 75, 0, 7, 20, 1, 0},
    {81, "FL", "Long Range Figher", 7, 1, 5, 2, 82, 0, 35, 40, 1, 0},
    {82, "NA", "AntiSub Naval", 5, 1, 5, 2, 80, 0, 9, 31, 1, 0},
    {83, "NV", "Naval", 6, 1, 6, 3, 85, 0, 9, 19, 1, 0},
    {84, "NL", "Long Range Naval", 7, 1, 6, 3, 90, 0, 36, 39, 1, 0},
    {86, "BO", "Bomber", 7, 2, 8, 3, 95, 0, 20, 18, 1.6f, 0},
    {87, "BH", "Heavy Bomber", 7, 2, 7, 4, 105, 0, 40, 41, 1.6f, 0},
    {88, "BS", "Strategic Bomber", 7, 3, 8, 4, 113, 0, 8, 30, 2, 0},
    {90, "XL", "Light Auxiliary", 4, 0, 4, 0, 70, 0, 33, 35, 0, 0},
    {93, "XS", "Auxiliary ship", 3, 0, 6, 0, 90, 0, 33, 34, 0, 0},
    {96, "XH", "Heavy Auxiliary", 3, 0, 8, 0, 110, 0, 33, 33, 0, 0},
    {100, "PL", "Light Port Artillery", 0, 3, 3, 2, 25, 0, 25, 0, 2, 0},
    {103, "PA", "Port Artillery", 0, 4, 4, 3, 30, 0, 25, 0, 2, 0},
    {106, "PH", "Heavy Port Artillery", 0, 5, 5, 3, 35, 0, 25, 0, 2, 0},
};

}  // namespace

TEST(UnitTypes, TableHoldsTheFortySevenTypes) {
    InitUnitTypes();
    int defined = 0;
    // Counts over the whole id range, so a type defined under an id that isn't in the list fails
    // here, although the loop below would never look at it.
    for (int id = 0; id <= 150; ++id) defined += GUnitTypes[id].Defined() ? 1 : 0;
    EXPECT_EQ(defined, 47);
    for (const Row& r : kExpected) {
        const TUnitType& t = GUnitTypes[r.id];
        // Adds the id to any failure message below, since the compared values alone don't tell the
        // row.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(t.Code.Str(), r.code);
        EXPECT_EQ(t.Name.Str(), r.name);
        EXPECT_EQ(t.Speed, r.speed);
        EXPECT_EQ(t.RangeClass, r.range);
        EXPECT_EQ(t.Armour, r.armour);
        EXPECT_EQ(t.Fire, r.fire);
        EXPECT_EQ(t.Price, r.price);
        EXPECT_EQ(t.CornerSet, r.corner);
        EXPECT_EQ(t.SpriteRow, r.sprite);
        EXPECT_EQ(t.IconIndex, r.icon);
        // Radii such as 0.6 and 1.6 have no exact binary form, so they are compared with a small
        // tolerance.
        EXPECT_FLOAT_EQ(t.CircleRadius, r.radius);
        EXPECT_EQ(t.SpecialGroup, r.special);
    }
}

TEST(UnitTypes, UndefinedIdsAreEmptyAndABuildTwiceIsTheSame) {
    InitUnitTypes();
    // A second build that added to the first would double the counters, 18 groups becoming 36, and
    // fail the checks at the end.
    InitUnitTypes();
    // Both ends of the id range, gaps between defined types, and ids just past the last one, 106.
    for (int id : {0, 1, 4, 107, 109, 150}) {
        EXPECT_FALSE(GUnitTypes[id].Defined()) << id;
        EXPECT_TRUE(GUnitTypes[id].Name.Empty()) << id;
        EXPECT_EQ(GUnitTypes[id].Speed, 0) << id;
    }
    EXPECT_EQ(GExtraSpecialTypes, 6);
    // Matches the expected table, where 18 types have a special group other than 0, each number
    // from 100 to 117 once.
    EXPECT_EQ(GSpecialShipGroups, 18);
    EXPECT_EQ(GSpecialShipTypes.count(), 18u);
}

TEST(UnitTypes, SensorSetsDecideWhoSeesSubmarinesAndAircraft) {
    InitUnitTypes();
    // Type 72 is in one set and not in the other, which shows that the two are filled separately;
    // type 13 is in neither.
    EXPECT_TRUE(GAntiSubTypes.test(72));
    EXPECT_FALSE(GAntiAirTypes.test(72));
    EXPECT_FALSE(GAntiSubTypes.test(13));
    EXPECT_FALSE(GAntiAirTypes.test(13));
    // The sizes catch a type wrongly added or dropped that the samples above don't name.
    EXPECT_EQ(GAntiSubTypes.count(), 10u);
    EXPECT_EQ(GAntiAirTypes.count(), 12u);
}

TEST(UnitTypes, RingOffsetsGrowOutwardFromTheCentre) {
    InitUnitTypes();
    // The list counts from 1, and its first entry is the centre cell itself.
    EXPECT_EQ(GRingOffsets[1].dx, 0);
    EXPECT_EQ(GRingOffsets[1].dy, 0);
    EXPECT_EQ(GRingOffsets[2].dy, -1);
    EXPECT_EQ(GRingOffsets[21].dx, -2);
    // Samples at 21 and 37 pin the order, not just the contents: those are also the cell counts of
    // range classes 3 and 5 in the mask test below.
    EXPECT_EQ(GRingOffsets[21].dy, -1);
    EXPECT_EQ(GRingOffsets[37].dx, -3);
    EXPECT_EQ(GRingOffsets[37].dy, 1);
}

TEST(RangeMasks, CellCountsAndSymmetry) {
    BuildRangeMasks();
    BuildRangeMasks();  // building again changes nothing
    const int expected[6] = {5, 9, 13, 21, 25, 37};
    for (int c = 0; c < 6; ++c) {
        int n = 0;
        // Looks at 7 x 7 = 49 cells around the centre, enough for the widest class with its reach
        // of 3.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                n += GRangeMasks[c].At(dx, dy) ? 1 : 0;
                // Swapping dx and dy mirrors the mask across its diagonal; left against right
                // isn't compared here.
                EXPECT_EQ(GRangeMasks[c].At(dx, dy), GRangeMasks[c].At(dy, dx));
            }
        EXPECT_EQ(n, expected[c]) << "class " << c;
        EXPECT_TRUE(GRangeMasks[c].At(0, 0));
    }
    // Class 3 has 21 cells, which fits a 5 x 5 square without its four corners, so (2, 2) is out.
    EXPECT_FALSE(GRangeMasks[3].At(2, 2));
    // Class 5 has 37 = 25 + 4 x 3 cells: the full 5 x 5 square and three more on each side, so at
    // distance 3 the offset across may be 1 but not 2.
    EXPECT_TRUE(GRangeMasks[5].At(3, 1));
    EXPECT_FALSE(GRangeMasks[5].At(3, 2));
}
