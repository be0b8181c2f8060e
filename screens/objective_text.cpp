/*
 * Turns an objective record into the sentence shown to the player: the kind chooses the wording,
 * and the record's counts, unit type, port and turn limit fill it in.
 */
#include "screens/objective_text.h"

#include "data/game_state.h"
#include "data/place_names.h"
#include "data/scenario.h"
#include "data/unit_types.h"

std::string GetObjectiveText(int k) {
    const TObjectiveRec& o = GObjectives[k];
    // A type number above 150 gives an empty name instead of an index into GUnitTypes, so the
    // sentence loses the name but is still built.
    auto typeName = [&] { return o.UnitType <= 150 ? std::string(GUnitTypes[o.UnitType].Name.View()) : std::string(); };
    const std::string plural = o.UnitCount == 1 ? "" : "s";
    switch (o.Kind) {
        case okConquerPorts: return "Conquer all enemy major ports";
        case okDefendPorts: return "Defend your major ports for " + std::to_string(o.TurnLimit) + " turns";
        case okEliminateType:
            return "Eliminate " + std::to_string(o.UnitCount) + " enemy " + typeName() + plural;
        case okEscort:
            return "Escort your " + std::to_string(o.VictoryLimit) + " " + typeName() + plural + " to the Port " +
                   (o.PortNo >= 1 && o.PortNo <= 10 ? GetPlaceName(o.PortNo) : std::string()) + " in " +
                   std::to_string(o.TurnLimit) + " turns";
        case okDestroyAll: return "Destroy all enemy units.";
        case okDestroyTransporters:
            return "Destroy as many as possible enemy transporters in " + std::to_string(o.TurnLimit) + " turns";
        default: return "";
    }
}
