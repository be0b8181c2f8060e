#pragma once
// The map file "/BAZE/ZEM/F<n>_OST.TXT": played size, cell lines (tiles, ports,
// land lines, map objects), then the zone section.
//
// Accepted values (anything else is a load error): map size 1..100 each way;
// cell coordinates 1..100 on every Kind-1 line that places something; at most
// 25 ports; zone index 0..26 (0 ends the section); zone Size, X, Y 0..100;
// Links 0..26; Nation 0..4; Port 0 (none) or 1..port count. An escort
// objective (kind 4) must name one of the map's ports; other kinds may hold
// anything in PortNo.
#include <cstdint>
#include <string>

namespace plat {
class TextReader;
}

// Reads map n into GMap, GPorts, the zone headers, GZoneCount and
// GMapObjectCount. n = 0 does nothing and succeeds. On any error it shows
// "FATAL ERROR LOADING FILE", keeps what it had read, and returns false so the
// caller can stop setting up the battle.
bool LoadMapFile(std::uint16_t n);
// The path of map n.
std::string MapFilePath(std::uint16_t n);
// One point of a straight land line: every second point closes the pair.
void AddMapLineEndpoint(int x, int y);
// Drops a pending first point.
void ClearMapLineEndpoints();
// The zone section; raises FileError on a bad value.
void ReadZoneRecords(plat::TextReader& in);
// Reads a whole map from text already in memory (the fuzzer, tests). Same
// results and message as LoadMapFile.
bool LoadMapText(const std::string& text, const std::string& name);
