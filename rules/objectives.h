#pragma once
// Objectives and the end of a mission, ports changing hands, aircraft placement
// next to ports, escorted ships arriving, and the points and score of a battle.
#include <cstdint>

// Set by EndMission and kept until the next battle begins: while it holds (and
// GMissionOver is set) the ended battle stays over, EndMission does not run
// again and the computer's phase moves nothing more.
extern std::uint8_t GMissionEnded;

// Opens a new battle for the end rules: GMissionOver := 0 and the lock of the
// last ended battle released. Whoever starts or loads a battle calls it.
void BeginMission();
// Called where a battle is known to run (GMissionOver is 0, as at the start of
// a turn): the lock of an earlier battle no longer applies.
void NoteBattleRunning();
// True from EndMission until the next battle begins.
bool MissionHasEnded();

// The two end checks: after a player unit's action, and after the enemy phase.
void CheckMissionEnd();
void CheckMissionEndOfTurn();
// Awards the end-of-mission points, does the campaign bookkeeping, closes the
// battle window and shows the end-of-mission window. Runs once per battle.
void EndMission();

// Points events.
enum : std::uint8_t {
    peMajorPortTaken = 10,
    pePortTaken = 20,
    peComputerUnitLost = 30,
    pePlayerUnitLost = 40,
    peConvoyArrived = 50,
    peMissionEnd = 100
};
// The one routine that changes GPlayerPP and GBOD during a battle; rewrites the "PP:" and "BOD:" labels.
void AwardPoints(std::uint8_t event, std::uint8_t unitType);
// The end-of-mission turn bonus for result r at turn t (never below 0).
int MissionTurnBonus(std::uint8_t result, int turn);

// Ports. owner is the side whose ports the mover may take: 2 when a player
// unit moved, 1 when a computer unit did.
void CheckPortEntry(std::uint16_t id, std::uint8_t owner);
bool CapturePortIfEntered(std::uint16_t id, std::uint8_t owner);
void TogglePortOwner(std::uint8_t port);
void RegroupAfterPortCapture(std::uint8_t port, std::uint16_t id);
void CheckUnitAtZonePort(std::uint16_t id);
bool CanPlaceAirUnit(std::uint8_t x, std::uint8_t y, std::uint8_t owner);

// Escorted ships.
bool IsConvoyAtTargetPort(std::uint16_t id);
void RemoveArrivedConvoyUnit(std::uint16_t id);
