/*
 * Decides when a battle is over and how it is graded, and handles the ports, points and convoy
 * arrivals that feed that decision. CheckMissionEnd runs after player moves and captures, while
 * CheckMissionEndOfTurn applies the turn limits; both recompute GMissionOver and may set
 * GMissionResult. EndMission then acts on the result once: it sets GMissionEnded, awards points,
 * updates the campaign and opens the closing window. GMissionEnded locks the outcome, but only
 * while GMissionOver is set too, so clearing GMissionOver starts afresh.
 */
#include "rules/objectives.h"

#include <cstdlib>
#include <string>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/error.h"
#include "platform/rounding.h"
#include "rules/battle_display.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/enemy_phase.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/modal_windows.h"
#include "rules/rule_helpers.h"
#include "rules/rules_hooks.h"

// Set once EndMission has run. It counts only together with GMissionOver.
std::uint8_t GMissionEnded = 0;

namespace {

const TObjectiveRec& Objective() { return GObjectives[1]; }

// Capped at the table size, so loops over the ports stay inside GPorts whatever count the scenario
// gives.
int Ports() { return std::min(PortCount(), kMaxPorts); }
int Groups() { return std::min<int>(GGroupCount, kMaxGroups); }

bool AnyLivePlayerUnit() {
    for (int k = 1; k <= PlayerSlots(); ++k)
        if (GUnits[PlayerUnitBase + k].Alive == 1) return true;
    return false;
}

bool AnyLiveComputerUnit() {
    for (int k = 1; k <= ComputerSlots(); ++k)
        if (GUnits[ComputerUnitBase + k].Alive == 1) return true;
    return false;
}

bool AnyLivePlayerUnitOfType(int type) {
    for (int k = 1; k <= PlayerSlots(); ++k) {
        const TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive == 1 && u.TIP == type) return true;
    }
    return false;
}

// True as well when no player unit is alive.
bool EveryLivePlayerUnitActed() {
    for (int k = 1; k <= PlayerSlots(); ++k) {
        const TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive == 1 && u.Acted != 1) return false;
    }
    return true;
}

int CountPorts(int cls, int owner) {
    int n = 0;
    for (int p = 1; p <= Ports(); ++p)
        if (GPorts[p].Class == cls && GPorts[p].Owner == owner) ++n;
    return n;
}

// Counts entries of the loss list on side 2, the computer's.
int CountComputerLossesOfType(int type) {
    int n = 0;
    const int count = std::min(LossCount(), kMaxLosses);
    for (int k = 1; k <= count; ++k)
        if (GLosses[k].Side == 2 && GLosses[k].UnitType == type) ++n;
    return n;
}

// A win at turn t: the tightest limit the turn is within. A turn past every
// limit wins nothing.
void GradeByTurn() {
    const TObjectiveRec& o = Objective();
    const int t = GVREME;
    // The tests go from the loosest limit to the tightest and each overwrites the last, so they
    // expect MajorLimit <= VictoryLimit <= MinorLimit. With limits 10, 15 and 20, turn 12 gives
    // mrVictory.
    GMissionResult = mrDefeat;
    if (t <= o.MinorLimit) GMissionResult = mrMinorVictory;
    if (t <= o.VictoryLimit) GMissionResult = mrVictory;
    if (t <= o.MajorLimit) GMissionResult = mrMajorVictory;
}

// Here a higher count is better, so the limits rise from minor to major. With 2, 4 and 6, a count
// of 5 gives mrVictory.
void GradeByCount(int c) {
    const TObjectiveRec& o = Objective();
    GMissionResult = mrDefeat;
    if (c >= o.MinorLimit) GMissionResult = mrMinorVictory;
    if (c >= o.VictoryLimit) GMissionResult = mrVictory;
    if (c >= o.MajorLimit) GMissionResult = mrMajorVictory;
}

void Over() { GMissionOver = 1; }

// The ended battle stays over; a battle that runs (GMissionOver 0) has been
// begun afresh, so an old lock no longer counts.
bool KeepEndedBattleOver() {
    // Must come first: it drops a lock left from an earlier battle before the lock is read.
    NoteBattleRunning();
    return GMissionEnded != 0;
}

void ShowLabels() {
    BattleDisplay().SetBattleLabel(BattleLabel::ProductionPoints, "PP:" + std::to_string(GPlayerPP));
    BattleDisplay().SetBattleLabel(BattleLabel::Score, "BOD:" + std::to_string(GBOD));
}

// The score is 16 bits wide and wraps, so a caller that subtracts must check that enough is there.
void AddScore(int delta) { GBOD = static_cast<std::uint16_t>(GBOD + delta); }

int PortTile(std::uint16_t code) { return CellTile(code); }

// The port's zone holds a group: that first group.
int FirstGroupInZone(int zone) {
    for (int g = 1; g <= Groups(); ++g)
        if (GGroups[g].Zone == zone) return g;
    return 0;
}

}  // namespace

// Both flags are reset together, otherwise the old lock would end the new battle at its first
// check.
void BeginMission() {
    GMissionOver = 0;
    GMissionEnded = 0;
}

void NoteBattleRunning() {
    if (GMissionOver == 0) GMissionEnded = 0;
}

bool MissionHasEnded() { return GMissionEnded != 0 && GMissionOver != 0; }

// Judges the objectives that can be met in mid-turn; defending ports is left to the end of the
// turn.
void CheckMissionEnd() {
    if (KeepEndedBattleOver()) {
        GMissionOver = 1;
        return;
    }
    GMissionOver = 0;
    // An aborted mission keeps its result, whatever the objective says.
    if (GMissionResult == mrAborted) {
        GMissionOver = 1;
        return;
    }
    // No return here, so an objective met at the same moment replaces the defeat. An escort whose
    // last ship has just reached port is thus graded by its count of arrivals.
    if (!AnyLivePlayerUnit()) {
        Over();
        GMissionResult = mrDefeat;
    }
    const TObjectiveRec& o = Objective();
    switch (o.Kind) {
        case okConquerPorts:
            // Won when the computer holds no port of class 1.
            if (CountPorts(1, 2) == 0) {
                Over();
                GradeByTurn();
            }
            break;
        case okEliminateType:
            if (CountComputerLossesOfType(o.UnitType) >= o.UnitCount) {
                Over();
                GradeByTurn();
            }
            break;
        case okEscort:
            // Ends when no unit of the escorted type is left, or on the last turn once every live
            // player unit has acted.
            if (!AnyLivePlayerUnitOfType(o.UnitType) || (GVREME >= o.TurnLimit && EveryLivePlayerUnitActed())) {
                Over();
                GradeByCount(o.Counter);
            }
            break;
        case okDestroyAll:
            if (!AnyLiveComputerUnit()) {
                Over();
                GradeByTurn();
            }
            break;
        default: break;
    }
}

// Unlike CheckMissionEnd, losing every player unit is final here and the objective is not looked
// at.
void CheckMissionEndOfTurn() {
    if (KeepEndedBattleOver()) {
        GMissionOver = 1;
        return;
    }
    GMissionOver = 0;
    if (!AnyLivePlayerUnit()) {
        Over();
        GMissionResult = mrDefeat;
        return;
    }
    const TObjectiveRec& o = Objective();
    const int t = GVREME;
    switch (o.Kind) {
        case okConquerPorts:
        case okEliminateType:
            // MinorLimit is the loosest limit, so reaching it with the objective still open is a
            // defeat.
            if (t >= o.MinorLimit) {
                Over();
                GMissionResult = mrDefeat;
            }
            break;
        case okDefendPorts:
            // Judged once the computer's phase of the last turn is over, whether
            // or not every computer unit found something to do in it.
            if (t >= o.TurnLimit) {
                Over();
                GradeByCount(CountPorts(1, 1));
            }
            break;
        case okEscort:
            if (!AnyLivePlayerUnitOfType(o.UnitType) || (t >= o.TurnLimit && EveryLivePlayerUnitActed())) {
                Over();
                GradeByCount(o.Counter);
            }
            break;
        case okDestroyAll:
            if (t >= o.MinorLimit) {
                Over();
                // Running out the clock is a defeat while a computer unit lives; otherwise it
                // earns the lowest victory.
                GMissionResult = AnyLiveComputerUnit() ? mrDefeat : mrMinorVictory;
            }
            break;
        default: break;
    }
}

// Safe to call repeatedly: the lock is set before any other work, so a second call returns at once
// and points are awarded a single time.
void EndMission() {
    if (MissionHasEnded()) return;
    GMissionEnded = 1;
    // Whoever called may have given the mission up without setting the flag.
    GMissionOver = 1;
    // Comes before the campaign record and the closing window, so the final score is in place for
    // both.
    AwardPoints(peMissionEnd, 0);
    if (GGameMode == gmCampaign) {
        if (GMissionResult == mrDefeat || GMissionResult == mrAborted) {
            GCampaign.Finished = 1;
        } else {
            try {
                // Scenario 0 for the following mission number means the campaign has no further
                // mission.
                if (GetCampaignMissionScenario(static_cast<std::uint8_t>(GCampaign.Code & 0xFF),
                                               static_cast<std::uint8_t>(GCampaign.MissionNo + 1)) == 0)
                    GCampaign.Finished = 1;
            } catch (const plat::GameError& e) {
                // The won mission is still recorded; the campaign is not ended by a bad file.
                ShowDataMessage(e.what());
            }
        }
        if (GMissionResult >= mrMinorVictory && GMissionResult <= mrMajorVictory) RecordCampaignMission();
    }
    BattleDisplay().BattleLogClear();
    BattleDisplay().CloseBattleWindow();
    ModalWindows().ShowEndOfMissionWindow();
}

// Turns left before the limit of the grade reached. A major victory on turn 9 with MajorLimit 12
// gives 3; a defeat gives 0.
int MissionTurnBonus(std::uint8_t r, int t) {
    const TObjectiveRec& o = Objective();
    int d = 0;
    switch (o.Kind) {
        case okConquerPorts:
        case okEliminateType:
        case okDestroyAll:
            if (r == mrMinorVictory) d = o.MinorLimit - t;
            if (r == mrVictory) d = o.VictoryLimit - t;
            if (r == mrMajorVictory) d = o.MajorLimit - t;
            break;
        case okDefendPorts:
        case okEscort:
            if (r >= mrMinorVictory && r <= mrMajorVictory) d = o.TurnLimit - t;
            break;
        default: break;
    }
    // A limit below the turn of the end gives no bonus rather than a penalty.
    if (d < 0) d = 0;
    if (d > 255) d = 255;
    return d;
}

// Changes the player's production points and score for one event, then refreshes both labels.
// unitType matters only for the two unit-loss events; calls for ports, convoys and the mission end
// pass 0.
void AwardPoints(std::uint8_t event, std::uint8_t unitType) {
    const int price = TypeOf(unitType).Price;
    switch (event) {
        case peMajorPortTaken: GPlayerPP += 30; break;
        case pePortTaken:
            GPlayerPP += 15;
            AddScore(8);
            break;
        case peComputerUnitLost:
            // A unit priced 200 brings 28 production points and a score of 20. When the objective
            // is to destroy everything, single losses add no score.
            GPlayerPP += static_cast<std::int32_t>(plat::RoundDiv(price * 14, 100));
            if (Objective().Kind != okDestroyAll) AddScore(static_cast<int>(plat::RoundDiv(price, 10)));
            break;
        case pePlayerUnitLost: GPlayerPP -= static_cast<std::int32_t>(plat::RoundDiv(price * 14, 100)); break;
        case peConvoyArrived: GPlayerPP += 20; break;
        case peMissionEnd: {
            const std::uint8_t r = GMissionResult;
            const int d = MissionTurnBonus(r, GVREME);
            if (r == mrMinorVictory) AddScore(100);
            if (r == mrVictory) AddScore(300);
            if (r == mrMajorVictory) AddScore(500);
            // Each spare turn is worth 25, or just 1 in missions whose MajorLimit is 47 or more. A
            // plain victory with 3 turns to spare and MajorLimit 12 adds 300 + 75.
            AddScore(Objective().MajorLimit >= 47 ? d : 25 * d);
            // The check keeps the unsigned score from wrapping below zero.
            if (GDifficulty == dfCadet && GBOD >= 50) AddScore(-50);
            if (GDifficulty == dfAdmiral) AddScore(50);
            break;
        }
        default: break;
    }
    ShowLabels();
}

void CheckPortEntry(std::uint16_t id, std::uint8_t owner) {
    if (!IsUnitId(id)) return;
    // owner is the side that holds the port now. When the player takes one in a conquest mission
    // the end is tested at once, since it may have been the last.
    auto check = [owner](std::uint16_t piece) {
        if (CapturePortIfEntered(piece, owner) && owner == 2 && Objective().Kind == okConquerPorts) CheckMissionEnd();
    };
    check(id);
    // A two-cell ship takes a port with either half.
    if (HasStern(id)) check(static_cast<std::uint16_t>(id + 100));
}

// Hands over the ports held by owner on the unit's cell and tells whether one changed hands. Types
// 1 to 19 and 80 to 99 cannot take ports.
bool CapturePortIfEntered(std::uint16_t id, std::uint8_t owner) {
    if (!IsUnitId(id)) return false;
    const int type = GUnits[id].TIP;
    if ((type >= 1 && type <= 19) || (type >= 80 && type <= 99)) return false;
    bool changed = false;
    for (int k = 1; k <= Ports(); ++k) {
        const TUnitRec& u = GUnits[id];
        const TPortRec& port = GPorts[k];
        // X 0 is a piece that is off the map and must not match a port.
        if (port.Owner != owner || port.X != u.X || port.Y != u.Y || u.X == 0) continue;
        const auto index = static_cast<std::uint8_t>(k);
        const std::uint8_t kind = Objective().Kind;
        if (owner == 1) {
            TogglePortOwner(index);
            if (kind == okConquerPorts || kind == okDefendPorts) RegroupAfterPortCapture(index, id);
        } else {
            TogglePortOwner(index);
            // Losing a class 1 port makes the computer direct a group at it; losing a lesser one
            // does not.
            if (GPorts[k].Class == 1 && (kind == okConquerPorts || kind == okDefendPorts)) OrderGroupToPort(index);
        }
        changed = true;
    }
    return changed;
}

// Flips the owner in the table and on the map, then reports it. The message window is modal, so
// table, map and GMessageCode must all be final before it opens.
void TogglePortOwner(std::uint8_t k) {
    if (k < 1 || k > Ports()) return;
    TPortRec& port = GPorts[k];
    if (!OnMap(port.X, port.Y)) return;
    std::uint16_t code = CellCode(port.X, port.Y);
    const int tile = PortTile(code);
    if (port.Owner == 1) {
        port.Owner = 2;
        // A cell that shows no player port keeps its picture: the table alone changes.
        if (tile == kTileMajorPortPlayer || tile == kTilePortPlayer) code = static_cast<std::uint16_t>(code + 100);
        GMessageCode = static_cast<std::uint16_t>(k + 130);
    } else {
        // Points are given only the first time the player takes a port. Retaking it after a loss
        // brings none, so the flag is tested before it is set.
        if (port.TakenBySide1 == 0) AwardPoints(port.Class == 1 ? peMajorPortTaken : pePortTaken, 0);
        port.Owner = 1;
        port.TakenBySide1 = 1;
        if (tile == kTileMajorPortComputer || tile == kTilePortComputer) code = static_cast<std::uint16_t>(code - 100);
        GMessageCode = static_cast<std::uint16_t>(k + 100);
    }
    StoreCellCode(port.X, port.Y, code);
    ModalWindows().ShowMessageWindowModal();
}

// Releases the zone's first group to coInZone and leaves the given unit on coHold, where MoveUnit
// no longer moves it.
void RegroupAfterPortCapture(std::uint8_t k, std::uint16_t id) {
    if (k < 1 || k > Ports()) return;
    const int g = FirstGroupInZone(GPorts[k].Zone);
    if (g == 0) return;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t member = GGroups[g].BRODOVI[m];
        if (IsUnitId(member)) GUnits[member].STANJE = coInZone;
    }
    // Set after the loop, because the unit may be a member of the group and would otherwise lose
    // its hold.
    if (IsUnitId(id)) GUnits[id].STANJE = coHold;
}

// Regroups when a unit stands on the class 1 port of its own zone, even if that port did not
// change hands in this move. If a zone has several such ports, the last one counts.
void CheckUnitAtZonePort(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    int found = 0;
    for (int k = 1; k <= Ports(); ++k)
        if (GPorts[k].Class == 1 && GPorts[k].Zone == u.ZONA) found = k;
    if (found == 0) return;
    const std::uint8_t kind = Objective().Kind;
    if (GPorts[found].X == u.X && GPorts[found].Y == u.Y && (kind == okConquerPorts || kind == okDefendPorts))
        RegroupAfterPortCapture(static_cast<std::uint8_t>(found), id);
}

// The cell must be free land within 3 cells, on both axes, of a port held by owner, and no air
// unit that has already acted may have started from it.
bool CanPlaceAirUnit(std::uint8_t x, std::uint8_t y, std::uint8_t owner) {
    for (int k = 1; k <= PlayerSlots(); ++k) {
        const TUnitRec& a = GUnits[PlayerUnitBase + k];
        if (a.Alive == 1 && IsAircraftType(a.TIP) && a.Acted == 1 && a.X3 == x && a.Y3 == y) {
            ShowDataMessage("You have already placed air unit here.");
            return false;
        }
    }
    if (!OnMap(x, y)) return false;
    if (GMap(x, y) >= PlayerUnitBase) return false;
    DecodeMapCell(x, y);
    if (GCellInfo.Land == 0) return false;
    for (int p = 1; p <= Ports(); ++p) {
        const TPortRec& port = GPorts[p];
        if (port.Owner == owner && std::abs(port.X - x) <= 3 && std::abs(port.Y - y) <= 3) return true;
    }
    return false;
}

bool IsConvoyAtTargetPort(std::uint16_t id) {
    if (!IsPlayerUnitId(id)) return false;
    const TObjectiveRec& o = Objective();
    const TUnitRec& u = GUnits[id];
    // PortNo is range-checked before it is used as an index into GPorts.
    if (u.TIP != o.UnitType || o.PortNo < 1 || o.PortNo > Ports()) return false;
    return u.X == GPorts[o.PortNo].X && u.Y == GPorts[o.PortNo].Y;
}

// Scores the arrival and takes the ship, with its stern if it has one, off the map.
void RemoveArrivedConvoyUnit(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    TUnitRec& u = GUnits[id];
    // Keeps a ship that is already gone from being counted twice.
    if (u.Alive != 1) return;
    AwardPoints(peConvoyArrived, 0);
    if (GObjectives[1].Counter < 255) ++GObjectives[1].Counter;
    BattleDisplay().DrawUnitInfoPanel(id, 0);
    const bool twoCell = HasStern(id);
    // The overlay goes while heading and position are still known; TakePieceOffMap comes after.
    if (twoCell && u.Heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 1);
    // Leaving the map is the same as being destroyed, minus the log and the loss list.
    const auto [ox, oy] = TakePieceOffMap(id);
    BattleDisplay().DrawMiniMapCell(ox, oy, 0, 0);
    if (twoCell) {
        const auto [sx, sy] = TakePieceOffMap(static_cast<std::uint16_t>(id + 100));
        BattleDisplay().DrawMiniMapCell(sx, sy, 0, 0);
    }
}
