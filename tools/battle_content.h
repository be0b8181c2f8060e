#pragma once
// The battle content of the data folder: its readable sources (map drawings,
// the scenario table, the forces) and the three files built from them.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/scenario.h"

namespace tools::battle {

// --- Map drawings (tools/content/battles/maps/*.txt)
struct DrawnPort {
    char mark = 0;
    int x = 0, y = 0;  // 1-based cell
    bool major = false;
    bool allied = false;
};
struct HomeZone {
    int nation = 0, edge = 0, x = 0, y = 0;
};
struct PatrolZone {
    int x = 0, y = 0, size = 0;
};
struct MapDrawing {
    int id = 0;  // map numbers 10 * id (Allied player) and 10 * id + 5 (Axis player)
    std::string file;
    std::string title;
    int w = 0, h = 0;
    std::vector<std::string> rows;  // h rows of w characters
    std::vector<DrawnPort> ports;
    std::vector<HomeZone> homes;
    std::vector<PatrolZone> patrols;
    char At(int x, int y) const { return rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)]; }
    bool IsLand(int x, int y) const;
};
std::map<int, MapDrawing> ReadMapDrawings(const std::string& dir);
MapDrawing ParseMapDrawing(const std::string& text, const std::string& name, int id);

// The text of map file n drawn from a drawing (n mod 10: 0 Allied player, 5 Axis player).
std::string WriteMapFileText(const MapDrawing& d, int mapNo);

// --- A map file read back the way the game reads it.
struct MapZone {
    int size = 0, x = 0, y = 0;
    std::array<int, 5> links{};
    int nation = 0, port = 0;
};
struct MapPort {
    int x = 0, y = 0, owner = 0, cls = 0, zone = 0;
};
struct MapFile {
    int sx = 0, sy = 0;
    std::vector<std::uint16_t> cells = std::vector<std::uint16_t>(100 * 100, 0);
    std::vector<MapPort> ports;        // 1-based in the game; index 0 here is port 1
    std::vector<MapZone> zones;        // zones 1..26, index 0 is zone 1
    int zoneCount = 0;                 // mission zones
    int objectCount = 0;
    std::uint16_t& Cell(int x, int y) { return cells[static_cast<std::size_t>((x - 1) * 100 + (y - 1))]; }
    std::uint16_t Cell(int x, int y) const { return cells[static_cast<std::size_t>((x - 1) * 100 + (y - 1))]; }
    bool OnMap(int x, int y) const { return x >= 1 && y >= 1 && x <= sx && y <= sy; }
    bool Land(int x, int y) const;
    bool Sea(int x, int y) const { return OnMap(x, y) && !Land(x, y); }
};
// Reads a map file; majorPorts says whether codes 1 and 2 make major ports (an
// objective of kind 1 or 2). Throws plat::FileError when the text is broken.
MapFile ReadMapFileText(const std::string& text, const std::string& name, bool majorPorts);

// --- Scenario table and forces
struct FixedSpec {
    int heading = 0, x = 0, y = 0;
    std::vector<int> types;
};
struct BattleSource {
    TScenarioRec rec;
    FixedSpec fixed;
    int line = 0;
};
struct ForceGroup {
    int type1 = 0, count1 = 0, type2 = 0, count2 = 0;
};
using Force = std::vector<ForceGroup>;  // at most 20
struct Forces {
    std::map<int, Force> player, computer;
};

std::vector<BattleSource> ReadScenarioTable(const std::string& text, const std::string& name);
Forces ReadForceTable(const std::string& text, const std::string& name);

// The force file's two entries of a battle: key line and the 81 integers.
std::string ForceEntryText(int key, const std::string& label, const Force& f);
// Reads the entry for key the way the game does (first line whose first integer is the key).
bool FindForceEntry(const std::string& text, int key, Force& out);

// Fixed units placed on the map of a battle (fills rec.FixedUnits); throws when no room.
void PlaceFixedUnits(const MapFile& map, BattleSource& b);

// How many of the first three members of a garrison find a cell near the
// port zone at (zx, zy), walking the rows the set-up walks (off the map counts as land). seaFree(x, y) says
// whether a two-cell ship's bow fits at (x, y) with its stern above.
template <class SeaFree>
int GarrisonRoom(int zx, int zy, SeaFree seaFree) {
    int placed = 0;
    std::vector<std::pair<int, int>> used;
    const int starts[3][3] = {{zx + 1, zy + 1, 1}, {zx + 4, zy + 1, -1}, {zx + 1, zy + 4, 1}};
    for (const auto& s : starts) {
        for (int x = s[0]; x >= zx - 8 && x < zx + 14; x += s[2]) {
            bool taken = false;
            for (auto [ux, uy] : used) taken = taken || (ux == x && (uy == s[1] || uy == s[1] - 1 || uy + 0 == s[1] + 1));
            if (!taken && seaFree(x, s[1])) {
                used.push_back({x, s[1]});
                ++placed;
                break;
            }
        }
    }
    return placed;
}

// Renders a map file to a PNG, one colour per tile kind.
void RenderMapPng(const MapFile& map, const std::string& path, int cellPixels = 6);

}  // namespace tools::battle
