/*
 * Turns a map text into cells, ports and zones. Both loaders run StartRead and ReadMap inside
 * RunReader, which turns a failure into a message and a false result. ReadMap takes the size, then
 * the cell lines, which also build the port list, then the zones, whose port numbers are checked
 * against that list. GObjectives must be set beforehand, because it decides how ports are classed.
 */
#include "data/map_file.h"

#include <functional>
#include <optional>

#include "data/game_state.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace {

struct TLinePoint {
    int x = 0;
    int y = 0;
};
// Survives from one cell line to the next, so other lines may stand between the two ends of a land
// line.
std::optional<TLinePoint> gPendingLinePoint;

constexpr std::uint16_t kLandLineCode = 37000;

[[noreturn]] void Bad(const plat::TextReader& in, const std::string& what, long value) {
    throw plat::FileError(in.Name() + " line " + std::to_string(in.Line()) + ": " + what + " " +
                          std::to_string(value) + " out of range");
}

// The check is made on the long value, before callers narrow it to a byte; 300 would otherwise be
// stored as 44.
long ReadIn(plat::TextReader& in, const char* what, long lo, long hi) {
    const long v = in.ReadInt();
    if (v < lo || v > hi) Bad(in, what, v);
    return v;
}

// The limit is the 100 x 100 layer, not the played size, so a cell outside the played part is
// accepted.
void CheckCell(const plat::TextReader& in, long x, long y) {
    if (x < 1 || x > 100) Bad(in, "column", x);
    if (y < 1 || y > 100) Bad(in, "row", y);
}

// True when either objective is about conquering or defending ports; only then do major ports keep
// their class.
bool MajorPortsMatter() {
    for (int i = 1; i <= 2; ++i) {
        const std::uint8_t k = GObjectives[i].Kind;
        if (k == okConquerPorts || k == okDefendPorts) return true;
    }
    return false;
}

// GPorts[0].X is the port count, so records start at 1. The limit is tested before the new record
// is touched, and the count is raised last.
void AddPort(const plat::TextReader& in, int x, int y, int owner, int portClass) {
    const int count = PortCount();
    if (count >= kMaxPorts) Bad(in, "port", count + 1);
    TPortRec& p = GPorts[count + 1];
    p.X = static_cast<std::uint8_t>(x);
    p.Y = static_cast<std::uint8_t>(y);
    p.Owner = static_cast<std::uint8_t>(owner);
    p.StartOwner = static_cast<std::uint8_t>(owner);
    p.Class = static_cast<std::uint8_t>(portClass);
    p.TakenBySide1 = (portClass == 1 && owner == 1) ? 1 : 0;
    GPorts[0].X = static_cast<std::uint8_t>(count + 1);
}

// Codes that match no branch are skipped without checking their coordinates.
void ApplyCellLine(const plat::TextReader& in, long code, long x, long y) {
    // Codes 58 and 59 would be cell values 60000 and 60100, which are unit ids:
    // they place nothing.
    if (code >= 1 && code <= 7) {
        CheckCell(in, x, y);
        // Without a port objective a major port becomes an ordinary one of the same owner: code 1
        // turns into 3, giving cell 3900 and, through code - 2, owner 1 with class 2.
        if ((code == 1 || code == 2) && !MajorPortsMatter()) code += 2;
        GMap(x, y) = static_cast<std::uint16_t>((code + 36) * 100);
        if (code == 1 || code == 2) AddPort(in, static_cast<int>(x), static_cast<int>(y), static_cast<int>(code), 1);
        if (code == 3 || code == 4) AddPort(in, static_cast<int>(x), static_cast<int>(y), static_cast<int>(code - 2), 2);
    } else if (code >= 8 && code <= 12) {
        CheckCell(in, x, y);
        // Codes 8 to 12 give 37000 to 51800, whose tiles 370 to 518 pass IsLandTile (370 / 37 =
        // 10, 518 / 37 = 14).
        GMap(x, y) = static_cast<std::uint16_t>((code + 2) * 3700);
    } else if (code >= 13 && code <= 57) {
        CheckCell(in, x, y);
        // Codes 13 to 57 give 55500 to 59900, still land and still below the first unit id.
        GMap(x, y) = static_cast<std::uint16_t>((code + 542) * 100);
    } else if (code == 60) {
        CheckCell(in, x, y);
        AddMapLineEndpoint(static_cast<int>(x), static_cast<int>(y));
    } else if (code >= 101 && code <= 120) {
        CheckCell(in, x, y);
        GMap(x, y) = static_cast<std::uint16_t>((code - 100) * 100);
        // Stops at 255 so that the byte cannot wrap to 0.
        if (GMapObjectCount < 255) ++GMapObjectCount;
    }
}

void ReadMap(plat::TextReader& in) {
    const long sx = in.ReadInt();
    const long sy = in.ReadInt();
    if (sx < 1 || sx > 100) Bad(in, "map width", sx);
    if (sy < 1 || sy > 100) Bad(in, "map height", sy);
    in.ReadLn();
    GFileMapSizeX = static_cast<std::uint8_t>(sx);
    GFileMapSizeY = static_cast<std::uint8_t>(sy);
    GMapSizeX = static_cast<std::int32_t>(sx);
    GMapSizeY = static_cast<std::int32_t>(sy);

    for (;;) {
        const long kind = in.ReadInt();
        const long code = in.ReadInt();
        const long x = in.ReadInt();
        const long y = in.ReadInt();
        in.ReadString(10);
        in.ReadLn();
        // Tested only after the whole line is consumed, so the closing line also needs four
        // numbers, and the zone section starts on a fresh line.
        if (kind == 0) break;
        if (kind == 1) ApplyCellLine(in, code, x, y);
    }

    ReadZoneRecords(in);

    const int ports = PortCount();
    for (int z = kHomeZones + 1; z <= kHomeZones + GZoneCount; ++z) {
        const TZoneRec& zone = GZones[z];
        // Only a zone of size 6 claims its port. If two such zones name the same port, the higher
        // index wins.
        if (zone.Size == 6 && zone.Port >= 1) GPorts[zone.Port].Zone = static_cast<std::uint8_t>(z);
    }
    // Only an escort's target port is read as a port; other kinds ignore the field.
    for (int i = 1; i <= 2; ++i) {
        const TObjectiveRec& o = GObjectives[i];
        if (o.Kind == okEscort && (o.PortNo < 1 || o.PortNo > ports)) Bad(in, "objective port", o.PortNo);
    }
}

// The text is opened inside the body, so a file that cannot be opened ends the same way as a bad
// value. Nothing is rolled back.
bool RunReader(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const plat::GameError&) {
        ShowDataMessage("FATAL ERROR LOADING FILE");
        return false;
    }
}

// GMap is left alone: cells the text does not name keep their earlier values. Zone records are
// cleared later, by ReadZoneRecords.
void StartRead() {
    GPorts.Fill(TPortRec{});
    GMapObjectCount = 0;
    GZoneCount = 0;
    gPendingLinePoint.reset();
}

}  // namespace

std::string MapFilePath(std::uint16_t n) {
    return plat::GamePath(GGameDir, "/BAZE/ZEM/F" + std::to_string(n) + "_OST.TXT");
}

void ClearMapLineEndpoints() { gPendingLinePoint.reset(); }

// Points with the same column and different rows fill that column; any other pair fills the first
// point's row, ignoring the second row number. The loops count upward, so the upper or left end
// must come first: (5,3) then (5,6) fills rows 3 to 6 of column 5. The same point twice fills one
// cell.
void AddMapLineEndpoint(int x, int y) {
    if (!gPendingLinePoint) {
        gPendingLinePoint = TLinePoint{x, y};
        return;
    }
    const TLinePoint p1 = *gPendingLinePoint;
    gPendingLinePoint.reset();
    if (p1.x == x && p1.y != y) {
        for (int row = p1.y; row <= y; ++row) GMap(p1.x, row) = kLandLineCode;
    } else {
        for (int col = p1.x; col <= x; ++col) GMap(col, p1.y) = kLandLineCode;
    }
}

// Every zone is blanked first, so an index the text omits stays at size 0 with nation 1. PortCount
// must already be final, as it bounds the port field.
void ReadZoneRecords(plat::TextReader& in) {
    for (int z = 1; z <= kMaxZones; ++z) {
        TZoneRec& zone = GZones[z];
        zone.Size = 0;
        zone.X = 0;
        zone.Y = 0;
        zone.Links.Fill(0);
        zone.Nation = 1;
        zone.Port = 0;
    }
    // Skips three lines, each of which must begin with a number.
    for (int i = 0; i < 3; ++i) {
        in.ReadInt();
        in.ReadLn();
    }
    int highest = 0;
    for (;;) {
        const long index = ReadIn(in, "zone index", 0, kMaxZones);
        if (index == 0) break;
        TZoneRec& zone = GZones[index];
        zone.Size = static_cast<std::uint8_t>(ReadIn(in, "zone size", 0, 100));
        zone.X = static_cast<std::uint8_t>(ReadIn(in, "zone column", 0, 100));
        zone.Y = static_cast<std::uint8_t>(ReadIn(in, "zone row", 0, 100));
        for (int k = 1; k <= 5; ++k) zone.Links[k] = static_cast<std::uint8_t>(ReadIn(in, "zone link", 0, kMaxZones));
        zone.Nation = static_cast<std::uint8_t>(ReadIn(in, "zone nation", 0, 4));
        zone.Port = static_cast<std::uint8_t>(ReadIn(in, "zone port", 0, PortCount()));
        in.ReadLn();
        if (index > highest) highest = static_cast<int>(index);
        // Derived from the highest index, not from the number of lines, so gaps are counted and
        // lines may come in any order.
        GZoneCount = static_cast<std::uint8_t>(highest > kHomeZones ? highest - kHomeZones : 0);
    }
}

// Map 0 returns before StartRead, so the ports and counts of an earlier map stay.
bool LoadMapFile(std::uint16_t n) {
    if (n == 0) return true;
    return RunReader([n] {
        StartRead();
        plat::TextReader in(MapFilePath(n));
        ReadMap(in);
    });
}

bool LoadMapText(const std::string& text, const std::string& name) {
    return RunReader([&] {
        StartRead();
        plat::TextReader in(text, name);
        ReadMap(in);
    });
}
