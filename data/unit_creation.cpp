#include "data/unit_creation.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "data/air_placement_list.h"
#include "data/battle_window_state.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/purchase_rows.h"
#include "data/set_up_hooks.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/file_cache.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text_fields.h"

namespace {

// A line of names holds a 4-character number followed by five names of 16 characters each.
constexpr int kNameField = 16;
constexpr int kNamesPerLine = 5;
// A redraw within one millisecond repeats the last draw; the bound only stops
// a clock that never moves.
constexpr long kMaxNameDraws = 5000000;

std::uint8_t AllyOf(std::uint8_t nation) {
    switch (nation) {
        case naUSA: return naBritain;
        case naBritain: return naUSA;
        case naGermany: return naJapan;
        case naJapan: return naGermany;
        default: return 0;
    }
}

// A home zone counts only when the map gave it a corner on the map and an edge code.
bool IsDefinedHomeZone(int z) {
    const TZoneRec& zone = GZones[z];
    const bool edge = zone.Size == 0 || zone.Size == 2 || zone.Size == 4 || zone.Size == 6;
    return edge && OnMap(zone.X, zone.Y);
}


bool IsFreeSeaCell(int x, int y) {
    if (x < 1 || y < 1 || x > GMapSizeX || y > GMapSizeY) return false;
    // PutUnitAt stores unit ids in the map, so a value from PlayerUnitBase up means the cell is
    // taken. The bounds test has to come first, as it guards this read.
    if (GMap(x, y) >= PlayerUnitBase) return false;
    // Fills the shared GCellInfo for this cell, so testing a cell overwrites what a caller had
    // decoded there.
    DecodeMapCell(x, y);
    return GCellInfo.Land == 0;
}

// The stern's cell behind a bow at (x, y) facing `heading` (0 east, 2 south, 4 west, 6 north).
void SternCell(int x, int y, int heading, int& sx, int& sy) {
    sx = x;
    sy = y;
    switch (heading) {
        case 0: sx = x - 1; break;
        case 2: sy = y - 1; break;
        case 4: sx = x + 1; break;
        default: sy = y + 1; break;
    }
}

// The cells a new unit takes: its bow (or only cell) and, for a two-cell
// ship, its stern; both face `heading`.
struct TShipCells {
    int x = 0, y = 0, sx = 0, sy = 0, heading = 0;
};

// A one-cell unit on (a) or else (b); a two-cell ship with its bow on b
// (bowOnB) or on a, and its stern on the other cell.
bool TryPair(bool twoCell, int ax, int ay, int bx, int by, bool bowOnB, int heading, TShipCells& out) {
    if (!twoCell) {
        if (IsFreeSeaCell(ax, ay)) {
            out = {ax, ay, 0, 0, heading};
            return true;
        }
        if (IsFreeSeaCell(bx, by)) {
            out = {bx, by, 0, 0, heading};
            return true;
        }
        return false;
    }
    if (!IsFreeSeaCell(ax, ay) || !IsFreeSeaCell(bx, by)) return false;
    out = bowOnB ? TShipCells{bx, by, ax, ay, heading} : TShipCells{ax, ay, bx, by, heading};
    return true;
}

// The 6 x 6 block at (x, y) scanned in pairs of columns (edges 0 and 4, the
// side edges) or of rows (edges 2 and 6, top and bottom).
bool ScanHomeBlock(bool twoCell, int x, int y, int edge, TShipCells& out) {
    const int order[2][3] = {{0, 2, 4}, {4, 2, 0}};
    const bool far = edge == 4 || edge == 6;
    for (int d : order[far ? 1 : 0]) {
        for (int i = 0; i <= 5; ++i) {
            bool found = false;
            if (edge == 0 || edge == 4) {
                // Left cell first; the bow faces the inside of the map.
                found = TryPair(twoCell, x + d, y + i, x + d + 1, y + i, edge == 0, edge, out);
            } else {
                found = TryPair(twoCell, x + i, y + d, x + i, y + d + 1, edge == 2, edge, out);
            }
            if (found) return true;
        }
    }
    return false;
}

// The free sea cells nearest a rectangle, ring by ring, so that no unit is
// lost while the map has room; never leaves the map.
bool FindNearest(bool twoCell, int x0, int y0, int x1, int y1, int heading, TShipCells& out) {
    const int reach = (GMapSizeX > GMapSizeY ? GMapSizeX : GMapSizeY) + 6;
    for (int d = 0; d <= reach; ++d) {
        for (int y = y0 - d; y <= y1 + d; ++y) {
            if (y < 1 || y > GMapSizeY) continue;
            const bool edgeRow = y == y0 - d || y == y1 + d;
            for (int x = x0 - d; x <= x1 + d; ++x) {
                if (!edgeRow && x != x0 - d && x != x1 + d) continue;
                if (x < 1 || x > GMapSizeX || !IsFreeSeaCell(x, y)) continue;
                int sx = 0, sy = 0;
                if (twoCell) {
                    SternCell(x, y, heading, sx, sy);
                    if (!IsFreeSeaCell(sx, sy)) continue;
                }
                out = {x, y, sx, sy, heading};
                return true;
            }
        }
    }
    return false;
}

// Where a new unit of a side goes: its home block, the ally's, that block
// moved inwards, then the nearest free sea. False when the map has no room.
bool FindHomeZoneCells(bool player, bool twoCell, TShipCells& out) {
    const std::uint8_t nation = player ? GPlayerNation : GComputerNation;
    const int own = LastDefinedHomeZone(nation);
    const int ally = LastDefinedHomeZone(AllyOf(nation));

    int x = 0, y = 0, edge = 0;
    bool haveBlock = false;
    auto take = [&](int z) {
        x = GZones[z].X;
        y = GZones[z].Y;
        edge = GZones[z].Size;
        haveBlock = true;
    };
    // Pass 1: the own block.
    if (own != 0) {
        take(own);
        if (ScanHomeBlock(twoCell, x, y, edge, out)) return true;
    }
    // Pass 2: the ally's block (without one it would only repeat pass 1).
    if (ally != 0) {
        take(ally);
        if (ScanHomeBlock(twoCell, x, y, edge, out)) return true;
    }
    // Pass 3: that block moved 4 cells inwards.
    if (haveBlock) {
        switch (edge) {
            case 0: x += 4; break;
            case 4: x -= 4; break;
            case 2: y += 4; break;
            default: y -= 4; break;
        }
        if (ScanHomeBlock(twoCell, x, y, edge, out)) return true;
    }
    // Every later pass would scan the same cells again: look further out,
    // around the own block (the ally's without one, the map's centre without either).
    const int anchor = own != 0 ? own : ally;
    if (anchor != 0) {
        const TZoneRec& zone = GZones[anchor];
        return FindNearest(twoCell, zone.X, zone.Y, zone.X + 5, zone.Y + 5, zone.Size, out);
    }
    return FindNearest(twoCell, GMapSizeX / 2, GMapSizeY / 2, GMapSizeX / 2, GMapSizeY / 2, player ? 0 : 4, out);
}

// ---- Ship-name files -------------------------------------------------------

struct TNameFile {
    std::vector<std::string> lines;
    std::vector<std::optional<long>> fields;  // each line's 4-character number
};
// One per navy, read again whenever it has changed on disk; naming a whole
// force does not read it once per unit.
plat::FileCache<TNameFile> gNameFiles(4);

// The number in a line's first 4 characters, blanks around it allowed.
std::optional<long> FieldNumber(const std::string& line) {
    return plat::ParseInt(plat::TrimView(std::string_view(line).substr(0, 4)));
}

// The lines of a navy's name file.
const TNameFile& NameFileLines(std::uint8_t nation) {
    return gNameFiles.Get(plat::GamePath(GGameDir, ShipNameFile(nation)), [](const std::string& path) {
        TNameFile file;
        const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(path);
        file.lines = plat::TextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // One entry per line, in step with lines, because both are read with the same index.
        for (const std::string& l : file.lines) file.fields.push_back(FieldNumber(l));
        return file;
    });
}

std::string NameAt(const std::vector<std::string>& lines, std::size_t header, int k) {
    // k counts from 1. Name 7 is in the second line after the header, from character 20: row =
    // header + 1 + 6 / 5, col = 4 + 16 * 1.
    const std::size_t row = header + 1 + static_cast<std::size_t>((k - 1) / kNamesPerLine);
    const std::size_t col = 4 + static_cast<std::size_t>(kNameField * ((k - 1) % kNamesPerLine));
    std::string name;
    if (row < lines.size() && col < lines[row].size()) name = lines[row].substr(col, kNameField);
    // A missing line or a short one gives blanks, so the result has 16 characters in every case.
    name.resize(kNameField, ' ');
    return name;
}

// Slots 1 to 100 hold bows and one-cell units, so a two-cell ship counts once.
int CountLiveOnSide(bool player, bool aircraftOnly) {
    const int base = player ? PlayerUnitBase : ComputerUnitBase;
    int n = 0;
    for (int i = 1; i <= 100; ++i) {
        const TUnitRec& u = GUnits[base + i];
        if (u.Alive != 0 && (!aircraftOnly || IsAircraftType(u.TIP))) ++n;
    }
    return n;
}

}  // namespace

TSetUpHooks& SetUpHooks() {
    // Created on first use, so a layer may set its hooks during static initialisation whatever the
    // order of the files.
    static TSetUpHooks hooks;
    return hooks;
}

// When a nation has several usable zones the highest-numbered one wins; 0 means it has none.
int LastDefinedHomeZone(std::uint8_t nation) {
    int found = 0;
    for (int z = 1; z <= kHomeZones; ++z) {
        if (GZones[z].Nation == nation && IsDefinedHomeZone(z)) found = z;
    }
    return found;
}

std::string ShipNameFile(std::uint8_t nation) {
    switch (nation) {
        case naUSA: return "\\BAZE\\IME\\F30_NUSA.TXT";
        case naGermany: return "\\BAZE\\IME\\F30_NGER.TXT";
        case naBritain: return "\\BAZE\\IME\\F30_NBRI.TXT";
        case naJapan: return "\\BAZE\\IME\\F30_NJAP.TXT";
        default: throw plat::FileError("No ship-name file for navy " + std::to_string(nation));
    }
}

// Related types share one list of names: 71 and 72 both draw on class 70. A type not named here is
// its own class.
std::uint8_t NameClassOfType(std::uint8_t type) {
    switch (type) {
        case 18: return 16;
        case 48: return 46;
        case 51: case 52: return 50;
        case 54: return 53;
        case 58: return 56;
        case 60: return 63;
        case 68: return 66;
        case 71: case 72: return 70;
        case 74: return 73;
        case 78: return 20;
        case 81: return 80;
        case 82: case 84: return 83;
        case 87: case 88: return 86;
        case 90: case 93: case 96: return 93;
        default: return type;
    }
}

bool CreateUnit(std::uint16_t id, std::uint8_t type, std::uint8_t group) {
    TUnitRec& u = GUnits[id];
    // Kept so that a failed placement can restore the slot, which is then free again for the next
    // unit.
    const TUnitRec before = u;
    const std::uint16_t spentBefore = GComputerSpentPP;
    const TUnitType& t = GUnitTypes[type];
    u.Alive = 1;
    u.Speed = t.Speed;
    u.Range = t.RangeClass;
    u.oklop = t.Armour;
    u.PALJBA = t.Fire;
    // Needed before placement, which asks the type whether the ship takes two cells; the same
    // holds for BMP below, from which the stern's picture row is derived.
    u.TIP = type;
    if (!IsPlayerSideId(id)) GComputerSpentPP = static_cast<std::uint16_t>(GComputerSpentPP + t.Price);
    u.PieceSet = t.CornerSet;
    u.Acted = 0;
    u.GRUPA = group;
    u.X3 = 0;
    u.Y3 = 0;
    u.Marked = 0;
    u.BMP = t.SpriteRow;
    u.X2 = 0;
    u.Y2 = 0;
    u.Reserved26 = 0;
    u.HitKinds = 0;
    u.PortHit = 0;
    // Cleared before placement, since PutUnitAt stores the covered map value here and a later
    // reset would lose it.
    u.POZADINA = 0;
    u.VID = IsPlayerSideId(id) ? 1 : 0;
    // Aircraft are left without a cell. A ship whose X is already set is not placed either, so the
    // caller must have X at 0 for a home-zone search.
    if (!IsAircraftType(type) && u.X == 0 && !PlaceUnitInHomeZone(id)) {
        // A failed search has written nothing to the map, so restoring the record and the
        // computer's spending undoes everything.
        u = before;
        GComputerSpentPP = spentBefore;
        NoteSetUpProblem("No free sea cell for a unit of type " + std::to_string(type) + " (id " +
                         std::to_string(id) + "): not created");
        ++GSetUpReport.unitsNotCreated;
        return false;
    }
    if (GGameMode >= gmDeathMatch && GGameMode <= gmCampaign) GenerateUnitName(id);
    return true;
}

int PlayerSlotsLeftForPurchase() {
    int free = 0;
    for (int i = 1; i <= kPlayerBowSlots; ++i) {
        if (GUnits[PlayerUnitBase + i].Alive == 0) ++free;
    }
    // Units ordered but not yet created already claim slots: 12 empty slots with 3 and 4 units on
    // order leave 5.
    for (int r = 1; r <= PurchaseRows; ++r) free -= GPurchaseCounts[r];
    return free > 0 ? free : 0;
}

void CreatePurchasedUnits() {
    const bool phaseWasOn = GAirPlacement != 0;
    bool any = false;
    bool aircraft = false;
    // The units not created cost nothing: those that find no slot or cell,
    // and, when a name file fails half-way, every one still to come.
    auto refund = [](std::uint8_t type, int units) { GPlayerPP += units * GUnitTypes[type].Price; };
    auto finish = [&] {
        // A purchase never ends a running placement: the phase is on while
        // any own aircraft waits off the map, whatever this visit bought.
        GAirPlacement = TAirPlacementList::Waiting() > 0 ? 1 : 0;
        if (GAirPlacement != 0 && (aircraft || !phaseWasOn) && SetUpHooks().setAirPlacementTimer)
            SetUpHooks().setAirPlacementTimer(true);
        if (!any) return;
        int highest = 0;
        for (int i = 1; i <= 100; ++i) {
            if (GUnits[PlayerUnitBase + i].Alive != 0) highest = i;
        }
        GNOBROD = static_cast<std::uint8_t>(highest);
        GNOAVION = static_cast<std::uint8_t>(CountLiveOnSide(true, true));
    };
    int r = 1;
    int n = 0;
    int slot = 0;
    try {
        for (; r <= PurchaseRows; ++r) {
            const int count = GPurchaseCounts[r];
            if (count == 0) continue;
            any = true;
            const std::uint8_t type = PurchaseRowToUnitType(static_cast<std::uint8_t>(r));
            aircraft = aircraft || IsAircraftType(type);
            for (n = 0; n < count; ++n) {
                slot = 0;
                for (int i = 1; i <= kPlayerBowSlots && slot == 0; ++i) {
                    if (GUnits[PlayerUnitBase + i].Alive == 0) slot = i;
                }
                if (slot == 0 || !CreateUnit(static_cast<std::uint16_t>(PlayerUnitBase + slot), type, 0)) refund(type, 1);
            }
            n = 0;
        }
    } catch (...) {
        // A unit that failed while being named stands on the map without a
        // name; the rest is not made.
        const bool made = slot != 0 && GUnits[PlayerUnitBase + slot].Alive != 0;
        for (int k = r; k <= PurchaseRows; ++k) {
            const int left = GPurchaseCounts[k] - (k == r ? n + (made ? 1 : 0) : 0);
            if (left > 0) refund(PurchaseRowToUnitType(static_cast<std::uint8_t>(k)), left);
        }
        finish();
        throw;
    }
    finish();
}

bool PlaceUnitInHomeZone(std::uint16_t id) {
    const bool twoCell = IsTwoCellType(GUnits[id].TIP);
    TShipCells cells;
    if (!FindHomeZoneCells(IsPlayerSideId(id), twoCell, cells)) return false;
    const auto h = static_cast<std::uint8_t>(cells.heading);
    PutUnitAt(id, static_cast<std::uint8_t>(cells.x), static_cast<std::uint8_t>(cells.y), h);
    if (twoCell)
        PutUnitAt(static_cast<std::uint16_t>(id + 100), static_cast<std::uint8_t>(cells.sx),
                  static_cast<std::uint8_t>(cells.sy), h);
    return true;
}

bool PlayerShipsFitAtSea(const std::vector<std::uint8_t>& types) {
    // The cells are held, as the units would hold them, while the rest look
    // for theirs, and handed back afterwards.
    struct Held {
        int x, y;
        std::uint16_t was;
    };
    std::vector<Held> held;
    auto hold = [&held](int x, int y) {
        held.push_back({x, y, GMap(x, y)});
        GMap(x, y) = PlayerUnitBase;
    };
    bool fit = true;
    for (const std::uint8_t t : types) {
        if (IsAircraftType(t)) continue;
        TShipCells cells;
        if (!FindHomeZoneCells(true, IsTwoCellType(t), cells)) {
            fit = false;
            break;
        }
        hold(cells.x, cells.y);
        if (IsTwoCellType(t)) hold(cells.sx, cells.sy);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) GMap(it->x, it->y) = it->was;
    return fit;
}

// Writes the new cell only. If the unit already stands elsewhere on the map, the caller has to
// restore that cell first, or the id stays there too.
void PutUnitAt(std::uint16_t id, std::uint8_t x, std::uint8_t y, std::uint8_t heading) {
    const std::uint16_t marked = GMARKobj;
    const auto showMoveRange = SetUpHooks().showMoveRange;
    // The marks come off first so that the cell value saved below is the unmarked one; they are
    // shown again for the same unit at the end.
    if (marked != 0 && showMoveRange) showMoveRange(marked, false);
    TUnitRec& u = GUnits[id];
    u.X = x;
    u.Y = y;
    u.X2 = 0;
    u.Y2 = 0;
    // Must precede the write to the map, which destroys the value being saved.
    u.POZADINA = GMap(x, y);
    GMap(x, y) = id;
    u.Heading = heading;
    u.VID = IsPlayerSideId(id) ? 1 : 0;
    if (IsSternId(id)) {
        const TUnitRec& bow = GUnits[id - 100];
        u.TIP = bow.TIP;
        u.BMP = static_cast<std::uint16_t>(bow.BMP + 1);
    }
    if (marked != 0 && showMoveRange) showMoveRange(marked, true);
}

void GenerateUnitName(std::uint16_t id) {
    const bool player = IsPlayerSideId(id);
    const std::uint8_t nation = player ? GPlayerNation : GComputerNation;
    const int base = player ? PlayerUnitBase : ComputerUnitBase;
    const TNameFile& file = NameFileLines(nation);
    const std::vector<std::string>& lines = file.lines;
    const std::uint8_t cls = NameClassOfType(GUnits[id].TIP);

    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<long>& v = file.fields[i];
        // Lines are checked on the way to the header, so a bad number before it stops the naming
        // while one after it is never looked at.
        if (!v) {
            throw plat::FileError("\"" + plat::Trim(std::string_view(lines[i]).substr(0, 4)) +
                                  "\" is not a valid integer value (" + ShipNameFile(nation) + " line " +
                                  std::to_string(i + 1) + ")");
        }
        if (*v == cls) {
            header = i;
            break;
        }
    }
    if (header == lines.size()) {
        throw plat::FileError("\"\" is not a valid integer value (no names of class " + std::to_string(cls) +
                              " in " + ShipNameFile(nation) + ")");
    }
    auto repeatsClass = [&](std::size_t row) {
        if (row >= lines.size()) return false;
        const std::optional<long>& v = file.fields[row];
        return v && *v == cls;
    };
    // Two lines of names are assumed. If the third or fourth line after the header also starts
    // with this class number, there are 15 or 20.
    int count = 10;
    if (repeatsClass(header + 3)) count = 15;
    if (repeatsClass(header + 4)) count = 20;

    std::array<bool, 21> taken{};
    int takenCount = 0;
    for (long draws = 0; draws < kMaxNameDraws && takenCount < count; ++draws) {
        plat::Randomize();
        const int k = static_cast<int>(plat::Random(static_cast<std::uint32_t>(count))) + 1;
        // Names found to be in use are skipped when drawn again and do not count twice, so the
        // loop ends once all of them are known to be taken.
        if (taken[k]) continue;
        const std::string name = NameAt(lines, header, k);
        const std::string_view want = plat::TrimView(name);
        bool borne = false;
        for (int i = 1; i <= 100 && !borne; ++i) {
            // Only live units of the same side block a name. The unit being named is among them,
            // so a name still in its record is passed over too.
            const TUnitRec& other = GUnits[base + i];
            if (other.Alive != 0 && plat::TrimView(other.IME.View()) == want) borne = true;
        }
        if (!borne) {
            // The field in the file has 16 characters, but just the first 15 are stored.
            GUnits[id].IME = std::string_view(name).substr(0, 15);
            return;
        }
        taken[k] = true;
        ++takenCount;
    }
    // Reached when every name is borne or the draws run out. This name is not compared with those
    // in use, so it may occur twice.
    GUnits[id].IME = "M-" + std::to_string(plat::Random(999));
}
