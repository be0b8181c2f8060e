// TO BE REPLACED: stand-ins for operations that their own modules will provide.
// Each keeps the battle state consistent and does nothing more. They are weak
// so that the real definitions take over as soon as those modules are linked.
#include "battle/battle_view.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/unit_types.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "rules/rules_hooks.h"

#define PENDING_STUB [[gnu::weak]]

PENDING_STUB void CheckPortEntry(std::uint16_t, std::uint8_t) {}
PENDING_STUB void CheckUnitAtZonePort(std::uint16_t) {}
PENDING_STUB bool IsConvoyAtTargetPort(std::uint16_t) { return false; }

// Takes the unit (and a stern) off the map; it is no loss.
PENDING_STUB void RemoveArrivedConvoyUnit(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    const bool twoCell = IsTwoCellType(GUnits[id].TIP) && id + 100 <= PlayerUnitBase + 400;
    for (std::uint16_t piece : {id, static_cast<std::uint16_t>(id + 100)}) {
        if (piece != id && !twoCell) break;
        TUnitRec& u = GUnits[piece];
        if (u.X >= 1 && u.Y >= 1 && u.X <= GMapSizeX && u.Y <= GMapSizeY && GMap(u.X, u.Y) == piece) {
            GMap(u.X, u.Y) = u.POZADINA;
            RedrawMapCell(u.X, u.Y);
        }
        u.X = 0;
        u.Y = 0;
        u.VID = 0;
        u.Alive = 0;
    }
}

PENDING_STUB void CheckMissionEnd() {}
PENDING_STUB void CheckMissionEndOfTurn() {}

PENDING_STUB void EndMission() {
    BattleLogClear();
    CloseBattleWindow();
}

PENDING_STUB void AwardPoints(std::uint8_t, std::uint8_t) {}

// The computer does nothing in its phase yet but restore its attacks.
PENDING_STUB void RunEnemyPhase() {
    AGONIC.Fill(0);
    const int count = GComputerUnitCount > 100 ? 100 : GComputerUnitCount;
    for (int k = 1; k <= count; ++k) {
        TUnitRec& u = GUnits[ComputerUnitBase + k];
        if (u.Alive == 1 && u.TIP <= 150) u.PALJBA = GUnitTypes[u.TIP].Fire;
    }
}

PENDING_STUB void CloseMessageWindow() {}
PENDING_STUB void ShowMessageWindowModal() {}
