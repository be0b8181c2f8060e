/*
 * Supplies the names shown for ports, using the scenario's theatre to pick a set of place names.
 * GetPlaceName is the strict lookup and raises a range error on a bad theatre or index.
 * GetPortLabel tests the same limits before calling it and falls back to the port's coordinates,
 * so it can label ports that have no name.
 */
#include "data/place_names.h"

#include "data/game_state.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "platform/error.h"

namespace {

// Sets 1..5 are radio-alphabet words, the rest places by theatre.
constexpr const char* kPlaceNames[kPlaceNameSets][kPlaceNamesPerSet] = {
    {"Alfa", "Bravo", "Charlie", "Delta", "Echo", "Baker", "Fox", "Golf", "", ""},
    {"Fox", "Golf", "Hotel", "India", "Juliet", "Jig", "Lima", "King", "", ""},
    {"Lima", "King", "Nan", "Mike", "Oscar", "Papa", "Queen", "Romeo", "", ""},
    {"Queen", "Romeo", "Roger", "Sierra", "Sugar", "Tango", "Victor", "Whiskey", "", ""},
    {"Victor", "Whiskey", "Yankee", "Zulu", "Uncle", "Zebra", "Alfa", "Bravo", "", ""},
    {"Livorno", "Venice", "Vieste", "Salerno", "Arbatax", "Messina", "", "", "", ""},
    {"Weymouth", "Newport", "Brighton", "Cherbourg", "Dieppe", "Calais", "", "", "", ""},
    {"Singapore", "Kuala Lumpur", "", "Baharu", "", "", "", "", "", ""},
    {"Tokio", "Philipines", "Brisbane", "Saipan", "Guadalcanal", "Tarawa", "Midway", "Hawai", "Samoa", "Los Angeles"},
    {"Guimaras", "Leyte", "Princesa", "Zamboanga", "Butuan", "Mindanao", "", "", "", ""},
    {"Pearl Harbou", "Honolulu", "Wailuku", "Hilo", "Mauna", "", "", "", "", ""},
    {"Spit", "Sand Island", "Eastern Isle", "", "", "", "", "", "", ""},
    {"Tokio", "Philipines", "Brisbane", "Saipan", "Guadalcanal", "Tarawa", "Wake", "Tuvalu", "Truk", "Auckland"},
    {"Kama Rock", "Kitano", "Tachiva", "Mingami", "Tobishi", "", "", "", "", ""},
    {"Midway", "Hawai", "San Francisc", "Los Angeles", "Guadalajara", "Samoa", "", "", "", ""},
    {"Moresby", "Rabaul", "Guadalcanal", "Cape York", "Brisbane", "Sydney", "Auckland", "", "", ""},
    {"Sapporo", "Hokkaido", "Sendai", "Akita", "Fukuoka", "Tokio", "Okinawa", "", "", ""},
};

}  // namespace

// Table slots without a name come back as an empty string, which callers must handle. Theatre and
// i count from 1, the table from 0.
std::string GetPlaceName(std::uint8_t i) {
    const int set = GScenario.Theatre;
    if (set < 1 || set > kPlaceNameSets) plat::ThrowRangeError(set, 1, kPlaceNameSets);
    if (i < 1 || i > kPlaceNamesPerSet) plat::ThrowRangeError(i, 1, kPlaceNamesPerSet);
    return kPlaceNames[set - 1][i - 1];
}

// The label depends on GPorts, GMapObjectCount and GScenario, so the map must be loaded first.
std::string GetPortLabel(std::uint8_t i) {
    const TPortRec& port = GPorts[i];
    const std::string prefix = port.Class == 1 ? "Major Port " : "Port ";
    const std::string coordinates = prefix + std::to_string(port.X) + "-" + std::to_string(port.Y);
    // Only the first half of the object count gets names, rounded down: with 9 objects, ports 1 to
    // 4 may be named and port 5 shows its cell.
    if (i > GMapObjectCount / 2) return coordinates;
    // Ports past the table, or in a theatre without a set, are named by their cell.
    const int set = GScenario.Theatre;
    if (i < 1 || i > kPlaceNamesPerSet || set < 1 || set > kPlaceNameSets) return coordinates;
    const std::string name = GetPlaceName(i);
    // Theatre 8 has no third name, so an ordinary port 3 at column 12, row 40 is labelled "Port
    // 12-40".
    return name.empty() ? coordinates : prefix + name;
}
