/*
 * Defines the battle window's shared state and returns most of it to zero for a new battle.
 */
#include "data/battle_window_state.h"

std::uint16_t GMARKobj = 0;
std::uint8_t GInputMode = 0;
std::uint8_t GGroupMode = 0;
plat::CheckedArray<std::uint16_t, 0, 49> GGroupList;
std::uint8_t GRubberBand = 0;
std::uint8_t GBlinkAllowed = 0;
std::uint8_t GBlinkPhase = 0;
std::uint8_t GRadarCircleShown = 0;
std::uint8_t GEnemyPhase = 0;
std::uint8_t GAirPlacement = 0;
std::uint16_t GInfoUnit = 0;
std::uint16_t GAirPicked = 0;
std::uint8_t GAirToPlace = 0;
std::int32_t GScrollX = 0;
std::int32_t GScrollY = 0;
std::uint16_t GScrollDir = 0;
std::uint8_t GMiniMapScale = 0;
std::uint8_t GMiniMapOffsetX = 0;
std::uint8_t GMiniMapOffsetY = 0;

// The two blink flags, the enemy phase and the scroll direction are not touched and keep their
// values. Filling the group list also zeroes its count, which is element 0.
void ResetBattleWindowState() {
    GScrollX = 0;
    GScrollY = 0;
    GMARKobj = 0;
    GRubberBand = 0;
    GGroupList.Fill(0);
    GMiniMapScale = 0;
    GMiniMapOffsetX = 0;
    GMiniMapOffsetY = 0;
    GAirToPlace = 0;
    GAirPlacement = 0;
    GAirPicked = 0;
    GInputMode = 0;
    GGroupMode = 0;
    GInfoUnit = 0;
    GRadarCircleShown = 0;
}
