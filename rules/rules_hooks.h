#pragma once
// Operations of the objectives, the computer opponent and the message window that the turn, movement and combat rules call. Their owners
// provide them; rules/pending_stubs.cpp keeps the battle running until then.
#include <cstdint>

// Ports, convoys, mission end and points.
void CheckPortEntry(std::uint16_t id, std::uint8_t owner);
void CheckUnitAtZonePort(std::uint16_t id);
bool IsConvoyAtTargetPort(std::uint16_t id);
void RemoveArrivedConvoyUnit(std::uint16_t id);
void CheckMissionEnd();
void CheckMissionEndOfTurn();
void EndMission();
void AwardPoints(std::uint8_t event, std::uint8_t unitType);

// The computer's half of a turn.
void RunEnemyPhase();

// The message window: closes it when it is open; shows it modally with GMessageCode.
void CloseMessageWindow();
void ShowMessageWindowModal();
