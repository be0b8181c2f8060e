#include <gtest/gtest.h>

#include "data/battle_window_state.h"
#include "data/map_file.h"
#include "data/purchase_rows.h"
#include "platform/file_cache.h"
#include "setup_fixture.h"
#include "support/recording_display.h"

using setup_test::SetupFixture;

namespace {

class UnitCreation : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        InitMapLayers();
        ASSERT_TRUE(LoadMapFile(1));
    }
    std::uint16_t Make(std::uint16_t id, std::uint8_t type) {
        EXPECT_TRUE(CreateUnit(id, type, 0));
        return id;
    }
};

}  // namespace

TEST_F(UnitCreation, TwoCellShipsInHomeZonesOfBothEdges) {
    // Navy 1's zone is on the left edge (code 0), navy 2's on the right (code 4).
    Make(60001, 56);
    EXPECT_EQ(GUnits[60001].Heading, 0);
    EXPECT_EQ(GUnits[60001].X, 2);
    EXPECT_EQ(GUnits[60101].X, 1);
    EXPECT_EQ(GUnits[60101].Y, GUnits[60001].Y);
    EXPECT_EQ(GUnits[60101].TIP, 56);
    EXPECT_EQ(GUnits[60101].BMP, GUnits[60001].BMP + 1);
    EXPECT_EQ(GUnits[60001].VID, 1);
    Make(60201, 56);
    EXPECT_EQ(GUnits[60201].Heading, 4);
    EXPECT_EQ(GUnits[60201].X, 39);  // columns 39/40 first
    EXPECT_EQ(GUnits[60301].X, 40);
    EXPECT_EQ(GUnits[60201].VID, 0);
    EXPECT_EQ(GComputerSpentPP, GUnitTypes[56].Price);
    // A one-cell unit takes the left cell of the first pair, from the top.
    Make(60002, 40);
    EXPECT_EQ(GUnits[60002].X, 1);
    EXPECT_EQ(GUnits[60002].Y, 6);
    // Aircraft stay off the map.
    Make(60003, 80);
    EXPECT_EQ(GUnits[60003].X, 0);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
}

TEST_F(UnitCreation, FullHomeZoneSpillsOverAndAFullMapCreatesNothing) {
    // 36 cells of the own block, then the block moved inwards (no ally zone), then the nearest sea.
    for (int i = 1; i <= 70; ++i) Make(static_cast<std::uint16_t>(60000 + i), 40);
    GNOBROD = 70;
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
    for (int i = 37; i <= 60; ++i) EXPECT_GE(GUnits[60000 + i].X, 5) << i;  // the shifted block

    // Undefined home zones (navies 3 and 4 have no corner) are no home zones:
    // a British unit uses the US block as its ally's.
    GPlayerNation = naBritain;
    Make(60071, 20);
    EXPECT_GE(GUnits[60071].X, 1);

    // A map with no sea left: the unit is not created and the set-up says so.
    for (int x = 1; x <= GMapSizeX; ++x)
        for (int y = 1; y <= GMapSizeY; ++y)
            if (!IsUnitId(GMap(x, y))) GMap(x, y) = 55500;
    GSetUpReport = TSetUpReport{};
    const std::uint16_t spent = GComputerSpentPP;
    EXPECT_FALSE(CreateUnit(60201, 40, 1));
    EXPECT_EQ(GUnits[60201].Alive, 0);
    EXPECT_EQ(GComputerSpentPP, spent);
    EXPECT_EQ(GSetUpReport.unitsNotCreated, 1);
}

TEST_F(UnitCreation, TopAndBottomEdgeHomeZones) {
    WriteMap("40 40\n0 0 0 0\n1\n2\n3\n1 2 10 1 0 0 0 0 0 1 0\n2 6 10 35 0 0 0 0 0 2 0\n0\n");
    InitMapLayers();
    ASSERT_TRUE(LoadMapFile(1));
    Make(60001, 56);
    EXPECT_EQ(GUnits[60001].Heading, 2);
    EXPECT_EQ(GUnits[60101].X, GUnits[60001].X);
    EXPECT_EQ(GUnits[60101].Y, GUnits[60001].Y - 1);
    Make(60201, 56);
    EXPECT_EQ(GUnits[60201].Heading, 6);
    EXPECT_EQ(GUnits[60301].Y, GUnits[60201].Y + 1);
    EXPECT_GE(GUnits[60201].Y, 35);
}

TEST_F(UnitCreation, NamesAreDrawnWithoutRepeats) {
    std::set<std::string> seen;
    for (int i = 1; i <= 20; ++i) {
        Make(static_cast<std::uint16_t>(60000 + i), 40);
        seen.insert(GUnits[60000 + i].IME.Str());
    }
    EXPECT_EQ(seen.size(), 20u);
    Make(60021, 40);
    EXPECT_EQ(GUnits[60021].IME.Str().substr(0, 2), "M-");
    EXPECT_EQ(GUnits[60001].IME.Str().size(), 15u);  // the field's first 15 characters

    // Types 90, 93 and 96 share class 93; type 78 draws from class 20.
    EXPECT_EQ(NameClassOfType(90), 93);
    EXPECT_EQ(NameClassOfType(96), 93);
    EXPECT_EQ(NameClassOfType(78), 20);
    EXPECT_EQ(NameClassOfType(40), 40);
}

TEST_F(UnitCreation, NameBlockSizeAndReusedSlots) {
    setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NUSA.TXT",
                          setup_test::NameBlock(39, 10) + setup_test::NameBlock(40, 10) + setup_test::NameBlock(46, 15));
    std::set<std::string> seen;
    for (int i = 1; i <= 11; ++i) {
        Make(static_cast<std::uint16_t>(60000 + i), 40);
        seen.insert(GUnits[60000 + i].IME.Str());
    }
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(GUnits[60011].IME.Str().substr(0, 2), "M-");  // only 10 names count

    // A destroyed unit's slot: its old name is taken while the new one is drawn.
    setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NUSA.TXT", setup_test::NameBlock(46, 15));
    Make(60030, 46);
    const std::string old = GUnits[60030].IME.Str();
    for (int k = 0; k < 5; ++k) {
        GMap(GUnits[60030].X, GUnits[60030].Y) = GUnits[60030].POZADINA;
        GUnits[60030].X = 0;
        GUnits[60030].Alive = 0;
        Make(60030, 46);
        EXPECT_NE(GUnits[60030].IME.Str(), old);
    }
    // A class no block carries is a file error.
    EXPECT_THROW(GenerateUnitName(60001), plat::FileError);
    std::filesystem::remove(dir / "BAZE" / "IME" / "F30_NUSA.TXT");
    EXPECT_THROW(GenerateUnitName(60030), plat::FileError);
}

TEST_F(UnitCreation, PurchasesFillHolesAndStopAtTheLastPlayerSlot) {
    for (int i = 1; i <= 5; ++i) Make(static_cast<std::uint16_t>(60000 + i), 20);
    GNOBROD = 5;
    GMap(GUnits[60002].X, GUnits[60002].Y) = GUnits[60002].POZADINA;
    GUnits[60002].Alive = 0;
    GUnits[60002].X = 0;
    GPurchaseCounts.Fill(0);
    GPurchaseCounts[UnitTypeToPurchaseRow(40)] = 2;
    GPurchaseCounts[UnitTypeToPurchaseRow(80)] = 1;
    GAirPlacement = 0;
    BattleDisplay().SetAirPlacementTimer(false);
    CreatePurchasedUnits();
    EXPECT_EQ(GUnits[60002].TIP, 40);
    EXPECT_EQ(GUnits[60006].TIP, 40);
    EXPECT_EQ(GUnits[60007].TIP, 80);
    EXPECT_EQ(GUnits[60007].X, 0);
    EXPECT_EQ(GNOBROD, 7);
    EXPECT_EQ(GNOAVION, 1);
    EXPECT_EQ(GAirPlacement, 1);
    EXPECT_TRUE(BattleView().airPlacementTimer);

    // With 89 live units no slot is left: nothing is created and nothing paid.
    for (int i = 8; i <= 89; ++i) {
        GUnits[60000 + i].Alive = 1;
        GUnits[60000 + i].TIP = 80;
    }
    EXPECT_EQ(PlayerSlotsLeftForPurchase(), 0);
    GPurchaseCounts.Fill(0);
    GPurchaseCounts[UnitTypeToPurchaseRow(40)] = 1;
    GPlayerPP = 0;
    CreatePurchasedUnits();
    EXPECT_EQ(GUnits[60090].Alive, 0);
    EXPECT_EQ(GPlayerPP, GUnitTypes[40].Price);
    EXPECT_EQ(GNOBROD, 89);
    GPurchaseCounts.Fill(0);
}

// The 4-character field of a name line: blanks around the number, one sign at
// most, digits only. Any other field on the way to the block is a file error.
// The rewrites keep the file's size within the clock tick of its time stamp, so
// the kept copy is forgotten each time.
TEST_F(UnitCreation, NameLineFieldsAreNumbersOrErrors) {
    const std::string block = setup_test::NameBlock(40, 10);
    const std::string rest = block.substr(block.find('\n'));  // the block without its header's field
    for (const char* field : {"  40", "40  ", "+40 ", "\t40\t", "0040", " 40"}) {
        setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NUSA.TXT", std::string("  -7 x\n") + field + rest);
        plat::ForgetCachedFiles();
        GUnits[60001] = TUnitRec{};
        GUnits[60001].Alive = 1;
        GUnits[60001].TIP = 40;
        EXPECT_NO_THROW(GenerateUnitName(60001)) << '"' << field << '"';
        EXPECT_EQ(GUnits[60001].IME.Str().substr(0, 3), "40-") << '"' << field << '"';
    }
    for (const char* field : {" 4 0", "40x ", "  - ", "  + ", "+-40", "4.0 ", "    ", "\x1A" "40 "}) {
        setup_test::WriteText(dir / "BAZE" / "IME" / "F30_NUSA.TXT", std::string(field) + " x\n" + block);
        plat::ForgetCachedFiles();
        EXPECT_THROW(GenerateUnitName(60001), plat::FileError) << '"' << field << '"';
    }
}
