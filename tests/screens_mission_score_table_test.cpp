// The score table files: damaged tables read as empty rows and stay as they
// were until a score enters; an entering score rewrites the whole file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "game_dir_fixture.h"
#include "platform/binary_io.h"
#include "platform/paths.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/mission_state.h"
#include "screens/score_tables.h"

namespace {

// Runs the score table functions against real files in a temporary game folder. A test builds rows
// with Row, turns them into file bytes with Bytes, sometimes damages single bytes, and writes the
// result; LoadScoreTable then fills the shared GScoreTable for the checks. InsertScore takes its
// row from global mission or campaign state, so that state has to be set first, and the tests load
// the table again before they look at the outcome. Positions from FindScorePosition count from 1,
// with 0 for no place, while GScoreTable is indexed from 0.
TScoreRec Row(const std::string& name, std::uint16_t score, std::uint8_t mode = gmMission, std::uint8_t nation = naUSA,
              std::uint8_t rank = 20) {
    TScoreRec r;
    r.PlayerName = name;
    r.Nation = nation;
    r.ScenarioCode = 10;
    r.ScenarioName = "CORAL SEA";
    r.Mode = mode;
    r.Score = score;
    r.VictoryCount = 1;
    r.Rank = rank;
    return r;
}

// Rows past the given ones stay zeroed, so the result has the full length of 15 records. The index
// is not checked: pass no more rows than the table holds.
std::vector<std::uint8_t> Bytes(const std::vector<TScoreRec>& rows) {
    TScoreTable t{};
    for (std::size_t i = 0; i < rows.size(); ++i) t[i] = rows[i];
    return EncodeScoreTable(t);
}

class ScoreTableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        InitUnitTypes();
        ResetBattleState();
        ResetGameProgress();
        GGameMode = gmMission;
        dir.Path("BAZE/x");
        // Rank files for the rank titles the rows name.
        std::string ranks;
        // The number is padded to two places and followed by six spaces, so the title starts at
        // offset 8 for rank 1 as well as for rank 28.
        for (int r = 1; r <= 28; ++r) ranks += (r < 10 ? " " : "") + std::to_string(r) + "      Rank " + std::to_string(r) + "\n";
        dir.WriteText("BAZE/RANK/1RANK.TXT", ranks);
    }
    void TearDown() override {
        ResetBattleState();
        ResetGameProgress();
    }
    // The table's file in whatever capitals it was written.
    std::string TablePath(int kind) const {
        return plat::ResolvePath((dir.Root() / "BAZE" / ("SK" + std::to_string(kind) + ".OBJ")).string());
    }
    // Opening the stream cuts off what the file held. With no bytes it still leaves a file of
    // length zero, which is how the "empty" case differs from "missing".
    void WriteTable(int kind, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(TablePath(kind), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that can't be opened reads as an empty vector.
    std::vector<std::uint8_t> ReadTable(int kind) const {
        std::ifstream in(TablePath(kind), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A won mission of the given score whose rank the tests can predict.
    static void WinMission(std::uint16_t score) {
        // InsertScore is given only the table's kind; the score, the result and the scenario of
        // the new row come from these globals.
        GBOD = score;
        GMissionResult = mrVictory;
        GPlayerNation = naUSA;
        GScenario.Code = 40;
        GScenario.Name = "DENMARK STRAIT";
    }
    TempGameDir dir;
};

TEST_F(ScoreTableFiles, DamagedTablesReadAsEmptyRowsAndStayAsTheyWere) {
    const std::vector<std::uint8_t> good = Bytes({Row("ANNA", 900), Row("BEN", 500)});
    // Takes the bytes by value, so the caller's copy keeps its good row.
    auto with = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    struct Case {
        const char* what;
        bool write;
        std::vector<std::uint8_t> bytes;
    };
    // In the first record byte 16 is the nation, 44 the mode and 51 the rank. The damaged values
    // lie just outside what is accepted, such as nations 0 and 5 around 1 to 4 and ranks 0 and 29
    // around 1 to 28. A file cut to 51 bytes lacks the rank byte, so it holds no whole record.
    const std::vector<Case> cases = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"shorter than a record", true, std::vector<std::uint8_t>(good.begin(), good.begin() + 51)},
        {"nation 0", true, with(Bytes({Row("ANNA", 900)}), 16, 0)},
        {"nation 5", true, with(Bytes({Row("ANNA", 900)}), 16, 5)},
        {"mode 4", true, with(Bytes({Row("ANNA", 900)}), 44, 4)},
        {"mode 255", true, with(Bytes({Row("ANNA", 900)}), 44, 255)},
        {"rank 0", true, with(Bytes({Row("ANNA", 900)}), 51, 0)},
        {"rank 29", true, with(Bytes({Row("ANNA", 900)}), 51, 29)},
        {"noise", true, std::vector<std::uint8_t>(15 * kScoreRecBytes, 0xEE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended with a full table on disk; without the removal its row would be
        // read here.
        std::filesystem::remove(TablePath(gmMission));
        if (c.write) WriteTable(gmMission, c.bytes);
        LoadScoreTable(gmMission);
        for (const TScoreRec& r : GScoreTable) {
            EXPECT_EQ(r.Mode, 0);
            EXPECT_EQ(r.Score, 0);
            EXPECT_TRUE(r.PlayerName.Empty());
        }
        EXPECT_EQ(FindScorePosition(1), 1);
        EXPECT_EQ(FindScorePosition(0), 0);  // a score of 0 never enters
        // Loading neither creates a missing file nor repairs a damaged one.
        EXPECT_EQ(std::filesystem::exists(TablePath(gmMission)), c.write);
        if (c.write) {
            EXPECT_EQ(ReadTable(gmMission), c.bytes);
        }
        // A score enters: the whole table is written, in one piece.
        WinMission(700);
        InsertScore(gmMission);
        const std::vector<std::uint8_t> after = ReadTable(gmMission);
        ASSERT_EQ(after.size(), static_cast<std::size_t>(15 * kScoreRecBytes));
        // No temporary file may be left beside the table once the write is done.
        EXPECT_FALSE(std::filesystem::exists(TablePath(gmMission) + ".tmp"));
        LoadScoreTable(gmMission);
        EXPECT_EQ(GScoreTable[0].Score, 700);
        EXPECT_EQ(GScoreTable[0].ScenarioName, "DENMARK STRAIT");
        // Row 2 is still empty: none of the damaged bytes came back with the rewrite.
        EXPECT_EQ(GScoreTable[1].Mode, 0);
    }
}

TEST_F(ScoreTableFiles, BadRowsAreDroppedAndTheRestMoveUp) {
    std::vector<std::uint8_t> b = Bytes({Row("ANNA", 900), Row("BAD", 800), Row("CARL", 700)});
    b[kScoreRecBytes + 16] = 9;  // row 2's nation
    // A short tail after the last whole record is ignored.
    b.resize(3 * kScoreRecBytes + 20);
    WriteTable(gmMission, b);
    LoadScoreTable(gmMission);
    EXPECT_EQ(GScoreTable[0].PlayerName, "ANNA");
    // CARL was in row 3 and takes the place of the dropped row 2, which leaves row 3 empty.
    EXPECT_EQ(GScoreTable[1].PlayerName, "CARL");
    EXPECT_EQ(GScoreTable[2].Mode, 0);
    // A name's length byte past its field reads as the whole field.
    std::vector<std::uint8_t> longName = Bytes({Row("ABCDEFGHIJKLMNO", 900)});
    // The name field holds 15 characters after its length byte, so a length of 200 has to be cut
    // to 15 or the nation and later bytes would be read as text.
    longName[0] = 200;
    WriteTable(gmDeathMatch, longName);
    LoadScoreTable(gmDeathMatch);
    EXPECT_EQ(GScoreTable[0].PlayerName.View(), "ABCDEFGHIJKLMNO");
}

TEST_F(ScoreTableFiles, EqualScoresGoBelowAndTheLastRowDrops) {
    std::vector<TScoreRec> rows;
    // Scores fall from 1500 for P1 to 100 for P15, so P3 has 1300.
    for (int i = 0; i < 15; ++i) rows.push_back(Row("P" + std::to_string(i + 1), static_cast<std::uint16_t>(1500 - 100 * i)));
    WriteTable(gmMission, Bytes(rows));
    // Row 3 holds 1300: an equal score goes into row 4.
    EXPECT_EQ(FindScorePosition(1300), 4);
    WinMission(1300);
    InsertScore(gmMission);
    LoadScoreTable(gmMission);
    EXPECT_EQ(GScoreTable[2].PlayerName, "P3");
    EXPECT_EQ(GScoreTable[3].Score, 1300);
    EXPECT_EQ(GScoreTable[3].ScenarioName, "DENMARK STRAIT");
    EXPECT_EQ(GScoreTable[3].VictoryCount, 1);
    EXPECT_EQ(GScoreTable[3].Mode, gmMission);
    EXPECT_EQ(GScoreTable[4].PlayerName, "P4");
    EXPECT_EQ(GScoreTable[14].PlayerName, "P14");  // the old row 15 is gone
    // Below every row: nothing enters, the file stays.
    const auto before = ReadTable(gmMission);
    WinMission(50);
    // The table is full and its last row is now P14 with 200, so 50 finds neither a lower score
    // nor an empty row.
    EXPECT_EQ(FindScorePosition(50), 0);
    InsertScore(gmMission);
    EXPECT_EQ(ReadTable(gmMission), before);
}

TEST_F(ScoreTableFiles, AShortTableTakesAnyScoreBelowItsRows) {
    std::vector<TScoreRec> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Row("P" + std::to_string(i + 1), static_cast<std::uint16_t>(900 - 100 * i)));
    WriteTable(gmMission, Bytes(rows));
    // Nothing was loaded first, so the position must come from the file just written; the function
    // takes no kind, and the fixture's GGameMode names the mission table. Five rows are filled, so
    // a score of 1 gets row 6.
    EXPECT_EQ(FindScorePosition(1), 6);
    // 550 lies between 600 in row 4 and 500 in row 5 and takes row 5.
    EXPECT_EQ(FindScorePosition(550), 5);
}

TEST_F(ScoreTableFiles, ACampaignRowCountsItsMedals) {
    GGameMode = gmCampaign;
    GPlayerNation = naUSA;
    // The row keeps the code in one byte: 0x1FA is stored as 0xFA.
    GCampaign.Code = 0x1FA;
    GCampaign.Name = "PACIFIC";
    GCampaign.Score = 2500;
    const std::uint8_t results[] = {3, 1, 3, 0, 3, 1};
    // Missions count from 1. Three results of 3 and two of 1 become three major and two minor
    // medals; the 0 gives none.
    for (int k = 0; k < 6; ++k) GCampaign.Missions[k + 1] = {results[k], 500, 600};
    GCampaign.Missions[16] = {mrMajorVictory, 500, 600};  // the sixteenth counts no medal
    InsertScore(gmCampaign);
    LoadScoreTable(gmCampaign);
    const TScoreRec& r = GScoreTable[0];
    EXPECT_EQ(r.Mode, gmCampaign);
    EXPECT_EQ(r.ScenarioCode, 0xFA);
    EXPECT_EQ(r.ScenarioName, "PACIFIC");
    EXPECT_EQ(r.Score, 2500);
    EXPECT_EQ(r.MajorCount, 3);
    EXPECT_EQ(r.VictoryCount, 0);
    EXPECT_EQ(r.MinorCount, 2);
    // The rank is worked out from 6 * 600 = 3600: the mission with result 0 is in the sum though
    // it earned no medal, the sixteenth is not.
    EXPECT_EQ(r.Rank, CampaignRankFor(6 * 600, 2500));
    EXPECT_TRUE(std::filesystem::exists(dir.Root() / "BAZE" / "SK3.OBJ") ||
                std::filesystem::exists(dir.Root() / "BAZE" / "sk3.OBJ"));
}

TEST_F(ScoreTableFiles, RankTitles) {
    EXPECT_EQ(GetRankTitle(naUSA, 1), "Rank 1");
    EXPECT_EQ(GetRankTitle(naUSA, 28), "Rank 28");
    EXPECT_EQ(GetRankTitle(naUSA, 29), "");
    EXPECT_EQ(GetRankTitle(naGermany, 1), "");  // no file
    dir.WriteText("BAZE/RANK/2RANK.TXT", " 1      Grossadmiral                 and the rest\n 2  x\n");
    EXPECT_EQ(GetRankTitle(naGermany, 1), "Grossadmiral");
    EXPECT_EQ(GetRankTitle(naGermany, 2), "");
}

// Reads the shipped folder instead of a temporary one: 4 navies by 28 ranks, 112 titles. The
// checks don't stop the test when they fail, so the saved folder is put back for the tests that
// follow.
TEST(ShippedRankFiles, EveryNavyNamesEveryRank) {
    const std::string saved = GGameDir;
    GGameDir = TALLORN_GAME_DIR;
    for (int n = 1; n <= 4; ++n)
        for (int r = 1; r <= 28; ++r)
            EXPECT_FALSE(GetRankTitle(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(r)).empty()) << n << " " << r;
    GGameDir = saved;
}

}  // namespace
