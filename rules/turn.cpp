/*
 * Runs the cycle of turns. StartTurn readies the player's units and selects the first one on the
 * map; SelectNextUnit then moves the selection on until no unit on the map can still act, and
 * calls FinishTurn. That clears the radar ranges, brings aircraft home, hides enemies, runs the
 * enemy phase and either ends the mission or starts the next turn. GMARKobj carries the current
 * unit through all of this, and GScrollX and GScrollY hold the view's origin, one less than the
 * first visible column and row.
 */
#include "rules/turn.h"

#include <cstdlib>

#include "data/battle_window_state.h"
#include "data/ports_zones.h"
#include "data/state_reset.h"
#include "rules/battle_display.h"
#include "rules/combat.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/modal_windows.h"
#include "rules/move_range.h"
#include "rules/rule_helpers.h"
#include "rules/rules_hooks.h"
#include "rules/sensors.h"

std::uint8_t GStartTurnPending = 0;

namespace {
// A turn start deferred in the last battle must not open the next one.
void ClearPendingTurn() { GStartTurnPending = 0; }
const state_reset::Registration kPendingTurnReset{state_reset::Scope::Battle, &ClearPendingTurn};
}  // namespace

namespace {

// Still has its action this turn; says nothing about whether the unit is on the map, which callers
// test themselves.
bool Candidate(std::uint16_t id) {
    const TUnitRec& u = GUnits[id];
    return u.Alive == 1 && u.Acted == 0;
}

// Inside the tactical view (which also keeps the cell on the map).
bool InsideView(int x, int y) {
    return x > GScrollX && x <= GScrollX + ViewCellsX && y > GScrollY && y <= GScrollY + ViewCellsY && OnMap(x, y);
}

void ShowBanner(const char* caption, std::uint32_t background, std::uint32_t text) {
    BattleDisplay().SetPhaseBanner(caption, background, text, true);
    BattleDisplay().RepaintPhaseBanner();
}

void HideBanner() {
    BattleDisplay().HidePhaseBanner();
    BattleDisplay().RepaintPhaseBanner();
}

void SelectUnit(std::uint16_t id) {
    GBlinkAllowed = 1;
    GMARKobj = id;
    GUnits[id].Marked = 1;
    BattleDisplay().RedrawUnit(id);
    UpdateRepairButton(id);
    BattleDisplay().DrawUnitInfoPanel(id, 1);
    ShowMoveRange(id, true);
}

}  // namespace

void StartTurn() {
    // A finished mission also drops a deferred start, so a later activation cannot revive it.
    if (GMissionOver != 0) {
        GStartTurnPending = 0;
        return;
    }
    NoteBattleRunning();
    if (!BattleDisplay().IsBattleWindowActive()) {
        // Not lost: the battle window's next activation starts it.
        GStartTurnPending = 1;
        return;
    }
    GStartTurnPending = 0;
    // Counted only once the turn really starts; a deferred call has already returned above.
    ++GVREME;
    const int slots = PlayerSlots();
    for (int k = 1; k <= slots; ++k) {
        TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive != 1) continue;
        u.Acted = 0;
        BattleDisplay().RedrawUnit(static_cast<std::uint16_t>(PlayerUnitBase + k));
    }
    BattleDisplay().DrawUnitStatusStrip();
    // The first live unit on the map: one without a cell cannot be ordered.
    for (int k = 1; k <= slots; ++k) {
        const TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive == 1 && OnMap(u.X, u.Y)) {
            GMARKobj = static_cast<std::uint16_t>(PlayerUnitBase + k);
            break;
        }
    }
    if (IsUnitId(GMARKobj)) {
        CenterViewOnUnit(GMARKobj);
        UpdateRepairButton(GMARKobj);
        GUnits[GMARKobj].Marked = 1;
        BattleDisplay().RedrawUnit(GMARKobj);
        ShowMoveRange(GMARKobj, true);
        BattleDisplay().DrawUnitInfoPanel(GMARKobj, 1);
    }
    ModalWindows().CloseMessageWindow();
    GMessageCode = 1;
    ModalWindows().ShowMessageWindowModal();
}

void StartPendingTurn() {
    // StartTurn clears the flag itself, so repeated activations start the turn only once.
    if (GStartTurnPending != 0 && BattleDisplay().IsBattleWindowActive()) StartTurn();
}

// GMARKobj keeps its value, which lets ReselectCurrentUnit bring the same unit back.
void DeselectCurrentUnit() {
    GBlinkAllowed = 0;
    if (!IsUnitId(GMARKobj)) return;
    ShowMoveRange(GMARKobj, false);
    GUnits[GMARKobj].Marked = 0;
    BattleDisplay().RedrawUnit(GMARKobj);
}

void ReselectCurrentUnit(int x, int y) {
    // (x, y) only says where the unit is drawn; the headless view draws it at its cell.
    (void)x;
    (void)y;
    if (!IsUnitId(GMARKobj)) return;
    TUnitRec& u = GUnits[GMARKobj];
    u.Marked = 1;
    // A unit that has acted is marked again but shows no move range.
    if (u.Acted == 0) ShowMoveRange(GMARKobj, true);
    BattleDisplay().RedrawUnit(GMARKobj);
    BattleDisplay().DrawUnitInfoPanel(GMARKobj, 1);
    GBlinkAllowed = 1;
}

// Looks for the next unit in widening steps: rings around the current one, the rest of the view,
// up to three cells beyond its edges, then the whole map. The passes over the slots do not leave
// out the current unit, so it is chosen again when no other can act. If nothing is found, the
// player's phase ends.
void SelectNextUnit() {
    if (!BattleDisplay().IsBattleWindowActive()) return;
    // Orders that end the phase wait until the player has fired.
    if (IsFireTargetWaitActive()) return;
    const std::uint16_t current = GMARKobj;
    int cx = 0;
    int cy = 0;
    GBlinkAllowed = 0;
    if (IsUnitId(current)) {
        TUnitRec& c = GUnits[current];
        cx = c.X;
        cy = c.Y;
        if (c.Alive == 1) {
            c.Marked = 0;
            BattleDisplay().RedrawUnit(current);
        }
    }

    std::uint16_t found = 0;
    auto tryCell = [&found](int x, int y) {
        if (!InsideView(x, y)) return false;
        const std::uint16_t v = GMap(x, y);
        if (v <= PlayerUnitBase || !IsPlayerUnitId(v)) return false;
        // A stern cell stands for its ship, because Acted is tested on the bow's record.
        const std::uint16_t id = v > PlayerUnitBase + 100 ? static_cast<std::uint16_t>(v - 100) : v;
        if (!Candidate(id)) return false;
        found = id;
        return true;
    };
    // Square rings from distance 1 to 10, nearest first. The column loops leave out the corners
    // already tried by the rows: ring 1 is 3 + 3 + 1 + 1 = 8 cells.
    for (int k = 1; k <= 10 && found == 0; ++k) {
        bool hit = false;
        for (int x = cx - k; x <= cx + k && !hit; ++x) hit = tryCell(x, cy - k);
        for (int x = cx - k; x <= cx + k && !hit; ++x) hit = tryCell(x, cy + k);
        for (int y = cy - k + 1; y <= cy + k - 1 && !hit; ++y) hit = tryCell(cx - k, y);
        for (int y = cy - k + 1; y <= cy + k - 1 && !hit; ++y) hit = tryCell(cx + k, y);
    }

    const int slots = PlayerSlots();
    // Catches units in the view but more than 10 cells away, in slot order.
    if (found == 0) {
        for (int k = 1; k <= slots && found == 0; ++k) {
            const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
            if (Candidate(id) && InsideView(GUnits[id].X, GUnits[id].Y)) found = id;
        }
    }
    for (int w = 1; w <= 3 && found == 0; ++w) {
        for (int k = 1; k <= slots && found == 0; ++k) {
            const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
            const TUnitRec& u = GUnits[id];
            // A unit off the map (X = 0) is no reason to scroll: with the view
            // at the origin the widened bounds take in column and row 0, and
            // scrolling there would move the origin to -1, off the map.
            if (!Candidate(id) || u.X == 0 || u.Y == 0) continue;
            // The margin grows one cell at a time, so the smallest scroll that reveals a unit
            // wins. With GScrollX at 10 the view begins at column 11; a unit in column 10 fits w =
            // 1 and the origin moves to 9.
            if (GScrollX - w < u.X && u.X <= GScrollX + ViewCellsX + w && GScrollY - w < u.Y &&
                u.Y <= GScrollY + ViewCellsY + w)
                found = id;
        }
        if (found != 0) {
            const TUnitRec& u = GUnits[found];
            // The rectangle is toggled once at the old origin and once at the new, so the scroll
            // must stay between the two calls.
            BattleDisplay().ToggleMiniMapViewRect();
            if (u.X <= GScrollX) GScrollX = u.X - 1;
            if (u.X > GScrollX + ViewCellsX) GScrollX = u.X - ViewCellsX;
            if (u.Y <= GScrollY) GScrollY = u.Y - 1;
            if (u.Y > GScrollY + ViewCellsY) GScrollY = u.Y - ViewCellsY;
            BattleDisplay().DrawTacticalView();
            BattleDisplay().ToggleMiniMapViewRect();
        }
    }
    if (found == 0) {
        // Only a unit on the map can take an order: one without a cell (an
        // aircraft waiting to be placed) would be moved from (0, 0).
        for (int k = 1; k <= slots && found == 0; ++k) {
            const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
            if (Candidate(id) && OnMap(GUnits[id].X, GUnits[id].Y)) found = id;
        }
        if (found != 0) {
            Delay(150);
            CenterViewOnUnit(found);
        }
    }

    if (found != 0) {
        SelectUnit(found);
    } else {
        // Units without a cell do not hold up the end of the phase.
        FinishTurn();
    }
}

// The order of steps matters: coverage is cleared while aircraft are still where they scanned,
// enemies are hidden before the computer moves, and the end check follows its phase. Unless the
// mission is over, the next turn starts from inside this call.
void FinishTurn() {
    Delay(500);
    ShowBanner("END OF PLAYER PHASE", kBannerNavy, kBannerYellow);
    if (GFINALE) Delay(1000);
    ShowBanner("CLEARING RADAR RANGES", kBannerNavy, kBannerAqua);
    if (GFINALE) Delay(700);
    HideBanner();

    const int slots = PlayerSlots();
    for (int k = 1; k <= slots; ++k) {
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
        TUnitRec& u = GUnits[id];
        if (u.Alive != 1) continue;
        // The sweep is centred on the unit's present cell, so it has to run before aircraft return
        // to X3, Y3. It also takes the coverage digit out of the codes that HideEnemyContacts
        // copies into its marks.
        ScanSensorRange(id, ScanMode::Clear);
        u.PALJBA = TypeOf(u.TIP).Fire;
        u.HitKinds = 0;
        u.PortHit = 0;
    }

    // Aircraft fly home: every old cell is given back before any aircraft lands,
    // so one may land where another has just taken off.
    auto flies = [](const TUnitRec& u) {
        return u.Alive == 1 && IsAircraftType(u.TIP) && OnMap(u.X, u.Y) && OnMap(u.X3, u.Y3) &&
               (u.X != u.X3 || u.Y != u.Y3);
    };
    bool flying[101] = {};
    for (int k = 1; k <= slots; ++k) {
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
        const TUnitRec& u = GUnits[id];
        // An aircraft whose cell holds another id does not fly, since giving that cell back would
        // wipe out the other unit.
        flying[k] = flies(u) && GMap(u.X, u.Y) == id;
    }
    // A base held by a unit that stays (a ship that moved there, an aircraft that
    // cannot leave) or claimed by an earlier aircraft keeps the aircraft where it
    // is: landing there would take that unit off the map.
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 1; k <= slots; ++k) {
            if (!flying[k]) continue;
            const TUnitRec& u = GUnits[PlayerUnitBase + k];
            const std::uint16_t base = GMap(u.X3, u.Y3);
            // The bound on slots keeps the index inside flying; stern and computer ids lie above
            // it and count as units that stay.
            bool blocked = IsUnitId(base) && !(base <= PlayerUnitBase + slots && flying[base - PlayerUnitBase]);
            // Of two aircraft with the same base, the one in the lower slot lands.
            for (int j = 1; j < k && !blocked; ++j) {
                const TUnitRec& o = GUnits[PlayerUnitBase + j];
                blocked = flying[j] && o.X3 == u.X3 && o.Y3 == u.Y3;
            }
            if (blocked) {
                flying[k] = false;
                changed = true;
            }
        }
    }
    for (int k = 1; k <= slots; ++k) {
        if (!flying[k]) continue;
        TUnitRec& u = GUnits[PlayerUnitBase + k];
        BattleDisplay().DrawMiniMapCell(u.X, u.Y, u.X3, u.Y3);
        GMap(u.X, u.Y) = u.POZADINA;
        BattleDisplay().RedrawMapCell(u.X, u.Y);
    }
    for (int k = 1; k <= slots; ++k) {
        if (!flying[k]) continue;
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
        TUnitRec& u = GUnits[id];
        // The base's code must be saved before the id is written over it, and after the loop above
        // has lifted every departing aircraft; otherwise a departing aircraft's id would be stored
        // as terrain.
        u.POZADINA = GMap(u.X3, u.Y3);
        u.X = u.X3;
        u.Y = u.Y3;
        BattleDisplay().RedrawUnit(id);
        GMap(u.X, u.Y) = id;
    }

    HideEnemyContacts();

    ShowBanner("START OF ENEMY PHASE", kBannerRed, kBannerYellow);
    Delay(GFINALE ? 1000 : 800);
    ShowBanner("ENEMY PHASE", kBannerRed, kBannerBlack);
    RunEnemyPhase();
    Delay(400);
    ShowBanner("END OF ENEMY PHASE", kBannerRed, kBannerYellow);
    if (GFINALE) Delay(900);
    HideBanner();

    CheckMissionEndOfTurn();
    if (GMissionOver != 0) {
        // No new turn is started after this.
        EndMission();
        return;
    }
    StartTurn();
    BattleDisplay().DrawMiniMap();
    GBlinkAllowed = 1;
}

void CenterViewOnUnit(std::uint16_t id) {
    if (!BattleDisplay().IsBattleWindowActive() || GMissionOver != 0 || !IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    // The upper bounds are exclusive, so a unit in the last visible column or row still causes the
    // view to be centred again.
    if (GScrollX < u.X && u.X < GScrollX + ViewCellsX && GScrollY < u.Y && u.Y < GScrollY + ViewCellsY) return;
    BattleDisplay().ToggleMiniMapViewRect();
    GScrollX = u.X - ViewCellsX / 2;
    GScrollY = u.Y - ViewCellsY / 2;
    if (GScrollX < 0) GScrollX = 0;
    if (GScrollY < 0) GScrollY = 0;
    // The far edge is applied last and assumes a map at least as large as the view; a smaller one
    // would give a negative origin.
    if (GScrollX + ViewCellsX > GMapSizeX) GScrollX = GMapSizeX - ViewCellsX;
    if (GScrollY + ViewCellsY > GMapSizeY) GScrollY = GMapSizeY - ViewCellsY;
    BattleDisplay().DrawTacticalView();
    BattleDisplay().ToggleMiniMapViewRect();
}

// Returns 0 when no repair is possible. The first live auxiliary next to the bow or stern decides
// alone: types 90 and 93 give 2, type 96 gives 3, and another auxiliary type gives 0 without
// looking further. Ports count only when no auxiliary is adjacent.
std::uint8_t GetRepairRate(std::uint16_t id) {
    if (!IsUnitId(id)) return 0;
    const TUnitRec& u = GUnits[id];
    const bool twoCell = HasStern(id);
    const TUnitRec* stern = twoCell ? &GUnits[id + 100] : nullptr;
    auto near = [](const TUnitRec& a, int x, int y) { return std::abs(a.X - x) <= 1 && std::abs(a.Y - y) <= 1; };
    const int slots = PlayerSlots();
    for (int k = 1; k <= slots; ++k) {
        const auto aid = static_cast<std::uint16_t>(PlayerUnitBase + k);
        if (aid == id) continue;
        const TUnitRec& a = GUnits[aid];
        if (a.Alive != 1 || !IsAuxiliaryType(a.TIP)) continue;
        const bool beside = near(a, u.X, u.Y) && !(a.X == u.X && a.Y == u.Y);
        const bool besideStern = stern != nullptr && near(a, stern->X, stern->Y);
        if (!beside && !besideStern) continue;
        if (a.TIP == 90 || a.TIP == 93) return 2;
        if (a.TIP == 96) return 3;
        return 0;
    }
    const int ports = std::min(PortCount(), kMaxPorts);
    for (int p = 1; p <= ports; ++p) {
        const TPortRec& port = GPorts[p];
        if (port.Owner != 1) continue;
        // A port must share the cell of the bow or stern; standing beside it is not enough.
        if (port.X == u.X && port.Y == u.Y) return 2;
        if (stern != nullptr && port.X == stern->X && port.Y == stern->Y) return 2;
    }
    return 0;
}

void UpdateRepairButton(std::uint16_t id) {
    // Switched off first, so that each failed condition below, an invalid id included, leaves it
    // off.
    BattleDisplay().SetBattleButtonEnabled(BattleButton::Repair, false);
    if (!IsUnitId(id)) return;
    const TUnitRec& u = GUnits[id];
    if (u.Acted == 0 && !IsAircraftType(u.TIP) && u.oklop < TypeOf(u.TIP).Armour && GetRepairRate(id) > 0)
        BattleDisplay().SetBattleButtonEnabled(BattleButton::Repair, true);
}
