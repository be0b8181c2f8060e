#pragma once
// A new battle's forces: the force file "\BAZE\TAKT.TXT", the creation of both
// sides, the computer's groups, the scenario's fixed units and special names,
// and the order of the set-up steps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/checked_array.h"

// One side's entry of the force file: 20 groups of two unit types and counts.
struct TForceGroup {
    std::uint8_t Type1 = 0;
    std::uint8_t Count1 = 0;
    std::uint8_t Type2 = 0;
    std::uint8_t Count2 = 0;
};
struct TForceLine {
    plat::CheckedArray<TForceGroup, 1, 20> Groups;
};
constexpr int kForceGroups = 20;
constexpr int kMaxGroupMembers = 4;

// What the last set-up could not do; the game goes on without it.
struct TSetUpReport {
    int unitsNotCreated = 0;   // no free sea cell anywhere
    int unitsLeftInPlace = 0;  // no fitting cell in a mission or port zone
    int aircraftUnplaced = 0;  // no base found: out of the battle (or left where it stood)
    int portsSkipped = 0;      // no group that may garrison the port
    std::vector<std::string> notes;
};
extern TSetUpReport GSetUpReport;
void NoteSetUpProblem(const std::string& text);

// Sets up a new battle from GScenario, GObjectives and GMapNumber. Returns
// false when the map could not be read (its reader has shown the message); a
// bad force or ship-name file raises FileError. Either way nothing of a
// half-built battle is left: the battle state has been reset.
bool SetUpMission();
// Reads the force entry with the given key (scenario code + side) and checks
// it: defined types, at most 4 units per computer group, at most the side's
// slots in all. FileError names the fault. A missing key gives an empty force.
TForceLine ReadForceEntry(std::uint16_t key, std::uint8_t side);
// Creates the units of one side (0 the player, 1 the computer).
void CreateSideForces(std::uint16_t code, std::uint8_t side);
// The campaign upgrade of a computer group's first type, paid from the budget
// that CreateSideForces holds.
std::uint8_t UpgradeCampaignUnitType(std::uint8_t type);
// The budget CreateSideForces sets for the upgrade (tests set it too).
extern std::uint16_t GUpgradeBudget;
// Fills the computer's groups from the units' GRUPA.
void BuildEnemyGroups();
void PlaceFixedUnits();
void NameSpecialUnits();
// The force file, relative to the game folder.
constexpr const char* kForceFile = "\\BAZE\\TAKT.TXT";
