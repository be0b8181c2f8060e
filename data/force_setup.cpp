/*
 * Sets up a battle from the scenario: it reads both sides' forces from a text file, creates the
 * units under consecutive ids, sorts the computer's into groups and puts the scenario's fixed
 * units on their cells. SetUpMission fixes the order, because later steps work on the unit counts,
 * records and map that earlier ones leave in global state. A fault in the force file is thrown as
 * FileError and ends the set-up, while a fixed unit that cannot be placed becomes a note in
 * GSetUpReport and the rest goes on.
 */
#include "data/force_setup.h"

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/placement.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_file.h"

TSetUpReport GSetUpReport;
std::uint16_t GUpgradeBudget = 0;

void NoteSetUpProblem(const std::string& text) { GSetUpReport.notes.push_back(text); }

namespace {

// The range test comes first, so a byte such as 200 from the file is refused before it indexes the
// type table.
bool IsDefinedType(int t) { return t >= 0 && t <= 150 && GUnitTypes[t].Defined(); }

// Group 0 means the fault concerns the entry as a whole; the text then names no group.
[[noreturn]] void BadForce(std::uint16_t key, int g, const std::string& what) {
    std::string where = std::string(kForceFile) + ", entry " + std::to_string(key);
    if (g > 0) where += ", group " + std::to_string(g);
    throw plat::FileError(where + ": " + what);
}

// A cell a fixed unit may take: on the map and holding no unit but its own.
bool FixedCellFree(int x, int y, std::uint16_t id) {
    if (!OnMap(x, y)) return false;
    const std::uint16_t v = GMap(x, y);
    // The unit's own bow or stern (id + 100) does not block it, so a two-cell ship may move onto a
    // cell it already covers.
    return !IsUnitId(v) || v == id || v == id + 100;
}

}  // namespace

// Compares the first number of a line with the key until one matches; the entry's numbers start on
// the line after it. If a key occurs twice, the first one counts.
TForceLine ReadForceEntry(std::uint16_t key, std::uint8_t side) {
    TForceLine force;
    plat::TextReader in(plat::GamePath(GGameDir, kForceFile));
    bool found = false;
    while (!in.Eof()) {
        const long first = in.ReadInt();
        in.ReadLn();
        if (first == key) {
            found = true;
            break;
        }
    }
    if (!found) return force;
    in.ReadInt();  // not used
    for (int g = 1; g <= kForceGroups; ++g) {
        TForceGroup& group = force.Groups[g];
        // A number that does not fit a byte would otherwise wrap to some other type or count.
        auto byte = [&](const char* what) {
            const long v = in.ReadInt();
            if (v < 0 || v > 255) BadForce(key, g, std::string(what) + " " + std::to_string(v) + " is out of range");
            return static_cast<std::uint8_t>(v);
        };
        group.Type1 = byte("unit type");
        group.Count1 = byte("count");
        group.Type2 = byte("unit type");
        group.Count2 = byte("count");
    }

    const int slots = side == 0 ? kPlayerBowSlots : kComputerBowSlots;
    int total = 0;
    for (int g = 1; g <= kForceGroups; ++g) {
        const TForceGroup& group = force.Groups[g];
        // A first type of 0 marks an empty group: its counts stay out of the total, and
        // CreateSideForces skips it too.
        if (group.Type1 == 0) continue;
        if (!IsDefinedType(group.Type1)) BadForce(key, g, "unit type " + std::to_string(group.Type1) + " does not exist");
        if (group.Count2 > 0 && !IsDefinedType(group.Type2)) {
            BadForce(key, g, "unit type " + std::to_string(group.Type2) + " does not exist");
        }
        const int members = group.Count1 + group.Count2;
        // BuildEnemyGroups has four member places per group, hence the limit for the computer; a
        // player's group is bound just by the side's total.
        if (side == 1 && members > kMaxGroupMembers) {
            BadForce(key, g, std::to_string(members) + " units, a group holds at most " + std::to_string(kMaxGroupMembers));
        }
        total += members;
    }
    if (total > slots) {
        BadForce(key, 0, std::to_string(total) + " units, the side has " + std::to_string(slots) + " slots");
    }
    return force;
}

// A budget of 31 to 70 upgrades nothing, 71 to 90 turns type 80 into 83, and 91 to 5000 also turns
// 83 into 86. One call goes up a single step, so 80 does not become 86 even with 200 in hand.
std::uint8_t UpgradeCampaignUnitType(std::uint8_t type) {
    const std::uint16_t b = GUpgradeBudget;
    std::uint8_t upgraded = type;
    if (b <= 30 || b > 5000) return type;
    if (b >= 71 && b <= 90) {
        if (type == 80) upgraded = 83;
    } else if (b >= 91) {
        if (type == 80) upgraded = 83;
        else if (type == 83) upgraded = 86;
    }
    if (upgraded == type) return type;
    // An upgrade into the type that the first objective wants eliminated would add to its targets,
    // so it is refused and costs nothing.
    if (GObjectives[1].Kind == okEliminateType && GObjectives[1].UnitType == upgraded) return type;
    // Paid once per call, thus once per group whatever its count. With 100 in hand and a price
    // difference of 20, 80 remain, and a later group of type 83 stays as it is.
    GUpgradeBudget = static_cast<std::uint16_t>(GUpgradeBudget - (GUnitTypes[upgraded].Price - GUnitTypes[type].Price));
    return upgraded;
}

void CreateSideForces(std::uint16_t code, std::uint8_t side) {
    const bool upgrade = side == 1 && GGameMode == gmCampaign && GVREME == 0;
    if (upgrade) GUpgradeBudget = GCampaign.CarriedPP;
    const TForceLine force = ReadForceEntry(static_cast<std::uint16_t>(code + side), side);
    if (side == 1) GGroupCount = 0;
    const std::uint16_t base = side == 1 ? ComputerUnitBase : PlayerUnitBase;
    std::uint16_t last = base;
    auto create = [&](std::uint8_t type, int count, int g) {
        for (int k = 0; k < count; ++k) {
            // A unit that finds no room leaves its id to the next one.
            if (CreateUnit(static_cast<std::uint16_t>(last + 1), type, static_cast<std::uint8_t>(g))) ++last;
        }
    };
    for (int g = 1; g <= kForceGroups; ++g) {
        const TForceGroup& group = force.Groups[g];
        if (group.Type1 == 0) continue;
        // Counts the groups in use, which can be fewer than the highest group number: entries 1
        // and 3 give 2, while their units are still created with g = 1 and 3.
        if (side == 1) ++GGroupCount;
        std::uint8_t type = group.Type1;
        if (upgrade && (type == 80 || type == 83)) type = UpgradeCampaignUnitType(type);
        create(type, group.Count1, g);
        create(group.Type2, group.Count2, g);
    }
    if (side == 1) {
        GComputerUnitCount = static_cast<std::uint8_t>(last - ComputerUnitBase);
    } else {
        GNOBROD = static_cast<std::uint8_t>(last - PlayerUnitBase);
    }
}

// Adds to the group records without clearing them or looking for duplicates, so they must be empty
// beforehand; a second call would enter the same ids again.
void BuildEnemyGroups() {
    // The zone the computer's units were put in.
    const int home = LastDefinedHomeZone(GComputerNation);
    for (int i = 1; i <= GComputerUnitCount && i <= kComputerBowSlots; ++i) {
        const std::uint16_t id = static_cast<std::uint16_t>(ComputerUnitBase + i);
        const TUnitRec& u = GUnits[id];
        if (u.Alive == 0 || IsPortArtilleryType(u.TIP)) continue;
        // GRUPA is about to index GGroups, which runs from 1 to 20.
        if (u.GRUPA < 1 || u.GRUPA > kMaxGroups) continue;
        TGroupRec& group = GGroups[u.GRUPA];
        int slot = 0;
        for (int m = 1; m <= kMaxGroupMembers && slot == 0; ++m) {
            if (group.BRODOVI[m] == 0) slot = m;
        }
        if (slot == 0) continue;  // a group holds four units at most
        ++group.ShipCount;
        if (home != 0) {
            group.Zone = static_cast<std::uint8_t>(home);
            group.PrevZone = static_cast<std::uint8_t>(home);
        }
        group.BRODOVI[slot] = id;
    }
}

void PlaceFixedUnits() {
    // An empty first entry means no fixed units at all, whatever follows it; an empty later one is
    // merely skipped.
    if (GScenario.FixedUnits[0].X == 0) return;
    bool taken[101] = {};
    for (const TFixedUnitRec& entry : GScenario.FixedUnits) {
        if (entry.X == 0) continue;
        std::uint16_t id = 0;
        for (int i = 1; i <= GNOBROD && id == 0; ++i) {
            const TUnitRec& u = GUnits[PlayerUnitBase + i];
            // The taken marks keep two entries of the same type from claiming the same unit.
            if (!taken[i] && u.Alive != 0 && u.TIP == entry.Type) id = static_cast<std::uint16_t>(PlayerUnitBase + i);
        }
        if (id == 0) {
            NoteSetUpProblem("Fixed unit of type " + std::to_string(entry.Type) + ": no such player unit");
            continue;
        }
        int x = entry.X;
        const int y = entry.Y;
        // Sidesteps one cell in x, and just once; if that cell will not do either, the check below
        // drops the entry with a note.
        if (OnMap(x, y) && IsUnitId(GMap(x, y))) x += 1;
        const bool twoCell = IsTwoCellType(GUnits[id].TIP);
        // The stern goes behind the bow; a diagonal heading is turned to the even one before it.
        std::uint8_t heading = GScenario.FixedHeading % 8;
        // Clearing the lowest bit turns 3 into 2 and 7 into 6, as the switch has stern cells for
        // even headings alone.
        if (twoCell) heading = static_cast<std::uint8_t>(heading & ~1u);
        int sx = x, sy = y;
        // With the bow at 10,20, heading 0 puts the stern at 9,20 and heading 2 at 10,19.
        switch (heading) {
            case 0: sx = x - 1; break;
            case 2: sy = y - 1; break;
            case 4: sx = x + 1; break;
            case 6: sy = y + 1; break;
            default: break;
        }
        // Both cells are tested before anything changes, so a refused unit stays where it was and
        // remains free for a later entry of its type.
        if (!FixedCellFree(x, y, id) || (twoCell && !FixedCellFree(sx, sy, id))) {
            NoteSetUpProblem("Fixed unit of type " + std::to_string(entry.Type) + ": cell " + std::to_string(x) + "," +
                             std::to_string(y) + " is taken or off the map");
            continue;
        }
        taken[id - PlayerUnitBase] = true;
        // The lift gets just the id, so it comes before X and Y are overwritten. It also precedes
        // the writes because the new bow cell may be the old stern cell.
        LiftUnitOffMap(id);
        TUnitRec& u = GUnits[id];
        u.X = static_cast<std::uint8_t>(x);
        u.Y = static_cast<std::uint8_t>(y);
        u.Heading = heading;
        WriteUnitOnto(id, x, y);
        if (twoCell) {
            const auto stern = static_cast<std::uint16_t>(id + 100);
            TUnitRec& s = GUnits[stern];
            s.X = static_cast<std::uint8_t>(sx);
            s.Y = static_cast<std::uint8_t>(sy);
            s.Heading = heading;
            WriteUnitOnto(stern, sx, sy);
        }
    }
}

// A type above 100 means a computer unit: 183 is type 83 on that side. The 100 is taken off in
// GScenario itself, so a second call would search the player's units instead. The first match in
// id order gets the name; without a match nothing happens.
void NameSpecialUnits() {
    auto name = [](std::uint8_t& type, const plat::ShortString<15>& text) {
        if (type == 0) return;
        std::uint8_t t = type;
        int base = PlayerUnitBase;
        int count = GNOBROD;
        if (t > 100) {
            t = static_cast<std::uint8_t>(t - 100);
            type = t;
            base = ComputerUnitBase;
            count = GComputerUnitCount;
        }
        for (int i = 1; i <= count && i <= 100; ++i) {
            TUnitRec& u = GUnits[base + i];
            if (u.TIP == t) {
                u.IME = text.View();
                return;
            }
        }
    };
    name(GScenario.SpecialType1, GScenario.SpecialName1);
    name(GScenario.SpecialType2, GScenario.SpecialName2);
}

bool SetUpMission() {
    // Other modes have nothing to set up here, which counts as success and leaves the last report
    // untouched.
    if (GGameMode < gmDeathMatch || GGameMode > gmCampaign) return true;
    GSetUpReport = TSetUpReport{};
    try {
        InitMapLayers();
        if (!LoadMapFile(GMapNumber)) {
            // LoadMapFile keeps what it had read before an error, so the partial map has to be
            // cleared here.
            ResetBattleState();
            return false;
        }
        CreateSideForces(GScenario.Code, 0);
        CreateSideForces(GScenario.Code, 1);
        // Needs GComputerUnitCount from the second CreateSideForces call and the zones from the
        // map file.
        BuildEnemyGroups();
        PlaceFixedUnits();
        PlaceGroupsInMissionZones();
        AssignGroupsToPorts();
        PlaceAircraftAtPorts();
        NameSpecialUnits();
        LoadTheatreTextures(GScenario.Theatre);
    } catch (...) {
        ResetBattleState();
        throw;
    }
    return true;
}
