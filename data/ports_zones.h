#pragma once
// Ports and zones of the current map. The map file fills the ports and the
// zone headers; the computer opponent cuts the zones into sectors and lanes.
#include <cstdint>

#include "platform/checked_array.h"

struct TPortRec {
    std::uint8_t X = 0;  // entry 0's X is the port count
    std::uint8_t Y = 0;
    std::uint8_t Owner = 0;  // 1 player, 2 computer
    std::uint8_t StartOwner = 0;
    std::uint8_t Zone = 0;
    std::uint8_t Class = 0;  // 1 major port, 2 port
    std::uint8_t TakenBySide1 = 0;
};
constexpr int kMaxPorts = 25;
extern plat::CheckedArray<TPortRec, 0, 25> GPorts;
inline int PortCount() { return GPorts[0].X; }

struct TLaneRec {
    std::int32_t FU = 0;  // the strip lane's row ('H') or column ('V'); 0 for 'K'
    std::int32_t EKS0X = 0;
    std::int32_t EKS0Y = 0;
    std::int32_t EKS1X = 0;
    std::int32_t EKS1Y = 0;
    std::uint8_t Grade = 0;  // 3 good, 2 fair, 1 poor
};

struct TSectorRec {
    char Kind = 0;  // 'H', 'V' or 'K'
    plat::CheckedArray<TLaneRec, 1, 3> SINA;
    std::uint8_t Group = 0;     // the group holding the sector, 0 = free
    std::uint8_t VELICINA = 0;  // usable lanes 0..3
};

struct TZoneRec {
    // Header from the map file.
    std::uint8_t Size = 0;  // side of a mission zone (6 = port zone); edge code for home zones 1..4
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    plat::CheckedArray<std::uint8_t, 1, 5> Links;
    std::uint8_t Nation = 0;
    // Sectors, cut by the computer opponent.
    plat::CheckedArray<TSectorRec, 1, 30> Sectors;
    std::uint8_t SectorCount = 0;
    std::uint8_t Port = 0;  // index in GPorts, 0 = none
};
constexpr int kMaxZones = 26;
constexpr int kHomeZones = 4;
extern plat::CheckedArray<TZoneRec, 1, 26> GZones;

void ClearPorts();
