#pragma once
// The starting places of a new battle: computer groups in mission zones and at
// the computer's ports, aircraft next to their side's ports, and the
// computer's port artillery on land around its ports.
#include <cstdint>

struct TCellPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

void PlaceGroupsInMissionZones();
void AssignGroupsToPorts();
// Places the members of group g near the corner of its zone.
void PlaceGroupInZone(std::uint8_t g);
// Moves one member to (x, y) in its group's zone.
void PutGroupMemberAt(std::uint16_t id, std::uint8_t x, std::uint8_t y);
void PlaceAircraftAtPorts();
// Stations one aircraft, the n-th of its side, next to a random own port. One
// that finds no base and has no cell leaves the battle (Alive 0, no loss).
void PlaceAircraftAtRandomPort(std::uint16_t id, std::uint8_t n);
// Writes an aircraft onto (x, y) facing north.
void PutAircraftAt(std::uint16_t id, std::uint8_t x, std::uint8_t y);
// Creates `amount` / 100 port-artillery units (and maybe one more) at every
// computer port, of `kinds` kinds; stops at the computer's last slot.
void CreatePortArtillery(std::uint16_t amount, std::uint16_t kinds);
// The constructor of an immobile unit on a given cell.
void CreateUnitAt(std::uint16_t id, std::uint8_t type, std::int32_t x, std::int32_t y);
// A random free land cell within r cells of (x, y), nearer cells likelier;
// (0, 0) when there is none.
TCellPos PickRandomLandCellNear(std::uint8_t x, std::uint8_t y, std::uint8_t r);

// Takes a unit (and a two-cell ship's stern) off its cell, restoring what lay
// under it. A unit off the map (X = 0), or one whose cell does not hold it, is
// left alone.
void LiftUnitOffMap(std::uint16_t id);
// POZADINA := the cell's value, then the cell := id.
void WriteUnitOnto(std::uint16_t id, int x, int y);
// A cell of the played map that is sea and holds no unit.
bool IsFreeSea(int x, int y);
