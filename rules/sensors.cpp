/*
 * Sweeps a 7 by 7 window around a unit, collects the opposing units found in AODSTREL and, for the
 * player's units, writes or removes a coverage digit in the swept cells. Each sweep empties the
 * list first and passes any contacts on to ResolveContacts before it returns. At the end of the
 * player's phase HideEnemyContacts hides seen enemies and leaves silhouette tiles in their cells;
 * the original tiles wait in GLastSeenMarks until the next hiding puts them back. Cell codes are
 * read and written through the unit standing on a cell, so its id in GMap is never overwritten.
 */
#include "rules/sensors.h"

#include "data/battle_window_state.h"
#include "data/scenario.h"
#include "rules/battle_display.h"
#include "rules/combat.h"
#include "rules/rule_helpers.h"

bool ClassRulesAllow(int scannerType, int targetType) {
    const auto s = static_cast<std::size_t>(scannerType & 0xFF);
    if (IsSubmarineType(targetType)) return GAntiSubTypes.test(s);
    // Types 72 and 82 see aircraft even when they are not in GAntiAirTypes.
    if (IsAircraftType(targetType)) return GAntiAirTypes.test(s) || scannerType == 72 || scannerType == 82;
    if (IsPortArtilleryType(targetType)) return !IsSubmarineType(scannerType);
    return true;
}

void AddContact(std::uint16_t seen, ScanSide side, std::uint16_t scanner) {
    if (!IsUnitId(seen) || !IsUnitId(scanner)) return;
    if (!ClassRulesAllow(GUnits[scanner].TIP, GUnits[seen].TIP)) return;
    const std::uint16_t opposite = side == ScanSide::Player ? ComputerUnitBase : PlayerUnitBase;
    // A stern is entered under its bow's id, so a ship with both cells in range is listed once:
    // opposite + 103 becomes opposite + 3.
    const std::uint16_t id = seen > opposite + 100 ? static_cast<std::uint16_t>(seen - 100) : seen;
    const int count = AODSTREL[0];
    for (int k = 1; k <= count; ++k)
        if (AODSTREL[k] == id) return;
    // A contact beyond the list's room is not kept.
    if (count >= kMaxContacts) return;
    // Element 0 is the count and the ids follow from 1, so readers may trust only that many
    // entries.
    AODSTREL[0] = static_cast<std::uint16_t>(count + 1);
    AODSTREL[count + 1] = id;
}

void MarkCoverageCell(int x, int y, std::uint16_t cellValue, std::uint16_t scanner) {
    (void)cellValue;
    DecodeMapCell(x, y);
    // The level indexes the five-entry tables below, so it must lie in 0 to 4.
    const int level = GCellInfo.Coverage;
    const auto s = static_cast<std::size_t>(IsUnitId(scanner) ? GUnits[scanner].TIP : 0);
    int next;
    if (GAntiAirTypes.test(s) && GCellInfo.Land) {
        static constexpr int kAntiAirLand[5] = {3, 3, 4, 3, 4};
        next = kAntiAirLand[level];
    } else if (GAntiSubTypes.test(s)) {
        static constexpr int kAntiSub[5] = {2, 2, 2, 4, 4};
        next = kAntiSub[level];
    } else {
        // Other scanners only turn an uncovered cell into level 1; a higher level left by another
        // unit stays.
        next = level == 0 ? 1 : level;
    }
    // The code is tile, coverage and corner packed in decimal. An anti-submarine unit sweeping an
    // uncovered cell with tile 12 and corner 3 gets level 2 from its table, so 1203 becomes 1223.
    StoreCellCode(x, y, static_cast<std::uint16_t>(GCellInfo.Tile * 100 + next * 10 + GCellInfo.Corner));
}

void ClearCoverageCell(int x, int y, std::uint16_t cellValue) {
    (void)cellValue;
    DecodeMapCell(x, y);
    // Zeroes the coverage digit whichever unit set it, so 1223 goes back to 1203. Overlapping
    // ranges lose their shared cells at the first clearing.
    StoreCellCode(x, y, static_cast<std::uint16_t>(GCellInfo.Tile * 100 + GCellInfo.Corner));
}

void ScanSensorRange(std::uint16_t id, ScanMode mode) {
    GInputMode = 1;
    if (!IsUnitId(id) || GUnits[id].Alive != 1) return;
    AODSTREL.Fill(0);
    const TUnitRec& u = GUnits[id];
    const bool computer = id > ComputerUnitBase;
    // A sensor class outside the table sweeps nothing.
    if (u.Range <= 5) {
        const TRangeMask& mask = GRangeMasks[u.Range];
        int cx = u.X;
        int cy = u.Y;
        // A computer aircraft sweeps around X3, Y3 and not around the cell it stands on.
        if (computer && IsAircraftType(u.TIP)) {
            cx = u.X3;
            cy = u.Y3;
        }
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = cx + dx;
                const int y = cy + dy;
                if (!mask.At(dx, dy) || !OnMap(x, y)) continue;
                const std::uint16_t v = GMap(x, y);
                // A computer unit only collects contacts, whatever the mode, and leaves no
                // coverage on the map.
                if (computer) {
                    if (v > PlayerUnitBase && v < ComputerUnitBase) AddContact(v, ScanSide::Computer, id);
                } else if (mode == ScanMode::Mark) {
                    if ((v > ComputerUnitBase && IsUnitId(v)) || (v > PlayerUnitBase + 90 && v < PlayerUnitBase + 100))
                        AddContact(v, ScanSide::Player, id);
                    MarkCoverageCell(x, y, v, id);
                } else {
                    ClearCoverageCell(x, y, v);
                }
            }
        }
    }
    if (mode == ScanMode::Mark) {
        BattleDisplay().ToggleRangeCircle(id);
        if (IsPlayerUnitId(id)) GRadarCircleShown = 1;
    }
    // Clearing a player unit's range collects nothing, so it never reaches this call.
    if (AODSTREL[0] >= 1) ResolveContacts(id);
}

// Selection sort by falling type id. While an objective names a port, the objectives' unit types
// count as 200, above the type table's last id of 150. With objective type 20, contacts of types
// 60, 20, 40 come out as 20, 60, 40. Other equal types keep their order of discovery.
void SortContactsByPriority() {
    const int n = AODSTREL[0];
    const TObjectiveRec& o1 = GObjectives[1];
    const TObjectiveRec& o2 = GObjectives[2];
    const bool convoyFirst = o1.PortNo > 0 || o2.PortNo > 0;
    auto priority = [&](std::uint16_t id) {
        const int t = IsUnitId(id) ? GUnits[id].TIP : 0;
        if (convoyFirst && (t == o1.UnitType || t == o2.UnitType)) return 200;
        return t;
    };
    std::uint16_t sorted[kMaxContacts + 1] = {};
    bool taken[kMaxContacts + 1] = {};
    for (int pass = 1; pass <= n; ++pass) {
        int best = 0;
        int bestPriority = -1;
        for (int k = 1; k <= n; ++k) {
            if (taken[k]) continue;
            const int p = priority(AODSTREL[k]);
            // Among the convoy's own type the last one met goes first.
            if (p > bestPriority || (p == 200 && bestPriority == 200)) {
                best = k;
                bestPriority = p;
            }
        }
        taken[best] = true;
        sorted[pass] = AODSTREL[best];
    }
    for (int k = 1; k <= n; ++k) AODSTREL[k] = sorted[k];
}

void RememberSpottedUnits() {
    const int n = AODSTREL[0];
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t id = AODSTREL[k];
        if (!IsUnitId(id) || GUnits[id].X == 0) continue;
        bool known = false;
        int freeSlot = 0;
        // The search goes on past the first free slot, because the same id may sit behind a gap.
        for (int s = 1; s <= kSpottedSlots; ++s) {
            if (AGONIC[s] == id) known = true;
            if (AGONIC[s] == 0 && freeSlot == 0) freeSlot = s;
        }
        if (known || freeSlot == 0) continue;
        AGONIC[freeSlot] = id;
        AGONIC[0] = static_cast<std::uint16_t>(AGONIC[0] + 1);
    }
}

int LastSeenTileOf(int unitType) {
    switch (unitType) {
        case 2: return 44;
        case 3: return 45;
        case 6: return 46;
        case 10: return 47;
        case 13: return 48;
        case 16: return 49;
        case 18: return 71;
        case 20: return 50;
        case 23: return 69;
        case 26: return 70;
        case 30: return 51;
        case 40: return 52;
        case 43: return 53;
        case 46: return 54;
        case 48: return 75;
        case 50: return 55;
        case 51: return 67;
        case 52: return 68;
        case 53: return 56;
        case 54: return 74;
        case 56: return 57;
        case 58: return 73;
        case 60: return 58;
        case 63: return 59;
        case 66: return 60;
        case 68: return 72;
        case 70: return 61;
        case 71: return 64;
        case 72: return 65;
        case 73: return 62;
        case 74: return 76;
        case 76: return 63;
        case 78: return 66;
        default: return 0;
    }
}

// Returns the code the caller must store as the unit's POZADINA; only the mark list is changed
// here. With silhouette 44 on a cell coded 1203 the result is 4403 and SavedTile keeps 12. Without
// a mark the unit's present code comes back unchanged.
std::uint16_t MakeLastSeenMark(std::uint16_t id) {
    TUnitRec& u = GUnits[id];
    if (!OnMap(u.X, u.Y)) return u.POZADINA;
    DecodeMapCell(u.X, u.Y);
    // Cells with a port kind of 1 to 4 keep their own tile.
    if (GCellInfo.PortKind >= 1 && GCellInfo.PortKind <= 4) return u.POZADINA;
    const int tile = LastSeenTileOf(u.TIP);
    // No silhouette for the type, or no room for another mark: the cell shows its terrain.
    const int count = GLastSeenMarks[0].X;
    if (tile == 0 || count >= kMaxLastSeenMarks) return u.POZADINA;
    TLastSeenMark& m = GLastSeenMarks[count + 1];
    m.X = u.X;
    m.Y = u.Y;
    m.SavedTile = static_cast<std::uint16_t>(GCellInfo.Tile);
    GLastSeenMarks[0].X = static_cast<std::uint8_t>(count + 1);
    return static_cast<std::uint16_t>(tile * 100 + u.POZADINA % 100);
}

void ClearLastSeenMarks() {
    const int count = std::min<int>(GLastSeenMarks[0].X, kMaxLastSeenMarks);
    for (int k = 1; k <= count; ++k) {
        const TLastSeenMark& m = GLastSeenMarks[k];
        if (!OnMap(m.X, m.Y)) continue;
        const std::uint16_t c = CellCode(m.X, m.Y);
        // Only the tile is put back; the last two digits come from the cell as it is now, so
        // coverage or corner changes made since then survive. A cell at 4403 with saved tile 12
        // becomes 1203.
        StoreCellCode(m.X, m.Y, static_cast<std::uint16_t>(m.SavedTile * 100 + c % 100));
    }
    GLastSeenMarks.Fill(TLastSeenMark{});
}

void HideEnemyContacts() {
    // Must come before new marks are made: a mark placed over an old silhouette would save that
    // silhouette as the terrain, and the clearing also empties the list.
    ClearLastSeenMarks();
    const int slots = ComputerSlots();
    for (int k = 1; k <= slots; ++k) {
        const auto id = static_cast<std::uint16_t>(ComputerUnitBase + k);
        TUnitRec& u = GUnits[id];
        // Aircraft and port artillery stay visible.
        if (u.Alive != 1 || u.VID != 1 || IsAircraftType(u.TIP) || IsPortArtilleryType(u.TIP)) continue;
        u.VID = 0;
        // The hidden unit's id remains in GMap, so the silhouette has to go into its POZADINA.
        u.POZADINA = MakeLastSeenMark(id);
        BattleDisplay().RedrawUnit(id);
        BattleDisplay().DrawMiniMapCell(u.X, u.Y, 0, 0);
        // The stern is hidden with its bow but gets no mark of its own.
        if (HasStern(id)) {
            TUnitRec& s = GUnits[id + 100];
            s.VID = 0;
            BattleDisplay().RedrawUnit(static_cast<std::uint16_t>(id + 100));
            BattleDisplay().DrawMiniMapCell(s.X, s.Y, 0, 0);
            if (u.Heading % 2 == 1) BattleDisplay().UpdateShipOverlay(id, 0);
        }
    }
}
