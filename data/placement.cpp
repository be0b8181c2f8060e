/*
 * Chooses starting cells for the computer's groups, both sides' aircraft and the computer's port
 * artillery, and writes them into GUnits, GGroups and GMap. The random steps mostly scan for a
 * usable cell or candidate first, then draw up to a limit, and report to GSetUpReport when nothing
 * fits. A unit's map cell holds its id while POZADINA keeps the code beneath, so a unit is lifted
 * from its old cell before it is written onto a new one. A group's Zone tells whether it has
 * already been sent out, which keeps AssignGroupsToPorts from taking a group that stands in a
 * mission zone.
 */
#include "data/placement.h"

#include <array>
#include <string>
#include <vector>

#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/random.h"

namespace {

// Fresh draws (each from a new seed) before a drawing loop gives up.
constexpr int kMaxFreshDraws = 4000;

// Guards the index into GZones, which runs from 1 to 26; zone 0 fails here.
bool IsZone(int z) { return z >= 1 && z <= kMaxZones; }

// Selector v of a spread class: a decade (101..200), types 10..49 (210), none (0) or one type.
bool SelectorPicks(int v, int type) {
    // A selector of 0 must leave before the last comparison, where it would match type 0.
    if (v == 0) return false;
    // A decade selector covers ten types: 150 picks 50 to 59, from 150 - 100 up to 150 - 91.
    if (v >= 101 && v <= 200) return type >= v - 100 && type <= v - 91;
    if (v == 210) return type >= 10 && type <= 49;
    return type == v;
}

// The last mission zone's index. GZoneCount leaves out the four home zones, so 10 gives zone 14; a
// count above 22 is cut to 26, the end of GZones.
int MissionZoneEnd() {
    const int last = kHomeZones + GZoneCount;
    return last > kMaxZones ? kMaxZones : last;
}

// Tests a bow cell together with the stern cell above it. The last column and row are refused here
// although IsFreeSea would accept them, and a two-cell ship in row 1 fails because its stern would
// lie in row 0.
bool MemberFits(int x, int y, bool twoCell) {
    if (x < 1 || y < 1 || x >= GMapSizeX || y >= GMapSizeY) return false;
    if (!IsFreeSea(x, y)) return false;
    return !twoCell || IsFreeSea(x, y - 1);
}

// Puts a group member on (x, y) facing south, its stern on the cell above.
void MoveMemberTo(std::uint16_t id, int x, int y, int zone, std::uint8_t order) {
    // Lifting comes first because LiftUnitOffMap finds the old cell through X and Y, which are
    // overwritten below. It also restores that cell from POZADINA before WriteUnitOnto replaces
    // the value.
    LiftUnitOffMap(id);
    TUnitRec& u = GUnits[id];
    u.ZONA = static_cast<std::uint8_t>(zone);
    u.STANJE = order;
    u.X = static_cast<std::uint8_t>(x);
    u.Y = static_cast<std::uint8_t>(y);
    u.Heading = 2;
    WriteUnitOnto(id, x, y);
    if (IsTwoCellType(u.TIP)) {
        // A stern is a unit record of its own, 100 past its bow. It keeps its own POZADINA, since
        // the two cells can lie on different terrain.
        const auto stern = static_cast<std::uint16_t>(id + 100);
        TUnitRec& s = GUnits[stern];
        s.X = static_cast<std::uint8_t>(x);
        s.Y = static_cast<std::uint8_t>(y - 1);
        s.Heading = 2;
        WriteUnitOnto(stern, x, y - 1);
    }
}

// Gives the number of ports an owner holds, which PlaceAircraftAtRandomPort compares with the
// running number of the aircraft.
int CountOwnPorts(int owner) {
    int n = 0;
    for (int p = 1; p <= PortCount(); ++p) {
        if (GPorts[p].Owner == owner) ++n;
    }
    return n;
}

// The cells PickRandomLandCellNear would list, without drawing.
int CountLandCellsNear(int x, int y, int r) {
    // The squares for k = 1 to r overlap, so one cell can be counted several times. Callers
    // compare the result with 0, for which the repeats do not matter. The scan overwrites
    // GCellInfo.
    int n = 0;
    for (int k = 1; k <= r; ++k) {
        for (int dx = -k; dx <= k; ++dx) {
            for (int dy = -k; dy <= k; ++dy) {
                const int cx = x + dx, cy = y + dy;
                if (!OnMap(cx, cy)) continue;
                const std::uint16_t v = GMap(cx, cy);
                if (v == 0 || IsUnitId(v)) continue;
                DecodeMapCell(cx, cy);
                if (GCellInfo.Land != 0) ++n;
            }
        }
    }
    return n;
}

// An aircraft that found no base would be a live unit without a cell, which
// the turn sequence could select and move from (0, 0): it leaves the battle
// instead, as no loss, and its group no longer counts it. One that already
// stands on the map (a fixed unit) stays where it is.
void TakeUnplacedAircraftOut(std::uint16_t id, const std::string& why) {
    ++GSetUpReport.aircraftUnplaced;
    TUnitRec& u = GUnits[id];
    if (u.X != 0) {
        NoteSetUpProblem("Aircraft " + std::to_string(id) + ": " + why + "; it stays where it stands");
        return;
    }
    NoteSetUpProblem("Aircraft " + std::to_string(id) + ": " + why + "; it leaves the battle");
    u.Alive = 0;
    u.Y = 0;
    u.VID = 0;
    const int g = u.GRUPA;
    if (IsPlayerSideId(id) || g < 1 || g > kMaxGroups) return;
    TGroupRec& group = GGroups[g];
    int kept = 0;
    // Closes the gap in the member list, so that slots 1 to ShipCount stay filled: members a, b, c
    // without b become a, c, 0, 0 with a ShipCount of 2.
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t member = group.BRODOVI[m];
        if (member != 0 && member != id) group.BRODOVI[++kept] = member;
    }
    for (int m = kept + 1; m <= 4; ++m) group.BRODOVI[m] = 0;
    group.ShipCount = static_cast<std::uint8_t>(kept);
    u.GRUPA = 0;
    if (kept == 0) {
        // As a group whose last unit was destroyed.
        group.Sector = 0;
        group.Zone = 0;
        group.SectorKind = 'H';
        group.T = 0;
        group.TurnsInZone = 0;
    }
}

// Decides whether a group is still at home and fit to hold a port. A zone above 4, or a home zone
// that has a port, means it is already assigned, so one group is not drawn for a second port.
// Submarines and aircraft are judged by the first member, transports by all four slots.
bool GroupMayGarrison(int g) {
    if (g < 1 || g > GGroupCount || g > kMaxGroups) return false;
    const TGroupRec& group = GGroups[g];
    if (group.ShipCount == 0 || !IsUnitId(group.BRODOVI[1])) return false;
    if (group.Zone > kHomeZones) return false;
    if (IsZone(group.Zone) && GZones[group.Zone].Port != 0) return false;
    const int first = GUnits[group.BRODOVI[1]].TIP;
    if (IsSubmarineType(first) || IsAircraftType(first)) return false;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (IsUnitId(id) && IsTransportType(GUnits[id].TIP)) return false;
    }
    return true;
}

}  // namespace

// Cells outside the played map count as not free, so callers may pass neighbours such as y - 1
// without a bounds check. The test overwrites GCellInfo.
bool IsFreeSea(int x, int y) {
    if (!OnMap(x, y) || IsUnitId(GMap(x, y))) return false;
    DecodeMapCell(x, y);
    return GCellInfo.Land == 0;
}

void LiftUnitOffMap(std::uint16_t id) {
    const TUnitRec& u = GUnits[id];
    if (u.X == 0 || !OnMap(u.X, u.Y)) return;
    // The cell is restored when it still holds this id. Otherwise another unit has been written
    // there, and putting POZADINA back would erase it.
    if (GMap(u.X, u.Y) == id) GMap(u.X, u.Y) = u.POZADINA;
    // The stern is checked and restored apart from the bow, because its cell may hold something
    // else even when the bow's does not.
    if (!IsTwoCellType(u.TIP) || id + 100 > PlayerUnitBase + 400) return;
    const TUnitRec& s = GUnits[id + 100];
    if (s.X != 0 && OnMap(s.X, s.Y) && GMap(s.X, s.Y) == id + 100) GMap(s.X, s.Y) = s.POZADINA;
}

void WriteUnitOnto(std::uint16_t id, int x, int y) {
    // The old value is read before the id goes in. Calling this for a unit that already stands on
    // the cell would store its own id as its terrain, hence the lift in MoveMemberTo and
    // PutAircraftAt.
    GUnits[id].POZADINA = GMap(x, y);
    GMap(x, y) = id;
}

void PlaceGroupsInMissionZones() {
    const int s1 = GScenario.SpreadClass1;
    const int s2 = GScenario.SpreadClass2;
    if (s1 == 0 && s2 == 0) return;
    if (GZoneCount == 0) return;
    const int groups = GGroupCount > kMaxGroups ? kMaxGroups : GGroupCount;

    std::vector<int> matching;
    for (int g = 1; g <= groups; ++g) {
        const TGroupRec& group = GGroups[g];
        // Groups already in a mission zone and groups without a first member are passed over. The
        // first member's type stands for the whole group.
        if (group.Zone > kHomeZones || !IsUnitId(group.BRODOVI[1])) continue;
        const int type = GUnits[group.BRODOVI[1]].TIP;
        if ((SelectorPicks(s1, type) || SelectorPicks(s2, type)) && !IsAircraftType(type)) matching.push_back(g);
    }
    // Only zones wider than a port zone take groups; a map without one keeps them home.
    int nz = 0;
    for (int z = kHomeZones + 1; z <= MissionZoneEnd(); ++z) {
        if (GZones[z].Size > 6) ++nz;
    }
    // A map with a single mission zone is judged more loosely: zone 5 needs just a size above 0,
    // even if it is no wider than a port zone.
    if (GZoneCount == 1) nz = GZones[5].Size > 0 ? 1 : 0;
    if (nz == 0 || matching.empty()) {
        if (!matching.empty()) NoteSetUpProblem("No mission zone without a port: spread groups stay home");
        return;
    }
    const int m = static_cast<int>(matching.size());
    // The cap spreads the groups evenly. Seven groups over three zones start with a cap of 2;
    // after the sixth placement cap * nz is reached, the cap rises to 3 and the seventh group can
    // enter any of the zones.
    int cap = m / nz;
    std::array<int, kMaxZones + 1> held{};
    int placed = 0;

    for (int g : matching) {
        TGroupRec& group = GGroups[g];
        int z = 5;
        // Fewer groups than zones give a share of 0, which no zone could satisfy, so the cap
        // starts at 1.
        if (cap == 0) cap = 1;
        if (GZoneCount > 1) {
            plat::FreshSeedDraws draws(kMaxFreshDraws);
            bool found = false;
            while (!found && draws.Next()) {
                // One seed, drawn from until a zone without a port comes up;
                // a zone that is full goes back to a fresh seed.
                z = 0;
                for (int d = 0; d < kMaxFreshDraws && z == 0; ++d) {
                    // Draws from zone 5 upward: a GZoneCount of 4 gives zones 5 to 8. Port-sized
                    // zones and indexes past the table become 0 and are drawn again.
                    z = 5 + static_cast<int>(plat::Random(GZoneCount));
                    if (z > kMaxZones || GZones[z].Size <= 6) z = 0;
                }
                found = z != 0 && held[z] < cap;
            }
            if (!found) {
                NoteSetUpProblem("Group " + std::to_string(g) + " found no mission zone");
                continue;
            }
        }
        ++held[z];
        ++placed;
        if (placed >= cap * nz) ++cap;
        // The group belongs to the zone from here on, even if some of its members find no room
        // below and keep their old cells.
        group.Zone = static_cast<std::uint8_t>(z);
        group.PrevZone = static_cast<std::uint8_t>(z);
        group.T = 0;

        const TZoneRec& zone = GZones[z];
        const int cx = zone.X + zone.Size / 2;
        const int cy = zone.Y + zone.Size / 2;
        // Offsets run from -(reach - 1) to reach - 1, so members land within 4 cells of the zone's
        // centre, or within 5 on a map with one mission zone.
        const int reach = GZoneCount == 1 ? 6 : 5;
        for (int k = 1; k <= group.ShipCount && k <= 4; ++k) {
            const std::uint16_t id = group.BRODOVI[k];
            // An aircraft member is drawn a cell like the others; its port
            // placement later lifts it from there.
            if (!IsUnitId(id)) continue;
            const bool twoCell = IsTwoCellType(GUnits[id].TIP);
            // The full scan proves that some cell fits before any drawing starts, so a crowded
            // zone does not use up all the draws for nothing.
            bool any = false;
            for (int a = -(reach - 1); a <= reach - 1 && !any; ++a) {
                for (int b = -(reach - 1); b <= reach - 1 && !any; ++b) any = MemberFits(cx + a, cy + b, twoCell);
            }
            bool found = false;
            int x = 0, y = 0;
            plat::FreshSeedDraws draws(kMaxFreshDraws);
            while (any && draws.Next()) {
                // Sign and distance are drawn apart, which favours the centre lines: with a reach
                // of 5, offset 0 comes up in 2 of 10 cases and -3 in 1 of 10.
                const int sx = plat::Random(2) == 0 ? -1 : 1;
                const int sy = plat::Random(2) == 0 ? -1 : 1;
                const int a = static_cast<int>(plat::Random(reach));
                const int b = static_cast<int>(plat::Random(reach));
                x = cx + sx * a;
                y = cy + sy * b;
                if (MemberFits(x, y, twoCell)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                ++GSetUpReport.unitsLeftInPlace;
                NoteSetUpProblem("Unit " + std::to_string(id) + " found no room in zone " + std::to_string(z));
                continue;
            }
            MoveMemberTo(id, x, y, z, coInZone);
        }
    }
}

void AssignGroupsToPorts() {
    if (PortCount() == 0) return;
    const std::uint8_t kind = GObjectives[1].Kind;
    // When the first objective is about ports, the major ports are garrisoned whatever
    // GarrisonPorts says, and minor ports are passed over.
    const bool majorOnly = kind == okConquerPorts || kind == okDefendPorts;
    if (!majorOnly && GScenario.GarrisonPorts == 0) return;
    for (int p = 1; p <= PortCount(); ++p) {
        const TPortRec& port = GPorts[p];
        if (port.Owner != 2) continue;
        if (majorOnly && port.Class != 1) continue;
        if (!IsZone(port.Zone) || GZones[port.Zone].X == 0) continue;
        bool any = false;
        // The pool shrinks with each port served, so it is searched anew for each port before the
        // random draws begin.
        for (int g = 1; g <= GGroupCount && !any; ++g) any = GroupMayGarrison(g);
        if (!any) {
            ++GSetUpReport.portsSkipped;
            NoteSetUpProblem("Port " + std::to_string(p) + ": no group may garrison it");
            continue;
        }
        int g = 0;
        plat::FreshSeedDraws draws(kMaxFreshDraws);
        while (draws.Next()) {
            const int c = static_cast<int>(plat::Random(GGroupCount)) + 1;
            if (GroupMayGarrison(c)) {
                g = c;
                break;
            }
        }
        if (g == 0) {
            ++GSetUpReport.portsSkipped;
            continue;
        }
        TGroupRec& group = GGroups[g];
        // PlaceGroupInZone reads the zone from the group, so it is set first. It also takes the
        // group out of the pool for the ports that follow.
        group.Zone = port.Zone;
        group.PrevZone = port.Zone;
        group.T = 0;
        PlaceGroupInZone(static_cast<std::uint8_t>(g));
    }
}

// Walks each member along a fixed row until a free cell turns up. With the zone at (20, 30),
// member 1 starts at (21, 31) and goes right, member 2 at (24, 31) and goes left; members 3 and 4
// do the same in row 34. The walk may leave the zone and ends at the map's edge.
void PlaceGroupInZone(std::uint8_t g) {
    if (g < 1 || g > kMaxGroups) return;
    const TGroupRec& group = GGroups[g];
    if (!IsZone(group.Zone)) return;
    const TZoneRec& zone = GZones[group.Zone];
    // Members 1..3 as the rows of the zone's corner; a fourth from the far corner.
    const int startX[5] = {0, zone.X + 1, zone.X + 4, zone.X + 1, zone.X + 4};
    const int startY[5] = {0, zone.Y + 1, zone.Y + 1, zone.Y + 4, zone.Y + 4};
    const int step[5] = {0, 1, -1, 1, -1};
    for (int k = 1; k <= group.ShipCount && k <= 4; ++k) {
        const std::uint16_t id = group.BRODOVI[k];
        if (!IsUnitId(id)) continue;
        const bool twoCell = IsTwoCellType(GUnits[id].TIP);
        int x = startX[k];
        const int y = startY[k];
        auto fits = [&](int cx) { return IsFreeSea(cx, y) && (!twoCell || IsFreeSea(cx, y - 1)); };
        while (x >= 1 && x <= GMapSizeX && !fits(x)) x += step[k];
        if (x < 1 || x > GMapSizeX || !OnMap(x, y)) {
            ++GSetUpReport.unitsLeftInPlace;
            NoteSetUpProblem("Unit " + std::to_string(id) + " found no room at its port");
            continue;
        }
        PutGroupMemberAt(id, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    }
}

void PutGroupMemberAt(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
    const int g = GUnits[id].GRUPA;
    const int z = (g >= 1 && g <= kMaxGroups) ? GGroups[g].Zone : 0;
    // The first objective decides the order: with ports to conquer, members head for the zone's
    // port, otherwise they hold the zone.
    const std::uint8_t order = GObjectives[1].Kind == okConquerPorts ? coToZonePort : coInZone;
    MoveMemberTo(id, x, y, z, order);
}

void PlaceAircraftAtPorts() {
    // Without ports no aircraft has a base; each still has to leave the battle.
    std::uint8_t n = 0;
    for (int i = 1; i <= GNOBROD && i <= 100; ++i) {
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + i);
        if (GUnits[id].Alive == 0 || !IsAircraftType(GUnits[id].TIP)) continue;
        ++n;
        PlaceAircraftAtRandomPort(id, n);
    }
    // The running number starts again because it is compared with the ports of one side.
    n = 0;
    for (int i = 1; i <= GComputerUnitCount && i <= 100; ++i) {
        const auto id = static_cast<std::uint16_t>(ComputerUnitBase + i);
        if (GUnits[id].Alive == 0 || !IsAircraftType(GUnits[id].TIP)) continue;
        ++n;
        PlaceAircraftAtRandomPort(id, n);
    }
}

void PlaceAircraftAtRandomPort(std::uint16_t id, std::uint8_t n) {
    const bool player = IsPlayerSideId(id);
    const int owner = player ? 1 : 2;
    const int base = player ? PlayerUnitBase : ComputerUnitBase;
    const int last = player ? GNOBROD : GComputerUnitCount;
    const int count = PortCount();
    if (count == 0) {
        TakeUnplacedAircraftOut(id, "the map has no ports");
        return;
    }
    const int own = CountOwnPorts(owner);
    // For an aircraft ZONA holds the index of its base port, as set below, so a port counts as
    // taken when a live aircraft of the same side carries its number.
    auto isBase = [&](int p) {
        for (int i = 1; i <= last && i <= 100; ++i) {
            const TUnitRec& u = GUnits[base + i];
            if (u.Alive != 0 && IsAircraftType(u.TIP) && u.ZONA == p) return true;
        }
        return false;
    };
    // One base per aircraft while the side has ports enough; when no free own
    // port has land near it, aircraft share one.
    bool spread = n <= own;
    auto acceptable = [&](int p, bool spreadRule) {
        return GPorts[p].Owner == owner && !(spreadRule && isBase(p));
    };
    // Splits the outcome before drawing: a free port with land near it, a port that would have to
    // be shared, or none at all. In the last case no draw could succeed, so the aircraft is taken
    // out at once.
    bool any = false;
    bool anyShared = false;
    for (int p = 1; p <= count; ++p) {
        if (!acceptable(p, false) || CountLandCellsNear(GPorts[p].X, GPorts[p].Y, 3) == 0) continue;
        anyShared = true;
        if (!spread || !isBase(p)) any = true;
    }
    if (!any && anyShared) spread = false;
    if (!anyShared) {
        TakeUnplacedAircraftOut(id, "no own port with land near it");
        return;
    }
    plat::FreshSeedDraws draws(kMaxFreshDraws);
    while (draws.Next()) {
        const int p = static_cast<int>(plat::Random(count)) + 1;
        if (!acceptable(p, spread)) continue;
        const TCellPos cell = PickRandomLandCellNear(GPorts[p].X, GPorts[p].Y, 3);
        // An own port without free land around it yields (0, 0), and another port is drawn.
        if (cell.x == 0) continue;
        GUnits[id].ZONA = static_cast<std::uint8_t>(p);
        PutAircraftAt(id, static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(cell.y));
        return;
    }
    TakeUnplacedAircraftOut(id, "its draws found no base");
}

void PutAircraftAt(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
    // Never two cells for one aircraft.
    LiftUnitOffMap(id);
    TUnitRec& u = GUnits[id];
    u.X = x;
    u.Y = y;
    u.Heading = 6;
    WriteUnitOnto(id, x, y);
}

TCellPos PickRandomLandCellNear(std::uint8_t x, std::uint8_t y, std::uint8_t r) {
    // With the radius of 3 used here, the squares hold at most 9 + 25 + 49 = 83 entries, so the
    // list does not fill up. A larger radius could reach the limit, and further cells would be
    // dropped.
    constexpr int kCapacity = 121;
    std::array<TCellPos, kCapacity> list{};
    int n = 0;
    // A cell next to the centre is listed by all three squares when r is 3, a cell two away by two
    // and a cell three away by one, which makes near cells likelier.
    for (int k = 1; k <= r; ++k) {
        for (int dx = -k; dx <= k; ++dx) {
            for (int dy = -k; dy <= k; ++dy) {
                const int cx = x + dx, cy = y + dy;
                if (!OnMap(cx, cy) || n >= kCapacity) continue;
                const std::uint16_t v = GMap(cx, cy);
                if (v == 0 || IsUnitId(v)) continue;
                DecodeMapCell(cx, cy);
                if (GCellInfo.Land != 0) list[n++] = TCellPos{cx, cy};
            }
        }
    }
    plat::Randomize();
    if (n == 0) return TCellPos{};
    return list[plat::Random(static_cast<std::uint32_t>(n))];
}

void CreatePortArtillery(std::uint16_t amount, std::uint16_t kinds) {
    if (amount == 0 || PortCount() == 0) return;
    // Three kinds of port artillery exist.
    const std::uint32_t k = kinds > 3 ? 3 : kinds;
    const int start = GComputerUnitCount;
    int made = 0;
    bool full = start >= 100;
    for (int p = 1; p <= PortCount() && !full; ++p) {
        const TPortRec& port = GPorts[p];
        if (port.Owner != 2) continue;
        // An amount of 250 gives two units per port, and a third when the draw from 0 to 100 is at
        // most 50.
        int units = amount / 100;
        plat::Randomize();
        if (static_cast<int>(plat::Random(101)) <= amount % 100) ++units;
        for (int u = 0; u < units; ++u) {
            if (start + made >= 100) {
                full = true;
                NoteSetUpProblem("Port artillery stops at the last computer slot");
                break;
            }
            const auto type = static_cast<std::uint8_t>(100 + 3 * plat::Random(k));
            ++made;
            // Ids continue after the computer's existing units. When no land cell is found, made
            // is taken back, so the next unit reuses the slot and the ids stay without gaps.
            const auto id = static_cast<std::uint16_t>(ComputerUnitBase + start + made);
            const TCellPos cell = PickRandomLandCellNear(port.X, port.Y, 3);
            if (cell.x != 0) {
                CreateUnitAt(id, type, cell.x, cell.y);
            } else {
                --made;
            }
        }
    }
    // The count is raised once at the end; until then start + made stands for it.
    GComputerUnitCount = static_cast<std::uint8_t>(start + made);
}

// Fills the record from the type table and puts the unit on its cell. It lifts nothing, so the
// slot must not already stand on the map. Fields not named here, such as ZONA and GRUPA, keep what
// they held.
void CreateUnitAt(std::uint16_t id, std::uint8_t type, std::int32_t x, std::int32_t y) {
    TUnitRec& u = GUnits[id];
    const TUnitType& t = GUnitTypes[type];
    u.Alive = 1;
    u.TIP = type;
    u.Speed = 0;
    u.Heading = 0;
    u.Range = t.RangeClass;
    u.oklop = t.Armour;
    u.PALJBA = t.Fire;
    u.Acted = 0;
    u.X = static_cast<std::uint8_t>(x);
    u.Y = static_cast<std::uint8_t>(y);
    u.Marked = 0;
    u.BMP = t.SpriteRow;
    u.VID = IsPlayerSideId(id) ? 1 : 0;
    u.X2 = 0;
    u.Y2 = 0;
    u.Reserved26 = 0;
    WriteUnitOnto(id, x, y);
}
