// The corner pieces that a two-cell ship on a diagonal heading throws into
// the two cells beside its diagonal.
#include "battle/ship_overlay.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "rules/battle_display.h"

namespace {

// For a unit heading 1, 3, 5 or 7, picks two neighbouring cells and the corner piece each takes,
// then edits both cells the same way. A cell's GpM word packs two entries as first * 100 + second,
// 0 marking a free slot. The cell's background value is updated with it, and the redraw comes
// last, once both are stored.
struct OverlayCell {
    int dx;
    int dy;
    int corner;
};

}  // namespace

void UpdateShipOverlay(std::uint16_t id, int clear) {
    if (!IsUnitId(id)) return;
    const TUnitRec& ship = GUnits[id];
    OverlayCell pairs[2];
    switch (ship.Heading) {
        case 1: pairs[0] = {-1, 0, 2}; pairs[1] = {0, -1, 4}; break;
        case 3: pairs[0] = {0, -1, 3}; pairs[1] = {1, 0, 1}; break;
        case 5: pairs[0] = {0, 1, 2}; pairs[1] = {1, 0, 4}; break;
        case 7: pairs[0] = {-1, 0, 3}; pairs[1] = {0, 1, 1}; break;
        default: return;
    }
    const int tens = ship.PieceSet + (IsPlayerUnitId(id) ? 0 : 5);
    for (const OverlayCell& p : pairs) {
        const int x = ship.X + p.dx;
        const int y = ship.Y + p.dy;
        // A piece that would fall off the map has no cell to go into.
        if (!OnMap(x, y)) continue;
        const std::uint16_t v = GMap(x, y);
        const bool unitThere = IsUnitId(v);
        // Under a unit GMap holds the unit's id, so the background is read from, and later put
        // back in, its POZADINA.
        std::uint16_t c = unitThere ? GUnits[v].POZADINA : v;
        DecodeOverlayCell(x, y);
        int e1 = GOverlayInfo[1].Value;
        int e2 = GOverlayInfo[2].Value;
        if (clear != 0) {
            // A lone entry goes whatever its corner; corners are compared only when both slots are
            // filled.
            if (e1 != 0 && e2 == 0) {
                e1 = 0;
            } else if (e1 == 0 && e2 != 0) {
                e2 = 0;
            } else if (e1 != 0 && e2 != 0) {
                if (GOverlayInfo[1].Units == p.corner) e1 = 0;
                if (GOverlayInfo[2].Units == p.corner) e2 = 0;
            }
            GpM(x, y) = static_cast<std::uint16_t>(e1 * 100 + e2);
            c = RemoveCornerPiece(c);
        } else {
            int slot = e1 == 0 ? 1 : 2;
            bool replaces = false;
            // A piece for the same corner is overwritten in place, and AddCornerPiece is not
            // applied again.
            if (e1 != 0 && GOverlayInfo[1].Units == p.corner) {
                slot = 1;
                replaces = true;
            }
            if (e2 != 0 && GOverlayInfo[2].Units == p.corner) {
                slot = 2;
                replaces = true;
            }
            // Non-player ship, PieceSet 2, corner 3, VID 1: tens is 7, giving 70 + 3 + 4 = 77. The
            // last digit is 1 to 8, so no entry looks like a free slot.
            const int entry = (tens * 10 + p.corner + (ship.VID == 1 ? 4 : 0)) % 100;
            if (slot == 1)
                e1 = entry;
            else
                e2 = entry;
            GpM(x, y) = static_cast<std::uint16_t>(e1 * 100 + e2);
            if (!replaces) c = AddCornerPiece(c);
        }
        if (unitThere) {
            GUnits[v].POZADINA = c;
            BattleDisplay().RedrawUnit(v);
        } else {
            GMap(x, y) = c;
            BattleDisplay().RedrawMapCell(x, y);
        }
    }
}
