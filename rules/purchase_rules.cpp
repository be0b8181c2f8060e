#include "rules/purchase_rules.h"

#include <vector>

#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/scenario.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "rules/combat.h"

namespace {

int TypeLimit(std::uint8_t t) { return IsTwoCellType(t) ? 14 : 20; }

// Restriction codes of the scenario: 1 all, 2 submarines, 3 aircraft, 4 carriers and aircraft.
std::uint16_t RestrictionMessage(std::uint8_t t) {
    switch (GScenario.PurchaseRestriction) {
        case 1: return 251;
        case 2: return (t >= 10 && t <= 19) ? 252 : 0;
        case 3: return IsAircraftType(t) ? 253 : 0;
        case 4: return (t >= 70 && t <= 89) ? 254 : 0;
        default: return 0;
    }
}

bool PlayerOwnsAPort() {
    for (int p = 1; p <= PortCount(); ++p) {
        if (GPorts[p].Owner == 1) return true;
    }
    return false;
}

int LivePlayerUnitsOfType(std::uint8_t t) {
    int n = 0;
    for (int i = 1; i <= GNOBROD; ++i) {
        const TUnitRec& u = GUnits[PlayerUnitBase + i];
        if (u.Alive != 0 && u.TIP == t) ++n;
    }
    return n;
}

// The listed units and one more of type t, in the order FINISH makes them.
std::vector<std::uint8_t> ListWithOneMore(std::uint8_t t) {
    std::vector<std::uint8_t> types;
    for (int r = 1; r <= PurchaseRows; ++r) {
        const std::uint8_t rt = PurchaseRowToUnitType(static_cast<std::uint8_t>(r));
        const int n = GPurchaseCounts[r] + (rt == t ? 1 : 0);
        types.insert(types.end(), static_cast<std::size_t>(n), rt);
    }
    return types;
}

}  // namespace

TPurchaseRefusal PurchaseRefusal(std::uint8_t t) {
    const std::uint8_t r = UnitTypeToPurchaseRow(t);
    if (r == 0) return {0, "NOT FOR SALE."};
    // A unit waiting for its fire targets: nothing may change the battle meanwhile.
    if (IsFireTargetWaitActive()) return {0, "FIRE AT THE SPOTTED ENEMY FIRST."};
    if (GPlayerPP < GUnitTypes[t].Price) return {57, nullptr};
    if (const std::uint16_t refused = RestrictionMessage(t)) return {refused, nullptr};
    if (IsAircraftType(t) && !PlayerOwnsAPort()) return {255, nullptr};
    if (LivePlayerUnitsOfType(t) + GPurchaseCounts[r] > TypeLimit(t) - 1)
        return {0, "YOU CANT HAVE MORE UNITS OF THIS TYPE."};
    // No slot or no sea room: the unit could never be created, so it is not sold.
    if (PlayerSlotsLeftForPurchase() <= 0) return {0, "YOU CANT HAVE MORE UNITS."};
    if (!IsAircraftType(t) && !PlayerShipsFitAtSea(ListWithOneMore(t))) return {0, "NO ROOM AT SEA FOR MORE SHIPS."};
    return {};
}

bool AnyPurchasePossible() {
    for (int r = 1; r <= PurchaseRows; ++r) {
        if (!PurchaseRefusal(PurchaseRowToUnitType(static_cast<std::uint8_t>(r)))) return true;
    }
    return false;
}

bool MustBuySomething() {
    for (int i = 1; i <= 100; ++i) {
        if (GUnits[PlayerUnitBase + i].Alive != 0) return false;
    }
    return AnyPurchasePossible();
}

void GiveBackPurchaseList() {
    for (int r = 1; r <= PurchaseRows; ++r) {
        GPlayerPP += GPurchaseCounts[r] * GUnitTypes[PurchaseRowToUnitType(static_cast<std::uint8_t>(r))].Price;
        GPurchaseCounts[r] = 0;
    }
}
