/*
 * Stores the two map layers and unpacks their packed decimal values into the shared records
 * GCellInfo and GOverlayInfo. Each decode overwrites the previous result, so callers must use it
 * before decoding another cell. InitMapLayers works on the current GMapSizeX and GMapSizeY.
 */
#include "data/map_model.h"

#include "data/battle_window_state.h"
#include "data/game_state.h"

TMapLayer GMap;
TMapLayer GpM;
TCellInfo GCellInfo;
plat::CheckedArray<TOverlayPart, 1, 2> GOverlayInfo;

// For 3972 the tile is 39, coverage 7 % 5 = 2, marker 7 / 5 = 1, corner 2 and PortKind 3. A cell
// of 0 leaves all fields 0.
void DecodeMapCell(int x, int y) {
    std::uint32_t v = GMap(x, y);
    // Only real unit ids index the units; larger values are no unit's.
    if (IsUnitId(v)) v = GUnits[static_cast<long>(v)].POZADINA;
    GCellInfo = TCellInfo{};
    if (v == 0) return;
    const int z = CellTile(v);
    const int t = CellTens(v);
    GCellInfo.Tile = z;
    GCellInfo.Coverage = static_cast<std::uint8_t>(t % 5);
    GCellInfo.Marker = static_cast<std::uint8_t>(t / 5);
    GCellInfo.Corner = static_cast<std::uint8_t>(CellUnits(v));
    GCellInfo.Land = IsLandTile(z) ? 1 : 0;
    if (z >= 37 && z <= 40) GCellInfo.PortKind = static_cast<std::uint8_t>(z - 36);
}

// 6307 splits into 63, a hidden computer piece with tens 1 and units 3, and 07, a visible player
// piece with units 3. If just one half is 0, that half still gets Hidden = 1.
void DecodeOverlayCell(int x, int y) {
    GOverlayInfo[1] = TOverlayPart{};
    GOverlayInfo[2] = TOverlayPart{};
    const std::uint16_t w = GpM(x, y);
    GOverlayInfo[1].Value = static_cast<std::uint8_t>(w / 100);
    GOverlayInfo[2].Value = static_cast<std::uint8_t>(w % 100);
    if (GOverlayInfo[1].Value == 0 && GOverlayInfo[2].Value == 0) return;
    for (int i = 1; i <= 2; ++i) {
        TOverlayPart& p = GOverlayInfo[i];
        p.Tens = p.Value / 10;
        p.Units = p.Value % 10;
        p.Hidden = 1;
        if (p.Units >= 5) {
            p.Hidden = 0;
            p.Units = static_cast<std::uint8_t>(p.Units - 4);
        }
        p.Computer = 0;
        if (p.Tens >= 5) {
            p.Computer = 1;
            p.Tens = static_cast<std::uint8_t>(p.Tens - 5);
        }
    }
}

void InitMapLayers() {
    GScrollX = 0;
    GScrollY = 0;
    for (int x = 1; x <= GMapSizeX; ++x) {
        for (int y = 1; y <= GMapSizeY; ++y) {
            GMap(x, y) = 0;
            GpM(x, y) = 0;
        }
    }
    for (int y = 1; y <= GMapSizeY; ++y)
        for (int k = 1; k <= GMapSizeX / 8; ++k) GMap(8 * k, y) = 4100;
    for (int x = 1; x <= GMapSizeX; ++x)
        for (int k = 1; k <= GMapSizeY / 8; ++k) GMap(x, 8 * k) = 4200;
    // Must come last: the row pass has overwritten the column tiles where both lines meet.
    for (int x = 8; x <= GMapSizeX; x += 8)
        for (int y = 8; y <= GMapSizeY; y += 8) GMap(x, y) = 4300;
}
