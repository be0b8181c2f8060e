/*
 * Turns hand-drawn character maps into the text of map files, reads such text back into a grid,
 * and uses that grid to place units and draw pictures. A drawing is parsed into a MapDrawing;
 * WriteMapFileText then derives a tile code for each cell from its neighbours and lets PlanZones
 * lay out and link the zones. ReadMapFileText is the counterpart: its cells hold scaled codes,
 * which Land, PlaceFixedUnits and RenderMapPng take apart again, so the scaling must change in all
 * of them together. Ports and zones are known by their position in the text, so the order of
 * writing matters.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/text_fields.h"
#include "platform/text_file.h"
#include "tools/battle_content.h"
#include "tools/land_tiles.h"

namespace tools::battle {

namespace {

// Land: # lowland, ^ hills, M mountains, t town, j jungle; one-cell islets
// drawn in their own water: s sand, g green, k rocks, a atoll.
const std::string kLandChars = "#^Mtjsgka";
// Sea: : shallows, ~ swell, = drift ice, f floes/reef by climate, o shoal,
// r rocks, w wreck, < > a two-cell bank (< on the left).
const std::string kSeaChars = ".:~=forw<>";
bool IsLandChar(char c) { return kLandChars.find(c) != std::string::npos; }
// Islets are land characters too, but LandCode treats them as water when it shapes the coast next
// to them.
bool IsIsletChar(char c) { return c == 's' || c == 'g' || c == 'k' || c == 'a'; }
// Returns the texture number that WriteMapFileText adds to 100, or 0 for plain sea, which gets no
// line in the map file. The result depends on nothing but the character and the cell, so a drawing
// gives the same file each time.
int TextureOf(char c, int x, int y) {
    // A hash of the cell mixes the variants so open water has no pattern.
    const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    switch (c) {
        case ':': return land::kSeaShallows;
        case '~': {
            static const int swell[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
            return swell[(h >> 4) % 10];
        }
        case '=': return land::kSeaIce;
        case 'f': return 13 + static_cast<int>((h >> 3) & 1);
        case 'o': return 15 + static_cast<int>((h >> 3) & 1);
        case '<': return 17;
        case '>': return 18;
        case 'r': return 19;
        case 'w': return 20;
        default: return 0;
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw plat::FileError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
    throw plat::FileError(name + ":" + std::to_string(line) + ": " + what);
}

// Distance between zone centres, for the links.
double Dist(int ax, int ay, int bx, int by) { return std::hypot(double(ax - bx), double(ay - by)); }

}  // namespace

// A port mark is not a land character, so the cell of a port counts as water here and the coast
// beside it is drawn open.
bool MapDrawing::IsLand(int x, int y) const {
    // Beyond the edge the land goes on, so coasts do not open towards the border.
    x = std::clamp(x, 1, w);
    y = std::clamp(y, 1, h);
    return IsLandChar(At(x, y));
}

// Reads the drawing line by line. The order matters: size must come before map, since the rows are
// checked against it, and the map before the port lines, since these look up marks found in the
// rows. Broken input throws plat::FileError with the line number.
MapDrawing ParseMapDrawing(const std::string& text, const std::string& name, int id) {
    MapDrawing d;
    d.id = id;
    d.file = name;
    int n = 0;
    bool inMap = false;
    std::map<char, DrawnPort> marks;
    for (const std::string& line : plat::TextLines(text)) {
        ++n;
        // Rows are handled before comments and blank lines are looked for, because a row may well
        // begin with #, which is lowland there.
        if (inMap) {
            if (line == "end") {
                inMap = false;
                if (static_cast<int>(d.rows.size()) != d.h) Fail(name, n, "map has the wrong number of rows");
                continue;
            }
            if (static_cast<int>(line.size()) != d.w) Fail(name, n, "map row has the wrong width");
            for (int x = 1; x <= d.w; ++x) {
                const char c = line[static_cast<std::size_t>(x - 1)];
                // A character that is not terrain is taken as a port mark, so a mistyped terrain
                // character shows up as a mark without a port line.
                if (kSeaChars.find(c) != std::string::npos || IsLandChar(c)) continue;
                if (marks.count(c)) Fail(name, n, std::string("port mark used twice: ") + c);
                DrawnPort p;
                p.mark = c;
                p.x = x;
                // The row is stored only after this loop, so the count of rows so far is one less
                // than the 1-based row number.
                p.y = static_cast<int>(d.rows.size()) + 1;
                marks[c] = p;
            }
            d.rows.push_back(line);
            continue;
        }
        if (line.empty()) continue;
        if (line[0] == '#') {
            // The first comment line with text gives the title, without its first two characters:
            // "# North Cape" becomes "North Cape". A lone # leaves the title empty, and the next
            // comment line is tried.
            if (d.title.empty()) d.title = line.substr(std::min<std::size_t>(2, line.size()));
            continue;
        }
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "size") {
            ls >> d.w >> d.h;
        } else if (key == "map") {
            // Width and height start at 0, so a map without a size line before it fails here too.
            // The upper limit is the 100 x 100 grid of MapFile.
            if (d.w < 14 || d.h < 14 || d.w > 100 || d.h > 100) Fail(name, n, "bad map size");
            inMap = true;
        } else if (key == "port") {
            std::string mark, cls, side;
            ls >> mark >> cls >> side;
            if (mark.size() != 1 || !marks.count(mark[0])) Fail(name, n, "port mark not on the map");
            // The position comes from the mark, the rest from this line. Ports are numbered by the
            // order of the port lines, not by their place on the map.
            DrawnPort p = marks[mark[0]];
            p.major = cls == "major";
            p.allied = side == "allied";
            if ((cls != "major" && cls != "minor") || (side != "allied" && side != "axis")) Fail(name, n, "bad port");
            d.ports.push_back(p);
        } else if (key == "home") {
            HomeZone z;
            ls >> z.nation >> z.edge >> z.x >> z.y;
            if (!ls) Fail(name, n, "bad home zone");
            d.homes.push_back(z);
        } else if (key == "patrol") {
            PatrolZone z;
            ls >> z.x >> z.y >> z.size;
            if (!ls) Fail(name, n, "bad patrol zone");
            d.patrols.push_back(z);
        } else if (key == "portzones") {
            // Every port gets its zone; written for readers of the source.
        } else {
            Fail(name, n, "unknown line: " + key);
        }
    }
    if (d.rows.empty()) Fail(name, n, "no map");
    if (d.ports.size() != marks.size()) Fail(name, n, "a port mark has no port line");
    // Home zones become the first zones of the map file in this order, so the nation number
    // decides which zone number a home zone gets.
    std::sort(d.homes.begin(), d.homes.end(), [](const HomeZone& a, const HomeZone& b) { return a.nation < b.nation; });
    return d;
}

std::map<int, MapDrawing> ReadMapDrawings(const std::string& dir) {
    std::map<int, MapDrawing> out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // The order in which a directory is listed is not defined; sorting makes the reading order,
    // and so the first error reported, the same everywhere.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        const std::string base = p.filename().string();  // mNN_name.txt
        if (base.size() < 4 || base[0] != 'm') throw plat::FileError("map drawing without a number: " + base);
        // The two characters after the m are the number: m12_name.txt gives 12, from which the
        // maps 120 and 125 are made.
        const std::optional<long> number = plat::ParseInt(std::string_view(base).substr(1, 2));
        if (!number) throw plat::FileError("map drawing without a number: " + base);
        const int id = static_cast<int>(*number);
        if (out.count(id)) throw plat::FileError("two map drawings numbered " + std::to_string(id));
        out[id] = ParseMapDrawing(ReadWhole(p.string()), base, id);
    }
    return out;
}

namespace {

// A coast cell of jungle land: drawn as jungle, or lowland among mostly jungle.
bool JungleShore(const MapDrawing& d, int x, int y) {
    if (d.At(x, y) == 'j') return true;
    if (d.At(x, y) != '#') return false;
    // Counts the land in the 5 x 5 square around the cell, which itself counts as other. Islets
    // count as other as well, and a tie is not jungle.
    int jungle = 0, other = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 1 || yy < 1 || xx > d.w || yy > d.h || !d.IsLand(xx, yy)) continue;
            (d.At(xx, yy) == 'j' ? jungle : other) += 1;
        }
    return jungle > other;
}

// Picks the tile code of a land cell. Islets come first, then coasts and corners, then the inland
// kinds, so a hill or town beside the sea becomes a plain coast tile.
int LandCode(const MapDrawing& d, int x, int y) {
    switch (d.At(x, y)) {
        case 's': return land::kIsletSand;
        case 'g': return land::kIsletGreen;
        case 'k': return land::kIsletRocks;
        case 'a': return land::kAtoll;
        default: break;
    }
    // Islets keep their own water, so the coasts beside them stay open.
    auto sea = [&](int xx, int yy) {
        // IsLand clamps the cell by itself but At does not, so it has to be clamped here before
        // the character is read.
        return !d.IsLand(xx, yy) || IsIsletChar(d.At(std::clamp(xx, 1, d.w), std::clamp(yy, 1, d.h)));
    };
    // One bit for each side open to the sea: 1 north, 2 east, 4 south, 8 west. Sea to the north
    // and east gives 1 + 2 = 3.
    const int m = (sea(x, y - 1) ? 1 : 0) | (sea(x + 1, y) ? 2 : 0) | (sea(x, y + 1) ? 4 : 0) | (sea(x - 1, y) ? 8 : 0);
    int code = 0;
    // Corners are tried only when all four sides are land, so that just a diagonal neighbour is
    // water. With several such diagonals the first in the order NE, SE, SW, NW wins.
    if (m) code = land::CoastCode(m);
    else if (sea(x + 1, y - 1)) code = land::kCornerNE;
    else if (sea(x + 1, y + 1)) code = land::kCornerSE;
    else if (sea(x - 1, y + 1)) code = land::kCornerSW;
    else if (sea(x - 1, y - 1)) code = land::kCornerNW;
    // The jungle shore tiles repeat the coast tiles at a fixed distance, so one offset serves
    // sides and corners alike.
    if (code) return JungleShore(d, x, y) ? code + land::kJungleShore : code;
    switch (d.At(x, y)) {
        case '^': return land::kHills;
        case 'M': return land::kMountains;
        case 't': return land::kTown;
        case 'j': return land::kJungle;
        default: return land::kLowland;
    }
}

// The number of a zone is its index plus 1. Links hold these numbers, so zones must not be moved
// once links are set.
struct ZonePlan {
    std::vector<MapZone> zones;  // zone 1.. in order
};

// Lays out the zones in three blocks, home, patrol and port, and links them afterwards, when all
// numbers are known. With 4 home and 3 patrol zones, patrol zones start at 5 and port zones at 8.
ZonePlan PlanZones(const MapDrawing& d) {
    ZonePlan plan;
    for (const HomeZone& h : d.homes) {
        MapZone z;
        // In a home zone the size field holds the map edge. Its side is 6 cells, which the code
        // below and RenderMapPng have to supply themselves.
        z.size = h.edge;
        z.x = h.x;
        z.y = h.y;
        z.nation = h.nation;
        plan.zones.push_back(z);
    }
    const int firstPatrol = static_cast<int>(plan.zones.size()) + 1;
    for (const PatrolZone& p : d.patrols) {
        MapZone z;
        z.size = p.size;
        z.x = p.x;
        z.y = p.y;
        z.nation = 1;
        plan.zones.push_back(z);
    }
    const int firstPortZone = static_cast<int>(plan.zones.size()) + 1;
    for (std::size_t i = 0; i < d.ports.size(); ++i) {
        const DrawnPort& p = d.ports[i];
        // The 6 x 6 square around the port whose member rows hold the most sea.
        int best = -1, bx = 1, by = 1;
        // Offsets 1 to 4 keep the port off the outer ring of the square. Near the border the clamp
        // wins, since all 6 cells must stay on the map, and the port may then lie on the ring.
        for (int ox = 1; ox <= 4; ++ox) {
            for (int oy = 1; oy <= 4; ++oy) {
                const int zx = std::clamp(p.x - ox, 1, d.w - 5), zy = std::clamp(p.y - oy, 1, d.h - 5);
                // Each garrison member that finds room is worth ten sea cells: two members and 20
                // sea cells score 40 and beat one member and 29 cells with 39. A ship needs its
                // own cell and the one above it.
                int sea = 10 * GarrisonRoom(zx, zy, [&](int x, int y) { return !d.IsLand(x, y) && !d.IsLand(x, y - 1); });
                for (int x = zx; x < zx + 6; ++x)
                    for (int y = zy; y < zy + 6; ++y) sea += d.IsLand(x, y) ? 0 : 1;
                // A strict comparison keeps the first of equal squares. Starting from -1 makes
                // sure that some square is taken even without any sea.
                if (sea > best) best = sea, bx = zx, by = zy;
            }
        }
        MapZone z;
        z.size = 6;
        z.x = bx;
        z.y = by;
        z.nation = 1;
        // Matches the order in which WriteMapFileText writes the ports and ReadMapFileText numbers
        // them.
        z.port = static_cast<int>(i) + 1;
        plan.zones.push_back(z);
    }
    const int total = static_cast<int>(plan.zones.size());
    auto centre = [&](int zi, int& cx, int& cy) {
        const MapZone& z = plan.zones[static_cast<std::size_t>(zi - 1)];
        const int s = zi < firstPatrol ? 6 : z.size;
        cx = z.x + s / 2;
        cy = z.y + s / 2;
    };
    // Zones lo up to but not including hi, nearest first and without the starting zone. Equal
    // distances are ordered by zone number, which keeps the result repeatable.
    auto byDistance = [&](int from, int lo, int hi) {
        std::vector<std::pair<double, int>> v;
        int fx, fy;
        centre(from, fx, fy);
        for (int j = lo; j < hi; ++j) {
            if (j == from) continue;
            int cx, cy;
            centre(j, cx, cy);
            v.push_back({Dist(fx, fy, cx, cy), j});
        }
        std::sort(v.begin(), v.end());
        return v;
    };
    // Puts the target in the first empty slot, 0 meaning empty. A link already there counts as
    // success; false means that all five slots are taken.
    auto addLink = [&](int zi, int target) {
        auto& links = plan.zones[static_cast<std::size_t>(zi - 1)].links;
        for (int& l : links) {
            if (l == target) return true;
            if (l == 0) {
                l = target;
                return true;
            }
        }
        return false;
    };
    // Home zones lead to the nearest patrol zones.
    for (int h = 1; h < firstPatrol; ++h) {
        int k = 0;
        for (const auto& [dist, j] : byDistance(h, firstPatrol, firstPortZone))
            if (k++ < 3) addLink(h, j);
    }
    // Patrol zones lead to their neighbours first, then to ports nearby.
    for (int p = firstPatrol; p < firstPortZone; ++p) {
        // Two links at most here, so at least three of the five slots of a patrol zone stay open
        // for ports. The links run one way and are not mirrored.
        int k = 0;
        for (const auto& [dist, j] : byDistance(p, firstPatrol, firstPortZone))
            if (k++ < 2) addLink(p, j);
    }
    for (int pz = firstPortZone; pz <= total; ++pz) {
        // The nearest patrol zone with a free slot gets a link to the port, however far away it
        // is; others are added only within 24 cells. Ports are served in number order, so a later
        // one may find its nearest zone full and be linked from one further off.
        bool linked = false;
        for (const auto& [dist, j] : byDistance(pz, firstPatrol, firstPortZone)) {
            if (!linked && addLink(j, pz)) linked = true;
            else if (dist < 24) addLink(j, pz);
            // Holds only on the first round, so a port zone leads back to just one zone, its
            // nearest patrol zone.
            if (!plan.zones[static_cast<std::size_t>(pz - 1)].links[0]) addLink(pz, j);
        }
    }
    return plan;
}

}  // namespace

// The two files of a drawing differ only in the port codes, which are seen from the player's side;
// terrain and zones do not depend on it.
std::string WriteMapFileText(const MapDrawing& d, int mapNo) {
    const bool alliedPlayer = mapNo % 10 == 0;
    std::ostringstream o;
    o << d.w << ' ' << d.h << "  " << d.title << "\r\n";
    auto cell = [&](int code, int x, int y, const char* label) {
        o << "1 " << code << ' ' << x << ' ' << y << ' ' << label << "\r\n";
    };
    for (int y = 1; y <= d.h; ++y) {
        int x = 1;
        while (x <= d.w) {
            const char c = d.At(x, y);
            if (IsLandChar(c)) {
                const int code = LandCode(d, x, y);
                if (code == land::kLowland) {
                    int end = x;
                    while (end + 1 <= d.w && IsLandChar(d.At(end + 1, y)) && LandCode(d, end + 1, y) == land::kLowland) ++end;
                    // Three or more lowland cells in a row are written as their two ends: cells 4
                    // to 9 become one line for 4 and one for 9. The reader pairs code 60 lines as
                    // they come, so the two must stay together. Shorter runs would save nothing.
                    if (end - x >= 2) {
                        o << "1 60 " << x << ' ' << y << " LINE\r\n1 60 " << end << ' ' << y << " LINE\r\n";
                        x = end + 1;
                        continue;
                    }
                }
                // The label is for people; ReadMapFileText skips it.
                cell(code, x, y, code >= land::kCoastBase ? "COAST" : "LAND");
            } else if (const int t = TextureOf(c, x, y)) {
                // Plain sea and port marks give 0 and no line, so the reader leaves such cells at
                // 0, which is open sea.
                cell(100 + t, x, y, "SEA");
            }
            ++x;
        }
    }
    for (const DrawnPort& p : d.ports) {
        const bool player = p.allied == alliedPlayer;
        // 1 and 2 are major ports of the player and the enemy, 3 and 4 minor ones. A major Allied
        // port is thus 1 on map 120 and 2 on map 125.
        cell(p.major ? (player ? 1 : 2) : (player ? 3 : 4), p.x, p.y, "PORT");
    }
    o << "0 0 0 0 END\r\n";
    const ZonePlan plan = PlanZones(d);
    // The reader skips exactly three lines here and reads an integer from each first, so each has
    // to begin with a number.
    o << "0 zones: home zones 1..4, then patrol zones, then one zone per port\r\n";
    o << "0 index size x y links nation port\r\n";
    o << "0\r\n";
    for (std::size_t i = 0; i < plan.zones.size(); ++i) {
        const MapZone& z = plan.zones[i];
        o << (i + 1) << ' ' << z.size << ' ' << z.x << ' ' << z.y;
        for (int l : z.links) o << ' ' << l;
        o << ' ' << z.nation << ' ' << z.port << "\r\n";
    }
    // The index 0 ends the zone list.
    o << "0 0 0 0 0 0 0 0 0 0 0\r\n";
    return o.str();
}

// Tells land by the scaled codes: 8 to 12 give 10 to 14 after both divisions, 13 to 57 give 15 or
// 16. Ports come out as 1 and sea textures as 0. The cell must lie in the 100 x 100 grid, as it is
// not checked here.
bool MapFile::Land(int x, int y) const {
    const int z = Cell(x, y) / 100;
    return z / 37 >= 10 && z / 37 <= 16;
}

MapFile ReadMapFileText(const std::string& text, const std::string& name, bool majorPorts) {
    plat::TextReader r(text, name);
    MapFile m;
    m.sx = static_cast<int>(r.ReadInt());
    m.sy = static_cast<int>(r.ReadInt());
    r.ReadLn();
    if (m.sx < 1 || m.sx > 100 || m.sy < 1 || m.sy > 100) throw plat::FileError(name + ": bad size line");
    bool pending = false;
    int px = 0, py = 0;
    for (;;) {
        const long kind = r.ReadInt();
        const long code = r.ReadInt();
        const int x = static_cast<int>(r.ReadInt());
        const int y = static_cast<int>(r.ReadInt());
        r.ReadString(10);
        r.ReadLn();
        // Tested only after the whole line is read, so the end line needs its four numbers as
        // well.
        if (kind == 0) break;
        if (kind != 1) continue;
        // Checked against the full grid, not the size of this map, as that is what keeps Cell
        // inside its array.
        if (x < 1 || x > 100 || y < 1 || y > 100) throw plat::FileError(name + ": cell outside the map");
        if (code >= 1 && code <= 7) {
            long c = code;
            // Without major ports the codes 1 and 2 become 3 and 4: the owner stays the same and
            // only the class drops.
            if ((c == 1 || c == 2) && !majorPorts) c += 2;
            m.Cell(x, y) = static_cast<std::uint16_t>((c + 36) * 100);
            // Codes 5 to 7 mark the cell but make no port, so they do not shift the port numbers.
            if (c <= 4) {
                if (m.ports.size() >= 25) throw plat::FileError(name + ": more than 25 ports");
                MapPort p;
                p.x = x;
                p.y = y;
                p.owner = c <= 2 ? static_cast<int>(c) : static_cast<int>(c) - 2;
                p.cls = c <= 2 ? 1 : 2;
                m.ports.push_back(p);
            }
        } else if (code >= 8 && code <= 12) {
            m.Cell(x, y) = static_cast<std::uint16_t>((code + 2) * 3700);
        } else if (code >= 13 && code <= 57) {
            // The highest value, code 57, gives 59900 and still fits into the 16 bits of a cell.
            m.Cell(x, y) = static_cast<std::uint16_t>((code + 542) * 100);
        } else if (code >= 101 && code <= 120) {
            m.Cell(x, y) = static_cast<std::uint16_t>((code - 100) * 100);
            m.objectCount += 1;
        } else if (code == 60) {
            // The first line of a pair is only remembered; the second one fills the run. The same
            // column with another row means a vertical run, all else a horizontal one in the row
            // of the first. The second end must not come before the first, or nothing is filled.
            if (!pending) {
                pending = true, px = x, py = y;
            } else {
                pending = false;
                if (px == x && py != y) {
                    for (int yy = py; yy <= y; ++yy) m.Cell(x, yy) = 37000;
                } else {
                    for (int xx = px; xx <= x; ++xx) m.Cell(xx, py) = 37000;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        r.ReadInt();
        r.ReadLn();
    }
    m.zones.assign(26, MapZone{});
    for (MapZone& z : m.zones) z.nation = 1;
    for (;;) {
        const long i = r.ReadInt();
        if (i <= 0) break;
        if (i > 26) throw plat::FileError(name + ": zone index above 26");
        MapZone& z = m.zones[static_cast<std::size_t>(i - 1)];
        z.size = static_cast<int>(r.ReadInt() & 255);
        z.x = static_cast<int>(r.ReadInt() & 255);
        z.y = static_cast<int>(r.ReadInt() & 255);
        for (int& l : z.links) l = static_cast<int>(r.ReadInt() & 255);
        z.nation = static_cast<int>(r.ReadInt() & 255);
        z.port = static_cast<int>(r.ReadInt() & 255);
        // The last zone line read decides the count, so the highest index has to come last: 12
        // gives 8 mission zones after the 4 home zones.
        m.zoneCount = std::abs(static_cast<int>(i) - 4);
    }
    for (int zi = 5; zi <= 4 + m.zoneCount; ++zi) {
        const MapZone& z = m.zones[static_cast<std::size_t>(zi - 1)];
        // The port number tells a port zone from a patrol zone that also has size 6, since patrol
        // zones carry port 0.
        if (z.size == 6 && z.port >= 1 && z.port <= static_cast<int>(m.ports.size()))
            m.ports[static_cast<std::size_t>(z.port - 1)].zone = zi;
    }
    return m;
}

// Puts each unit on the free sea cell nearest to its place in a line around the given point.
// Without fixed units the record stays as it is.
void PlaceFixedUnits(const MapFile& map, BattleSource& b) {
    const FixedSpec& f = b.fixed;
    if (f.types.empty()) return;
    if (f.types.size() > 6) throw plat::FileError("more than six fixed units");
    std::vector<std::pair<int, int>> used;
    auto taken = [&](int x, int y) {
        for (auto [ux, uy] : used)
            if (std::abs(ux - x) <= 0 && std::abs(uy - y) <= 0) return true;
        return false;
    };
    auto inHome = [&](int x, int y) {
        for (int zi = 1; zi <= 4; ++zi) {
            const MapZone& z = map.zones[static_cast<std::size_t>(zi - 1)];
            // A home zone is 6 cells wide and is kept clear with one cell around it: a zone at x =
            // 10 blocks 9 to 16.
            if (x >= z.x - 1 && x < z.x + 7 && y >= z.y - 1 && y < z.y + 7) return true;
        }
        return false;
    };
    auto freeSea = [&](int x, int y) {
        // Sea comes first because it also checks that the cell is on the map. The limit of 37
        // shuts out port cells, which Sea alone would accept.
        return map.Sea(x, y) && map.Cell(x, y) / 100 < 37 && !taken(x, y) && !inHome(x, y);
    };
    // The step from the first cell of a two-cell unit to its second, opposite to the heading: for
    // heading 0 the second cell is at x - 1.
    const int sdx = f.heading == 0 ? -1 : f.heading == 4 ? 1 : 0;
    const int sdy = f.heading == 2 ? -1 : f.heading == 6 ? 1 : 0;
    const int pdx = sdx == 0 ? 2 : 0, pdy = sdx == 0 ? 0 : 2;  // units stand abreast
    for (std::size_t i = 0; i < f.types.size(); ++i) {
        const int type = f.types[i];
        const bool twoCell = type >= 50 && type <= 79;
        const int k = static_cast<int>(i);
        // The first unit stands on the point itself, the others two cells apart on alternate
        // sides: offsets 0, 2, -2, 4, -4, 6.
        const int ax = f.x + pdx * ((k + 1) / 2) * (k % 2 ? 1 : -1);
        const int ay = f.y + pdy * ((k + 1) / 2) * (k % 2 ? 1 : -1);
        bool done = false;
        for (int r = 0; r <= 10 && !done; ++r) {
            for (int dy = -r; dy <= r && !done; ++dy) {
                for (int dx = -r; dx <= r && !done; ++dx) {
                    // Only the outline of the square is new at each radius, as the inner cells
                    // were tried before. Nearer cells are therefore taken first.
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const int x = ax + dx, y = ay + dy;
                    if (!freeSea(x, y)) continue;
                    if (twoCell && !freeSea(x + sdx, y + sdy)) continue;
                    // Keep a free cell around each unit so none lands on another.
                    bool crowded = false;
                    for (auto [ux, uy] : used)
                        if (std::abs(ux - x) <= 1 && std::abs(uy - y) <= 1) crowded = true;
                    if (crowded) continue;
                    used.push_back({x, y});
                    if (twoCell) used.push_back({x + sdx, y + sdy});
                    // Only the first cell is stored; the second follows from the heading, which
                    // all units share.
                    b.rec.FixedUnits[i] = TFixedUnitRec{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(x),
                                                        static_cast<std::uint8_t>(y)};
                    done = true;
                }
            }
        }
        if (!done) throw plat::FileError("no sea for a fixed unit of " + b.rec.Name.Str());
    }
    b.rec.FixedHeading = static_cast<std::uint8_t>(f.heading);
}

void RenderMapPng(const MapFile& map, const std::string& path, int s) {
    plat::Bitmap bmp(map.sx * s, map.sy * s, plat::Color(0x203050));
    for (int x = 1; x <= map.sx; ++x) {
        for (int y = 1; y <= map.sy; ++y) {
            const int z = map.Cell(x, y) / 100;
            std::uint32_t c = 0x1E4E8C;  // open sea
            if (z >= 1 && z <= 36) c = z == land::kSeaShallows ? 0x3C78B4 : z == land::kSeaIce ? 0xD8E8F0 : 0x245A9A;
            if (z >= 41 && z <= 43) c = 0x1E4E8C;
            if (z / 37 >= 10 && z / 37 <= 16) {
                c = 0x5E8C3A;
                // Undoes the scaling of ReadMapFileText: 370 gives 370 / 37 - 2 = 8, and 560 gives
                // 560 - 542 = 18.
                const int code = z >= 555 ? z - 542 : z / 37 - 2;
                if (code == land::kHills) c = 0x8A7A4A;
                if (code == land::kJungle) c = 0x2E6A28;
                if (code >= 14 && code <= 32) c = 0xC8B878;  // beach
            }
            // 37 and 39 belong to owner 1, 38 and 40 to owner 2; major and minor ports look alike.
            if (z == 37 || z == 39) c = 0x1010FF;
            if (z == 38 || z == 40) c = 0xFF2020;
            for (int py = 0; py < s; ++py)
                for (int px = 0; px < s; ++px)
                    bmp.SetPixel((x - 1) * s + px, (y - 1) * s + py, plat::Color(c));
        }
    }
    // Zone outlines: home zones white, patrol zones yellow, port zones orange.
    for (int zi = 1; zi <= 4 + map.zoneCount; ++zi) {
        const MapZone& z = map.zones[static_cast<std::size_t>(zi - 1)];
        const int side = zi <= 4 ? 6 : z.size;
        const std::uint32_t c = zi <= 4 ? 0xFFFFFF : z.size == 6 ? 0xFF9000 : 0xFFFF00;
        // Zone cells count from 1 and pixels from 0. The far corner is the last pixel inside the
        // zone, hence the - 1: at 6 pixels a cell, a zone at 1 with side 6 runs from 0 to 35.
        const int x0 = (z.x - 1) * s, y0 = (z.y - 1) * s, x1 = (z.x - 1 + side) * s - 1, y1 = (z.y - 1 + side) * s - 1;
        for (int x = x0; x <= x1; ++x) bmp.SetPixel(x, y0, plat::Color(c)), bmp.SetPixel(x, y1, plat::Color(c));
        for (int y = y0; y <= y1; ++y) bmp.SetPixel(x0, y, plat::Color(c)), bmp.SetPixel(x1, y, plat::Color(c));
    }
    bmp.SavePng(path);
}

}  // namespace tools::battle
