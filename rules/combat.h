#pragma once
// Combat: reporting contacts, the player's choice of fire targets, attacks,
// hits and sinkings.
#include <cstdint>

#include "data/losses.h"

void ResolveContacts(std::uint16_t scanner);
void ReportNewContact(std::uint16_t id);
void AttackUnit(std::uint16_t attacker, std::uint16_t target);
void DestroyUnit(std::uint16_t id);
void RecordDamageKind(std::uint16_t attacker, std::uint16_t target);
bool CanAttack(std::uint16_t attacker, std::uint16_t target);
void ReportUnderAttack(std::uint16_t attacker, std::uint16_t target);

// True while a player unit waits for its fire targets. Orders that would move a
// unit or end the phase or the battle (moves, Stand, Repair, Production, the
// headquarters) are refused meanwhile.
bool IsFireTargetWaitActive();

// The pause after a computer attack on a player unit, by attacker type.
std::uint32_t AttackPauseMs(int attackerType);
