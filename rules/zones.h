#pragma once
// The computer opponent's zones: the sectors and patrol lanes cut from every
// mission zone when a battle starts, and the group decisions about sectors,
// lanes and zone changes. The records are in data/ports_zones.h and data/groups.h.
#include <cstdint>

#include "data/groups.h"
#include "data/ports_zones.h"

// Cuts every mission zone into strip sectors (and diagonal ones when it has no port).
void SetUpZoneSectors();
void BuildStripSectors(std::uint8_t zone);
void MeasureSectorLanes(std::uint8_t zone);
void BuildDiagonalSectors(std::uint8_t zone);
// One step from (x1, y1) towards (x2, y2): -1 or +1 on each axis.
void GetStepDirection(int x1, int y1, int x2, int y2, int& dx, int& dy);

// Gives group g a free sector of its zone and its members their lanes, or
// orders the members to hold when no sector fits.
void ChooseSectorForGroup(std::uint8_t group);
void AssignGroupLanes(std::uint8_t group);
// Sends each member of group g to the far end of its lane in the group's sector.
void SetLaneWaypoints(std::uint8_t group);
bool ShouldGroupLeaveZone(std::uint16_t unit);
bool CanGroupChangeZone(std::uint16_t unit);
// Moves the unit's group on to a linked patrol zone when one has room.
void ChooseNextZone(std::uint16_t unit);
// Orders the live members of group g to sail to the centre of its zone.
void SendGroupToZone(std::uint8_t group);
// Turns order "to zone" into "in zone" (or "to the zone's port") once the unit has arrived.
void CheckZoneReached(std::uint16_t unit);

// Helpers the enemy phase shares: a zone or group index that names a record.
constexpr bool IsZoneIndex(int z) { return z >= 1 && z <= kMaxZones; }
constexpr bool IsGroupIndex(int g) { return g >= 1 && g <= kMaxGroups; }
// A free sector of zone z that takes `ships` ships.
bool ZoneHasFreeSector(int z, int ships);
// The groups whose zone is z.
int CountGroupsInZone(int z);
