#pragma once
// The computer opponent's groups of up to four units, each holding one sector of a zone.
#include <cstdint>

#include "platform/checked_array.h"

struct TGroupRec {
    std::uint8_t Number = 0;
    std::uint8_t Sector = 0;
    std::uint8_t Zone = 0;
    std::uint8_t PrevZone = 0;
    char SectorKind = ' ';
    std::uint8_t ShipCount = 0;
    plat::CheckedArray<std::uint16_t, 1, 4> BRODOVI;  // member ids, 0 = empty slot
    std::int32_t T = 0;                               // age in enemy phases
    std::uint8_t TurnsInZone = 0;
    std::uint8_t LeaveMode = 0;
};
constexpr int kMaxGroups = 20;
extern plat::CheckedArray<TGroupRec, 1, 20> GGroups;

// TComputerOrder: the order in a computer unit's STANJE.
enum : std::uint8_t {
    coNone = 0,
    coToLane = 1,
    coSweepLane = 2,
    coToZone = 10,
    coInZone = 11,
    coToZonePort = 12,
    coHold = 20
};

// Group record k := number k, sector kind blank, everything else 0.
void ResetGroups();
