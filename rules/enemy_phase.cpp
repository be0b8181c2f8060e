/*
 * Runs the computer's half of a turn over the shared unit, group, zone and port tables. Port
 * artillery and holding units move first; then, slot by slot, units are sent at the targets in
 * AGONIC, and whoever has not acted follows the order in STANJE. X3/Y3 hold a unit's lasting goal
 * and X2/Y2 the destination of the coming move, so most orders copy one to the other before Move.
 * A move can end the mission, so the callers of Move stop when it returns false. Port attacks are
 * planned last, before attacks are refilled and the groups' turn counters advance.
 */
#include "rules/enemy_phase.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/random.h"
#include "rules/battle_display.h"
#include "rules/contacts.h"
#include "rules/delay.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/rule_helpers.h"
#include "rules/zones.h"

namespace {

// The last ring-offset entry of rings 1..5 (entry 1 is the centre).
constexpr int kRingEnd[6] = {1, 5, 9, 13, 21, 37};
// Fresh draws (each from a new seed) before a drawing loop gives up.
constexpr int kMaxFreshDraws = 4096;

// Stored counts are capped at the table size, so loops over groups and ports stay inside their
// tables.
int Groups() { return std::min<int>(GGroupCount, kMaxGroups); }
int Ports() { return std::min(PortCount(), kMaxPorts); }

std::uint16_t ComputerId(int k) { return static_cast<std::uint16_t>(ComputerUnitBase + k); }

// A number outside the group table becomes 0, which gives callers a single value to test for no
// group.
int GroupOf(const TUnitRec& u) { return IsGroupIndex(u.GRUPA) ? u.GRUPA : 0; }

// Decodes into the shared GCellInfo, so the cell decoded there before is overwritten.
bool IsLand(int x, int y) {
    DecodeMapCell(x, y);
    return GCellInfo.Land != 0;
}

// The sector a unit sails in, or nullptr when its records name none.
const TSectorRec* SectorOf(const TUnitRec& u, int* zoneOut = nullptr) {
    const int g = GroupOf(u);
    if (g == 0) return nullptr;
    const int z = GGroups[g].Zone;
    if (!IsZoneIndex(z)) return nullptr;
    const TZoneRec& zone = GZones[z];
    // SEKTOR must fit both the zone's own count and the 30 entries read here.
    if (u.SEKTOR < 1 || u.SEKTOR > zone.SectorCount || u.SEKTOR > 30) return nullptr;
    // Written only on success; a caller must not use it after a nullptr.
    if (zoneOut != nullptr) *zoneOut = z;
    return &zone.Sectors[u.SEKTOR];
}

// The members are checked as well as ShipCount, because BRODOVI keeps the ids of sunk ships.
bool GroupDefends(int g) {
    const TGroupRec& group = GGroups[g];
    if (group.ShipCount == 0) return false;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (IsUnitId(id) && GUnits[id].Alive == 1) return true;
    }
    return false;
}

// A group counts by its assigned Zone, so one still on its way there already defends it.
bool ZoneDefended(int zone) {
    for (int g = 1; g <= Groups(); ++g)
        if (GGroups[g].Zone == zone && GroupDefends(g)) return true;
    return false;
}

// Moves a computer unit unless the battle has ended meanwhile.
bool Move(std::uint16_t id) {
    // Checked before and after, so false means the battle is over and the caller has to return
    // without touching more units.
    if (MissionHasEnded()) return false;
    MoveUnit(id);
    return !MissionHasEnded();
}

enum class Pass { Aircraft, Ships, Others };

// Others takes exactly what the first two passes leave, so no type is missed.
bool InPass(int type, Pass pass) {
    switch (pass) {
        case Pass::Aircraft: return IsAircraftType(type);
        case Pass::Ships: return type >= 10 && type <= 79;
        case Pass::Others: return !IsAircraftType(type) && !(type >= 10 && type <= 79);
    }
    return false;
}

}  // namespace

// Works on whole numbers so that no rounding error decides the result. For 6, k is 2 and 6 does
// not pass 2 x 2 + 2, giving 2; for 7 it does, giving 3.
int RoundedSqrt(long n) {
    if (n <= 0) return 0;
    // The floating root is only a first guess, which the two loops correct to the largest k with k
    // x k <= n.
    long k = static_cast<long>(std::sqrt(static_cast<double>(n)));
    while (k * k > n) --k;
    while ((k + 1) * (k + 1) <= n) ++k;
    // sqrt(n) is never exactly k + 0.5, so it rounds up once n passes k^2 + k.
    return static_cast<int>(n > k * k + k ? k + 1 : k);
}

// The result picks an entry of kRingEnd. Type 45 gives 2, so offsets 2 to 9 are searched, eight
// cells; type 75 gives 5 and 36 cells.
int AttackRingCount(int t) {
    if (t >= 70 && t <= 79) return 5;
    if (t >= 60 && t <= 69) return 4;
    if ((t >= 50 && t <= 59) || (t >= 86 && t <= 89)) return 3;
    if ((t >= 10 && t <= 19) || (t >= 40 && t <= 49) || (t >= 80 && t <= 85)) return 2;
    // Escorts, transports, auxiliaries and port artillery: the four neighbours.
    return 1;
}

int GetReachableDistance(std::uint16_t unit, int x, int y) {
    if (!IsUnitId(unit)) return 0;
    const TUnitRec& u = GUnits[unit];
    const long dx = u.X - x;
    const long dy = u.Y - y;
    const int d = RoundedSqrt(dx * dx + dy * dy);
    // Offsets of 3 and 4 give d = 5, which needs Speed + Range of at least 6. A unit already on
    // the cell also gets 0, so 0 cannot tell the two cases apart.
    return u.Speed + u.Range >= d + 1 ? d : 0;
}

void FindAttackCell(std::uint16_t unit, int x, int y, std::int32_t& cellX, std::int32_t& cellY) {
    cellX = 0;
    cellY = 0;
    if (!IsUnitId(unit)) return;
    const TUnitRec& u = GUnits[unit];
    const bool aircraft = IsAircraftType(u.TIP);
    // Distances are compared squared, without rounding: Speed 5 reaches offsets 3 and 4, since 25
    // <= 25, but not 4 and 4.
    const long reach = static_cast<long>(u.Speed) * u.Speed;
    const int last = kRingEnd[AttackRingCount(u.TIP)];
    // Starts at 2 to leave out the target's own cell. The first cell that passes wins, so inner
    // rings are preferred.
    for (int e = 2; e <= last; ++e) {
        const int cx = x + GRingOffsets[e].dx;
        const int cy = y + GRingOffsets[e].dy;
        if (!OnMap(cx, cy)) continue;
        // Map values from PlayerUnitBase up mark a cell held by a unit.
        if (GMap(cx, cy) >= PlayerUnitBase) continue;
        const long ddx = cx - u.X;
        const long ddy = cy - u.Y;
        if (ddx * ddx + ddy * ddy > reach) continue;
        // Aircraft may stop over land; all others need sea.
        if (!aircraft && IsLand(cx, cy)) continue;
        cellX = cx;
        cellY = cy;
        return;
    }
}

// One unit is sent at a time, and the search restarts from the first slot after each move, because
// the move may have sunk the target or changed which cells are free. It relies on a moved unit
// being marked Acted, or the same slot would be picked again.
void DispatchUnitsToTarget(std::uint16_t target) {
    if (!IsUnitId(target)) return;
    const TUnitRec& t = GUnits[target];
    const int count = ComputerSlots();
    for (Pass pass : {Pass::Aircraft, Pass::Ships, Pass::Others}) {
        for (;;) {
            // A column of 0 means the target has left the map.
            if (t.X == 0 || MissionHasEnded()) return;
            const int tx = t.X;
            const int ty = t.Y;
            std::uint16_t sent = 0;
            for (int k = 1; k <= count && sent == 0; ++k) {
                const std::uint16_t id = ComputerId(k);
                TUnitRec& u = GUnits[id];
                // Units ordered to their zone's port are not drawn away by spotted targets.
                if (!InPass(u.TIP, pass) || u.X == 0 || u.Acted != 0 || u.STANJE == coToZonePort) continue;
                if (GetReachableDistance(id, tx, ty) == 0) continue;
                std::int32_t cx = 0;
                std::int32_t cy = 0;
                FindAttackCell(id, tx, ty, cx, cy);
                if (cx <= 0) continue;
                u.X2 = static_cast<std::uint8_t>(cx);
                u.Y2 = static_cast<std::uint8_t>(cy);
                // Only aircraft take the attack cell as their lasting goal. Ships keep X3/Y3, so
                // they can resume their lane or zone course after the attack.
                if (IsAircraftType(u.TIP)) {
                    u.X3 = u.X2;
                    u.Y3 = u.Y2;
                }
                sent = id;
            }
            if (sent == 0) break;
            if (!Move(sent)) return;
        }
    }
}

// An H lane counts as reached by row alone and a V lane by column alone, so a unit may join it
// anywhere along its length. Kind K needs both within 2 cells.
void CheckLaneReached(std::uint16_t unit) {
    if (!IsUnitId(unit)) return;
    TUnitRec& u = GUnits[unit];
    const TSectorRec* s = SectorOf(u);
    if (s == nullptr) return;
    const int dx = std::abs(u.X - u.X3);
    const int dy = std::abs(u.Y - u.Y3);
    if ((s->Kind == 'H' && dy <= 1) || (s->Kind == 'V' && dx <= 1) || (s->Kind == 'K' && dx <= 2 && dy <= 2))
        u.STANJE = coSweepLane;
}

// Only changes the goal; the caller moves the unit. Away from both ends nothing changes and the
// unit sails on.
void SweepLane(std::uint16_t unit) {
    if (!IsUnitId(unit)) return;
    TUnitRec& u = GUnits[unit];
    int z = 0;
    const TSectorRec* s = SectorOf(u, &z);
    if (s == nullptr) return;
    // A member without a lane of its own sails the first one.
    const TLaneRec& lane = s->SINA[(u.SINA >= 1 && u.SINA <= 3) ? u.SINA : 1];
    // The margin at the lane ends is 2 cells in a zone without a port and 1 in a zone with one.
    const int m = GZones[z].Port == 0 ? 2 : 1;
    auto near = [](int v, int c) { return v >= ClampToZero(c - 3) && v <= c + 3; };
    // Counts every turn at a lane end. Past 4 the enemy phase seeks a new sector, and the cap at
    // 255 keeps the byte from wrapping to 0.
    auto turnTo = [&u](int x, int y) {
        u.X3 = static_cast<std::uint8_t>(x);
        u.Y3 = static_cast<std::uint8_t>(y);
        if (u.SweepCount < 255) ++u.SweepCount;
    };
    bool atStart = false;
    bool atEnd = false;
    switch (s->Kind) {
        case 'H':
            // Any column up to the margin counts, so a unit beyond the end still turns: with EKS0X
            // 10 and m 2, columns up to 12 do, if the row is within 3.
            atStart = u.X <= lane.EKS0X + m && near(u.Y, lane.EKS0Y);
            break;
        case 'V':
            atStart = u.Y <= lane.EKS0Y + m && near(u.X, lane.EKS0X);
            break;
        case 'K':
            atStart = near(u.X, lane.EKS0X) && near(u.Y, lane.EKS0Y);
            break;
        default: return;
    }
    if (atStart) turnTo(lane.EKS1X, lane.EKS1Y);
    // Tested after the start, so on a lane short enough to be near both ends the unit finishes
    // aimed at the start, with two turns counted.
    switch (s->Kind) {
        case 'H': atEnd = u.X >= lane.EKS1X - m && near(u.Y, lane.EKS1Y); break;
        case 'V': atEnd = u.Y >= lane.EKS1Y - m && near(u.X, lane.EKS1X); break;
        default: atEnd = near(u.X, lane.EKS1X) && near(u.Y, lane.EKS1Y); break;
    }
    if (atEnd) turnTo(lane.EKS0X, lane.EKS0Y);
}

void PickAirPatrolPoint(std::uint16_t unit) {
    if (!IsUnitId(unit)) return;
    TUnitRec& u = GUnits[unit];
    const int s = u.Speed;
    // Mode 1 shifts the column, 2 the row and 3 both, by the full or half Speed. Speed 7 with h 2
    // gives 3, so mode 3 with signs 1 and -1 is (3, -3). Mode 2 takes its sign from sx.
    auto offset = [s](int h, int mode, int sx, int sy, int& dx, int& dy) {
        const int q = s / h;
        dx = mode == 2 ? 0 : sx * q;
        dy = mode == 1 ? 0 : (mode == 2 ? sx * q : sy * q);
    };
    auto accept = [&u](int dx, int dy) {
        const int x = u.X + dx;
        const int y = u.Y + dy;
        // The map bounds come first, so IsLand is asked only about cells on the map. A refused
        // point leaves X3/Y3 unchanged.
        if (!OnMap(x, y) || IsLand(x, y)) return false;
        u.X3 = static_cast<std::uint8_t>(x);
        u.Y3 = static_cast<std::uint8_t>(y);
        return true;
    };
    // With no sea among the candidate points the draw could never end.
    bool anySea = false;
    // Runs through the same 24 settings the draw can produce, some of which name the same cell.
    for (int h = 1; h <= 2 && !anySea; ++h)
        for (int mode = 1; mode <= 3 && !anySea; ++mode)
            for (int sx : {1, -1})
                for (int sy : {1, -1}) {
                    int dx = 0;
                    int dy = 0;
                    offset(h, mode, sx, sy, dx, dy);
                    const int x = u.X + dx;
                    const int y = u.Y + dy;
                    if (OnMap(x, y) && !IsLand(x, y)) anySea = true;
                }
    if (anySea) {
        plat::FreshSeedDraws seeds(kMaxFreshDraws);
        while (seeds.Next()) {
            const int h = static_cast<int>(plat::Random(2)) + 1;
            const int mode = static_cast<int>(plat::Random(3)) + 1;
            const int sx = plat::Random(2) == 0 ? 1 : -1;
            const int sy = plat::Random(2) == 0 ? 1 : -1;
            int dx = 0;
            int dy = 0;
            offset(h, mode, sx, sy, dx, dy);
            if (accept(dx, dy)) return;
        }
        // The clock stands still: try every direction in turn.
        for (int h = 1; h <= 2; ++h)
            for (int mode = 1; mode <= 3; ++mode)
                for (int sx : {1, -1})
                    for (int sy : {1, -1}) {
                        int dx = 0;
                        int dy = 0;
                        offset(h, mode, sx, sy, dx, dy);
                        if (accept(dx, dy)) return;
                    }
    }
    // No sea around at all: it watches over its own cell.
    u.X3 = u.X;
    u.Y3 = u.Y;
}

// Only groups now in a zone without a port are taken, so groups assigned to other port zones stay
// there.
std::uint8_t FindNearestGroupForPort(std::uint8_t pz) {
    if (!IsZoneIndex(pz)) return 0;
    const TZoneRec& target = GZones[pz];
    int best = 0;
    // Starting at 24 with a strict comparison sets the limit of 23 and gives ties to the lower
    // group number.
    int bd = 24;
    for (int g = 1; g <= Groups(); ++g) {
        const TGroupRec& group = GGroups[g];
        if (group.ShipCount == 0 || !IsZoneIndex(group.Zone)) continue;
        const TZoneRec& zone = GZones[group.Zone];
        if (zone.Port != 0) continue;
        bool linked = false;
        for (int l = 1; l <= 5; ++l)
            if (zone.Links[l] == pz) linked = true;
        if (!linked) continue;
        int x = 0;
        int y = 0;
        // The last filled member slot stands for the position of the whole group.
        for (int m = 4; m >= 1; --m) {
            const std::uint16_t id = group.BRODOVI[m];
            if (id == 0) continue;
            if (IsUnitId(id)) {
                x = GUnits[id].X;
                y = GUnits[id].Y;
            }
            break;
        }
        const long dx = x - target.X;
        const long dy = y - target.Y;
        const int d = RoundedSqrt(dx * dx + dy * dy);
        if (d < bd) {
            best = g;
            bd = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void PlanPortAttack() {
    const int n = GScenario.PortAttackInterval;
    // An interval of 0 turns port attacks off and must be tested before the remainder is taken.
    // With 5, turns 5, 10 and 15 qualify.
    if (n == 0 || GVREME == 0 || GVREME % n != 0) return;
    if (GFINALE == 0) ShowDataMessage("PORT ATTACK: TURN " + std::to_string(GVREME));
    int candidates[kMaxPorts] = {};
    int c = 0;
    for (int p = 1; p <= Ports(); ++p) {
        const TPortRec& port = GPorts[p];
        // A port outside every zone has no zone to send a group to.
        if (port.Owner != 1 || port.Class != 1 || !IsZoneIndex(port.Zone)) continue;
        // Ports whose zone already has a living computer group are left out.
        if (!ZoneDefended(port.Zone)) candidates[c++] = p;
    }
    if (c == 0) return;
    bool tried[kMaxPorts] = {};
    int triedCount = 0;
    // Candidates are tried in random order until one has a group to send, each at most once, so
    // the loop ends after c rounds.
    while (triedCount < c) {
        int pick = -1;
        plat::FreshSeedDraws seeds(kMaxFreshDraws);
        while (pick < 0 && seeds.Next()) {
            // Drawn over all ports, not just the candidates: with 6 ports and 2 candidates, 3 to 6
            // are thrown away and drawn again.
            const int r = static_cast<int>(plat::Random(static_cast<std::uint32_t>(Ports()))) + 1;
            if (r <= c && !tried[r - 1]) pick = r - 1;
        }
        // The clock that seeds the draws stands still: take the next untried one.
        for (int k = 0; k < c && pick < 0; ++k)
            if (!tried[k]) pick = k;
        tried[pick] = true;
        ++triedCount;
        const int zone = GPorts[candidates[pick]].Zone;
        const int g = FindNearestGroupForPort(static_cast<std::uint8_t>(zone));
        if (g == 0) continue;
        TGroupRec& group = GGroups[g];
        // The sector left behind is free for the groups that stay.
        if (IsZoneIndex(group.Zone)) {
            TZoneRec& old = GZones[group.Zone];
            // Freed only if the sector is still held by this group, so another group's claim is
            // not wiped.
            if (group.Sector >= 1 && group.Sector <= old.SectorCount && group.Sector <= 30 &&
                old.Sectors[group.Sector].Group == g)
                old.Sectors[group.Sector].Group = 0;
        }
        // The old zone is saved before it is overwritten, and the new one is set before
        // SendGroupToZone, which is given only the group number.
        group.PrevZone = group.Zone;
        group.Zone = static_cast<std::uint8_t>(zone);
        group.TurnsInZone = 0;
        SendGroupToZone(static_cast<std::uint8_t>(g));
        return;
    }
}

void OrderGroupToPort(std::uint8_t k) {
    if (k < 1 || k > Ports()) return;
    const int z = GPorts[k].Zone;
    if (!IsZoneIndex(z)) return;
    int g = 0;
    // The first group assigned to the zone is the only one considered; if it has no living ship,
    // nobody is ordered.
    for (int i = 1; i <= Groups() && g == 0; ++i)
        if (GGroups[i].Zone == z) g = i;
    if (g == 0 || !GroupDefends(g)) return;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = GGroups[g].BRODOVI[m];
        if (!IsUnitId(id)) continue;
        TUnitRec& u = GUnits[id];
        // Holding units keep their place. The others go to the port in the next enemy phase,
        // through the coToZonePort order.
        if (u.Alive == 1 && u.STANJE != coHold) u.STANJE = coToZonePort;
    }
}

void RunEnemyPhase() {
    // A battle that ended in the player's phase has no enemy phase.
    if (MissionHasEnded()) return;
    Delay(300);
    GEnemyPhase = 1;
    // Clears GEnemyPhase on every way out, including the early returns when the mission ends.
    struct PhaseFlag {
        ~PhaseFlag() { GEnemyPhase = 0; }
    } phaseFlag;
    BattleDisplay().BattleLogInsert("--------------------------End of " + std::to_string(GVREME) + ". turn");
    // Sightings of the last turn are dropped, so units are sent only at targets entered during
    // this phase.
    AGONIC.Fill(0);
    const int count = ComputerSlots();
    for (int k = 1; k <= count; ++k) GUnits[ComputerId(k)].Acted = 0;

    // Port artillery and then holding units act ahead of the main loop, which skips them once they
    // are marked Acted.
    for (int k = 1; k <= count; ++k) {
        const TUnitRec& u = GUnits[ComputerId(k)];
        if (u.Alive == 1 && u.Acted == 0 && IsPortArtilleryType(u.TIP) && !Move(ComputerId(k))) return;
    }
    for (int k = 1; k <= count; ++k) {
        const TUnitRec& u = GUnits[ComputerId(k)];
        if (u.Alive == 1 && u.Acted == 0 && u.STANJE == coHold && !Move(ComputerId(k))) return;
    }

    for (int k = 1; k <= count; ++k) {
        const std::uint16_t id = ComputerId(k);
        TUnitRec& u = GUnits[id];
        if (u.Alive != 1 || u.Acted != 0) continue;
        // Repeated for each slot, because earlier moves may have added targets. This unit may
        // itself be sent, which is why Acted and Alive are tested again below.
        for (int s = 1; s <= kSpottedSlots; ++s) {
            if (AGONIC[s] != 0) DispatchUnitsToTarget(AGONIC[s]);
            if (MissionHasEnded()) return;
        }
        if (u.Acted != 0 || u.Alive != 1) continue;
        if (IsAircraftType(u.TIP)) {
            PickAirPatrolPoint(id);
            if (!Move(id)) return;
            continue;
        }
        const int g = GroupOf(u);
        if (u.STANJE < 10 && ShouldGroupLeaveZone(id)) {
            ChooseNextZone(id);
            SendGroupToZone(static_cast<std::uint8_t>(g));
        }
        // The count passes 4 after enough lane turns, or at once after a hit, since AttackUnit
        // sets it to 100.
        if (u.SweepCount > 4 && u.STANJE != coInZone && u.STANJE != coToZonePort && u.STANJE != coHold) {
            ChooseSectorForGroup(static_cast<std::uint8_t>(g));
            if (u.STANJE == coHold) {
                // No sector fits: they go on sweeping the lanes they have.
                if (g != 0) {
                    for (int m = 1; m <= 4; ++m) {
                        const std::uint16_t member = GGroups[g].BRODOVI[m];
                        if (!IsUnitId(member)) continue;
                        GUnits[member].STANJE = coSweepLane;
                        // Back to 0, so the next search waits for five more lane turns or a hit.
                        GUnits[member].SweepCount = 0;
                    }
                }
            } else {
                SetLaneWaypoints(static_cast<std::uint8_t>(g));
            }
        }
        // STANJE is read only now, as the calls above may have changed the order.
        switch (u.STANJE) {
            case coToZone:
                u.X2 = u.X3;
                u.Y2 = u.Y3;
                if (!Move(id)) return;
                // Checked after the move, so a unit that arrives gets its new order for the next
                // turn.
                CheckZoneReached(id);
                break;
            case coInZone:
                ChooseSectorForGroup(static_cast<std::uint8_t>(g));
                if (u.STANJE != coHold) SetLaneWaypoints(static_cast<std::uint8_t>(g));
                // A destination of 0 makes the unit stand this turn while its group receives a
                // sector and lanes.
                u.X2 = 0;
                u.Y2 = 0;
                if (!Move(id)) return;
                break;
            case coToZonePort: {
                // A zone without a port names entry 0, whose row is 0: the unit stands.
                const int port = IsZoneIndex(u.ZONA) ? GZones[u.ZONA].Port : 0;
                if (port <= kMaxPorts) {
                    u.X3 = GPorts[port].X;
                    u.Y3 = GPorts[port].Y;
                    u.X2 = u.X3;
                    u.Y2 = u.Y3;
                } else {
                    u.X2 = 0;
                    u.Y2 = 0;
                }
                if (!Move(id)) return;
                break;
            }
            case coToLane:
                u.X2 = u.X3;
                u.Y2 = u.Y3;
                if (!Move(id)) return;
                CheckLaneReached(id);
                break;
            case coSweepLane:
                // Comes before the copy to X2/Y2, so a turn at the lane end takes effect in this
                // same move.
                SweepLane(id);
                u.X2 = u.X3;
                u.Y2 = u.Y3;
                if (!Move(id)) return;
                break;
            default: break;
        }
    }

    // Called twice, so up to two groups can set out in one turn. The first one's new Zone already
    // counts as defended while it has a living ship, so the second call looks at other ports.
    PlanPortAttack();
    PlanPortAttack();
    for (int k = 1; k <= count; ++k) {
        TUnitRec& u = GUnits[ComputerId(k)];
        // Attacks spent in this phase are restored from the unit type; units off the map are left
        // alone. A mission that ended above never gets here.
        if (u.X != 0) u.PALJBA = TypeOf(u.TIP).Fire;
    }
    for (int g = 1; g <= Groups(); ++g) {
        ++GGroups[g].T;
        if (GGroups[g].TurnsInZone < 255) ++GGroups[g].TurnsInZone;
    }
}
