/*
 * Turns the contact list AODSTREL, whose slot 0 holds the count, into fire and losses. A player's
 * scanner reveals its contacts and then pumps window messages until the player has nothing left to
 * fire at; a computer's scanner attacks its contacts one after another. Either way a hit goes
 * through AttackUnit, which lowers oklop, spends one PALJBA, records the kind of damage and hands
 * a target at zero to DestroyUnit. ReportUnderAttack reads the damage recorded there, so it has to
 * follow the attack. A two-cell ship has a stern record at the bow's id + 100, and its damage is
 * kept on the bow.
 */
#include "rules/combat.h"

#include <string>

#include "data/battle_window_state.h"
#include "data/groups.h"
#include "rules/battle_display.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "rules/rule_helpers.h"
#include "rules/rules_hooks.h"
#include "rules/sensors.h"
#include "rules/turn.h"

namespace {

// A count instead of a flag: if message handling starts a second wait inside the first, the end of
// the inner one still leaves the outer one reported as active.
int gFireWaitDepth = 0;

// Copying is barred because a copy would lower the depth a second time without having raised it.
struct FireWaitScope {
    FireWaitScope() { ++gFireWaitDepth; }
    ~FireWaitScope() { --gFireWaitDepth; }
    FireWaitScope(const FireWaitScope&) = delete;
    FireWaitScope& operator=(const FireWaitScope&) = delete;
};

std::string CodeOf(const TUnitRec& u) { return TypeOf(u.TIP).Code.Str(); }

// The bow record of a hit piece.
std::uint16_t BowOf(std::uint16_t id) {
    // Offsets 101 and up within a side are sterns: PlayerUnitBase + 103 gives PlayerUnitBase + 3,
    // while an offset of exactly 100 is still a bow.
    if (id <= ComputerUnitBase) return id > PlayerUnitBase + 100 ? static_cast<std::uint16_t>(id - 100) : id;
    return id > ComputerUnitBase + 100 ? static_cast<std::uint16_t>(id - 100) : id;
}

bool AnyContactOnMap() {
    const int n = std::min<int>(AODSTREL[0], kMaxContacts);
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t c = AODSTREL[k];
        if (IsUnitId(c) && GUnits[c].TIP > 0 && GUnits[c].X > 0) return true;
    }
    return false;
}

// The wait has nothing left to wait for.
bool FireWaitOver(std::uint16_t scanner) {
    const TUnitRec& s = GUnits[scanner];
    return BattleDisplay().ApplicationTerminated() || GMissionOver != 0 || s.Alive != 1 || s.PALJBA == 0 || !AnyContactOnMap();
}

// Each pass sets input mode 2 and pumps messages until a handler changes the mode or the wait is
// over. If the mode changed but attacks and contacts remain, the outer loop sets it to 2 again, so
// one wait can cover several shots.
void WaitForFireTargets(std::uint16_t scanner) {
    // Leaves before the input mode and the HQ button are touched when there is nothing to fire at.
    if (FireWaitOver(scanner)) return;
    FireWaitScope scope;
    for (;;) {
        GInputMode = 2;
        BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, false);
        while (GInputMode == 2 && !FireWaitOver(scanner)) BattleDisplay().BattleProcessMessages();
        if (FireWaitOver(scanner)) {
            // Left without a click: take the wait back as the click would.
            if (GInputMode == 2) GInputMode = 1;
            BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, true);
            return;
        }
    }
}

}  // namespace

bool IsFireTargetWaitActive() { return gFireWaitDepth > 0; }

void ResolveContacts(std::uint16_t scanner) {
    if (!IsUnitId(scanner)) return;
    const int n = std::min<int>(AODSTREL[0], kMaxContacts);
    if (scanner < ComputerUnitBase) {
        for (int k = 1; k <= n; ++k) ReportNewContact(AODSTREL[k]);
        WaitForFireTargets(scanner);
        return;
    }
    if (n >= 2) SortContactsByPriority();
    TUnitRec& s = GUnits[scanner];
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t contact = AODSTREL[k];
        if (!IsUnitId(contact)) continue;
        bool first = true;
        bool outOfAttacks = false;
        // One contact is attacked until it is gone or the attacks are. With PALJBA 3 and contacts
        // of oklop 2 and 4, two attacks destroy the first, the third leaves the second at 3, and
        // the next check ends both loops.
        while (GUnits[contact].Alive == 1) {
            if (s.PALJBA == 0) {
                outOfAttacks = true;
                break;
            }
            AttackUnit(scanner, contact);
            // Reported once per contact, however many attacks follow.
            if (first) ReportUnderAttack(scanner, contact);
            first = false;
        }
        if (outOfAttacks) break;
    }
    // Reached also when the attacks ran out, since that case breaks out of the loop instead of
    // returning.
    RememberSpottedUnits();
}

void ReportNewContact(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    TUnitRec& u = GUnits[id];
    // Seen is 1, as the end of the phase and the fire click read it; anything else is hidden.
    if (u.VID == 1 || u.Alive != 1) return;
    // The circle is toggled before and after the drawing, so the cells are not painted over it and
    // it ends in the state it began in.
    BattleDisplay().ToggleRangeCircle(GMARKobj);
    u.VID = 1;
    BattleDisplay().RedrawUnit(id);
    BattleDisplay().DrawMiniMapCell(0, 0, u.X, u.Y);
    if (HasStern(id)) {
        TUnitRec& s = GUnits[id + 100];
        s.VID = 1;
        BattleDisplay().RedrawUnit(static_cast<std::uint16_t>(id + 100));
        BattleDisplay().DrawMiniMapCell(0, 0, s.X, s.Y);
        if (u.Heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 0);
    }
    BattleDisplay().ToggleRangeCircle(GMARKobj);
    BattleDisplay().BattleLogInsert("New contact: " + CodeOf(u) + " " + UnitName(u));
}

// The pause depends on the attacker's type; types outside the bands, such as 90 to 99, give none.
std::uint32_t AttackPauseMs(int t) {
    if (t >= 10 && t <= 19) return 1080;
    if (t >= 20 && t <= 39) return 322;
    if (t >= 40 && t <= 49) return 466;
    if (t >= 50 && t <= 59) return 416;
    if (t >= 60 && t <= 69) return 484;
    if (t >= 70 && t <= 89) return 1000;
    if (t >= 100 && t <= 109) return 420;
    return 0;
}

void AttackUnit(std::uint16_t attacker, std::uint16_t target) {
    if (!IsUnitId(attacker) || !IsUnitId(target)) return;
    const std::uint16_t bow = BowOf(target);
    if (!IsUnitId(bow)) return;
    TUnitRec& a = GUnits[attacker];
    TUnitRec& t = GUnits[bow];
    const bool twoCell = HasStern(bow);
    // The cell of a two-cell ship that was not hit: the stern when the bow is the target, the bow
    // when the stern is.
    const std::uint16_t other = !twoCell ? 0 : (target == bow ? static_cast<std::uint16_t>(bow + 100) : bow);

    CenterViewOnUnit(bow);
    // Lowered before the sound and the frames are chosen, because both depend on whether this hit
    // destroys the target. From oklop 1 the sound is 250; from oklop 2, an attacker of type 25
    // plays 125.
    if (t.oklop > 0) --t.oklop;
    BattleDisplay().PlaySoundEffect(t.oklop > 0 ? static_cast<std::uint8_t>(std::min(a.TIP + 100, 255)) : 250);
    // A surviving target shows frames 0 to 3 on the hit cell alone; a destroyed one shows frames 4
    // to 7 on both of its cells.
    for (int f = 1; f <= 4; ++f) {
        BattleDisplay().ToggleRangeCircle(attacker);
        if (t.oklop > 0) {
            BattleDisplay().DrawExplosionOnUnit(target, f - 1);
            if (other != 0) BattleDisplay().RedrawUnit(other);
        } else {
            BattleDisplay().DrawExplosionOnUnit(target, f + 3);
            if (other != 0) BattleDisplay().DrawExplosionOnUnit(other, f + 3);
        }
        BattleDisplay().ToggleRangeCircle(attacker);
        Delay(60);
    }
    BattleDisplay().ToggleRangeCircle(attacker);
    BattleDisplay().RedrawUnit(target);
    if (other != 0) BattleDisplay().RedrawUnit(other);
    BattleDisplay().ToggleRangeCircle(attacker);

    if (a.PALJBA > 0) --a.PALJBA;
    t.SweepCount = 100;
    RecordDamageKind(attacker, bow);
    const bool destroyed = t.oklop == 0;
    if (destroyed) {
        BattleDisplay().ToggleRangeCircle(attacker);
        DestroyUnit(bow);
        BattleDisplay().ToggleRangeCircle(attacker);
    }
    if (IsPlayerUnitId(attacker)) {
        if (GGroupMode == 0)
            BattleDisplay().DrawStatRowOnScreen(attacker, 1);
        else
            BattleDisplay().DrawUnitInfoPanel(attacker, 1);
        if (t.Alive == 1) {
            if (GGroupMode == 0)
                BattleDisplay().DrawStatRowOnScreen(bow, 2);
            else
                BattleDisplay().DrawUnitInfoPanel(bow, 1);
        }
    }
    if (IsPlayerUnitId(bow) && GFINALE) Delay(destroyed ? 1560 : AttackPauseMs(a.TIP));
}

// Expects the bow's id. The log line and the overlay come before TakePieceOffMap, while the ship
// still has its position; the mini-map cells come after it, painted as terrain from the old
// coordinates it returns. The type is still read after that call, for the group and the loss list.
void DestroyUnit(std::uint16_t id) {
    if (!IsUnitId(id)) return;
    TUnitRec& u = GUnits[id];
    const bool player = IsPlayerUnitId(id);
    AwardPoints(player ? 40 : 30, u.TIP);
    if (player) {
        BattleDisplay().BattleLogInsert(CodeOf(u) + " " + UnitName(u) + "     " + (IsAircraftType(u.TIP) ? "destroyed" : "sank") +
                        " at " + std::to_string(u.X) + "-" + std::to_string(u.Y));
    }
    BattleDisplay().DrawUnitInfoPanel(id, 0);
    const bool twoCell = HasStern(id);
    if (twoCell && u.Heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 1);
    if (id < ComputerUnitBase) {
        // Clearing a slot leaves a gap in the list, so all slots are searched, not just as many as
        // the count in slot 0.
        for (int s = 1; s <= kSpottedSlots; ++s) {
            if (AGONIC[s] != id) continue;
            AGONIC[s] = 0;
            if (AGONIC[0] > 0) AGONIC[0] = static_cast<std::uint16_t>(AGONIC[0] - 1);
        }
    }
    const auto [ox, oy] = TakePieceOffMap(id);
    if (id > ComputerUnitBase && !IsPortArtilleryType(u.TIP) && u.GRUPA >= 1 && u.GRUPA <= kMaxGroups) {
        TGroupRec& g = GGroups[u.GRUPA];
        if (g.ShipCount > 0) --g.ShipCount;
        // The last ship's loss resets the group's sector, zone and member list, so nothing of its
        // old task stays behind.
        if (g.ShipCount == 0) {
            g.Sector = 0;
            g.Zone = 0;
            g.SectorKind = 'H';
            g.BRODOVI.Fill(0);
            g.T = 0;
            g.TurnsInZone = 0;
        }
    }
    BattleDisplay().DrawMiniMapCell(ox, oy, 0, 0);
    if (twoCell) {
        const auto [sx, sy] = TakePieceOffMap(static_cast<std::uint16_t>(id + 100));
        BattleDisplay().DrawMiniMapCell(sx, sy, 0, 0);
    }
    // A full list keeps the losses it has; the rest are not recorded.
    if (!IsPortArtilleryType(u.TIP) && LossCount() < kMaxLosses) {
        // The UnitType of entry 0 holds the number of losses, so entries start at 1. A two-cell
        // ship takes one entry.
        const int n = LossCount() + 1;
        GLosses[n].UnitType = u.TIP;
        GLosses[n].Side = id <= ComputerUnitBase ? 1 : 2;
        GLosses[0].UnitType = static_cast<std::uint8_t>(n);
    }
    if (player) BattleDisplay().DrawUnitStatusStrip();
}

// HitKinds packs three decimal digits: 1 in the hundreds for air, 2 in the tens for artillery, 3
// in the units for torpedoes. A value of 20 hit by type 12 becomes 23, then 123 after type 75; a
// repeated kind changes nothing. Port artillery hits are kept apart in PortHit, and for player
// targets only.
void RecordDamageKind(std::uint16_t attacker, std::uint16_t target) {
    if (!IsUnitId(attacker) || !IsUnitId(target)) return;
    TUnitRec& t = GUnits[target];
    int a = t.HitKinds / 100 % 10;
    int ten = t.HitKinds / 10 % 10;
    int u = t.HitKinds % 10;
    const bool playerTarget = target <= ComputerUnitBase;
    int p = playerTarget ? t.PortHit : 0;
    const int type = GUnits[attacker].TIP;
    if (type >= 10 && type <= 19)
        u = 3;
    else if (type >= 20 && type <= 69)
        ten = 2;
    else if (type >= 70 && type <= 89)
        a = 1;
    else if (type >= 100 && type <= 109)
        p = 4;
    t.HitKinds = static_cast<std::uint8_t>(100 * a + 10 * ten + u);
    if (playerTarget) t.PortHit = static_cast<std::uint8_t>(p);
}

// Tests only class rules and range, not whether the attacker is alive or has attacks left. The
// position compared is that of the given record, so a stern is tested by its own id.
bool CanAttack(std::uint16_t attacker, std::uint16_t target) {
    if (!IsUnitId(attacker) || !IsUnitId(target)) return false;
    const TUnitRec& a = GUnits[attacker];
    const TUnitRec& t = GUnits[target];
    if (!ClassRulesAllow(a.TIP, t.TIP)) return false;
    // Keeps the index into GRangeMasks within 0 to 5.
    if (a.Range > 5) return false;
    const TRangeMask& mask = GRangeMasks[a.Range];
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            const int x = a.X + dx;
            const int y = a.Y + dy;
            // For an attacker at 10-10 and a target at 12-9 the answer is the mask's entry (2,
            // -1); a target four cells away is never matched.
            if (mask.At(dx, dy) && OnMap(x, y) && t.X == x && t.Y == y) return true;
        }
    }
    return false;
}

void ReportUnderAttack(std::uint16_t attacker, std::uint16_t target) {
    if (!IsUnitId(attacker) || !IsUnitId(target)) return;
    const TUnitRec& t = GUnits[target];
    const int type = GUnits[attacker].TIP;
    std::string weapon;
    if (type >= 10 && type <= 19 && t.HitKinds % 10 > 0)
        weapon = " torpedo ";
    else if (type >= 20 && type <= 69 && t.HitKinds / 10 % 10 > 0)
        weapon = " artillery ";
    else if (type >= 70 && type <= 89 && t.HitKinds / 100 % 10 > 0)
        weapon = " air ";
    else if (type >= 100 && type <= 109 && t.PortHit > 0)
        weapon = " port artillery ";
    BattleDisplay().BattleLogInsert(CodeOf(t) + " " + UnitName(t));
    // Inserted at index 1 because the log runs newest first: the unit's name stays on top with
    // this line right below it.
    BattleDisplay().BattleLogInsert("          -under" + weapon + "attack", 1);
}
