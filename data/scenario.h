#pragma once
// The scenario database: a file of 168-byte records, one per battle, death
// match, mission or campaign. The record layout is defined once here; the game
// reads it and the data builder writes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/checked_array.h"
#include "platform/short_string.h"

struct TObjectiveRec {
    std::uint8_t Kind = 0;  // TObjectiveKind
    std::uint8_t MajorLimit = 0;
    std::uint8_t VictoryLimit = 0;
    std::uint8_t MinorLimit = 0;
    std::uint8_t Spare4 = 0;
    std::uint8_t UnitType = 0;
    std::uint8_t UnitCount = 0;
    std::uint8_t PortNo = 0;
    std::uint8_t Counter = 0;
    std::uint8_t Spare9 = 0;
    std::uint8_t TurnLimit = 0;
};
constexpr int kObjectiveRecBytes = 11;

struct TFixedUnitRec {
    std::uint8_t Type = 0;  // player unit type, 0 = empty entry
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
};

// TPurchaseRestriction 0..4 is stored in PurchaseRestriction.
struct TScenarioRec {
    std::uint16_t RecordNo = 0;
    std::uint8_t Code = 0;
    std::uint8_t Mode = 0;
    plat::ShortString<25> Name;
    plat::ShortString<10> Spare1;
    std::uint8_t PlayerNation = 0;
    std::uint8_t EnemyNation = 0;
    plat::ShortString<10> Spare2;
    std::array<std::uint8_t, 16> CampaignMissions{};
    std::uint16_t Reserved70 = 0;
    std::uint16_t MapNo = 0;
    std::uint8_t Theatre = 0;
    std::uint8_t Reserved75 = 0;
    std::uint16_t CheckWord1 = 0;
    std::uint16_t CheckWord2 = 0;
    std::uint16_t StartPP = 0;
    std::uint16_t PortDefence = 0;
    std::uint8_t PortDefenceKinds = 0;
    std::uint8_t Reserved85 = 0;
    std::uint8_t Reserved86 = 0;
    std::uint8_t PortAttackInterval = 0;
    std::uint8_t PurchaseRestriction = 0;
    std::uint8_t GarrisonPorts = 0;
    TObjectiveRec Objective1;
    TObjectiveRec Objective2;
    plat::ShortString<15> SpecialName1;
    plat::ShortString<15> SpecialName2;
    std::uint8_t SpecialType1 = 0;
    std::uint8_t SpecialType2 = 0;
    std::uint8_t SpreadClass1 = 0;
    std::uint8_t SpreadClass2 = 0;
    std::array<TFixedUnitRec, 6> FixedUnits{};
    std::uint8_t FixedHeading = 0;
    std::uint8_t Reserved167 = 0;
};
constexpr int kScenarioRecBytes = 168;

// The current scenario and the current battle's two objectives.
extern TScenarioRec GScenario;
extern plat::CheckedArray<TObjectiveRec, 1, 2> GObjectives;

// Field-by-field encoding of one record (exactly kScenarioRecBytes bytes).
std::vector<std::uint8_t> EncodeScenarioRecord(const TScenarioRec& rec);
// Decodes one record from exactly kScenarioRecBytes bytes; FileError when short.
TScenarioRec DecodeScenarioRecord(const std::uint8_t* bytes, std::size_t size);
void EncodeObjective(const TObjectiveRec& o, std::vector<std::uint8_t>& out);
TObjectiveRec DecodeObjective(const std::uint8_t* bytes);

// ---- The database file and its readers ------------------------------------

// "<game folder>/BAZE/SCEN/SCENARIO.FLS".
std::string ScenarioDatabasePath();

// Makes record n (1-based) the current scenario: fills GScenario and
// GObjectives from the file and adjusts objective 1 to GDifficulty. A missing
// file, n = 0 or n past the last record raises FileError and leaves both as
// they were.
void LoadScenarioRecord(std::uint8_t n);
// Record n (1-based) of the scenario database as it stands there; none for
// n = 0 or n past the last record. A missing file raises FileError.
std::optional<TScenarioRec> ReadScenarioRecord(std::uint8_t n);
// The RecordNo of the first record whose Code is `code`; 0 when no record has
// it (callers treat 0 as "not found" and load nothing).
std::uint16_t FindScenarioRecord(std::uint8_t code);
// Applies the difficulty adjustment to an objective read from the file.
void AdjustObjectiveToDifficulty(TObjectiveRec& o, std::uint8_t difficulty);

// ---- The writer ------------------------------------------------------------

// Writes `records` as the whole database file at `path` (replacing it), each
// encoded with EncodeScenarioRecord. The data builder writes the shipped file
// with this too.
void WriteScenarioFile(const std::string& path, const std::vector<TScenarioRec>& records);
// Sets CheckWord1 from MapNo and RecordNo and CheckWord2 from the three limits
// of Objective1. Nothing reads them back.
void SetScenarioCheckWords(TScenarioRec& rec);

// The developer table the in-game writer writes (slots 1..90; RecordNo 0 = empty).
constexpr int kScenarioTableSlots = 90;
extern plat::CheckedArray<TScenarioRec, 1, kScenarioTableSlots> GScenarioTable;
// Clears the table and fills it with the developer's records.
void FillScenarioTable();
// Rewrites the database from the table; does nothing while GFINALE is on.
void WriteScenarioDatabase();
// The start-up hook: runs WriteScenarioDatabase.
void PrepareScenarioDatabase();
