#include "rules/rule_helpers.h"

#include "battle/battle_view.h"

void StoreCellCode(int x, int y, std::uint16_t code) {
    const std::uint16_t v = GMap(x, y);
    if (IsUnitId(v)) {
        GUnits[v].POZADINA = code;
        RedrawUnit(v);
    } else {
        GMap(x, y) = code;
        RedrawMapCell(x, y);
    }
}
