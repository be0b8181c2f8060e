/*
 * Checks the battle data that the content tools build, from single helpers up to the game's own
 * set-up. The BattleFolder tests share one built folder and must leave it unchanged, so the test
 * that breaks things works on copies. The map and force tests use small texts made in place and
 * touch no files. The last test builds a folder of its own and starts the battles from it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/scenario.h"
#include "platform/binary_io.h"
#include "tools/battle_content.h"
#include "tools/builders.h"
#include "tools/land_tiles.h"

namespace fs = std::filesystem;
using namespace tools::battle;

namespace {

// Two steps up from this source file, then down to tools/content. The path is fixed at compile
// time, so the source tree must still be there when the tests run.
const std::string kContent = (fs::path(__FILE__).parent_path().parent_path() / "tools" / "content").string();

// One freshly built battle folder for the whole suite.
class BattleFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time apart, and the removal below
        // clears what an earlier process with the same id may have left.
        dir_ = (fs::temp_directory_path() / ("tallorn_battle_content_" + std::to_string(::getpid()))).string();
        fs::remove_all(dir_);
        tools::BuildBattleContent(kContent, dir_);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::vector<TScenarioRec> Records() {
        const auto bytes = plat::ReadFileBytes(dir_ + "/BAZE/SCEN/SCENARIO.FLS");
        std::vector<TScenarioRec> v;
        // Bytes after the last whole record are ignored, so a cut file shows up as a smaller
        // count.
        for (std::size_t off = 0; off + kScenarioRecBytes <= bytes.size(); off += kScenarioRecBytes)
            v.push_back(DecodeScenarioRecord(bytes.data() + off, kScenarioRecBytes));
        return v;
    }
    static std::vector<std::string> Problems(const std::string& dir) {
        std::vector<std::string> p;
        tools::ValidateBattleContent(dir, p);
        return p;
    }
    static std::string dir_;
};
std::string BattleFolder::dir_;

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

}  // namespace

TEST_F(BattleFolder, BuiltFolderValidates) {
    const auto p = Problems(dir_);
    EXPECT_TRUE(p.empty()) << Join(p);
}

TEST_F(BattleFolder, RecordsFollowTheShippedShape) {
    const auto recs = Records();
    // Indexes up to 75 follow, so a wrong count has to stop the test here. The order is 49
    // records, then 4 with the campaign codes, then 23 of objective kind 5: 49 + 4 + 23 = 76.
    ASSERT_EQ(recs.size(), 76u);
    std::map<int, int> kinds;
    int fixedRecords = 0, restricted = 0;
    for (std::size_t i = 0; i < 49; ++i) {
        kinds[recs[i].Objective1.Kind] += 1;
        if (recs[i].FixedUnits[0].X) ++fixedRecords;
    }
    for (const auto& r : recs) restricted += r.PurchaseRestriction != 0;
    // The four counts add up to the 49 records, and comparing whole maps also fails on a kind that
    // is not listed.
    EXPECT_EQ(kinds, (std::map<int, int>{{1, 16}, {2, 5}, {3, 22}, {4, 6}}));
    EXPECT_EQ(fixedRecords, 18);
    EXPECT_EQ(restricted, 8);
    const int campaignCodes[4] = {201, 205, 207, 209};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(recs[49 + static_cast<std::size_t>(k)].Code, campaignCodes[k]);
    for (std::size_t i = 53; i < 76; ++i) EXPECT_EQ(recs[i].Objective1.Kind, 5) << recs[i].Name.Str();
}

// Each broken copy of the folder must be reported.
TEST_F(BattleFolder, ValidatorReportsBrokenFolders) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> breakIt;
    };
    auto editRecord = [](const std::string& dir, int no, const std::function<void(TScenarioRec&)>& f) {
        const std::string path = dir + "/BAZE/SCEN/SCENARIO.FLS";
        auto bytes = plat::ReadFileBytes(path);
        // Record numbers start at 1: number 54 gives index 53, the first record of objective kind
        // 5. The record is written back to its own place, so the others keep their bytes.
        const std::size_t off = static_cast<std::size_t>(no - 1) * kScenarioRecBytes;
        TScenarioRec r = DecodeScenarioRecord(bytes.data() + off, kScenarioRecBytes);
        f(r);
        const auto one = EncodeScenarioRecord(r);
        std::copy(one.begin(), one.end(), bytes.begin() + static_cast<long>(off));
        plat::WriteFileBytes(path, bytes);
    };
    const std::vector<Case> cases = {
        {"adjacent codes", [&](const std::string& d) { editRecord(d, 1, [](TScenarioRec& r) { r.Code = 14; }); }},
        {"missing map", [](const std::string& d) { fs::remove(d + "/BAZE/ZEM/F170_OST.TXT"); }},
        {"short database", [](const std::string& d) { fs::resize_file(d + "/BAZE/SCEN/SCENARIO.FLS", 75 * 168); }},
        {"wrapping limits", [&](const std::string& d) { editRecord(d, 54, [](TScenarioRec& r) { r.Objective1.MajorLimit = 1; }); }},
        {"escort without ships", [&](const std::string& d) { editRecord(d, 3, [](TScenarioRec& r) { r.Objective1.UnitType = 26; }); }},
        {"fixed unit on land", [&](const std::string& d) { editRecord(d, 1, [](TScenarioRec& r) { r.FixedUnits[0].X = 24; r.FixedUnits[0].Y = 30; }); }},
        {"campaign of another navy", [&](const std::string& d) { editRecord(d, 50, [](TScenarioRec& r) { r.CampaignMissions[0] = 15; }); }},
        {"missing forces", [](const std::string& d) {
             std::ofstream(d + "/BAZE/TAKT.TXT", std::ios::trunc) << "0 nothing\r\n";
         }},
    };
    // Each case starts from a fresh copy, so one break cannot hide behind another. The check is
    // only that something is reported, not which problem; the text in what names a case that went
    // unnoticed.
    for (const Case& c : cases) {
        const std::string copy = dir_ + "_broken";
        fs::remove_all(copy);
        fs::copy(dir_, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        EXPECT_FALSE(Problems(copy).empty()) << c.what;
    }
    // The copy lies beside dir_, not inside it, so TearDownTestSuite would not remove it.
    fs::remove_all(dir_ + "_broken");
}

TEST(BattleMaps, DrawingBecomesMapFileForEitherSide) {
    // The 24 rows are 2 of land, one with port 1 in column 3, 19 of sea, one with port 2 in column
    // 22, and one ending in land at columns 23 and 24.
    const std::string src =
        "# test\nsize 24 24\nmap\n"
        + std::string(24, '#') + "\n" + std::string(24, '#') + "\n" + "##1" + std::string(21, '.') + "\n"
        + [] { std::string s; for (int i = 0; i < 19; ++i) s += std::string(24, '.') + "\n"; return s; }()
        + std::string(21, '.') + "2..\n" + std::string(22, '.') + "##\nend\nport 1 major allied\nport 2 minor axis\n"
          "home 1 0 1 8\nhome 2 4 19 8\nhome 3 0 1 14\nhome 4 4 19 14\npatrol 7 7 12\nportzones\n";
    const MapDrawing d = ParseMapDrawing(src, "test", 3);
    ASSERT_EQ(d.ports.size(), 2u);
    for (int variant : {30, 35}) {
        // Writing and reading back tests both directions at once. Variant 30 gives port 1 to owner
        // 1 and port 2 to owner 2; variant 35 swaps the owners, while port 1 keeps its class.
        const MapFile m = ReadMapFileText(WriteMapFileText(d, variant), "test", true);
        ASSERT_EQ(m.ports.size(), 2u);
        EXPECT_EQ(m.ports[0].owner, variant == 30 ? 1 : 2);
        EXPECT_EQ(m.ports[0].cls, 1);
        EXPECT_EQ(m.ports[1].owner, variant == 30 ? 2 : 1);
        // Inland cells come as straight land lines, coasts as their pieces.
        EXPECT_EQ(m.Cell(5, 1), 37000);
        // Row 2 is land with the sea of row 3 below it, so this cell is coast, while the cell
        // above it in row 1 has land on that side.
        EXPECT_EQ(m.Cell(5, 2), (542 + tools::land::CoastCode(4)) * 100);
        EXPECT_TRUE(m.Land(24, 24));
        EXPECT_EQ(m.zoneCount, 3);  // a patrol zone and two port zones
        EXPECT_EQ(m.zones[4].size, 12);
        EXPECT_EQ(m.ports[0].zone, 6);
        EXPECT_EQ(m.zones[0].links[0], 5);
    }
}

TEST(BattleTables, ForceEntriesAreFoundByTheirKeyOnly) {
    Force f{{63, 2, 43, 1}};
    const std::string text = "0 header\r\n" + ForceEntryText(40, "a", f) + ForceEntryText(41, "b", Force{{13, 3, 0, 0}});
    Force got;
    ASSERT_TRUE(FindForceEntry(text, 41, got));
    EXPECT_EQ(got[0].type1, 13);
    EXPECT_EQ(got[0].count1, 3);
    // The same variable is used again, so this lookup must replace what entry 41 left in it. The
    // size is 20 although the entry fills only the first place.
    ASSERT_TRUE(FindForceEntry(text, 40, got));
    EXPECT_EQ(got[0].type2, 43);
    EXPECT_EQ(got.size(), 20u);
    EXPECT_FALSE(FindForceEntry(text, 42, got));
}

#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/placement.h"
#include "data/unit_types.h"
#include "rules/battle_start.h"
#include "tests/setup_fixture.h"

// Every shipped battle sets up with the game's own set-up: every unit finds a
// cell, garrisons and aircraft find their ports, fixed units stand where the
// record puts them.
class ShippedBattleSetUp : public setup_test::SetupFixture {};

// Runs the set-up at difficulty 1 and 3 for each record whose mode is not 3. The content is built
// apart, then its BAZE tree is laid over the fixture's folder, replacing files of the same name.
TEST_F(ShippedBattleSetUp, EveryBattleSetsUpCleanly) {
    const std::string built = (fs::temp_directory_path() / ("tallorn_battle_setup_src_" + std::to_string(::getpid()))).string();
    fs::remove_all(built);
    tools::BuildBattleContent(kContent, built);
    fs::copy(built + "/BAZE", dir / "BAZE", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    plat::Bitmap(1445, 43 * 8).SaveToFile((dir / "BMP" / "MR_TEX.BMP").string());  // a row per theatre
    const auto bytes = plat::ReadFileBytes(built + "/BAZE/SCEN/SCENARIO.FLS");
    // Counts from 1, the numbering StartChosenBattle is given, and takes a record only when all
    // its bytes are there.
    for (std::size_t no = 1; no * kScenarioRecBytes <= bytes.size(); ++no) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + (no - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.Mode == 3) continue;
        for (std::uint8_t difficulty : {1, 3}) {
            SCOPED_TRACE(rec.Name.Str() + " difficulty " + std::to_string(difficulty));
            GDifficulty = difficulty;
            ASSERT_TRUE(StartChosenBattle(static_cast<std::uint8_t>(no), rec.Mode));
            EXPECT_EQ(GSetUpReport.unitsNotCreated, 0);
            EXPECT_EQ(GSetUpReport.unitsLeftInPlace, 0);
            EXPECT_EQ(GSetUpReport.aircraftUnplaced, 0);
            EXPECT_EQ(GSetUpReport.portsSkipped, 0);
            for (const TFixedUnitRec& f : rec.FixedUnits) {
                // An X of 0 marks an entry without a unit.
                if (!f.X) continue;
                const std::uint16_t v = GMap(f.X, f.Y);
                // Has to stop the test on failure, because the next line uses v as an index into
                // GUnits, which makes sense only for a cell that holds a unit number.
                ASSERT_GT(v, PlayerUnitBase);
                EXPECT_EQ(GUnits[v].TIP, f.Type);
            }
        }
    }
}
