// Scenario database, campaign record and place names.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/message_box.h"
#include "data/place_names.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "tests/game_dir_fixture.h"

namespace {

// Takes plain ints so that the case tables stay readable, and narrows them to the record's byte
// fields. The unit type and port number are left as a new record has them.
TObjectiveRec Objective(int kind, int major, int victory, int minor, int turnLimit) {
    TObjectiveRec o;
    o.Kind = static_cast<std::uint8_t>(kind);
    o.MajorLimit = static_cast<std::uint8_t>(major);
    o.VictoryLimit = static_cast<std::uint8_t>(victory);
    o.MinorLimit = static_cast<std::uint8_t>(minor);
    o.TurnLimit = static_cast<std::uint8_t>(turnLimit);
    return o;
}

// Builds a filled record whose map number and name depend on its number, so a test can tell which
// record was read. The record number, mode and first campaign mission differ from what the load
// test puts in GScenario, which shows whether they were copied.
TScenarioRec Record(int no, int code, int kind) {
    TScenarioRec r;
    r.RecordNo = static_cast<std::uint16_t>(no);
    r.Code = static_cast<std::uint8_t>(code);
    r.Mode = gmMission;
    r.Name = "Mission " + std::to_string(no);
    r.PlayerNation = naBritain;
    r.EnemyNation = naGermany;
    r.CampaignMissions[0] = 77;
    r.MapNo = static_cast<std::uint16_t>(100 + no);
    r.Theatre = 6;
    r.StartPP = 900;
    r.PortDefence = 150;
    r.PortDefenceKinds = 2;
    r.Reserved85 = 5;
    r.PortAttackInterval = 100;
    r.PurchaseRestriction = 3;
    r.Objective1 = Objective(kind, 10, 14, 18, 12);
    r.Objective1.UnitType = 2;
    r.Objective1.PortNo = 3;
    r.Objective2 = Objective(5, 20, 21, 22, 0);
    r.SpecialName1 = "Bismarck";
    r.SpecialType1 = 163;
    r.SpreadClass1 = 110;
    r.FixedUnits[0] = {40, 12, 13};
    r.FixedUnits[1] = {43, 14, 13};
    r.FixedHeading = 4;
    // Comes last so that the check words are set on the finished record; a field changed
    // afterwards would not be taken into account.
    SetScenarioCheckWords(r);
    return r;
}

class ScenarioFileTest : public ::testing::Test {
protected:
    // The loader writes to globals and reads the difficulty from one, so each test starts from
    // cleared state. CAPTAIN is the level that leaves objectives unchanged.
    void SetUp() override {
        ResetBattleState();
        GDifficulty = dfCaptain;
        GScenario = TScenarioRec{};
        DataMessageLog().clear();
        std::filesystem::create_directories(dir.Root() / "BAZE" / "SCEN");
    }
    // Clears the flag even when a test stops early, so that later tests do not run in release
    // mode.
    void TearDown() override { GFINALE = 0; }
    void Write(const std::vector<TScenarioRec>& recs) { WriteScenarioFile(ScenarioDatabasePath(), recs); }

    TempGameDir dir;
};

}  // namespace

TEST_F(ScenarioFileTest, RecordLayoutHasItsFixedOffsets) {
    const TScenarioRec r = Record(2, 31, okEscort);
    Write({Record(1, 20, okConquerPorts), r});
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // The file is records of 168 bytes back to back, with no header.
    ASSERT_EQ(bytes.size(), 2u * 168u);
    // Looking at the second record also proves the size of the first: a wrong length would shift
    // every offset below.
    const std::uint8_t* b = bytes.data() + 168;
    EXPECT_EQ(b[0] | (b[1] << 8), 2);
    EXPECT_EQ(b[2], 31);
    EXPECT_EQ(b[4], r.Name.length);
    EXPECT_EQ(b[41], naBritain);
    EXPECT_EQ(b[54], 77);
    EXPECT_EQ(b[72] | (b[73] << 8), 102);
    EXPECT_EQ(b[74], 6);
    // 16-bit fields are stored low byte first: 900 is 0x384, so byte 80 holds 0x84 and byte 81
    // holds 0x03.
    EXPECT_EQ(b[80] | (b[81] << 8), 900);
    EXPECT_EQ(b[87], 100);
    // Objective1 starts here with its kind and takes 11 bytes, so Objective2's kind, 5, is at 101
    // and SpecialName1's length byte is at 112.
    EXPECT_EQ(b[90], okEscort);
    EXPECT_EQ(b[97], 3);   // Objective1.PortNo
    EXPECT_EQ(b[100], 12); // Objective1.TurnLimit
    EXPECT_EQ(b[101], 5);
    EXPECT_EQ(b[112], 8);  // "Bismarck"
    EXPECT_EQ(b[144], 163);
    EXPECT_EQ(b[148], 40);
    // A fixed unit takes 3 bytes, its type, X and Y, so the second one starts at 148 + 3.
    EXPECT_EQ(b[151], 43);
    EXPECT_EQ(b[166], 4);
}

TEST_F(ScenarioFileTest, LoadCopiesTheBattleFieldsAndKeepsTheOthers) {
    Write({Record(1, 20, okConquerPorts), Record(2, 31, okEscort)});
    // These three values differ from those in record 2, so an unwanted copy would show up below.
    GScenario.RecordNo = 55;
    GScenario.Mode = gmCampaign;
    GScenario.CampaignMissions[0] = 9;
    LoadScenarioRecord(2);
    // Building the same record again gives the same check words, so it can stand for what the file
    // holds.
    const TScenarioRec want = Record(2, 31, okEscort);
    EXPECT_EQ(GScenario.Code, 31);
    EXPECT_EQ(GScenario.Name.Str(), "Mission 2");
    EXPECT_EQ(GScenario.MapNo, 102);
    EXPECT_EQ(GScenario.Theatre, 6);
    EXPECT_EQ(GScenario.CheckWord1, want.CheckWord1);
    EXPECT_EQ(GScenario.PortDefence, 150);
    EXPECT_EQ(GScenario.Reserved85, 5);
    EXPECT_EQ(GScenario.PurchaseRestriction, 3);
    EXPECT_EQ(GScenario.SpecialName1.Str(), "Bismarck");
    EXPECT_EQ(GScenario.SpreadClass1, 110);
    EXPECT_EQ(GScenario.FixedUnits[1].X, 14);
    EXPECT_EQ(GScenario.FixedHeading, 4);
    // Not taken over from the record.
    EXPECT_EQ(GScenario.RecordNo, 55);
    EXPECT_EQ(GScenario.Mode, gmCampaign);
    EXPECT_EQ(GScenario.CampaignMissions[0], 9);
    // At CAPTAIN the objectives are the file's bytes.
    EXPECT_EQ(EncodeScenarioRecord(TScenarioRec{}).size(), 168u);
    std::vector<std::uint8_t> got, file;
    // Comparing encoded bytes covers all stored objective fields at once, including the unit type
    // and port number.
    EncodeObjective(GObjectives[1], got);
    EncodeObjective(want.Objective1, file);
    EXPECT_EQ(got, file);
    got.clear();
    file.clear();
    EncodeObjective(GObjectives[2], got);
    EncodeObjective(want.Objective2, file);
    EXPECT_EQ(got, file);
}

// CADET adds 2 to the three score limits of kinds 1 and 5, and 3 turns to kinds 2, 3 and 4.
// ADMIRAL takes 1 from the major limit and 2 from the other two for kinds 1 and 5, and 2 turns
// from kinds 2 to 4 unless the turn limit is 0. Results wrap as bytes: 254 + 2 gives 0, and 1 - 2
// gives 255.
TEST_F(ScenarioFileTest, DifficultyAdjustsObjectiveOneOnly) {
    struct Case {
        int difficulty;
        TObjectiveRec in;
        TObjectiveRec out;
    } cases[] = {
        {dfCadet, Objective(1, 10, 14, 18, 0), Objective(1, 12, 16, 20, 0)},
        {dfCadet, Objective(5, 10, 14, 18, 0), Objective(5, 12, 16, 20, 0)},
        {dfCadet, Objective(2, 5, 4, 3, 15), Objective(2, 5, 4, 3, 18)},
        {dfCadet, Objective(3, 10, 14, 18, 0), Objective(3, 10, 14, 18, 3)},
        {dfCadet, Objective(4, 4, 3, 2, 12), Objective(4, 4, 3, 2, 15)},
        {dfCadet, Objective(6, 10, 14, 18, 7), Objective(6, 10, 14, 18, 7)},
        {dfCadet, Objective(0, 10, 14, 18, 7), Objective(0, 10, 14, 18, 7)},
        {dfCadet, Objective(1, 254, 254, 255, 0), Objective(1, 0, 0, 1, 0)},  // byte arithmetic
        {dfCaptain, Objective(1, 10, 14, 18, 5), Objective(1, 10, 14, 18, 5)},
        {dfAdmiral, Objective(1, 10, 14, 18, 0), Objective(1, 9, 12, 16, 0)},
        {dfAdmiral, Objective(5, 10, 14, 18, 0), Objective(5, 9, 12, 16, 0)},
        {dfAdmiral, Objective(2, 5, 4, 3, 15), Objective(2, 5, 4, 3, 13)},
        {dfAdmiral, Objective(3, 10, 14, 18, 0), Objective(3, 10, 14, 18, 0)},
        {dfAdmiral, Objective(4, 4, 3, 2, 0), Objective(4, 4, 3, 2, 0)},
        {dfAdmiral, Objective(4, 4, 3, 2, 1), Objective(4, 4, 3, 2, 255)},
        {dfAdmiral, Objective(5, 0, 1, 1, 0), Objective(5, 255, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        // The kind is a byte and would print as a character without the conversion to int.
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " kind " << int(c.in.Kind));
        TScenarioRec r = Record(1, 20, 0);
        r.Objective1 = c.in;
        // The second objective gets the same input and serves as the control: it must come through
        // unchanged at each level.
        r.Objective2 = c.in;
        Write({r});
        // The adjustment is made while loading, so the difficulty has to be set before the call.
        GDifficulty = static_cast<std::uint8_t>(c.difficulty);
        // Twice: the second load starts again from the file's values.
        LoadScenarioRecord(1);
        // Adjusting the values already in memory would turn a CADET limit of 10 into 14 here
        // instead of 12.
        LoadScenarioRecord(1);
        const TObjectiveRec& o = GObjectives[1];
        EXPECT_EQ(o.MajorLimit, c.out.MajorLimit);
        EXPECT_EQ(o.VictoryLimit, c.out.VictoryLimit);
        EXPECT_EQ(o.MinorLimit, c.out.MinorLimit);
        EXPECT_EQ(o.TurnLimit, c.out.TurnLimit);
        EXPECT_EQ(GObjectives[2].MajorLimit, c.in.MajorLimit);
        EXPECT_EQ(GObjectives[2].TurnLimit, c.in.TurnLimit);
    }
}

TEST_F(ScenarioFileTest, BadRecordNumbersAndFilesRaiseAndLeaveTheCurrentScenario) {
    Write({Record(1, 20, okConquerPorts), Record(2, 31, okEscort)});
    LoadScenarioRecord(1);
    // Taken after a good load, so a failed load that had already copied some fields would be
    // noticed at the end.
    const std::vector<std::uint8_t> before = EncodeScenarioRecord(GScenario);
    const std::uint8_t kindBefore = GObjectives[1].Kind;
    EXPECT_THROW(LoadScenarioRecord(0), plat::FileError);
    // Record numbers count from 1, so with two records both 0 and 3 are out of range.
    EXPECT_THROW(LoadScenarioRecord(3), plat::FileError);
    // A record cut short at the end of the file is no record.
    std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // Leaves record 1 whole and only 100 of the 168 bytes of record 2.
    bytes.resize(168 + 100);
    plat::WriteFileBytes(ScenarioDatabasePath(), bytes);
    EXPECT_THROW(LoadScenarioRecord(2), plat::FileError);
    std::filesystem::remove(ScenarioDatabasePath());
    EXPECT_THROW(LoadScenarioRecord(1), plat::FileError);
    // A missing file raises here too, which keeps it apart from the 0 that means no record has the
    // code.
    EXPECT_THROW(FindScenarioRecord(20), plat::FileError);
    EXPECT_EQ(EncodeScenarioRecord(GScenario), before);
    EXPECT_EQ(GObjectives[1].Kind, kindBefore);
}

TEST_F(ScenarioFileTest, FindGivesTheFirstMatchOrZero) {
    TScenarioRec a = Record(1, 20, 1), b = Record(2, 31, 3), c = Record(3, 31, 3), d = Record(4, 40, 5);
    Write({a, b, c, d});
    EXPECT_EQ(FindScenarioRecord(20), 1);
    // Records 2 and 3 both carry code 31, and the lower number wins.
    EXPECT_EQ(FindScenarioRecord(31), 2);
    EXPECT_EQ(FindScenarioRecord(40), 4);
    // 0 can stand for "not found" because no record has that number; LoadScenarioRecord rejects
    // it, so callers must test for it first.
    EXPECT_EQ(FindScenarioRecord(99), 0);
    EXPECT_EQ(FindScenarioRecord(0), 0);
    // The directory's name is matched without regard to case.
    std::filesystem::rename(dir.Root() / "BAZE", dir.Root() / "baze");
    // The lookup has to find the folder under its new name, so a path kept from the calls above
    // would fail on a case-sensitive disk.
    EXPECT_EQ(FindScenarioRecord(40), 4);
}

TEST_F(ScenarioFileTest, InGameWriterNeverRunsInReleaseAndNeverWipesTheDatabase) {
    Write({Record(1, 20, 1)});
    const std::vector<std::uint8_t> shipped = plat::ReadFileBytes(ScenarioDatabasePath());
    GFINALE = 1;
    // With the flag set, the call must return without a message and without touching the file.
    PrepareScenarioDatabase();
    EXPECT_TRUE(DataMessageLog().empty());
    EXPECT_EQ(plat::ReadFileBytes(ScenarioDatabasePath()), shipped);
    GFINALE = 0;
    PrepareScenarioDatabase();
    // An assertion that ends the test, since the next line reads entry 0 of the log.
    ASSERT_EQ(DataMessageLog().size(), 1u);
    EXPECT_EQ(DataMessageLog()[0], "PRAVI SCENARIO BAZU,GFINALE=FALSE");
    // The developer table is empty, so the shipped file stays.
    EXPECT_EQ(plat::ReadFileBytes(ScenarioDatabasePath()), shipped);
}

// Each field checked below is first given a non-zero value, because a field that was already empty
// would pass without being cleared.
TEST(CampaignRecord, ClearEmptiesEveryField) {
    GCampaign.RecordNo = 50;
    GCampaign.Code = 201;
    GCampaign.Name = "Atlantic";
    GCampaign.CarriedPP = 300;
    GCampaign.Score = 65535;
    GCampaign.MissionNo = 16;
    GCampaign.Spare = 7;
    // A high entry of the table, so clearing only the first missions would not be enough.
    GCampaign.Missions[16] = {mrMajorVictory, 120, 150};
    GCampaign.Finished = 1;
    ResetGameProgress();
    EXPECT_EQ(GCampaign.RecordNo, 0);
    EXPECT_EQ(GCampaign.Code, 0);
    EXPECT_TRUE(GCampaign.Name.Empty());
    EXPECT_EQ(GCampaign.CarriedPP, 0);
    EXPECT_EQ(GCampaign.Score, 0);
    EXPECT_EQ(GCampaign.MissionNo, 0);
    EXPECT_EQ(GCampaign.Spare, 0);
    EXPECT_EQ(GCampaign.Missions[16].Result, 0);
    EXPECT_EQ(GCampaign.Missions[16].MaxScore, 0);
    EXPECT_EQ(GCampaign.Finished, 0);
}

// ---- Place names and port labels --------------------------------------------

namespace {

// Entry 0 of GPorts is no port: its X holds the number of ports. It is only ever raised here, so
// setting port 3 again after port 12 leaves the count at 12.
void SetPort(int i, int x, int y, int portClass) {
    GPorts[i].X = static_cast<std::uint8_t>(x);
    GPorts[i].Y = static_cast<std::uint8_t>(y);
    GPorts[i].Class = static_cast<std::uint8_t>(portClass);
    if (GPorts[0].X < i) GPorts[0].X = static_cast<std::uint8_t>(i);
}

}  // namespace

// Names are cut at 12 characters, as in "Pearl Harbou" and "San Francisc". An empty name is a gap
// and not the end of a set: theatre 8 has no third name but has a fourth.
TEST(PlaceNames, TableEntries) {
    struct Case {
        int theatre, i;
        const char* name;
    } cases[] = {
        {1, 1, "Alfa"},          {1, 9, ""},           {5, 8, "Bravo"},         {6, 1, "Livorno"},
        {6, 7, ""},              {8, 2, "Kuala Lumpur"}, {8, 3, ""},            {8, 4, "Baharu"},
        {9, 10, "Los Angeles"},  {11, 1, "Pearl Harbou"}, {13, 10, "Auckland"}, {15, 3, "San Francisc"},
        {17, 7, "Okinawa"},      {17, 8, ""},
    };
    for (const Case& c : cases) {
        // GetPlaceName takes the theatre from the current scenario, so it must be set before each
        // call.
        GScenario.Theatre = static_cast<std::uint8_t>(c.theatre);
        EXPECT_EQ(GetPlaceName(static_cast<std::uint8_t>(c.i)), c.name) << c.theatre << "/" << c.i;
    }
}

TEST(PlaceNames, OutsideTheTableIsARangeError) {
    // Theatre 6 is valid, so the first two errors come from the index alone; the valid ranges are
    // theatres 1 to 17 and names 1 to 10.
    GScenario.Theatre = 6;
    EXPECT_THROW(GetPlaceName(0), plat::RangeError);
    EXPECT_THROW(GetPlaceName(11), plat::RangeError);
    GScenario.Theatre = 0;
    EXPECT_THROW(GetPlaceName(1), plat::RangeError);
    GScenario.Theatre = 18;
    EXPECT_THROW(GetPlaceName(1), plat::RangeError);
}

// A label is "Major Port" for class 1 and "Port" for class 2, followed by the place name or,
// failing that, the port's X-Y position. Unlike GetPlaceName, a theatre or port number outside the
// table is no error here and falls back to the position.
TEST(PlaceNames, PortLabels) {
    ResetBattleState();
    // Port i lies at (30 + i, 50 + i), and odd ports are major, so port 5 without a name reads
    // "Major Port 35-55".
    for (int i = 1; i <= 12; ++i) SetPort(i, 30 + i, 50 + i, i % 2 == 1 ? 1 : 2);
    // Breaks the pattern on purpose: port 3 becomes a plain port at 37-52, so its label must come
    // from the stored port and not from its number.
    SetPort(3, 37, 52, 2);
    struct Case {
        int theatre, objects, port;
        const char* label;
    } cases[] = {
        {6, 10, 1, "Major Port Livorno"},
        {6, 10, 2, "Port Venice"},
        {11, 2, 1, "Major Port Pearl Harbou"},
        {8, 10, 3, "Port 37-52"},        // the set has no third name
        {8, 10, 5, "Major Port 35-55"},
        {6, 5, 2, "Port Venice"},        // 5 objects: ports 1 and 2 are named
        {6, 5, 3, "Port 37-52"},
        {6, 0, 1, "Major Port 31-51"},
        {6, 1, 1, "Major Port 31-51"},
        {9, 24, 10, "Port Los Angeles"},
        {9, 24, 11, "Major Port 41-61"}, // past the ten names of a set
        {9, 24, 12, "Port 42-62"},
        {0, 24, 1, "Major Port 31-51"},  // no set for the theatre
    };
    for (const Case& c : cases) {
        GScenario.Theatre = static_cast<std::uint8_t>(c.theatre);
        // The object count limits how many ports get names. The cases agree with half the count,
        // rounded down: 5 objects name two ports, 2 name one, and 1 or 0 name none.
        GMapObjectCount = static_cast<std::uint8_t>(c.objects);
        EXPECT_EQ(GetPortLabel(static_cast<std::uint8_t>(c.port)), c.label)
            << "theatre " << c.theatre << " objects " << c.objects << " port " << c.port;
    }
    // Ports and the object count are globals, so they are cleared for the tests that run later in
    // this process.
    ResetBattleState();
}
