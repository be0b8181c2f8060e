/*
 * Divides the mission's zones into sectors of up to three lanes, and moves groups between zones
 * and sectors. SetUpZoneSectors must run first, since the later steps look for sectors whose lane
 * count covers a group's ships. From there ChooseSectorForGroup claims a sector and deals out its
 * lanes, and SetLaneWaypoints turns them into targets for the members. A group changes zone by
 * ShouldGroupLeaveZone, ChooseNextZone, SendGroupToZone and then CheckZoneReached as its units
 * arrive. All of this works on the global GZones, GGroups and GUnits, where a claim is stored both
 * in the sector and in the group.
 */
#include "rules/zones.h"

#include <cstdlib>
#include <string>

#include "data/game_state.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/unit_types.h"
#include "platform/random.h"

namespace {

// Strips and diagonals together must fit the 30 sectors of a zone.
constexpr int kMaxSectors = 30;
constexpr int kDiagonalSectors = 6;
// The most cells either end of a diagonal is moved to get off land; an end still on land after
// five steps stays there.
constexpr int kMaxPullSteps = 5;

// The developer mode shows why a group did not do what it was asked.
void Diagnostic(const std::string& text) {
    if (GFINALE == 0) ShowDataMessage(text);
}

// Cells off the played map count as land: no lane may end there.
bool IsLandCell(int x, int y) {
    if (!OnMap(x, y)) return true;
    // The result comes back through the global GCellInfo, so it must be read before another cell
    // is decoded.
    DecodeMapCell(x, y);
    return GCellInfo.Land != 0;
}

int ClampColumn(int x) { return x < 1 ? 1 : (x > GMapSizeX ? GMapSizeX : x); }
int ClampRow(int y) { return y < 1 ? 1 : (y > GMapSizeY ? GMapSizeY : y); }

// The mission's zones follow the home zones in GZones, so loops start at kHomeZones + 1; the cap
// keeps them inside the table.
int MissionZoneEnd() {
    const int last = kHomeZones + GZoneCount;
    return last > kMaxZones ? kMaxZones : last;
}

// The group of a unit, 0 when it names none.
int GroupOfUnit(std::uint16_t unit) {
    if (!IsUnitId(unit)) return 0;
    const int g = GUnits[unit].GRUPA;
    return IsGroupIndex(g) ? g : 0;
}

}  // namespace

// VELICINA is the number of usable lanes, so a sector with two of them takes a group of two ships
// but not three. With ships at 0 any unclaimed sector fits, even one whose lanes are all poor.
bool ZoneHasFreeSector(int z, int ships) {
    if (!IsZoneIndex(z)) return false;
    const TZoneRec& zone = GZones[z];
    const int count = zone.SectorCount > kMaxSectors ? kMaxSectors : zone.SectorCount;
    for (int s = 1; s <= count; ++s) {
        if (zone.Sectors[s].Group == 0 && zone.Sectors[s].VELICINA >= ships) return true;
    }
    return false;
}

// Counts by the group's own Zone field, so groups still on their way there, or without a sector
// yet, are included.
int CountGroupsInZone(int z) {
    int n = 0;
    const int groups = GGroupCount > kMaxGroups ? kMaxGroups : GGroupCount;
    for (int g = 1; g <= groups; ++g) {
        if (GGroups[g].Zone == z) ++n;
    }
    return n;
}

// The order matters: the strips set the SectorCount and fixed coordinates that the measuring
// reads, and the diagonals come last. Measured as strips, diagonals would be taken for vertical
// lanes on column 0, and their ends and grades overwritten.
void SetUpZoneSectors() {
    for (int z = kHomeZones + 1; z <= MissionZoneEnd(); ++z) {
        const auto zone = static_cast<std::uint8_t>(z);
        BuildStripSectors(zone);
        MeasureSectorLanes(zone);
        if (GZones[z].Port == 0) BuildDiagonalSectors(zone);
    }
}

// Starts the zone afresh, dropping every claim on its strips. The first half of the sectors is
// horizontal, the second vertical: size 20 gives n = 3, so 1..3 are 'H', 4..6 are 'V', and the
// last two rows and columns get no strip. A size below 6 gives no sectors.
void BuildStripSectors(std::uint8_t z) {
    TZoneRec& zone = GZones[z];
    int n = zone.Size / 6;
    // A zone too wide for 30 sectors gets as many strips as fit.
    const int room = zone.Port == 0 ? kMaxSectors - kDiagonalSectors : kMaxSectors;
    // Without a port, 24 slots remain beside the six diagonals: size 90 asks for 15 strips each
    // way and gets 12, which cover its first 72 rows and columns.
    if (2 * n > room) n = room / 2;
    zone.SectorCount = static_cast<std::uint8_t>(2 * n);
    for (int i = 1; i <= n; ++i) {
        TSectorRec& h = zone.Sectors[i];
        TSectorRec& v = zone.Sectors[n + i];
        h.Kind = 'H';
        v.Kind = 'V';
        // FU is the lane's fixed coordinate, a row for 'H' and a column for 'V'. With zone.Y = 10
        // the first strip has rows 10, 13 and 15, the second 16, 19 and 21.
        const int offsets[3] = {0, 3, 5};
        for (int k = 1; k <= 3; ++k) {
            h.SINA[k] = TLaneRec{};
            v.SINA[k] = TLaneRec{};
            h.SINA[k].FU = zone.Y + 6 * (i - 1) + offsets[k - 1];
            v.SINA[k].FU = zone.X + 6 * (i - 1) + offsets[k - 1];
        }
        h.Group = 0;
        v.Group = 0;
    }
}

// Trims each lane to its outermost sea cells and grades it by the length left. Needs Kind and FU
// from BuildStripSectors.
void MeasureSectorLanes(std::uint8_t z) {
    TZoneRec& zone = GZones[z];
    const int size = zone.Size;
    for (int s = 1; s <= zone.SectorCount; ++s) {
        TSectorRec& sector = zone.Sectors[s];
        const bool horizontal = sector.Kind == 'H';
        int poor = 0;
        for (int k = 1; k <= 3; ++k) {
            TLaneRec& lane = sector.SINA[k];
            // Position i runs from 1 at the zone's low edge to size at its high edge, along x for
            // a horizontal lane and along y for a vertical one.
            auto cell = [&](int i, int& x, int& y) {
                x = horizontal ? zone.X - 1 + i : lane.FU;
                y = horizontal ? lane.FU : zone.Y - 1 + i;
            };
            int first = 0;
            for (int i = 1; i <= size && first == 0; ++i) {
                int x, y;
                cell(i, x, y);
                if (!IsLandCell(x, y)) first = i;
            }
            int last = 0;
            for (int i = size; i >= 1 && last == 0; --i) {
                int x, y;
                cell(i, x, y);
                if (!IsLandCell(x, y)) last = i;
            }
            if (first == 0) {
                // No sea at all: the ends stay on the played map, the lane is poor.
                int x0, y0, x1, y1;
                cell(1, x0, y0);
                cell(size, x1, y1);
                lane.EKS0X = ClampColumn(x0);
                lane.EKS0Y = ClampRow(y0);
                lane.EKS1X = ClampColumn(x1);
                lane.EKS1Y = ClampRow(y1);
                lane.Grade = 1;
                ++poor;
                continue;
            }
            int x, y;
            cell(first, x, y);
            lane.EKS0X = x;
            lane.EKS0Y = y;
            cell(last, x, y);
            lane.EKS1X = x;
            lane.EKS1Y = y;
            const int run = horizontal ? lane.EKS1X - lane.EKS0X + 1 : lane.EKS1Y - lane.EKS0Y + 1;
            // The run is counted from end to end, so land between the two ends does not shorten
            // it. The limits are cut to whole cells: for size 6 they are 4 and 2, so a run of 4 or
            // more is grade 3, 2 or 3 is grade 2, and 1 is grade 1.
            if (run >= size * 75 / 100) {
                lane.Grade = 3;
            } else if (run < size * 45 / 100) {
                lane.Grade = 1;
            } else {
                lane.Grade = 2;
            }
            if (lane.Grade == 1) ++poor;
        }
        // Grade 1 lanes do not count, so this is the largest number of ships the sector accepts.
        sector.VELICINA = static_cast<std::uint8_t>(3 - poor);
    }
}

// Neither step is ever 0: equal coordinates give +1, so from (5,5) towards (2,5) the step is (-1,
// +1).
void GetStepDirection(int x1, int y1, int x2, int y2, int& dx, int& dy) {
    dx = x1 > x2 ? -1 : 1;
    dy = y1 > y2 ? -1 : 1;
}

// Appends six sectors after the strips and raises SectorCount, so it belongs once after each
// BuildStripSectors; a second call would add another set if slots were left. With fewer than six
// free slots it adds none.
void BuildDiagonalSectors(std::uint8_t z) {
    TZoneRec& zone = GZones[z];
    if (zone.SectorCount + kDiagonalSectors > kMaxSectors) return;
    const int x = zone.X;
    const int y = zone.Y;
    const int x2 = zone.X + zone.Size - 1;
    const int y2 = zone.Y + zone.Size - 1;
    struct Line {
        int fx, fy, tx, ty, lanes;
    };
    // Three lines for each slope: the full diagonal with three lanes, and one shifted four cells
    // to either side with a single lane. For a zone at (10,10) of size 20 the first two run
    // (10,10)-(29,29) and (10,14)-(25,29). The three lanes of a full diagonal share the same ends.
    const Line lines[kDiagonalSectors] = {
        {x, y, x2, y2, 3},         {x, y + 4, x2 - 4, y2, 1}, {x + 4, y, x2, y2 - 4, 1},
        {x, y2, x2, y, 3},         {x + 4, y2, x2, y + 4, 1}, {x, y2 - 4, x2 - 4, y, 1},
    };
    for (int k = 0; k < kDiagonalSectors; ++k) {
        TSectorRec& sector = zone.Sectors[zone.SectorCount + 1 + k];
        const Line& line = lines[k];
        sector.Kind = 'K';
        sector.Group = 0;
        sector.VELICINA = static_cast<std::uint8_t>(line.lanes);
        for (int l = 1; l <= 3; ++l) sector.SINA[l] = TLaneRec{};
        for (int l = 1; l <= line.lanes; ++l) {
            TLaneRec& lane = sector.SINA[l];
            lane.FU = 0;
            lane.Grade = 3;
            int sx = line.fx, sy = line.fy, ex = line.tx, ey = line.ty;
            // The start moves towards the far end until it meets sea: with (10,10) and (11,11) on
            // land and (12,12) at sea, the lane begins at (12,12). The far end is then pulled
            // towards this moved start.
            for (int step = 0; step < kMaxPullSteps && IsLandCell(sx, sy); ++step) {
                int dx, dy;
                GetStepDirection(sx, sy, ex, ey, dx, dy);
                sx += dx;
                sy += dy;
            }
            for (int step = 0; step < kMaxPullSteps && IsLandCell(ex, ey); ++step) {
                int dx, dy;
                GetStepDirection(ex, ey, sx, sy, dx, dy);
                ex += dx;
                ey += dy;
            }
            // A zone reaching past the map keeps its waypoints on it.
            lane.EKS0X = ClampColumn(sx);
            lane.EKS0Y = ClampRow(sy);
            lane.EKS1X = ClampColumn(ex);
            lane.EKS1Y = ClampRow(ey);
        }
    }
    zone.SectorCount = static_cast<std::uint8_t>(zone.SectorCount + kDiagonalSectors);
}

// Moves the group to a random free sector with enough lanes and deals out the lanes; the members'
// targets change only in SetLaneWaypoints. The test for a free sector runs while the old claim
// still stands, so the group's own sector does not count. If none fits, the members are set to
// hold and the old claim is kept.
void ChooseSectorForGroup(std::uint8_t g) {
    if (!IsGroupIndex(g)) return;
    TGroupRec& group = GGroups[g];
    const int k = group.ShipCount;
    int z = group.Zone;
    if (z == 0) {
        const std::uint16_t first = group.BRODOVI[1];
        z = IsUnitId(first) ? GUnits[first].ZONA : 0;
        Diagnostic("GROUP " + std::to_string(g) + " HAS NO ZONE");
    }
    if (!ZoneHasFreeSector(z, k)) {
        for (int m = 1; m <= 4; ++m) {
            const std::uint16_t id = group.BRODOVI[m];
            if (IsUnitId(id)) GUnits[id].STANJE = coHold;
        }
        return;
    }
    TZoneRec& zone = GZones[z];
    // Release only a sector of this zone that this group really holds.
    if (group.Sector != 0 && group.Sector <= zone.SectorCount && zone.Sectors[group.Sector].Group == g) {
        // ChooseNextZone leaves group.Sector at the number used in the former zone, so without the
        // owner test this could free another group's sector.
        zone.Sectors[group.Sector].Group = 0;
    }
    auto fits = [&](int s) { return zone.Sectors[s].Group == 0 && zone.Sectors[s].VELICINA >= k; };
    plat::Randomize();
    int s = 0;
    // A fitting sector exists, so the draw ends; the bound is only a backstop.
    for (long draws = 0; draws < 1000000; ++draws) {
        const int c = static_cast<int>(plat::Random(zone.SectorCount)) + 1;
        if (fits(c)) {
            s = c;
            break;
        }
    }
    // Takes the lowest fitting sector if the draws found none, because s is used as an index
    // below.
    for (int c = 1; s == 0 && c <= zone.SectorCount; ++c) {
        if (fits(c)) s = c;
    }
    group.Sector = static_cast<std::uint8_t>(s);
    zone.Sectors[s].Group = g;
    AssignGroupLanes(g);
}

// Deals lanes by the order of the filled slots and a weight w: types 1 to 49 add one, two-cell
// types two. A pair weighing 1 + 2 = 3 gets lanes 1 and 3, five cells apart in a strip; a pair
// weighing 2 gets lanes 1 and 2, three apart. Cases not listed leave the member's lane as it was.
void AssignGroupLanes(std::uint8_t g) {
    if (!IsGroupIndex(g)) return;
    TGroupRec& group = GGroups[g];
    int n = 0;
    int w = 0;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (id == 0) continue;
        ++n;
        if (!IsUnitId(id)) continue;
        const int t = GUnits[id].TIP;
        if (t >= 1 && t <= 49) w += 1;
        if (IsTwoCellType(t)) w += 2;
    }
    int k = 0;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (id == 0) continue;
        ++k;
        if (!IsUnitId(id)) continue;
        std::uint8_t& lane = GUnits[id].SINA;
        if (k == 1) {
            lane = 1;
        } else if (k == 2 && n == 2) {
            lane = w >= 3 ? 3 : 2;
        } else if (k == 2 && n == 3 && w >= 3) {
            lane = 2;
        } else if (k == 3 && n == 3 && w >= 3) {
            lane = 3;
        }
    }
}

// Sends each member to the nearer end of its lane. Holding units stay on hold but still get the
// sector and target; without a valid sector X3 and Y3 keep their old values.
void SetLaneWaypoints(std::uint8_t g) {
    if (!IsGroupIndex(g)) return;
    const TGroupRec& group = GGroups[g];
    const int z = group.Zone;
    const bool hasSector = IsZoneIndex(z) && group.Sector >= 1 && group.Sector <= GZones[z].SectorCount;
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (!IsUnitId(id)) continue;
        TUnitRec& u = GUnits[id];
        if (u.STANJE != coHold) u.STANJE = coToLane;
        u.SEKTOR = group.Sector;
        u.SweepCount = 0;
        if (!hasSector) continue;
        // A member without a lane of its own follows the first lane.
        const int laneNo = (u.SINA >= 1 && u.SINA <= 3) ? u.SINA : 1;
        const TLaneRec& lane = GZones[z].Sectors[group.Sector].SINA[laneNo];
        // Squared distances are enough to compare. From (12,10) with ends (10,10) and (29,10), d0
        // = 4 and d1 = 289, so the first end is chosen; a tie goes there too.
        const long d0 = (lane.EKS0X - u.X) * static_cast<long>(lane.EKS0X - u.X) +
                        (lane.EKS0Y - u.Y) * static_cast<long>(lane.EKS0Y - u.Y);
        const long d1 = (lane.EKS1X - u.X) * static_cast<long>(lane.EKS1X - u.X) +
                        (lane.EKS1Y - u.Y) * static_cast<long>(lane.EKS1Y - u.Y);
        if (d1 > d0) {
            u.X3 = static_cast<std::uint8_t>(lane.EKS1X);
            u.Y3 = static_cast<std::uint8_t>(lane.EKS1Y);
        } else {
            u.X3 = static_cast<std::uint8_t>(lane.EKS0X);
            u.Y3 = static_cast<std::uint8_t>(lane.EKS0Y);
        }
    }
}

bool CanGroupChangeZone(std::uint16_t unit) {
    const int g = GroupOfUnit(unit);
    if (g == 0) return false;
    const TGroupRec& group = GGroups[g];
    if (!IsZoneIndex(group.Zone)) return false;
    const TZoneRec& zone = GZones[group.Zone];
    for (int l = 1; l <= 5; ++l) {
        const int link = zone.Links[l];
        if (!IsZoneIndex(link)) continue;
        // One sector must stay spare after the group arrives: a link with 6 sectors accepts it
        // beside 4 groups (6 > 5) but not beside 5.
        if (GZones[link].SectorCount > CountGroupsInZone(link) + 1 && ZoneHasFreeSector(link, group.ShipCount)) {
            return true;
        }
    }
    return false;
}

// Only decides; the move itself is up to ChooseNextZone. Groups in port zones stay. The other
// reasons to leave are dropped at the end if no linked zone has room.
bool ShouldGroupLeaveZone(std::uint16_t unit) {
    const int g = GroupOfUnit(unit);
    if (g == 0) return false;
    const TGroupRec& group = GGroups[g];
    const int z = group.Zone;
    if (!IsZoneIndex(z)) return false;
    if (GZones[z].Port != 0) return false;
    int portless = 0;
    for (int m = kHomeZones + 1; m <= MissionZoneEnd(); ++m) {
        if (GZones[m].Port == 0) ++portless;
    }
    bool leave = z <= kHomeZones;
    // The group's own patrol zone is among those counted, so more than one is needed for there to
    // be another. Turn 12 is not enough, turn 13 is.
    if (group.TurnsInZone > 12 && portless > 1) leave = true;
    if (portless > 1 && GVREME == 1 && z > kHomeZones) {
        plat::Randomize();
        // An even chance drawn anew on each call, so asking twice can give two answers.
        if (plat::RandomReal() > 0.5) leave = true;
    }
    if (leave && !CanGroupChangeZone(unit)) leave = false;
    return leave;
}

// Changes just the group's record and frees its old sector; the members sail only once
// SendGroupToZone has run.
void ChooseNextZone(std::uint16_t unit) {
    const int g = GroupOfUnit(unit);
    if (g == 0) return;
    TGroupRec& group = GGroups[g];
    const int z = group.Zone;
    if (!IsZoneIndex(z)) return;
    TZoneRec& zone = GZones[z];
    // The draw is among the links that qualify (set, and not a port zone), so
    // every patrol zone linked to this one can be chosen, wherever its slot.
    int links[5] = {};
    int c = 0;
    for (int l = 1; l <= 5; ++l) {
        const int link = zone.Links[l];
        if (IsZoneIndex(link) && GZones[link].Size != 6) links[c++] = link;
    }
    if (c == 0) {
        Diagnostic("GROUP " + std::to_string(g) + " HAS NO ZONE TO GO TO");
        return;
    }
    // The same link may be drawn again after a refusal, so the bound is what ends the loop when
    // every link is full.
    for (int draw = 0; draw < 99; ++draw) {
        plat::Randomize();
        const int link = links[plat::Random(static_cast<std::uint32_t>(c))];
        if (GZones[link].SectorCount <= CountGroupsInZone(link) + 1) continue;
        if (!ZoneHasFreeSector(link, group.ShipCount)) continue;
        // The sector left behind is free for the groups that stay.
        if (group.Sector >= 1 && group.Sector <= zone.SectorCount && zone.Sectors[group.Sector].Group == g) {
            zone.Sectors[group.Sector].Group = 0;
        }
        group.PrevZone = static_cast<std::uint8_t>(z);
        group.Zone = static_cast<std::uint8_t>(link);
        group.TurnsInZone = 0;
        return;
    }
    // The group stays, but its turn count restarts, so the limit of 12 turns has to run out again.
    group.PrevZone = static_cast<std::uint8_t>(z);
    group.TurnsInZone = 0;
    Diagnostic("GROUP " + std::to_string(g) + " STAYS IN ZONE " + std::to_string(z));
}

// Gives each live member the new zone and its middle as target, and overrides a hold, unlike
// SetLaneWaypoints.
void SendGroupToZone(std::uint8_t g) {
    if (!IsGroupIndex(g)) return;
    const TGroupRec& group = GGroups[g];
    const int z = group.Zone;
    if (!IsZoneIndex(z)) return;
    const TZoneRec& zone = GZones[z];
    for (int m = 1; m <= 4; ++m) {
        const std::uint16_t id = group.BRODOVI[m];
        if (!IsUnitId(id) || GUnits[id].Alive == 0) continue;
        TUnitRec& u = GUnits[id];
        u.STANJE = coToZone;
        u.SweepCount = 0;
        u.ZONA = static_cast<std::uint8_t>(z);
        // For X = 10 and size 20 this is column 20. CheckZoneReached accepts a unit within three
        // cells, so the exact cell need not be entered.
        u.X3 = static_cast<std::uint8_t>(zone.X + zone.Size / 2);
        u.Y3 = static_cast<std::uint8_t>(zone.Y + zone.Size / 2);
    }
}

// Marks a unit as arrived, or sends it on to the zone's port when the player owns that port.
void CheckZoneReached(std::uint16_t unit) {
    if (!IsUnitId(unit)) return;
    TUnitRec& u = GUnits[unit];
    int open = 0;
    for (int z = kHomeZones + 1; z <= MissionZoneEnd(); ++z) {
        if (GZones[z].Size != 6) ++open;
    }
    // With a single patrol zone the unit counts as arrived wherever it is, and the port is not
    // looked at.
    if (open == 1) {
        u.STANJE = coInZone;
        return;
    }
    // The limit applies to each axis separately: for a target at (20,20), columns and rows 17 to
    // 23 count as arrived.
    if (std::abs(u.X - u.X3) > 3 || std::abs(u.Y - u.Y3) > 3) return;
    u.STANJE = coInZone;
    if (!IsZoneIndex(u.ZONA)) return;
    const int port = GZones[u.ZONA].Port;
    if (port >= 1 && port <= PortCount() && GPorts[port].Owner == 1) u.STANJE = coToZonePort;
}
