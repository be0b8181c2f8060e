#pragma once
// The battle window's program-wide state; the battle rules read and write it in place.
#include <cstdint>

#include "platform/checked_array.h"

extern std::uint16_t GMARKobj;     // the selected unit, 0 = none
extern std::uint8_t GInputMode;    // 0 before the first activation, 1 orders, 2 waiting for a fire target
extern std::uint8_t GGroupMode;    // 0 none, 1 a group selected, 2 its members being moved
extern plat::CheckedArray<std::uint16_t, 0, 49> GGroupList;  // [0] count, [1..49] member ids
extern std::uint8_t GRubberBand;
extern std::uint8_t GBlinkAllowed;
extern std::uint8_t GBlinkPhase;
extern std::uint8_t GRadarCircleShown;
extern std::uint8_t GEnemyPhase;
extern std::uint8_t GAirPlacement;
extern std::uint16_t GInfoUnit;    // the computer unit whose panel the pointer shows
extern std::uint16_t GAirPicked;   // the air unit picked in the placement list
extern std::uint8_t GAirToPlace;   // air units still waiting in the placement list

// View origin and mini-map layout.
extern std::int32_t GScrollX;
extern std::int32_t GScrollY;
extern std::uint16_t GScrollDir;
extern std::uint8_t GMiniMapScale;
extern std::uint8_t GMiniMapOffsetX;
extern std::uint8_t GMiniMapOffsetY;

// Clears the state above the way the battle reset does.
void ResetBattleWindowState();
