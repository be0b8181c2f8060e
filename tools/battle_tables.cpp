/*
 * Reads the two hand-written tables, battles and forces, into records, and converts forces to and
 * from the text of the force file. Both readers go line by line, skip blank and # lines, and stop
 * at the first broken one with an exception, so a caller never gets half a table. Fixed units are
 * only parsed here; their final cells are found later by PlaceFixedUnits, which needs the map.
 * ForceEntryText and FindForceEntry describe the same layout from two sides and have to change
 * together.
 */
#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/error.h"
#include "platform/text_fields.h"
#include "platform/text_file.h"
#include "tools/battle_content.h"

namespace tools::battle {

namespace {

// Since this never returns, Nation can end with a call to it and needs no return value after it.
[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
    throw plat::FileError(name + ":" + std::to_string(line) + ": " + what);
}

using plat::Split;
using plat::Trim;

// An empty field gives an empty list, not an error. Callers therefore check the count or use
// at(0), which throws when nothing is there.
std::vector<int> Ints(const std::string& s, const std::string& name, int line) {
    std::istringstream in(s);
    std::vector<int> v;
    std::string tok;
    while (in >> tok) {
        const std::optional<long> x = plat::ParseInt(tok);
        if (!x) Fail(name, line, "not a number: " + tok);
        v.push_back(static_cast<int>(*x));
    }
    return v;
}

int Nation(const std::string& s, const std::string& name, int line) {
    if (s == "US") return 1;
    if (s == "GER") return 2;
    if (s == "GB") return 3;
    if (s == "JAP") return 4;
    Fail(name, line, "unknown navy: " + s);
}

// The check comes before the cast because 256 would otherwise quietly become 0.
std::uint8_t B(int v, const std::string& name, int line) {
    if (v < 0 || v > 255) Fail(name, line, "value out of byte range: " + std::to_string(v));
    return static_cast<std::uint8_t>(v);
}

// A dash means no special ship and leaves both outputs untouched, so they must hold their defaults
// before the call.
void ParseSpecial(const std::string& s, plat::ShortString<15>& nameOut, std::uint8_t& typeOut, const std::string& name,
                  int line) {
    if (s == "-") return;
    // The last colon splits the field, so a name may contain colons itself: "A:B:60" gives the
    // name A:B and type 60.
    const auto colon = s.rfind(':');
    if (colon == std::string::npos) Fail(name, line, "special ship needs Name:type");
    const std::string shipName = Trim(s.substr(0, colon));
    if (shipName.empty() || shipName.size() > 15) Fail(name, line, "special name must have 1 to 15 characters");
    nameOut = shipName;
    typeOut = B(Ints(s.substr(colon + 1), name, line).at(0), name, line);
}

}  // namespace

std::vector<BattleSource> ReadScenarioTable(const std::string& text, const std::string& name) {
    std::vector<BattleSource> out;
    int n = 0;
    for (const std::string& raw : plat::TextLines(text)) {
        ++n;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const auto f = Split(line, '|');
        BattleSource b;
        b.line = n;
        TScenarioRec& r = b.rec;
        // Counts the records stored so far, battles and campaigns together but no comment lines.
        // Inserting a line shifts the numbers of all records after it, and with them the first
        // check word of the battles.
        r.RecordNo = static_cast<std::uint16_t>(out.size() + 1);
        if (f.size() < 3) Fail(name, n, "too few fields");
        r.Code = B(Ints(f[1], name, n).at(0), name, n);
        r.Name = f[2];
        if (f[2].size() > 25) Fail(name, n, "name too long");
        // A campaign uses only its nation and up to 16 mission codes. It leaves the loop body
        // early, so objective, map and check words keep their defaults.
        if (f[0] == "C") {
            if (f.size() != 5) Fail(name, n, "a campaign line has five fields");
            r.Mode = 3;
            r.PlayerNation = static_cast<std::uint8_t>(Nation(f[3], name, n));
            const auto codes = Ints(f[4], name, n);
            if (codes.size() > 16) Fail(name, n, "more than 16 campaign missions");
            for (std::size_t i = 0; i < codes.size(); ++i) r.CampaignMissions[i] = B(codes[i], name, n);
            out.push_back(b);
            continue;
        }
        if (f[0] != "M" && f[0] != "D") Fail(name, n, "mode must be M, D or C");
        if (f.size() != 14) Fail(name, n, "a battle line has fourteen fields");
        r.Mode = f[0] == "M" ? 2 : 1;
        const auto nations = Split(f[3], ' ');
        std::istringstream ns(f[3]);
        std::string pn, en;
        // A missing second navy leaves an empty string, which Nation then refuses.
        ns >> pn >> en;
        r.PlayerNation = static_cast<std::uint8_t>(Nation(pn, name, n));
        r.EnemyNation = static_cast<std::uint8_t>(Nation(en, name, n));
        const auto mt = Ints(f[4], name, n);
        if (mt.size() != 2) Fail(name, n, "map and theatre");
        r.MapNo = static_cast<std::uint16_t>(mt[0]);
        r.Theatre = B(mt[1], name, n);
        r.StartPP = static_cast<std::uint16_t>(Ints(f[5], name, n).at(0));
        const auto pd = Ints(f[6], name, n);
        if (pd.size() != 2) Fail(name, n, "port defence and kinds");
        r.PortDefence = static_cast<std::uint16_t>(pd[0]);
        r.PortDefenceKinds = B(pd[1], name, n);
        r.PortAttackInterval = B(Ints(f[7], name, n).at(0), name, n);
        r.PurchaseRestriction = B(Ints(f[8], name, n).at(0), name, n);
        const auto o = Ints(f[9], name, n);
        if (o.size() != 8) Fail(name, n, "objective has eight numbers");
        TObjectiveRec& ob = r.Objective1;
        ob.Kind = B(o[0], name, n);
        ob.MajorLimit = B(o[1], name, n);
        ob.VictoryLimit = B(o[2], name, n);
        ob.MinorLimit = B(o[3], name, n);
        ob.UnitType = B(o[4], name, n);
        ob.UnitCount = B(o[5], name, n);
        ob.PortNo = B(o[6], name, n);
        ob.TurnLimit = B(o[7], name, n);
        ParseSpecial(f[10], r.SpecialName1, r.SpecialType1, name, n);
        ParseSpecial(f[11], r.SpecialName2, r.SpecialType2, name, n);
        const auto sp = Ints(f[12], name, n);
        if (sp.size() != 2) Fail(name, n, "two spread classes");
        r.SpreadClass1 = B(sp[0], name, n);
        r.SpreadClass2 = B(sp[1], name, n);
        // The field reads heading, cell, types: "2 30,40 55 55" means heading 2, cell 30,40 and
        // two units of type 55. A dash leaves the list of types empty, and PlaceFixedUnits then
        // does nothing.
        if (f[13] != "-") {
            std::istringstream fs(f[13]);
            std::string pos;
            fs >> b.fixed.heading >> pos;
            const auto comma = pos.find(',');
            if (!fs || comma == std::string::npos) Fail(name, n, "fixed units: heading x,y types");
            const std::optional<long> x = plat::ParseInt(std::string_view(pos).substr(0, comma));
            const std::optional<long> y = plat::ParseInt(std::string_view(pos).substr(comma + 1));
            if (!x || !y) Fail(name, n, "fixed units: heading x,y types");
            b.fixed.x = static_cast<int>(*x);
            b.fixed.y = static_cast<int>(*y);
            int t;
            while (fs >> t) b.fixed.types.push_back(t);
            // The same limit of six as in PlaceFixedUnits, reported here with the line of the
            // table.
            if (b.fixed.types.empty() || b.fixed.types.size() > 6) Fail(name, n, "one to six fixed units");
        }
        // Both check words are sums over fields set above, so they have to come last. Map 120 in
        // record 3 gives 120 * 7 + 3 * 13 = 879; limits of 2, 1 and 4 give 6 + 5 + 28 = 39. Larger
        // sums wrap at 16 bits.
        r.CheckWord1 = static_cast<std::uint16_t>(r.MapNo * 7u + r.RecordNo * 13u);
        r.CheckWord2 = static_cast<std::uint16_t>(ob.MajorLimit * 3u + ob.VictoryLimit * 5u + ob.MinorLimit * 7u);
        out.push_back(b);
    }
    return out;
}

Forces ReadForceTable(const std::string& text, const std::string& name) {
    Forces out;
    int n = 0;
    for (const std::string& raw : plat::TextLines(text)) {
        ++n;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int code = 0;
        std::string side;
        ls >> code >> side;
        if (!ls || (side != "P" && side != "C")) Fail(name, n, "expected: code P|C groups");
        Force& f = side == "P" ? out.player[code] : out.computer[code];
        // The lookup creates an empty entry for a new battle. As a line without groups is refused
        // below, an entry with content means that this side was already given.
        if (!f.empty()) Fail(name, n, "second force line for a side");
        std::string tok;
        while (ls >> tok) {
            ForceGroup g;
            // A group is one or two types with their counts: "50x2+61x1" is two of type 50 and one
            // of type 61. Without the plus, the second pair stays 0.
            const auto parts = Split(tok, '+');
            if (parts.size() > 2) Fail(name, n, "a group holds at most two types: " + tok);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const auto x = parts[i].find('x');
                if (x == std::string::npos) Fail(name, n, "expected type x count: " + tok);
                const std::optional<long> t = plat::ParseInt(std::string_view(parts[i]).substr(0, x));
                const std::optional<long> c = plat::ParseInt(std::string_view(parts[i]).substr(x + 1));
                // FindForceEntry keeps one byte of each number, so a larger one would come back
                // changed. A 0 is refused because it marks an unused slot.
                if (!t || !c || *t < 1 || *t > 255 || *c < 1 || *c > 255) Fail(name, n, "bad type or count: " + tok);
                (i == 0 ? g.type1 : g.type2) = static_cast<int>(*t);
                (i == 0 ? g.count1 : g.count2) = static_cast<int>(*c);
            }
            f.push_back(g);
        }
        // An entry has 20 slots, and ForceEntryText would drop the groups beyond them.
        if (f.empty() || f.size() > 20) Fail(name, n, "a force has 1 to 20 groups");
    }
    return out;
}

std::string ForceEntryText(int key, const std::string& label, const Force& f) {
    std::ostringstream o;
    o << key << ' ' << label << "\r\n0";
    // All 20 slots are written, the unused ones as zeros, so that with the leading 0 each entry
    // has 1 + 20 * 4 = 81 integers.
    for (std::size_t g = 0; g < 20; ++g) {
        const ForceGroup v = g < f.size() ? f[g] : ForceGroup{};
        o << ' ' << v.type1 << ' ' << v.count1 << ' ' << v.type2 << ' ' << v.count2;
    }
    o << "\r\n";
    return o.str();
}

// Gives back 20 groups whenever the key is found, the unused ones as zeros, so the result can be
// longer than the force that was written. If the key is not found, out is left empty.
bool FindForceEntry(const std::string& text, int key, Force& out) {
    // The game compares the first integer of each line with the key, then reads
    // 81 integers across line ends.
    plat::TextReader r(text, "TAKT.TXT");
    out.clear();
    while (!r.Eof()) {
        const long first = r.ReadInt();
        r.ReadLn();
        // Data lines are compared as well, and those of ForceEntryText begin with 0, so 0 cannot
        // serve as a key.
        if (first != key) continue;
        // The leading integer of the entry is read only to step over it; the groups start after
        // it.
        r.ReadInt();
        for (int g = 0; g < 20; ++g) {
            ForceGroup v;
            v.type1 = static_cast<int>(r.ReadInt() & 255);
            v.count1 = static_cast<int>(r.ReadInt() & 255);
            v.type2 = static_cast<int>(r.ReadInt() & 255);
            v.count2 = static_cast<int>(r.ReadInt() & 255);
            out.push_back(v);
        }
        return true;
    }
    return false;
}

}  // namespace tools::battle
