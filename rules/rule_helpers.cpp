/*
 * Shared map edits that keep a cell's two layers apart: while a unit stands on a cell, GMap holds
 * the unit's id and its POZADINA keeps the cell's own code.
 */
#include "rules/rule_helpers.h"

#include "rules/battle_display.h"

void StoreCellCode(int x, int y, std::uint16_t code) {
    const std::uint16_t v = GMap(x, y);
    if (IsUnitId(v)) {
        GUnits[v].POZADINA = code;
        BattleDisplay().RedrawUnit(v);
    } else {
        GMap(x, y) = code;
        BattleDisplay().RedrawMapCell(x, y);
    }
}

std::pair<int, int> TakePieceOffMap(std::uint16_t piece) {
    TUnitRec& p = GUnits[piece];
    const int ox = p.X;
    const int oy = p.Y;
    p.VID = 0;
    // Another piece's id in this cell is left alone.
    if (OnMap(ox, oy) && GMap(ox, oy) == piece) {
        GMap(ox, oy) = p.POZADINA;
        BattleDisplay().RedrawMapCell(ox, oy);
    }
    p.X = 0;
    p.Y = 0;
    p.Alive = 0;
    return {ox, oy};
}
