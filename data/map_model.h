#pragma once
// The battle map: two layers of 100 x 100 words indexed [column, row] from 1.
// GMap holds a map-cell code Z*100 + T*10 + U below 60000, or the id of the unit
// on the cell; GpM holds the corner pieces of diagonal two-cell ships.
#include <cstdint>

#include "data/game_state.h"
#include "platform/checked_array.h"

using TMapLayer = plat::CheckedArray2D<std::uint16_t, 1, 100, 1, 100>;
extern TMapLayer GMap;
extern TMapLayer GpM;

// Whether (x, y) is a cell of the played map: the map size a map file sets, inside the layers.
inline bool OnMap(int x, int y) {
    return x >= 1 && y >= 1 && x <= GMapSizeX && y <= GMapSizeY && TMapLayer::InRange(x, y);
}

// Tiles (the Z of a cell code).
constexpr int kTileMajorPortPlayer = 37;
constexpr int kTileMajorPortComputer = 38;
constexpr int kTilePortPlayer = 39;
constexpr int kTilePortComputer = 40;
constexpr int kTileGridColumn = 41;
constexpr int kTileGridRow = 42;
constexpr int kTileGridCrossing = 43;
constexpr int kTileFirstLastSeen = 44;
constexpr int kTileLastLastSeen = 76;

struct TCellInfo {
    std::int32_t Tile = 0;
    std::uint8_t Coverage = 0;
    std::uint8_t PortKind = 0;
    std::uint8_t Marker = 0;
    std::uint8_t Corner = 0;
    std::uint8_t Land = 0;
};
extern TCellInfo GCellInfo;

struct TOverlayPart {
    std::uint8_t Value = 0;
    std::uint8_t Tens = 0;
    std::uint8_t Units = 0;
    std::uint8_t Computer = 0;
    std::uint8_t Hidden = 0;
};
extern plat::CheckedArray<TOverlayPart, 1, 2> GOverlayInfo;

// Decodes the cell (x, y) into GCellInfo; a unit's cell decodes its POZADINA.
void DecodeMapCell(int x, int y);
// Decodes GpM[x, y] into GOverlayInfo.
void DecodeOverlayCell(int x, int y);
// Empties the played part of both layers and lays the sector grid.
void InitMapLayers();

// The parts of a cell code.
constexpr int CellTile(std::uint32_t code) { return static_cast<int>(code / 100); }
constexpr int CellTens(std::uint32_t code) { return static_cast<int>(code % 100 / 10); }
constexpr int CellUnits(std::uint32_t code) { return static_cast<int>(code % 10); }
constexpr bool IsLandTile(int z) { return z / 37 >= 10 && z / 37 <= 16; }

// Adds or removes one corner piece in a cell code. The count is its own digit:
// taking one from an empty count leaves the code as it is, never borrowing
// from the coverage digit.
constexpr std::uint16_t AddCornerPiece(std::uint16_t code) {
    return CellUnits(code) < 9 ? static_cast<std::uint16_t>(code + 1) : code;
}
constexpr std::uint16_t RemoveCornerPiece(std::uint16_t code) {
    return CellUnits(code) > 0 ? static_cast<std::uint16_t>(code - 1) : code;
}
