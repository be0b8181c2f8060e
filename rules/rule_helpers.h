#pragma once
// Small guards the battle rules share: every value taken from a unit record
// is checked before it indexes a table or the map.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "data/game_state.h"
#include "data/map_model.h"
#include "data/unit_types.h"
#include "platform/text_fields.h"

// Route and reach arrays cover 10 cells around a unit; faster records are held to that.
constexpr int kMaxMoveCells = 10;

inline TUnitRec& Unit(std::uint16_t id) { return GUnits[id]; }

// A unit's name as the log and the lists show it: the blanks around it removed.
inline std::string UnitName(const TUnitRec& u) { return plat::Trim(u.IME.View(), " "); }

// The type record of a type id; ids outside the table read as an empty type.
inline const TUnitType& TypeOf(int tip) {
    static const TUnitType kNone{};
    return (tip >= 0 && tip <= 150) ? GUnitTypes[tip] : kNone;
}

// Movement points of a unit for this turn, within the route window.
inline int MoveCells(const TUnitRec& u) { return std::min<int>(u.Speed & 0x7F, kMaxMoveCells); }

// The used slots of each side, never more than a side has.
inline int PlayerSlots() { return std::min<int>(GNOBROD, 100); }
inline int ComputerSlots() { return std::min<int>(GComputerUnitCount, 100); }

// The bow of a two-cell ship has its stern record 100 ids higher.
inline bool HasStern(std::uint16_t id) {
    return IsUnitId(id) && IsTwoCellType(GUnits[id].TIP) &&
           ((id > PlayerUnitBase && id <= PlayerUnitBase + 100) || (id > ComputerUnitBase && id <= ComputerUnitBase + 100));
}

// The map-cell code of a cell: its own, or that of the unit standing on it.
inline std::uint16_t CellCode(int x, int y) {
    const std::uint16_t v = GMap(x, y);
    return IsUnitId(v) ? GUnits[v].POZADINA : v;
}

// Writes a cell's code back where CellCode found it and redraws the cell.
void StoreCellCode(int x, int y, std::uint16_t code);

// Takes one piece (a bow or a stern record) off the map: hidden, its cell
// given back its own code and redrawn, position and life cleared. Returns the
// cell it stood on, for the mini-map.
std::pair<int, int> TakePieceOffMap(std::uint16_t piece);
