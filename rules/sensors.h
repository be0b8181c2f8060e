#pragma once
// Sensors: who sees whom, the scan of a unit's range, radar and sonar coverage,
// the computer's spotted units and the last-seen marks of hidden enemies.
#include <cstdint>

#include "rules/contacts.h"

enum class ScanMode { Clear, Mark };
enum class ScanSide { Player, Computer };

// The class rules: whether a unit of type `scanner` sees (and may attack) one of type `target`.
bool ClassRulesAllow(int scannerType, int targetType);

void ScanSensorRange(std::uint16_t id, ScanMode mode);
// Enters the unit on cell value `seen` into AODSTREL for the scanning unit `scanner`.
void AddContact(std::uint16_t seen, ScanSide side, std::uint16_t scanner);
void MarkCoverageCell(int x, int y, std::uint16_t cellValue, std::uint16_t scanner);
void ClearCoverageCell(int x, int y, std::uint16_t cellValue);
void SortContactsByPriority();
void RememberSpottedUnits();
void HideEnemyContacts();
std::uint16_t MakeLastSeenMark(std::uint16_t id);
void ClearLastSeenMarks();

// The silhouette tile a hidden unit of this type leaves, 0 for types without one.
int LastSeenTileOf(int unitType);
