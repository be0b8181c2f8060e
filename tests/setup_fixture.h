/*
 * Builds a complete, repeatable battle input on disk and checks the battle made from it. The text
 * builders produce map, force and name files, and SetupFixture writes them before each test,
 * points GGameDir at them and fixes the clock, the random seed and the scenario. A test may then
 * replace a file or change a global, and only afterwards run the set-up, which fills the shared
 * unit, map, port and group tables. BattleInvariantProblems reads those tables back and
 * cross-checks them, and Joined turns its findings into one string to compare with "".
 */
#pragma once
// A tiny data folder for the set-up tests: a map, a force file, ship-name files
// and the two sea-texture sheets, written into a fresh temp folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "unit_slots.h"

namespace setup_test {

// An existing file is replaced, not appended to. The stream is a temporary, so the file is closed
// on return and can be read at once; binary mode keeps each newline a single byte.
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A name block of `names` names (10, 15 or 20) for class c: "<c>-<k>" padded to 16.
inline std::string NameBlock(int c, int names, const std::string& prefix = "") {
    char buf[32];
    std::string out;
    std::snprintf(buf, sizeof buf, "%4d", c);
    out += std::string(buf) + " header\n";
    for (int line = 1; line <= 4; ++line) {
        const bool repeat = (line == 3 && names >= 15) || (line == 4 && names >= 20);
        if (line <= 2 || repeat) {
            std::snprintf(buf, sizeof buf, "%4d", c);
        } else {
            std::snprintf(buf, sizeof buf, "%4d", 999);
        }
        out += buf;
        for (int k = 1; k <= 5; ++k) {
            std::string name = prefix + std::to_string(c) + "-" + std::to_string((line - 1) * 5 + k);
            // Pads a short name and cuts a long one, so a long prefix can lose the number that
            // tells names apart.
            name.resize(16, ' ');
            out += name;
        }
        out += "\n";
    }
    return out;
}

// Every name class of the built-in types, 20 names each.
inline std::string FullNameFile() {
    // Several types can share a name class; the set keeps one block per class, in ascending order.
    // GUnitTypes must be filled first, or the result is empty.
    std::set<int> classes;
    for (int t = 1; t <= 150; ++t) {
        if (GUnitTypes[t].Defined()) classes.insert(NameClassOfType(static_cast<std::uint8_t>(t)));
    }
    std::string out;
    for (int c : classes) out += NameBlock(c, 20);
    return out;
}

// The fixture map: 40 x 40 sea, a land strip in column 20 rows 30..40, a
// player port at (3, 30) with land around it, a computer major port at
// (30, 30) with land east of it, home zones for navies 1 (left edge) and 2 (right edge),
// a 12-cell patrol zone at (14, 8), a second at (26, 8), and the computer
// port's zone at (27, 27).
inline std::string FixtureMap() {
    std::string m = "40 40 size\n";
    auto cell = [&](int code, int x, int y) {
        m += "1 " + std::to_string(code) + " " + std::to_string(x) + " " + std::to_string(y) + " label\n";
    };
    for (int y = 30; y <= 40; ++y) cell(13, 20, y);
    // Ports are numbered in the order they appear here: this one is port 1 and the one at (30, 30)
    // is port 2, the number that ends zone 7's line.
    cell(3, 3, 30);
    for (int y = 28; y <= 32; ++y)
        for (int x = 1; x <= 2; ++x) cell(13, x, y);
    cell(2, 30, 30);
    for (int y = 28; y <= 32; ++y)
        for (int x = 31; x <= 33; ++x) cell(13, x, y);
    m += "0 0 0 0 end\n";
    m += "1 zones\n2\n3\n";
    m += "1 0 1 5 0 0 0 0 0 1 0\n";
    m += "2 4 35 5 0 0 0 0 0 2 0\n";
    m += "3 0 0 0 0 0 0 0 0 3 0\n";
    // One test finds this line by its exact text and swaps in another zone, so a change here must
    // be made there too.
    m += "4 0 0 0 0 0 0 0 0 4 0\n";
    m += "5 12 14 8 6 7 0 0 0 1 0\n";
    m += "6 12 26 8 5 7 0 0 0 1 0\n";
    m += "7 6 27 27 5 6 0 0 0 1 2\n";
    m += "0\n";
    return m;
}

// A force entry: key line, then the unused integer and 20 groups.
inline std::string ForceEntry(int key, const std::vector<std::array<int, 4>>& groups) {
    std::string s = std::to_string(key) + " entry\n0";
    for (int g = 0; g < 20; ++g) {
        // Each group is first type, first count, second type, second count. Missing groups become
        // zeros and those past the twentieth are dropped.
        const std::array<int, 4> v = g < static_cast<int>(groups.size()) ? groups[g] : std::array<int, 4>{0, 0, 0, 0};
        for (int x : v) s += " " + std::to_string(x);
        if (g % 5 == 4) s += "\n";
    }
    return s + "\n";
}

// The invariants every set-up battle keeps; one line per fault found.
inline std::vector<std::string> BattleInvariantProblems() {
    // Checks run both ways: first from each living unit to its map cell, then from each occupied
    // cell back to its unit, so both a lost unit and a leftover id show up.
    std::vector<std::string> out;
    auto bad = [&](std::uint16_t id, const std::string& what) { out.push_back("unit " + std::to_string(id) + ": " + what); };
    auto onMap = [](int x, int y) { return x >= 1 && y >= 1 && x <= GMapSizeX && y <= GMapSizeY; };
    if (GNOBROD > 89) out.push_back("GNOBROD " + std::to_string(GNOBROD));
    if (GComputerUnitCount > 100) out.push_back("GComputerUnitCount " + std::to_string(GComputerUnitCount));
    ForEachUnitSlot([&](int side, int, std::uint16_t id) {
        const TUnitRec& u = GUnits[id];
        if (u.Alive == 0) return;
        if (side == 0 && !IsPlayerUnitId(id)) bad(id, "player unit outside the player's slots");
        // X = 0 marks a unit that is not on the map, which only aircraft may be; the position
        // checks below would be meaningless for it.
        if (u.X == 0) {
            if (!IsAircraftType(u.TIP)) bad(id, "not on the map");
            return;
        }
        if (!onMap(u.X, u.Y)) {
            bad(id, "off the played map");
            return;
        }
        if (GMap(u.X, u.Y) != id) bad(id, "its cell holds " + std::to_string(GMap(u.X, u.Y)));
        // The answer lands in the shared GCellInfo, which the stern check further down overwrites
        // with another cell.
        DecodeMapCell(u.X, u.Y);
        const bool land = GCellInfo.Land != 0;
        if (IsAircraftType(u.TIP)) {
            // For aircraft ZONA holds the number of the base port, not of a zone.
            const int p = u.ZONA;
            if (p < 1 || p > PortCount()) {
                bad(id, "aircraft without a base");
            } else {
                const TPortRec& port = GPorts[p];
                if (port.Owner != side + 1) bad(id, "aircraft based at another side's port");
                // The base may be up to three cells away on each axis, diagonals included.
                if (std::abs(port.X - u.X) > 3 || std::abs(port.Y - u.Y) > 3) bad(id, "aircraft away from its base");
            }
            if (!land) bad(id, "aircraft not on land");
        } else if (IsPortArtilleryType(u.TIP)) {
            if (!land) bad(id, "port artillery not on land");
        } else if (land) {
            bad(id, "ship on land");
        }
        if (IsTwoCellType(u.TIP)) {
            // The stern has its own record, 100 ids above the bow, and lies one cell opposite the
            // heading: a bow 60203 at (16, 15) with heading 2 needs 60303 at (16, 14).
            const TUnitRec& s = GUnits[id + 100];
            int sx = u.X, sy = u.Y;
            switch (u.Heading) {
                case 0: sx -= 1; break;
                case 2: sy -= 1; break;
                case 4: sx += 1; break;
                case 6: sy += 1; break;
                default: bad(id, "two-cell ship on a diagonal heading"); break;
            }
            if (s.X != sx || s.Y != sy) bad(id, "stern not behind its bow");
            if (!onMap(s.X, s.Y) || GMap(s.X, s.Y) != id + 100) bad(id, "stern's cell does not hold it");
            if (onMap(s.X, s.Y)) {
                DecodeMapCell(s.X, s.Y);
                if (GCellInfo.Land != 0) bad(id, "stern on land");
            }
        }
    });
    // Scans 100 x 100 cells rather than the played size, so ids left beyond the edge of a smaller
    // map are found as well.
    for (int x = 1; x <= 100; ++x) {
        for (int y = 1; y <= 100; ++y) {
            const std::uint16_t v = GMap(x, y);
            if (!IsUnitId(v)) continue;
            const TUnitRec& u = GUnits[v];
            if (u.X != x || u.Y != y) out.push_back("cell " + std::to_string(x) + "," + std::to_string(y) + " holds ghost " + std::to_string(v));
            // POZADINA keeps what the cell held before the unit came; a unit id there would be put
            // back on the map when this unit moves away.
            if (IsUnitId(u.POZADINA)) out.push_back("unit " + std::to_string(v) + " stands on another unit");
            // Ids 60101 to 60200 and those above 60300 are sterns; whether the ship lives is read
            // from the bow's record, 100 lower.
            const bool stern = (v > 60100 && v <= 60200) || v > 60300;
            if (GUnits[stern ? v - 100 : v].Alive == 0) out.push_back("cell holds dead unit " + std::to_string(v));
        }
    }
    for (int g = 1; g <= GGroupCount; ++g) {
        const TGroupRec& group = GGroups[g];
        int members = 0;
        // Slots are 1 to 4 and 0 means empty. Gaps are accepted, but ShipCount must equal the
        // number of filled slots.
        for (int m = 1; m <= 4; ++m) {
            const std::uint16_t id = group.BRODOVI[m];
            if (id == 0) continue;
            ++members;
            // The range test comes first so that a wild id is reported and not used to index
            // GUnits.
            if (id <= ComputerUnitBase || id > ComputerUnitBase + 100) out.push_back("group member " + std::to_string(id));
            else if (GUnits[id].GRUPA != g || GUnits[id].Alive == 0) out.push_back("group " + std::to_string(g) + " holds " + std::to_string(id));
        }
        if (members != group.ShipCount) out.push_back("group " + std::to_string(g) + " counts " + std::to_string(group.ShipCount));
    }
    return out;
}

// No lines give "", so a failed comparison prints every problem at once.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// A derived fixture should call this SetUp first and then override files, scenario fields or the
// clock, as its own values would otherwise be overwritten.
class SetupFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    // Starts at 1000 and moves on by 1 with every reading, so clock-based seeds repeat from run to
    // run.
    plat::TestClock clock{1000, 1};

    void SetUp() override {
        // Must come before FullNameFile, which reads the type table.
        InitUnitTypes();
        GGameMode = gmMission;
        ResetBattleState();
        // The process id and test name keep tests running in parallel processes out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("setup_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GGameDir = dir.string();
        const std::string names = FullNameFile();
        for (const char* f : {"F30_NUSA.TXT", "F30_NGER.TXT", "F30_NBRI.TXT", "F30_NJAP.TXT"}) {
            WriteText(dir / "BAZE" / "IME" / f, names);
        }
        WriteText(dir / "BAZE" / "ZEM" / "F1_OST.TXT", FixtureMap());
        // Entry 10 is the player's and 11 the computer's: scenario code 10 plus the side. They
        // give 2 + 1 + 1 = 4 player units and 2 + 1 + 3 + 1 + 1 = 8 computer units in five groups,
        // totals the tests expect.
        WriteForces(ForceEntry(10, {{40, 2, 0, 0}, {56, 1, 80, 1}}) +
                    ForceEntry(11, {{40, 2, 0, 0}, {56, 1, 0, 0}, {20, 3, 0, 0}, {80, 1, 0, 0}, {10, 1, 0, 0}}));
        std::filesystem::create_directories(dir / "BMP");
        plat::Bitmap(42, 42).SaveToFile((dir / "BMP" / "0.BMP").string());
        plat::Bitmap(1445, 43).SaveToFile((dir / "BMP" / "MR_TEX.BMP").string());
        plat::SetClock(&clock);
        plat::RandSeed = 12345;
        // Clears whatever an earlier test set in the global scenario before the few needed fields
        // are filled.
        GScenario = TScenarioRec{};
        GScenario.Code = 10;
        GScenario.MapNo = 1;
        GScenario.Theatre = 1;
        GPlayerNation = naUSA;
        GComputerNation = naGermany;
        GMapNumber = 1;
    }
    void TearDown() override {
        // The installed clock is a member of the fixture, so the pointer must be dropped before
        // the object is destroyed.
        plat::SetClock(nullptr);
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ResetBattleState();
    }
    // Replaces the whole force file, default entries included, so the text must hold an entry for
    // each side the test relies on.
    void WriteForces(const std::string& text) { WriteText(dir / "BAZE" / "TAKT.TXT", text); }
    void WriteMap(const std::string& text) { WriteText(dir / "BAZE" / "ZEM" / "F1_OST.TXT", text); }
};

}  // namespace setup_test
