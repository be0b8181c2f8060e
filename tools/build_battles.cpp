/*
 * Turns battle sources into game data files, and separately checks such files once they are on
 * disk. BuildBattleContent parses scenarios, forces and map drawings, joins them by battle code
 * and map number, and writes the scenario file, the maps and TAKT.TXT. ValidateBattleContent
 * starts again from the written files and collects problems as text through Checker instead of
 * stopping at the first one. For a battle record it tests the fields, then the map with CheckMap,
 * then the forces on that map with CheckBattle, which replays placement and routes on a 100x100
 * grid. A battle with code c owns force entries c and c + 1, so codes tie records, forces and
 * campaign lists together.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <set>
#include <sstream>

#include "data/game_state.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "tools/battle_content.h"
#include "tools/builders.h"

namespace tools {

namespace fs = std::filesystem;
using namespace battle;

namespace {

// Binary mode keeps the bytes as stored, including the CR LF line ends that TAKT.TXT is written
// with. A file that cannot be opened throws, so callers for whom absence is a mere problem test
// fs::exists first.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw plat::FileError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    plat::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Map 125 becomes F125_OST.TXT. ValidateBattleContent spells out the same pattern itself, so a
// change here has to be made there too.
std::string MapFileName(int n) { return "F" + std::to_string(n) + "_OST.TXT"; }

// Tells the map reader whether the objective is of kind 1 or 2, the kinds that are judged by major
// ports. The validator passes the same condition when it reads the map back, and the two must
// agree.
bool MajorPortsFor(const TObjectiveRec& o) { return o.Kind == 1 || o.Kind == 2; }

// The map number without its last digit picks the drawing, and that digit must be 0 or 5. Numbers
// 120 and 125 both use drawing 12, while 127 throws even if drawing 12 exists.
const MapDrawing& DrawingFor(const std::map<int, MapDrawing>& drawings, int mapNo) {
    const auto it = drawings.find(mapNo / 10);
    if (it == drawings.end() || (mapNo % 10 != 0 && mapNo % 10 != 5))
        throw plat::FileError("no map drawing for map number " + std::to_string(mapNo));
    return it->second;
}

}  // namespace

// Bad sources throw instead of being reported. The three kinds of output are written at the very
// end, so a source error found in the loops leaves earlier output files untouched.
void BuildBattleContent(const std::string& contentDir, const std::string& dataDir) {
    const std::string src = contentDir + "/battles";
    const auto drawings = ReadMapDrawings(src + "/maps");
    auto battles = ReadScenarioTable(ReadText(src + "/scenarios.txt"), "scenarios.txt");
    const Forces forces = ReadForceTable(ReadText(src + "/forces.txt"), "forces.txt");

    fs::create_directories(dataDir + "/BAZE/SCEN");
    fs::create_directories(dataDir + "/BAZE/ZEM");

    // Keyed by map number, so battles that share a map share one text and one output file.
    std::map<int, std::string> mapTexts;
    std::string takt = "0 forces: for each battle code c, line c the player's force, line c + 1 the computer's\r\n";
    std::vector<TScenarioRec> records;
    for (BattleSource& b : battles) {
        TScenarioRec& r = b.rec;
        // Campaign records (mode 3) have no map or forces of their own. They skip this block but
        // still get check words and a place in the file.
        if (r.Mode != 3) {
            const int n = r.MapNo;
            if (!mapTexts.count(n)) mapTexts[n] = WriteMapFileText(DrawingFor(drawings, n), n);
            // The map is parsed from its finished text for every battle, even when the text is
            // already cached, because the reading depends on the objective kind and two battles on
            // one map may differ in it.
            const MapFile map = ReadMapFileText(mapTexts[n], MapFileName(n), MajorPortsFor(r.Objective1));
            PlaceFixedUnits(map, b);
            // The source lists both sides under the battle's own code. The shift to code + 1 for
            // the computer happens only when the entries are written: code 40 fills entries 40 and
            // 41.
            const auto p = forces.player.find(r.Code), c = forces.computer.find(r.Code);
            if (p == forces.player.end() || c == forces.computer.end())
                throw plat::FileError("forces.txt has no forces for code " + std::to_string(r.Code));
            takt += ForceEntryText(r.Code, r.Name.Str() + " player", p->second);
            takt += ForceEntryText(r.Code + 1, r.Name.Str() + " computer", c->second);
        }
        // Comes after PlaceFixedUnits and right before the copy, so the check words are set on the
        // record as it will be stored. A later change to a field would need them set again.
        SetScenarioCheckWords(r);
        records.push_back(r);
    }
    // The reverse of the lookup above: a player force whose code belongs to no battle, for
    // instance after a mistyped number, stops the build instead of being dropped silently. A
    // campaign's code does not count as a match.
    for (const auto& entry : forces.player) {
        const int code = entry.first;
        if (std::none_of(records.begin(), records.end(), [&](const TScenarioRec& r) { return r.Code == code && r.Mode != 3; }))
            throw plat::FileError("forces.txt has forces for the unknown code " + std::to_string(code));
    }

    WriteScenarioFile(dataDir + "/BAZE/SCEN/SCENARIO.FLS", records);
    for (const auto& [n, text] : mapTexts) WriteText(dataDir + "/BAZE/ZEM/" + MapFileName(n), text);
    WriteText(dataDir + "/BAZE/TAKT.TXT", takt);
}

// ------------------------------------------------------------------ validator

namespace {

// Adds a fixed prefix to each message so that a problem names its record or map. It holds a
// reference to the caller's list, which must outlive it, and Bad returns normally, so code after a
// failed check still runs and has to cope with the bad value.
struct Checker {
    std::vector<std::string>& problems;
    std::string where;
    void Bad(const std::string& what) { problems.push_back(where + what); }
};

// The allowed side lengths have gaps: 36 and 42 pass, 40 does not. CheckMap also demands at least
// 24, which rules out the low end of the first range.
bool ValidSide(int n) { return (n >= 18 && n <= 36) || (n >= 42 && n <= 48) || (n >= 54 && n <= 60) || (n >= 66 && n <= 96); }

// Unit types are classed by number range alone, here and in the next two helpers. A new type
// number therefore decides by itself how placement and the objective checks treat the unit.
bool IsAir(int t) { return t >= 80 && t <= 89; }
bool IsSub(int t) { return t >= 10 && t <= 19; }
bool TwoCell(int t) { return t >= 50 && t <= 79; }

// Flattens groups into one entry per unit: two of type 26 with one of type 12 give 26, 26, 12. A
// group whose type1 is 0 is empty and is skipped whole. The order is kept, and PlaceInHomeZones
// fills cells in that order.
std::vector<int> Units(const Force& f) {
    std::vector<int> v;
    for (const ForceGroup& g : f) {
        if (!g.type1) continue;
        for (int i = 0; i < g.count1; ++i) v.push_back(g.type1);
        for (int i = 0; i < g.count2; ++i) v.push_back(g.type2);
    }
    return v;
}

int CountType(const Force& f, int type) {
    const auto u = Units(f);
    return static_cast<int>(std::count(u.begin(), u.end(), type));
}

// Land within three cells of a port, where aircraft and port artillery stand.
bool LandNear(const MapFile& m, const MapPort& p) {
    // Scans the 7x7 square centred on the port, its own cell included. OnMap is asked first
    // because a port near the edge has part of that square outside the map.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if (m.OnMap(p.x + dx, p.y + dy) && m.Land(p.x + dx, p.y + dy)) return true;
    return false;
}

// The home-zone placement of new units: own block, ally's block, the ally's
// block moved four columns inwards. Returns the units that found no cell.
int PlaceInHomeZones(const MapFile& m, std::vector<std::uint8_t>& occupied, int nation, const std::vector<int>& units) {
    // The navies are paired 1 with 3 and 2 with 4. The validator's test for allies fighting each
    // other relies on the same pairs.
    const int ally = nation == 1 ? 3 : nation == 3 ? 1 : nation == 2 ? 4 : 2;
    // Returns the 1-based number of the home zone, or 0 when the navy has none. If two zones name
    // the same navy, the later one wins.
    auto lastZone = [&](int nat) {
        int found = 0;
        for (int zi = 1; zi <= 4; ++zi)
            if (m.zones[static_cast<std::size_t>(zi - 1)].nation == nat) found = zi;
        return found;
    };
    // Coordinates start at 1 and the grid is stored column by column, 100 cells each, so cell (3,
    // 7) is entry 206. OnMap must come first, since it keeps the index inside the grid.
    auto freeCell = [&](int x, int y) {
        return m.OnMap(x, y) && !m.Land(x, y) && !occupied[static_cast<std::size_t>((x - 1) * 100 + y - 1)];
    };
    auto take = [&](int x, int y) { occupied[static_cast<std::size_t>((x - 1) * 100 + y - 1)] = 1; };
    int lost = 0;
    for (int t : units) {
        // Aircraft take no sea cell, so they neither fill the zones nor count as lost.
        if (IsAir(t)) continue;
        bool placed = false;
        // These live outside the pass loop, so a pass that finds no zone reuses the position of
        // the pass before. Without an ally zone, pass 2 tries the own block again and pass 3 the
        // own block moved by four columns.
        int cx = 0, cy = 0, e = 0;
        for (int pass = 1; pass <= 3 && !placed; ++pass) {
            const int zi = lastZone(pass == 1 ? nation : ally);
            if (zi) {
                const MapZone& z = m.zones[static_cast<std::size_t>(zi - 1)];
                e = z.size, cx = z.x, cy = z.y;
            }
            // No zone has been found so far. Column 0 lies off the map, so it can serve as the
            // mark for that.
            if (!cx) continue;
            int bx = cx;
            // Edge code 0 means inwards is towards higher x, any other code towards lower x. The
            // moved block overlaps the original by two columns, so it offers at most 24 new cells.
            if (pass >= 3) bx = e == 0 ? cx + 4 : cx - 4;
            for (int k = 0; k < 3 && !placed; ++k) {
                // Fills the 6x6 block in column pairs, starting at the map edge: offsets 0, 2, 4
                // for edge code 0 and 4, 2, 0 otherwise.
                const int dx = e == 0 ? 2 * k : 4 - 2 * k;
                for (int dy = 0; dy < 6 && !placed; ++dy) {
                    const int x = bx + dx, y = cy + dy;
                    // A two-cell unit needs both cells of the pair in one row, so a block of open
                    // water holds at most 18 of them. Others take a single cell, the left one
                    // first, which gives up to 36.
                    if (TwoCell(t)) {
                        if (freeCell(x, y) && freeCell(x + 1, y)) take(x, y), take(x + 1, y), placed = true;
                    } else if (freeCell(x, y)) {
                        take(x, y), placed = true;
                    } else if (freeCell(x + 1, y)) {
                        take(x + 1, y), placed = true;
                    }
                }
            }
        }
        if (!placed) ++lost;
    }
    return lost;
}

// Sectors a patrol or port zone offers, by how many ships each takes.
std::vector<int> SectorSizes(const MapFile& m, const MapZone& z) {
    std::vector<int> sizes;
    // A zone of side s is cut into s / 6 horizontal strips (kind 0) and as many vertical ones
    // (kind 1), each six cells wide. A side of 24 gives 4 + 4 strip sectors.
    const int s = z.size, n = s / 6;
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 1; i <= n; ++i) {
            int usable = 0;
            // Three lines in each strip are sampled, and every line that passes makes room for one
            // ship. A strip therefore takes 0 to 3 ships.
            for (int off : {0, 3, 5}) {
                const int fu = (kind == 0 ? z.y : z.x) + 6 * (i - 1) + off;
                int first = 0, last = 0;
                for (int k = 1; k <= s; ++k) {
                    const int x = kind == 0 ? z.x - 1 + k : fu, y = kind == 0 ? fu : z.y - 1 + k;
                    if (m.OnMap(x, y) && !m.Land(x, y)) {
                        if (!first) first = k;
                        last = k;
                    }
                }
                // Measures from the first water cell to the last, so land in between does not
                // shorten the run. The line needs 45 percent of the side, rounded down: at side 24
                // that is 10 cells.
                const int run = first ? last - first + 1 : 0;
                if (first && run >= s * 45 / 100) ++usable;
            }
            sizes.push_back(usable);
        }
    }
    // A zone without a port offers six more sectors of fixed size, whatever its terrain. Side 24
    // then has 14 sectors in all.
    if (!z.port) {
        for (int v : {3, 1, 1, 3, 1, 1}) sizes.push_back(v);
    }
    return sizes;
}

// Breadth-first search over the eight neighbours, where a diagonal counts as one step: (5, 5) to
// (8, 7) in open water takes 3. It returns -1 if the target is not reached. The start cell is not
// tested for sea but must lie on the map, and m.Sea has to refuse cells off the map, since idx
// does no bounds check.
int SeaSteps(const MapFile& m, int fx, int fy, int tx, int ty) {
    std::vector<int> dist(100 * 100, -1);
    std::queue<std::pair<int, int>> q;
    auto idx = [](int x, int y) { return static_cast<std::size_t>((x - 1) * 100 + y - 1); };
    dist[idx(fx, fy)] = 0;
    q.push({fx, fy});
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        if (x == tx && y == ty) return dist[idx(x, y)];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && m.Sea(nx, ny) && dist[idx(nx, ny)] < 0) {
                    dist[idx(nx, ny)] = dist[idx(x, y)] + 1;
                    q.push({nx, ny});
                }
            }
    }
    return -1;
}

// Decides whether spread class v covers unit type t. 0 covers nothing, 101 to 200 covers ten types
// from v - 100 on (110 means 10 to 19), 210 covers 10 to 49, and any other value means exactly
// that type.
bool SpreadSelects(int v, int t) {
    if (v == 0) return false;
    if (v >= 101 && v <= 200) return t >= v - 100 && t <= v - 91;
    if (v == 210) return t >= 10 && t <= 49;
    return t == v;
}

// Zones 1 to 4 are the home zones, and the mission zones follow from 5. Among those, side 6 marks
// a port zone and any other side is handled as a patrol zone.
void CheckMap(Checker& c, const MapFile& m) {
    if (!ValidSide(m.sx) || !ValidSide(m.sy) || m.sx < 24 || m.sy < 24)
        c.Bad("map size " + std::to_string(m.sx) + "x" + std::to_string(m.sy) + " is not one the views support");
    if (m.ports.size() > 25) c.Bad("more than 25 ports");
    std::set<int> nations;
    for (int zi = 1; zi <= 4; ++zi) {
        const MapZone& z = m.zones[static_cast<std::size_t>(zi - 1)];
        nations.insert(z.nation);
        if (z.size != 0 && z.size != 4) c.Bad("home zone " + std::to_string(zi) + " has edge code " + std::to_string(z.size));
        if (!m.OnMap(z.x, z.y) || !m.OnMap(z.x + 5, z.y + 5)) c.Bad("home zone " + std::to_string(zi) + " leaves the map");
        if (!z.links[0]) c.Bad("home zone " + std::to_string(zi) + " leads nowhere");
    }
    // With four zones, the set equals 1 to 4 only if no navy is missing, doubled or out of range.
    if (nations != std::set<int>{1, 2, 3, 4}) c.Bad("home zones 1..4 are not one per navy");
    if (m.zoneCount < 1 || 4 + m.zoneCount > 26) c.Bad("mission zone count " + std::to_string(m.zoneCount));
    int patrols = 0;
    // Holds the zone number for each port, with 0 for none yet. It is filled while the zones are
    // walked and read in the port loop below, so that loop has to come second.
    std::vector<int> portZones(m.ports.size(), 0);
    // The second limit is needed because a zone count that was just reported as too large does not
    // end the function.
    for (int zi = 5; zi <= 4 + m.zoneCount && zi <= 26; ++zi) {
        const MapZone& z = m.zones[static_cast<std::size_t>(zi - 1)];
        const std::string zn = "zone " + std::to_string(zi) + ": ";
        // Sides must be multiples of 6 because SectorSizes cuts strips of six cells. Together with
        // the limit of 77 this makes 72 the largest side.
        if (z.size % 6 || z.size < 6 || z.size > 77) c.Bad(zn + "size " + std::to_string(z.size));
        if (!m.OnMap(z.x, z.y) || !m.OnMap(z.x + z.size - 1, z.y + z.size - 1)) c.Bad(zn + "leaves the map");
        if (z.size == 6) {
            if (z.port < 1 || z.port > static_cast<int>(m.ports.size())) {
                c.Bad(zn + "port zone without a port");
                // Leaves before the port number is used as an index. The link checks for this zone
                // are skipped with it.
                continue;
            }
            const MapPort& p = m.ports[static_cast<std::size_t>(z.port - 1)];
            if (p.x < z.x || p.x >= z.x + 6 || p.y < z.y || p.y >= z.y + 6) c.Bad(zn + "its port lies outside it");
            portZones[static_cast<std::size_t>(z.port - 1)] = zi;
        } else {
            ++patrols;
            if (z.port) c.Bad(zn + "a patrol zone names a port");
            int sea = 0, all = 0;
            // Looks at the 9x9 square around the centre, 81 cells. At least 41 must be sea, since
            // 40 * 2 is still below 81.
            const int cx = z.x + z.size / 2, cy = z.y + z.size / 2;
            for (int dx = -4; dx <= 4; ++dx)
                for (int dy = -4; dy <= 4; ++dy, ++all)
                    if (m.Sea(cx + dx, cy + dy)) ++sea;
            if (sea * 2 < all) c.Bad(zn + "its centre is mostly land");
        }
        bool portLinkSeen = false;
        for (int l : z.links) {
            if (l < 0 || l > 4 + m.zoneCount) c.Bad(zn + "link to a zone that does not exist");
            // Links 1 to 4 lead to home zones and 0 is an unused slot, so neither affects the
            // order rule. The upper bound keeps the lookup within the 26 zones.
            if (l > 4 && l <= 26) {
                const bool portZone = m.zones[static_cast<std::size_t>(l - 1)].size == 6;
                if (!portZone && portLinkSeen) c.Bad(zn + "patrol links must come before port links");
                portLinkSeen = portLinkSeen || portZone;
            }
        }
    }
    if (!patrols) c.Bad("no zone without a port");
    for (std::size_t i = 0; i < m.ports.size(); ++i) {
        const MapPort& p = m.ports[i];
        if (!portZones[i]) c.Bad("port " + std::to_string(i + 1) + " has no port zone");
        bool linked = false;
        for (int zi = 5; zi <= 4 + m.zoneCount; ++zi) {
            const MapZone& z = m.zones[static_cast<std::size_t>(zi - 1)];
            if (z.size != 6 && std::find(z.links.begin(), z.links.end(), portZones[i]) != z.links.end()) linked = true;
        }
        if (!linked) c.Bad("port " + std::to_string(i + 1) + " is linked from no patrol zone");
        if (!LandNear(m, p)) c.Bad("port " + std::to_string(i + 1) + " has no land beside it");
    }
}

// Tests whether the battle can be set up and decided with these forces on this map. The parts are
// independent of each other: one failed part does not keep the later ones from running.
void CheckBattle(Checker& c, const TScenarioRec& r, const MapFile& m, const Force& player, const Force& comp) {
    const TObjectiveRec& o = r.Objective1;
    const auto pu = Units(player), cu = Units(comp);
    auto anyType = [](const std::vector<int>& u, const std::function<bool(int)>& f) { return std::any_of(u.begin(), u.end(), f); };
    for (const Force* f : {&player, &comp})
        for (const ForceGroup& g : *f) {
            // Type 0 is an unused slot. The test against 150 stands before the table lookup to
            // keep the index small, and types from 100 up are refused even if the table defines
            // them.
            for (int t : {g.type1, g.type2})
                if (t && (t > 150 || !GUnitTypes[t].Defined() || t >= 100)) c.Bad("force names unit type " + std::to_string(t));
        }
    if (pu.size() >= 91) c.Bad("player force of " + std::to_string(pu.size()) + " units");
    if (cu.size() > 100) c.Bad("computer force above 100 units");
    // The limit matches SectorSizes, where no sector takes more than three ships.
    for (const ForceGroup& g : comp)
        if (g.type1 && g.count1 + (g.type2 ? g.count2 : 0) > 3) c.Bad("a computer group of more than three units");
    // Both calls share this grid, player first, so the computer's units cannot be given cells that
    // the player's already hold.
    std::vector<std::uint8_t> occupied(100 * 100, 0);
    if (int lost = PlaceInHomeZones(m, occupied, r.PlayerNation, pu)) c.Bad(std::to_string(lost) + " player units find no home cell");
    if (int lost = PlaceInHomeZones(m, occupied, r.EnemyNation, cu)) c.Bad(std::to_string(lost) + " computer units find no home cell");

    // Ports of each side, aircraft bases.
    int ownPorts[3] = {0, 0, 0}, majors[3] = {0, 0, 0};
    for (const MapPort& p : m.ports) {
        if (p.owner == 1 || p.owner == 2) {
            if (LandNear(m, p)) ownPorts[p.owner] += 1;
            if (p.cls == 1) majors[p.owner] += 1;
        }
    }
    if (anyType(pu, IsAir) && !ownPorts[1]) c.Bad("player aircraft but no player port");
    if (anyType(cu, IsAir) && !ownPorts[2]) c.Bad("computer aircraft but no computer port");
    if (r.PortDefence && !ownPorts[2]) c.Bad("port defence but no computer port");
    const bool antiSub = anyType(pu, [](int t) { return GAntiSubTypes.test(static_cast<std::size_t>(t)); });
    // Types 72 and 82 count as anti-aircraft units in addition to the table.
    const bool antiAir = anyType(pu, [](int t) { return GAntiAirTypes.test(static_cast<std::size_t>(t)) || t == 72 || t == 82; });

    // Groups garrisoning computer major ports in kinds 1 and 2.
    if (o.Kind == 1 || o.Kind == 2) {
        // Counts the computer groups left over for garrison duty: not submarines or aircraft, no
        // type below 10 in either slot, and not claimed by one of the two spread classes. There
        // must be at least one for every major port of the computer.
        int qualifying = 0;
        for (const ForceGroup& g : comp) {
            if (!g.type1) continue;
            if (IsSub(g.type1) || IsAir(g.type1) || g.type1 < 10 || (g.type2 && g.type2 < 10)) continue;
            if (SpreadSelects(r.SpreadClass1, g.type1) || SpreadSelects(r.SpreadClass2, g.type1)) continue;
            ++qualifying;
        }
        if (qualifying < majors[2]) c.Bad("too few surface groups to garrison the computer's major ports");
        // Garrison groups are set along rows 2 and 5 of each such port's zone.
        for (std::size_t i = 0; i < m.ports.size(); ++i) {
            const MapPort& p = m.ports[i];
            if (p.owner != 2 || p.cls != 1 || !p.zone) continue;
            const MapZone& z = m.zones[static_cast<std::size_t>(p.zone - 1)];
            // A cell is offered only if it and the cell one row above it are sea. Fewer than three
            // such places in the port's zone is reported.
            if (GarrisonRoom(z.x, z.y, [&](int x, int y) { return m.Sea(x, y) && m.Sea(x, y - 1); }) < 3)
                c.Bad("no room for a garrison at port " + std::to_string(i + 1));
        }
    }
    switch (o.Kind) {
        case 1:
            if (!majors[2]) c.Bad("conquest mission without computer major ports");
            break;
        case 2:
            // Major ports are what the player has to keep here, so a count needed for a major
            // victory that exceeds the ports held at the start could not be met by defending
            // alone.
            if (majors[1] < o.MajorLimit) c.Bad("the player holds fewer major ports than the major-victory count");
            if (!r.PortAttackInterval) c.Bad("defence mission where the computer never attacks ports");
            break;
        case 3:
            if (CountType(comp, o.UnitType) < o.UnitCount) c.Bad("the computer force lacks the units to eliminate");
            if (IsSub(o.UnitType) && !antiSub) c.Bad("submarines to eliminate but no anti-submarine units");
            if (IsAir(o.UnitType) && !antiAir) c.Bad("aircraft to eliminate but no anti-aircraft units");
            break;
        case 4: {
            if (o.UnitType != 2 && o.UnitType != 3 && o.UnitType != 26) c.Bad("escort of an unexpected type");
            const int have = CountType(player, o.UnitType);
            // The force must hold exactly UnitCount ships of the escorted type, and a major
            // victory may not ask for more than that.
            if (have < o.MajorLimit || have != o.UnitCount) c.Bad("the player force does not hold the ships to escort");
            if (o.PortNo < 1 || o.PortNo > 7 || o.PortNo > static_cast<int>(m.ports.size())) {
                c.Bad("escort to a port the map lacks");
                // Leaves the switch only; the checks on named ships, fixed units and groups below
                // still run.
                break;
            }
            const MapPort& target = m.ports[static_cast<std::size_t>(o.PortNo - 1)];
            // Each escorted ship starts at its fixed cell or in the home zone.
            int fixedOfType = 0, worst = 0;
            for (const TFixedUnitRec& f : r.FixedUnits)
                if (f.X && f.Type == o.UnitType) {
                    ++fixedOfType;
                    worst = std::max(worst, SeaSteps(m, f.X, f.Y, target.x, target.y));
                }
            // Ships without a fixed cell start in the home zone. Their route is measured from one
            // cell near the middle of that block, (x + 2, y + 2).
            if (fixedOfType < have) {
                int hz = 0;
                for (int zi = 1; zi <= 4; ++zi)
                    if (m.zones[static_cast<std::size_t>(zi - 1)].nation == r.PlayerNation) hz = zi;
                // The maximum keeps the index valid when the player's navy has no home zone.
                const MapZone& z = m.zones[static_cast<std::size_t>(std::max(hz, 1) - 1)];
                worst = std::max(worst, SeaSteps(m, z.x + 2, z.y + 2, target.x, target.y));
            }
            // The longest route is held against the speed times the turn limit less four turns.
            // With speed 3 and 14 turns, up to 30 steps are accepted.
            const int speed = GUnitTypes[o.UnitType].Speed;
            if (worst < 0 || worst > speed * (o.TurnLimit - 4))
                c.Bad("the escorted ships cannot reach their port in time (" + std::to_string(worst) + " steps)");
            break;
        }
        case 5:
            if (anyType(cu, IsSub) && !antiSub) c.Bad("enemy submarines but no anti-submarine units");
            if (anyType(cu, IsAir) && !antiAir) c.Bad("enemy aircraft but no anti-aircraft units");
            break;
        default:
            break;
    }
    // Named ships.
    for (auto [t, n] : {std::pair{int(r.SpecialType1), r.SpecialName1.Str()}, std::pair{int(r.SpecialType2), r.SpecialName2.Str()}}) {
        if (!t) continue;
        // A type above 100 names a ship of the computer: 126 means type 26 in the computer's
        // force, while plain 26 is looked up in the player's.
        const Force& f = t > 100 ? comp : player;
        if (!CountType(f, t > 100 ? t - 100 : t)) c.Bad("named ship " + n + " of a type the force lacks");
    }
    // Fixed units.
    std::map<int, int> fixedCount;
    // X equal to 0 marks an empty entry. Used entries have to stand together at the front, so one
    // that follows a gap is reported.
    bool gap = false;
    for (const TFixedUnitRec& f : r.FixedUnits) {
        if (!f.X) {
            gap = true;
            continue;
        }
        if (gap) c.Bad("fixed units after an empty entry");
        fixedCount[f.Type] += 1;
        // Two conditions must hold: the cell is sea, and its value is below 3700.
        if (!m.Sea(f.X, f.Y) || m.Cell(f.X, f.Y) / 100 >= 37) c.Bad("fixed unit not on open sea");
        if (TwoCell(f.Type)) {
            const int h = r.FixedHeading;
            // The stern lies opposite the heading, which all fixed units share. Heading 0 puts it
            // at x - 1, 2 at y - 1, 4 at x + 1 and 6 at y + 1.
            const int sx = f.X + (h == 0 ? -1 : h == 4 ? 1 : 0), sy = f.Y + (h == 2 ? -1 : h == 6 ? 1 : 0);
            if (!m.Sea(sx, sy)) c.Bad("fixed ship's stern not on sea");
        }
    }
    if (r.FixedHeading % 2) c.Bad("fixed heading must be 0, 2, 4 or 6");
    // Fixed units are taken from the player's force, so there may not be more of a type than the
    // force contains.
    for (auto [t, n] : fixedCount)
        if (CountType(player, t) < n) c.Bad("fixed units of type " + std::to_string(t) + " the force lacks");

    // Spread groups go to patrol zones, and every group must find a sector to leave home for.
    int hz = 0;
    for (int zi = 1; zi <= 4; ++zi)
        if (m.zones[static_cast<std::size_t>(zi - 1)].nation == r.EnemyNation) hz = zi;
    if (hz) {
        std::vector<std::vector<int>> free;  // per linked patrol zone: sector sizes left
        std::vector<int> room;
        for (int l : m.zones[static_cast<std::size_t>(hz - 1)].links) {
            // Leaves out home zones, unused links and port zones, so only patrol zones next to the
            // enemy's home remain.
            if (l < 5 || m.zones[static_cast<std::size_t>(l - 1)].size == 6) continue;
            free.push_back(SectorSizes(m, m.zones[static_cast<std::size_t>(l - 1)]));
            // One sector in each zone is kept back. A zone with 14 sectors receives at most 13
            // groups, however small they are.
            room.push_back(static_cast<int>(free.back().size()) - 1);
        }
        std::vector<int> sizes;
        for (const ForceGroup& g : comp)
            if (g.type1 && !IsAir(g.type1)) sizes.push_back(g.count1 + (g.type2 ? g.count2 : 0));
        // Sorting through reverse iterators puts the largest groups first. Otherwise single ships
        // could use up the sectors of three before the groups that need them had their turn.
        std::sort(sizes.rbegin(), sizes.rend());
        for (int s : sizes) {
            bool ok = false;
            for (std::size_t z = 0; z < free.size() && !ok; ++z) {
                if (room[z] <= 0) continue;
                // Takes the first sector that is large enough, not the tightest fit, and removes
                // it so that no second group can use it.
                auto it = std::find_if(free[z].begin(), free[z].end(), [&](int v) { return v >= s; });
                if (it != free[z].end()) free[z].erase(it), room[z] -= 1, ok = true;
            }
            if (!ok) {
                c.Bad("a computer group of " + std::to_string(s) + " finds no sector near its home zone");
                // One message is enough: after the first failure the remaining groups are not
                // tried.
                break;
            }
        }
    }
}

}  // namespace

// Adds its findings to problems and leaves what is already there. The unit tables must be filled
// first because CheckBattle reads them. Without the scenario file there is nothing to go through,
// so that is the one missing file that ends the check at once.
void ValidateBattleContent(const std::string& dataDir, std::vector<std::string>& problems) {
    InitUnitTypes();
    Checker top{problems, ""};
    const std::string dbPath = dataDir + "/BAZE/SCEN/SCENARIO.FLS";
    const std::string taktPath = dataDir + "/BAZE/TAKT.TXT";
    if (!fs::exists(dbPath)) {
        top.Bad("missing BAZE/SCEN/SCENARIO.FLS");
        return;
    }
    const auto bytes = plat::ReadFileBytes(dbPath);
    if (bytes.size() % kScenarioRecBytes) top.Bad("SCENARIO.FLS is not a whole number of 168-byte records");
    std::vector<TScenarioRec> recs;
    // Stops at the last whole record, so a cut-off tail is reported above but not decoded.
    for (std::size_t off = 0; off + kScenarioRecBytes <= bytes.size(); off += kScenarioRecBytes)
        recs.push_back(DecodeScenarioRecord(bytes.data() + off, kScenarioRecBytes));
    if (recs.size() != 76) top.Bad("SCENARIO.FLS holds " + std::to_string(recs.size()) + " records, not 76");
    std::string takt;
    if (!fs::exists(taktPath)) top.Bad("missing BAZE/TAKT.TXT");
    else takt = ReadText(taktPath);

    // Points into recs, which must not grow or be reordered from here on. If a code is used twice,
    // the later record is the one the campaign lists find.
    std::map<int, const TScenarioRec*> byCode;
    std::vector<int> battleCodes;
    // Rows are picked by navy & 3, which puts navy 4 in row 0. The final loop uses the same fold,
    // so the two must change together.
    int playerIn[5][4] = {}, enemyIn[5] = {};
    // Entry k in both tables belongs to record 50 + k and navy k + 1: navy 3 has its campaign in
    // record 52, with code 207 and 11 missions.
    static const int kCampaignCodes[4] = {201, 205, 207, 209};
    static const int kCampaignLength[4] = {15, 13, 11, 9};
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const TScenarioRec& r = recs[i];
        const int no = static_cast<int>(i) + 1;
        Checker c{problems, "record " + std::to_string(no) + " (" + r.Name.Str() + "): "};
        if (r.RecordNo != no) c.Bad("RecordNo is " + std::to_string(r.RecordNo));
        // The position in the file fixes the mode: records 1 to 49 are missions, 50 to 53
        // campaigns and 54 to 76 death matches.
        const int wantMode = no <= 49 ? 2 : no <= 53 ? 3 : 1;
        if (r.Mode != wantMode) c.Bad("mode " + std::to_string(r.Mode) + ", expected " + std::to_string(wantMode));
        // The computer's entry uses code + 1, so the top code 254 keeps that number at 255.
        if (r.Code < 10 || r.Code > 254) c.Bad("code out of range");
        if (byCode.count(r.Code)) c.Bad("code " + std::to_string(r.Code) + " used twice");
        byCode[r.Code] = &r;
        if (r.Name.length < 4 || r.Name.length > 18) c.Bad("name must have 4 to 18 characters");
        if (r.Spare1.length || r.Spare2.length) c.Bad("spare strings are not empty");
        if (r.PlayerNation < 1 || r.PlayerNation > 4) c.Bad("player navy out of range");
        if (r.GarrisonPorts) c.Bad("garrison flag set");
        if (r.Mode == 3) {
            const int k = no - 50;
            if (r.Code != kCampaignCodes[k] || r.PlayerNation != k + 1) c.Bad("campaign code or navy out of order");
            if (r.EnemyNation || r.MapNo || r.Theatre || r.StartPP || r.PortDefence || r.Objective1.Kind)
                c.Bad("campaign record with battle fields");
            // A campaign has no map, objective or forces to examine. Its mission list is checked
            // after this loop, once byCode knows all the records.
            continue;
        }
        battleCodes.push_back(r.Code);
        playerIn[r.PlayerNation & 3][r.Mode] += 1;
        if (r.EnemyNation >= 1 && r.EnemyNation <= 4) enemyIn[r.EnemyNation] += 1;
        if (r.EnemyNation < 1 || r.EnemyNation > 4 || r.EnemyNation == r.PlayerNation) c.Bad("enemy navy");
        // True on both sides or false on both sides means the two navies belong to the same pair,
        // as with 1 and 3.
        if ((r.PlayerNation == 1 || r.PlayerNation == 3) == (r.EnemyNation == 1 || r.EnemyNation == 3)) c.Bad("allies fight each other");
        if (r.Theatre < 1 || r.Theatre > 8) c.Bad("theatre out of range");
        if (r.MapNo < 40 || r.MapNo > 490) c.Bad("map number out of range");
        if (r.Mode == 2 && r.StartPP > 1200) c.Bad("start PP above 1200");
        if (r.Mode == 1 && (r.StartPP < 420 || r.StartPP > 2300)) c.Bad("start PP outside 420..2300");
        if (r.PortDefence && (r.PortDefence < 50 || r.PortDefence > 300)) c.Bad("port defence outside 50..300");
        if (r.PortDefenceKinds > 3) c.Bad("port defence kinds above 3");
        if (r.PurchaseRestriction == 1 || r.PurchaseRestriction > 4) c.Bad("purchase restriction");
        const TObjectiveRec& o = r.Objective1;
        if (r.Objective2.Kind) c.Bad("second objective set");
        if (r.Mode == 1 && o.Kind != 5) c.Bad("a death match must be of kind 5");
        if (r.Mode == 2 && (o.Kind < 1 || o.Kind > 4)) c.Bad("a mission must be of kind 1..4");
        if (o.Counter) c.Bad("objective counter not 0");
        // For these kinds the limits are turns and sooner is better, so 10, 14, 18 is in order.
        // For kinds 2 and 4 they are counts and more is better, so 5, 3, 1 is. Equal neighbours
        // are accepted in both cases.
        if (o.Kind == 1 || o.Kind == 3 || o.Kind == 5) {
            if (!(o.MajorLimit <= o.VictoryLimit && o.VictoryLimit <= o.MinorLimit)) c.Bad("turn limits do not rise");
        } else if (!(o.MajorLimit >= o.VictoryLimit && o.VictoryLimit >= o.MinorLimit && o.MinorLimit >= 1)) {
            c.Bad("count limits do not fall");
        }
        // The difficulty adjustment must not wrap a byte or reach turn 0.
        if (o.Kind == 1 || o.Kind == 5) {
            if (o.MajorLimit < 2 || o.VictoryLimit < 3 || o.MinorLimit < 3 || o.MinorLimit > 250) c.Bad("limits wrap with the difficulty");
            if (o.TurnLimit) c.Bad("turn limit set for a kind judged by turns");
        }
        if (o.Kind == 3) {
            if (o.UnitCount < 1 || o.UnitCount > 7) c.Bad("elimination count outside 1..7");
            if (o.MinorLimit > 250 || o.TurnLimit) c.Bad("elimination limits");
        }
        // For an escort, this range leaves 7 to 14 turns in the distance check of CheckBattle,
        // which holds four back.
        if ((o.Kind == 2 || o.Kind == 4) && (o.TurnLimit < 11 || o.TurnLimit > 18)) c.Bad("turn limit outside 11..18");

        // Map.
        const std::string mapName = "F" + std::to_string(r.MapNo) + "_OST.TXT";
        const std::string mapPath = dataDir + "/BAZE/ZEM/" + mapName;
        if (!fs::exists(mapPath)) {
            c.Bad("missing map BAZE/ZEM/" + mapName);
            continue;
        }
        MapFile m;
        const std::string mapText = ReadText(mapPath);
        // A map that cannot be parsed becomes a problem of this record, and the loop goes on with
        // the next. Its forces are not checked, as that needs the map.
        try {
            m = ReadMapFileText(mapText, mapName, o.Kind == 1 || o.Kind == 2);
        } catch (const std::exception& e) {
            c.Bad(e.what());
            continue;
        }
        // The game's own reader must take it too.
        GObjectives[1] = o;
        GObjectives[2] = r.Objective2;
        // The sizes are cut to 100 before the cast, because a byte would turn 300 into 44.
        // CheckMap still sees and reports the real size.
        GMapSizeX = static_cast<std::uint8_t>(std::min(m.sx, 100));
        GMapSizeY = static_cast<std::uint8_t>(std::min(m.sy, 100));
        InitMapLayers();
        if (!LoadMapText(mapText, mapName)) c.Bad("the game's map reader refuses " + mapName);
        Checker mc{problems, c.where + mapName + ": "};
        CheckMap(mc, m);
        // If this environment variable names a directory, a picture of each battle's map is
        // written there. It has no effect on the problems found.
        if (const char* png = std::getenv("TALLORN_BATTLE_PNG")) {
            fs::create_directories(png);
            RenderMapPng(m, std::string(png) + "/F" + std::to_string(r.MapNo) + ".png");
        }
        // Forces, found the way the game finds them.
        Force pf, cf;
        if (!FindForceEntry(takt, r.Code, pf)) c.Bad("no player force in TAKT.TXT");
        if (!FindForceEntry(takt, r.Code + 1, cf)) c.Bad("no computer force in TAKT.TXT");
        CheckBattle(c, r, m, pf, cf);
    }
    // Codes of battles take two force keys each.
    std::sort(battleCodes.begin(), battleCodes.end());
    // After sorting, comparing neighbours finds every clash: with codes 40 and 41, entry 41 would
    // be both the computer's force of the first and the player's force of the second. Equal codes
    // were reported in the record loop.
    for (std::size_t i = 1; i < battleCodes.size(); ++i)
        if (battleCodes[i] - battleCodes[i - 1] == 1)
            top.Bad("battle codes " + std::to_string(battleCodes[i - 1]) + " and " + std::to_string(battleCodes[i]) + " share a force key");
    // Campaign mission lists.
    for (int k = 0; k < 4 && 50 + k <= static_cast<int>(recs.size()); ++k) {
        const TScenarioRec& r = recs[static_cast<std::size_t>(49 + k)];
        Checker c{problems, "campaign " + r.Name.Str() + ": "};
        int n = 0;
        bool ended = false;
        std::set<int> seen;
        for (std::uint8_t code : r.CampaignMissions) {
            // A zero ends the list, and the rest of the array must be zero as well. The loop reads
            // on to catch codes left behind the end.
            if (!code) {
                ended = true;
                continue;
            }
            if (ended) c.Bad("mission after the end of the list");
            ++n;
            if (!seen.insert(code).second) c.Bad("mission " + std::to_string(code) + " listed twice");
            const auto it = byCode.find(code);
            // A mission must be a battle record, played by the navy that owns the campaign.
            if (it == byCode.end() || it->second->Mode == 3) c.Bad("mission code " + std::to_string(code) + " is no battle");
            else if (it->second->PlayerNation != r.PlayerNation) c.Bad("mission " + std::to_string(code) + " is another navy's");
        }
        if (n != kCampaignLength[k]) c.Bad(std::to_string(n) + " missions, expected " + std::to_string(kCampaignLength[k]));
    }
    // Each navy needs at least one mission and one death match as the player, and one battle as
    // the enemy.
    for (int nat = 1; nat <= 4; ++nat) {
        if (!playerIn[nat & 3][1] || !playerIn[nat & 3][2]) top.Bad("navy " + std::to_string(nat) + " lacks player missions or death matches");
        if (!enemyIn[nat]) top.Bad("navy " + std::to_string(nat) + " is never the enemy");
    }
}

}  // namespace tools
