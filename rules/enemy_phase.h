#pragma once
// The computer's half of a turn: port artillery and holding units fire, units
// go for the player's spotted units, aircraft patrol, the groups sail by their
// orders, and from time to time a group is sent against a player's major port.
#include <cstdint>

void RunEnemyPhase();
// Sends the computer's free units against player unit `target`, aircraft first.
void DispatchUnitsToTarget(std::uint16_t target);
// The rounded distance from the unit to (x, y) when within reach, else 0.
int GetReachableDistance(std::uint16_t unit, int x, int y);
// The first free cell around (x, y) the unit may attack from, (0, 0) when none.
void FindAttackCell(std::uint16_t unit, int x, int y, std::int32_t& cellX, std::int32_t& cellY);
// The rings of attack cells a unit of this type searches (1..5).
int AttackRingCount(int unitType);
void CheckLaneReached(std::uint16_t unit);
void SweepLane(std::uint16_t unit);
constexpr int ClampToZero(int v) { return v < 0 ? 0 : v; }
void PickAirPatrolPoint(std::uint16_t unit);
void PlanPortAttack();
// The group, from a patrol zone linked to port zone `zone`, nearest to it (0 when none within 23 cells).
std::uint8_t FindNearestGroupForPort(std::uint8_t zone);
// The group in the zone of port k turns on the port, which the player has just taken.
void OrderGroupToPort(std::uint8_t port);

// Exact Round(sqrt(n)) for n >= 0.
int RoundedSqrt(long n);
