/*
 * Reads and writes a file of fixed-size scenario records found by position alone. A load decodes
 * one record into a local copy, then hands its fields to GScenario and its objectives to
 * GObjectives, where the first is fitted to GDifficulty. Writing runs the other way: the table is
 * filled, its check words are set, and the encoded records go out as one whole file.
 */
#include "data/game_state.h"
#include "data/message_box.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/paths.h"

plat::CheckedArray<TScenarioRec, 1, kScenarioTableSlots> GScenarioTable;

namespace {

std::uint8_t AddByte(std::uint8_t v, int delta) { return static_cast<std::uint8_t>(v + delta); }

}  // namespace

std::string ScenarioDatabasePath() { return plat::GamePath(GGameDir, "/BAZE/SCEN/SCENARIO.FLS"); }

// Works in place, so a second call would shift the limits again. Limits 10, 15 and 20 become 12,
// 17 and 22 for dfCadet, and 9, 13 and 18 for dfAdmiral.
void AdjustObjectiveToDifficulty(TObjectiveRec& o, std::uint8_t difficulty) {
    const bool turnLimits = o.Kind == okConquerPorts || o.Kind == okDestroyAll;
    const bool judgedAtTurn = o.Kind == okDefendPorts || o.Kind == okEliminateType || o.Kind == okEscort;
    if (difficulty == dfCadet) {
        if (turnLimits) {
            o.MajorLimit = AddByte(o.MajorLimit, 2);
            o.VictoryLimit = AddByte(o.VictoryLimit, 2);
            o.MinorLimit = AddByte(o.MinorLimit, 2);
        } else if (judgedAtTurn) {
            o.TurnLimit = AddByte(o.TurnLimit, 3);
        }
    } else if (difficulty == dfAdmiral) {
        if (turnLimits) {
            o.MajorLimit = AddByte(o.MajorLimit, -1);
            o.VictoryLimit = AddByte(o.VictoryLimit, -2);
            o.MinorLimit = AddByte(o.MinorLimit, -2);
        } else if (judgedAtTurn && o.TurnLimit != 0) {
            // Zero is kept out because taking 2 from it would wrap to 254.
            o.TurnLimit = AddByte(o.TurnLimit, -2);
        }
    }
}

std::optional<TScenarioRec> ReadScenarioRecord(std::uint8_t n) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // The division drops an incomplete last record: 400 bytes hold 2, so n = 3 gives none.
    if (n == 0 || static_cast<std::size_t>(n) > bytes.size() / kScenarioRecBytes) return std::nullopt;
    return DecodeScenarioRecord(bytes.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes, kScenarioRecBytes);
}

void LoadScenarioRecord(std::uint8_t n) {
    const std::optional<TScenarioRec> read = ReadScenarioRecord(n);
    if (!read) {
        throw plat::FileError("Read beyond end of file \"" + ScenarioDatabasePath() + "\" (record " + std::to_string(n) +
                              ")");
    }
    const TScenarioRec& rec = *read;

    // RecordNo, Mode, the mission list and the reserved bytes are not taken over.
    GScenario.Code = rec.Code;
    GScenario.Name = rec.Name;
    GScenario.Spare1 = rec.Spare1;
    GScenario.PlayerNation = rec.PlayerNation;
    GScenario.EnemyNation = rec.EnemyNation;
    GScenario.Spare2 = rec.Spare2;
    GScenario.MapNo = rec.MapNo;
    GScenario.Theatre = rec.Theatre;
    GScenario.CheckWord1 = rec.CheckWord1;
    GScenario.CheckWord2 = rec.CheckWord2;
    GScenario.StartPP = rec.StartPP;
    GScenario.PortDefence = rec.PortDefence;
    GScenario.PortDefenceKinds = rec.PortDefenceKinds;
    GScenario.Reserved85 = rec.Reserved85;
    GScenario.Reserved86 = rec.Reserved86;
    GScenario.PortAttackInterval = rec.PortAttackInterval;
    GScenario.PurchaseRestriction = rec.PurchaseRestriction;
    GScenario.GarrisonPorts = rec.GarrisonPorts;
    GScenario.SpecialName1 = rec.SpecialName1;
    GScenario.SpecialName2 = rec.SpecialName2;
    GScenario.SpecialType1 = rec.SpecialType1;
    GScenario.SpecialType2 = rec.SpecialType2;
    GScenario.SpreadClass1 = rec.SpreadClass1;
    GScenario.SpreadClass2 = rec.SpreadClass2;
    GScenario.FixedHeading = rec.FixedHeading;
    GScenario.FixedUnits = rec.FixedUnits;

    // The objectives go to GObjectives only; those inside GScenario keep their former values.
    GObjectives[1] = rec.Objective1;
    GObjectives[2] = rec.Objective2;
    // Adjusts the copy fresh from the file, so loading a record twice does not adjust it twice.
    AdjustObjectiveToDifficulty(GObjectives[1], GDifficulty);
}

std::uint16_t FindScenarioRecord(std::uint8_t code) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(ScenarioDatabasePath());
    // A short tail is no record.
    const std::size_t count = bytes.size() / kScenarioRecBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + i * kScenarioRecBytes, kScenarioRecBytes);
        // The first match in file order wins. The result is the RecordNo field, not the position i
        // + 1 that LoadScenarioRecord counts by.
        if (rec.Code == code) return rec.RecordNo;
    }
    return 0;
}

void SetScenarioCheckWords(TScenarioRec& rec) {
    // MapNo 12 and RecordNo 5 give 84 + 65 + 1000 = 1149; larger sums keep their low 16 bits.
    rec.CheckWord1 = static_cast<std::uint16_t>(rec.MapNo * 7u + rec.RecordNo * 13u + 1000u);
    rec.CheckWord2 = static_cast<std::uint16_t>(rec.Objective1.MajorLimit * 100u + rec.Objective1.VictoryLimit * 10u +
                                                rec.Objective1.MinorLimit + 500u);
}

void WriteScenarioFile(const std::string& path, const std::vector<TScenarioRec>& records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * kScenarioRecBytes);
    for (const TScenarioRec& rec : records) {
        const std::vector<std::uint8_t> one = EncodeScenarioRecord(rec);
        // Readers find record n at (n - 1) * 168, so one odd size would shift every later record.
        // Throwing here leaves the old file alone.
        if (one.size() != static_cast<std::size_t>(kScenarioRecBytes)) {
            throw plat::FileError("Scenario record " + std::to_string(rec.RecordNo) + " does not encode to 168 bytes");
        }
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    plat::WriteFileBytes(path, bytes);
}

void FillScenarioTable() {
    GScenarioTable.Fill(TScenarioRec{});
    // The shipped database comes from the data builder; the developer adds
    // records here only while trying out a new battle.
    for (TScenarioRec& rec : GScenarioTable) {
        // RecordNo 0 ends the table: records must fill the slots from 1 without a gap, or those
        // after it are not written.
        if (rec.RecordNo == 0) break;
        SetScenarioCheckWords(rec);
    }
}

void WriteScenarioDatabase() {
    if (GFINALE != 0) return;
    ShowDataMessage("PRAVI SCENARIO BAZU,GFINALE=FALSE");
    // Clears the table first, so records put there before this call do not reach the file.
    FillScenarioTable();
    std::vector<TScenarioRec> records;
    for (const TScenarioRec& rec : GScenarioTable) {
        if (rec.RecordNo == 0) break;
        records.push_back(rec);
    }
    // An empty table must not wipe the shipped database.
    if (records.empty()) return;
    WriteScenarioFile(ScenarioDatabasePath(), records);
}

void PrepareScenarioDatabase() { WriteScenarioDatabase(); }
