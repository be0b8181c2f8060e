/*
 * Writes a battle to a file of equal-sized slots and reads it back. The fixed slots come first, in
 * the order general values, objective and score, losses, campaign, ports, last-seen marks; then
 * the units follow, player before computer. Saving encodes straight from the globals. Loading
 * works in stages: the slots are parsed into TSavedState, the scenario and map are read and
 * compared with them, and only then does Apply change the game. A failed check throws and the
 * former scenario and map are put back, so the encoder and the parser must agree on each offset.
 */
#include "data/saved_game.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/last_seen_marks.h"
#include "data/losses.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/set_up_hooks.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace {

// Lies above the 60000 limit of terrain codes, so it cannot be mistaken for a code rebuilt from a
// mark.
constexpr std::uint16_t kNoMark = 65000;
// The losses table is 204 bytes (count byte and 101 entries) in 17 chunks of 12.
constexpr int kLossSlots = 17;
constexpr int kLossBytes = 204;
// Where the 12 bytes of a chunk lie within a slot; the order matters, as entry k takes byte 12 * i
// + k. Byte 15 of the table, the side of loss 7, is in chunk 1 at offset 29.
constexpr std::array<int, 12> kLossChunkOffsets = {2, 3, 23, 29, 40, 42, 50, 36, 37, 53, 54, 22};
// Two ports share a slot, which gives room for 26; the second half of the last slot stays unused
// with 25 ports.
constexpr int kPortSlots = 13;
// The first slot carries the count, the other 29 one mark each.
constexpr int kMarkSlots = 30;

void Put8(TSaveSlot& s, int off, std::uint8_t v) { s[off] = v; }
// Low byte first: 3700 is stored as 0x74, 0x0E. Stern slots are written with this and read back by
// DecodeUnitRecord, so the order must match that of ByteReader::U16.
void Put16(TSaveSlot& s, int off, std::uint16_t v) {
    s[off] = static_cast<std::uint8_t>(v & 0xFF);
    s[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint8_t Get8(const TSaveSlot& s, int off) { return s[off]; }
std::uint16_t Get16(const TSaveSlot& s, int off) {
    return static_cast<std::uint16_t>(s[off] | (s[off + 1] << 8));
}

// Decides on both sides whether a stern slot follows a unit. A change here makes existing files
// fall out of step.
bool IsTwoCellTypeId(std::uint8_t type) { return type >= 50 && type <= 79; }
// The bound is tested first because a type byte from the file may lie outside GUnitTypes.
bool KnownType(std::uint8_t type) { return type <= 150 && GUnitTypes[type].Defined(); }

// Cell codes keep no move-range mark and no corner pieces in a file: both are
// drawn again when the battle window sets the loaded battle up, so a saved one
// would count twice.
std::uint16_t StoredCellCode(std::uint16_t code) {
    // Values from 60000 up are not terrain codes and have no tile and tens to take apart.
    if (code >= 60000) return code;
    int tens = CellTens(code);
    // Tens of 5 to 9 become 0 to 4 and the last digit is dropped: tile 37 with tens 7 is stored as
    // 3720.
    if (tens >= 5) tens -= 5;
    return static_cast<std::uint16_t>(CellTile(code) * 100 + tens * 10);
}

// Does not return, so code after a check can rely on the value being in range.
[[noreturn]] void Refuse(const std::string& why) { throw plat::GameError("This saved game cannot be loaded: " + why); }

// The values of the fixed slots, read but not yet taken over.
struct TSavedState {
    std::uint8_t mode = 0, turn = 0, groupCount = 0, recordNo = 0, difficulty = 0, scenarioCode = 0;
    std::uint8_t playerNation = 0, computerNation = 0, playerCount = 0, computerCount = 0;
    std::int32_t playerPP = 0;
    std::uint16_t computerPP = 0, mapNumber = 0;
    std::uint8_t counter = 0;
    std::uint16_t score = 0, computerSpent = 0;
    std::array<std::uint8_t, kLossBytes> losses{};
    TCampaignRec campaign;
    struct Port {
        // False leaves the port as the map file set it.
        bool saved = false;
        std::uint8_t owner = 0, startOwner = 0, cls = 0, taken = 0;
    };
    std::array<Port, kMaxPorts + 1> ports{};
    struct Mark {
        std::uint8_t x = 0, y = 0;
        std::uint16_t savedTile = 0, mapValue = 0;
    };
    // Element 0 is no mark: its x holds the number of marks.
    std::array<Mark, kMarkSlots> marks{};
    std::vector<TUnitRec> units;  // bows and sterns in file order
};

// What reading the scenario record and its map sets, kept aside until the
// saved game has been checked against it.
struct TMapSnapshot {
    TScenarioRec scenario;
    plat::CheckedArray<TObjectiveRec, 1, 2> objectives;
    TMapLayer map;
    TMapLayer overlay;
    plat::CheckedArray<TPortRec, 0, 25> ports;
    plat::CheckedArray<TZoneRec, 1, 26> zones;
    std::uint8_t zoneCount = 0, objectCount = 0, fileSizeX = 0, fileSizeY = 0, difficulty = 0;
    std::int32_t sizeX = 0, sizeY = 0, scrollX = 0, scrollY = 0;

    // Copies the globals that loading a scenario and map overwrites. A global added to that
    // loading needs a line here and one in Restore, or it would survive a refused load.
    static TMapSnapshot Take() {
        TMapSnapshot s;
        s.scenario = GScenario;
        s.objectives = GObjectives;
        s.map = GMap;
        s.overlay = GpM;
        s.ports = GPorts;
        s.zones = GZones;
        s.zoneCount = GZoneCount;
        s.objectCount = GMapObjectCount;
        s.fileSizeX = GFileMapSizeX;
        s.fileSizeY = GFileMapSizeY;
        s.difficulty = GDifficulty;
        s.sizeX = GMapSizeX;
        s.sizeY = GMapSizeY;
        s.scrollX = GScrollX;
        s.scrollY = GScrollY;
        return s;
    }
    // Serves two ends: putting the old state back after a failure, and bringing in the checked map
    // when Apply starts.
    void Restore() const {
        GScenario = scenario;
        GObjectives = objectives;
        GMap = map;
        GpM = overlay;
        GPorts = ports;
        GZones = zones;
        GZoneCount = zoneCount;
        GMapObjectCount = objectCount;
        GFileMapSizeX = fileSizeX;
        GFileMapSizeY = fileSizeY;
        GDifficulty = difficulty;
        GMapSizeX = sizeX;
        GMapSizeY = sizeY;
        GScrollX = scrollX;
        GScrollY = scrollY;
    }
};

// Parses and checks the slots before the first unit without touching the game. The caller must
// have made sure that they are all present, since they are indexed directly.
TSavedState ReadFixedSlots(const std::vector<TSaveSlot>& slots) {
    TSavedState s;
    const TSaveSlot& g = slots[0];
    s.mode = Get8(g, 2);
    s.turn = Get8(g, 3);
    s.groupCount = Get8(g, 22);
    s.recordNo = Get8(g, 23);
    s.difficulty = Get8(g, 28);
    s.scenarioCode = Get8(g, 29);
    s.playerNation = Get8(g, 36);
    s.computerNation = Get8(g, 37);
    // The sign has a byte of its own and the word holds the magnitude: -250 is stored as 1 and
    // 250.
    const std::uint8_t negative = Get8(g, 24);
    s.playerPP = negative != 0 ? -static_cast<std::int32_t>(Get16(g, 40)) : Get16(g, 40);
    s.computerPP = Get16(g, 42);
    s.mapNumber = Get16(g, 50);
    s.playerCount = Get8(g, 53);
    s.computerCount = Get8(g, 54);

    if (s.mode < gmDeathMatch || s.mode > gmCampaign) Refuse("game mode " + std::to_string(s.mode));
    if (s.difficulty < dfCadet || s.difficulty > dfAdmiral) Refuse("difficulty " + std::to_string(s.difficulty));
    for (std::uint8_t n : {s.playerNation, s.computerNation})
        if (n < naUSA || n > naJapan) Refuse("navy " + std::to_string(n));
    if (negative > 1) Refuse("sign of the production points");
    if (s.recordNo == 0) Refuse("no scenario record");
    // These three limits bound the later loops over unit slots and the counts that Apply hands to
    // the game.
    if (s.playerCount > 89) Refuse(std::to_string(s.playerCount) + " player units");
    if (s.computerCount > 100) Refuse(std::to_string(s.computerCount) + " computer units");
    if (s.groupCount > 20) Refuse(std::to_string(s.groupCount) + " computer groups");

    const TSaveSlot& p = slots[1];
    s.counter = Get8(p, 3);
    s.score = Get16(p, 40);
    s.computerSpent = Get16(p, 42);

    for (int i = 0; i < kLossSlots; ++i) {
        const TSaveSlot& slot = slots[2 + i];
        for (int k = 0; k < 12; ++k) {
            const int off = kLossChunkOffsets[k];
            // Bytes 40, 42 and 50 of a chunk are stored as words.
            const std::uint16_t v = (off == 40 || off == 42 || off == 50) ? Get16(slot, off) : Get8(slot, off);
            // The table holds bytes, so a word field with a high byte set cannot have come from
            // it.
            if (v > 255) Refuse("losses table");
            s.losses[12 * i + k] = static_cast<std::uint8_t>(v);
        }
    }
    // Byte 0 is the count, and loss k occupies bytes 2k and 2k + 1. Only the counted losses are
    // checked.
    const int lossCount = s.losses[0];
    if (lossCount > kMaxLosses) Refuse(std::to_string(lossCount) + " losses");
    for (int k = 1; k <= lossCount; ++k) {
        const std::uint8_t type = s.losses[2 * k];
        const std::uint8_t side = s.losses[2 * k + 1];
        if (side < 1 || side > 2 || !KnownType(type)) Refuse("loss " + std::to_string(k));
    }

    // Slot 19 holds the campaign's header, and slots 20..35 hold missions 1 to 16.
    const TSaveSlot& c = slots[19];
    s.campaign.Code = Get16(c, 0);
    s.campaign.RecordNo = Get8(c, 2);
    s.campaign.MissionNo = Get8(c, 3);
    s.campaign.Name.length = Get8(c, 6);
    for (int k = 0; k < 15; ++k) s.campaign.Name.chars[k] = static_cast<char>(Get8(c, 7 + k));
    s.campaign.CarriedPP = Get16(c, 40);
    s.campaign.Score = Get16(c, 42);
    s.campaign.Finished = Get8(c, 47);
    s.campaign.Spare = Get16(c, 50);
    if (s.campaign.MissionNo > 16 || s.campaign.Name.length > 15) Refuse("campaign record");
    for (int k = 1; k <= 16; ++k) {
        const TSaveSlot& m = slots[19 + k];
        TCampaignMission& mission = s.campaign.Missions[k];
        mission.Result = Get8(m, 2);
        mission.Score = Get16(m, 40);
        mission.MaxScore = Get16(m, 50);
        // The aborted result lies apart from the run of results up to a major victory, so it is
        // allowed by name.
        if (mission.Result > mrMajorVictory && mission.Result != mrAborted) Refuse("campaign mission " + std::to_string(k));
    }

    for (int i = 0; i < kPortSlots; ++i) {
        const TSaveSlot& slot = slots[36 + i];
        // Slot i holds ports 2i + 1 and 2i + 2, so slot 12 holds port 25 and a number 26 that is
        // skipped below.
        TSavedState::Port& first = s.ports[2 * i + 1];
        first.owner = Get8(slot, 38);
        if (first.owner == 0) continue;  // an empty first port skips the whole slot
        first.saved = true;
        // Within a slot the two ports use different widths: the first has its start owner in a
        // word, the second its owner. Both are narrowed only after the range check.
        const std::uint16_t startOwner = Get16(slot, 40);
        if (startOwner > 255) Refuse("port " + std::to_string(2 * i + 1));
        first.startOwner = static_cast<std::uint8_t>(startOwner);
        first.cls = Get8(slot, 2);
        first.taken = Get8(slot, 47);
        if (2 * i + 2 > kMaxPorts) continue;
        TSavedState::Port& second = s.ports[2 * i + 2];
        const std::uint16_t owner = Get16(slot, 42);
        if (owner == 0) continue;
        if (owner > 255) Refuse("port " + std::to_string(2 * i + 2));
        second.saved = true;
        second.owner = static_cast<std::uint8_t>(owner);
        second.startOwner = Get8(slot, 44);
        second.cls = Get8(slot, 3);
        second.taken = Get8(slot, 52);
    }
    for (int k = 1; k <= kMaxPorts; ++k) {
        const TSavedState::Port& port = s.ports[k];
        if (!port.saved) continue;
        if (port.owner > 2 || port.startOwner > 2 || port.cls < 1 || port.cls > 2 || port.taken > 1)
            Refuse("port " + std::to_string(k));
    }

    for (int j = 0; j < kMarkSlots; ++j) {
        const TSaveSlot& slot = slots[49 + j];
        TSavedState::Mark& m = s.marks[j];
        m.x = Get8(slot, 2);
        m.y = Get8(slot, 3);
        m.savedTile = Get16(slot, 40);
        m.mapValue = Get16(slot, 42);
    }
    // Must hold before the count is used as a loop bound over the marks.
    if (s.marks[0].x > kMaxLastSeenMarks) Refuse(std::to_string(s.marks[0].x) + " last-seen marks");
    return s;
}

// The unit slots must be the units the counts name, in order, each two-cell
// ship followed by its stern.
void ReadUnitSlots(const std::vector<TSaveSlot>& slots, TSavedState& s) {
    // Has to equal the number of slots EncodeSavedGame writes before the units: 2 + 17 + 17 + 13 +
    // 30 = 79.
    std::size_t next = kSaveFixedSlots;
    auto side = [&](std::uint16_t base, int count) {
        for (int k = 1; k <= count; ++k) {
            if (next >= slots.size()) Refuse("the file ends before unit " + std::to_string(base + k));
            TUnitRec bow = DecodeUnitRecord(slots[next++]);
            // Ids must run without gaps from the side's base. Next has already moved on, so the
            // message counts slots from 1.
            if (bow.Id != base + k) Refuse("unit slot " + std::to_string(next) + " holds id " + std::to_string(bow.Id));
            s.units.push_back(bow);
            if (!IsTwoCellTypeId(bow.TIP)) continue;
            if (next >= slots.size()) Refuse("the file ends before the stern of unit " + std::to_string(bow.Id));
            TUnitRec stern = DecodeUnitRecord(slots[next++]);
            if (stern.Id != bow.Id + 100) Refuse("the stern of unit " + std::to_string(bow.Id));
            s.units.push_back(stern);
        }
    };
    side(PlayerUnitBase, s.playerCount);
    side(ComputerUnitBase, s.computerCount);
    // Slots left over mean that the counts and the units do not belong together.
    if (next != slots.size()) Refuse(std::to_string(slots.size() - next) + " slots past the last unit");
}

bool OnPlayedMap(int x, int y) { return x >= 1 && y >= 1 && x <= GMapSizeX && y <= GMapSizeY; }

// Checks the units against their types and the map read aside.
void CheckUnits(const TSavedState& s) {
    // One entry for each cell with X and Y in 0..100, at X * 101 + Y; it holds the id of the unit
    // found there, 0 for none.
    std::vector<std::uint16_t> taken(static_cast<std::size_t>(101 * 101), 0);
    auto occupy = [&](const TUnitRec& u) {
        std::uint16_t& cell = taken[static_cast<std::size_t>(u.X * 101 + u.Y)];
        if (cell != 0) Refuse("units " + std::to_string(cell) + " and " + std::to_string(u.Id) + " share a cell");
        cell = u.Id;
    };
    const TUnitRec* bow = nullptr;
    for (const TUnitRec& u : s.units) {
        const std::string what = "unit " + std::to_string(u.Id);
        const bool stern = bow != nullptr && u.Id == bow->Id + 100;
        if (!stern) bow = &u;
        const TUnitRec& b = *bow;
        if (u.TIP != b.TIP) Refuse(what + ": its stern is of another type");
        if (!KnownType(u.TIP)) Refuse(what + ": type " + std::to_string(u.TIP));
        const TUnitType& t = GUnitTypes[u.TIP];
        if (u.Heading > 7) Refuse(what + ": heading " + std::to_string(u.Heading));
        // The stern slot is written without these fields and Apply ignores them there, so only the
        // bow is checked. The bow's values may lie below those of its type but not above.
        if (!stern) {
            if (u.Alive > 1) Refuse(what + ": alive flag");
            if (u.Range > 5 || u.Range > t.RangeClass) Refuse(what + ": sensor class " + std::to_string(u.Range));
            if (u.Speed > t.Speed) Refuse(what + ": speed " + std::to_string(u.Speed));
            if (u.oklop > t.Armour) Refuse(what + ": armour " + std::to_string(u.oklop));
            if (u.PALJBA > t.Fire) Refuse(what + ": attacks " + std::to_string(u.PALJBA));
        }
        // Tests the bow's flag for the stern as well: a ship that is not alive occupies no cell,
        // so its position does not matter.
        if (b.Alive != 1) continue;
        // This value goes back onto the map when the unit leaves its cell, so it has to be a
        // terrain code.
        if (u.POZADINA >= 60000) Refuse(what + ": the code of its cell");
        // Only a player aircraft may be alive at (0, 0): it was bought and still waits for its
        // base. It must not reach the cell test, which 0 would fail.
        const bool waitingAircraft = !stern && u.X == 0 && u.Y == 0 && IsAircraftType(u.TIP) && u.Id < ComputerUnitBase;
        if (waitingAircraft) continue;
        if (!OnPlayedMap(u.X, u.Y)) Refuse(what + ": cell " + std::to_string(u.X) + "-" + std::to_string(u.Y));
        if (stern) {
            // The stern must be on one of the eight cells around the bow, diagonals included.
            const int dx = u.X - b.X, dy = u.Y - b.Y;
            if ((dx == 0 && dy == 0) || dx < -1 || dx > 1 || dy < -1 || dy > 1) Refuse(what + ": stern apart from its bow");
        }
        occupy(u);
    }
}

// Runs while the globals hold the newly read scenario and map, and compares the file with them.
// Matching the record number alone would not do, so the scenario code and the map number must
// agree as well.
void CheckAgainstMap(const TSavedState& s) {
    if (GScenario.Code != s.scenarioCode || GScenario.MapNo != s.mapNumber)
        Refuse("scenario record " + std::to_string(s.recordNo) + " is another battle");
    for (int k = 1; k <= kMaxPorts; ++k) {
        if (s.ports[k].saved && (k > PortCount() || GPorts[k].X == 0)) Refuse("port " + std::to_string(k) + " is not on the map");
    }
    const int marks = s.marks[0].x;
    for (int j = 1; j <= marks; ++j) {
        const TSavedState::Mark& m = s.marks[j];
        // A tile of at most 599 keeps the code rebuilt from it within 59999, below the unit ids
        // and other special values.
        if (!OnPlayedMap(m.x, m.y) || m.mapValue >= 60000 || m.savedTile > 599) Refuse("last-seen mark " + std::to_string(j));
    }
    CheckUnits(s);
}

// Takes the checked file over: `map` is the scenario record and map read aside.
void Apply(const TSavedState& s, const TMapSnapshot& map) {
    // Comes first because it replaces the map, ports, objectives and difficulty; the saved values
    // below would be lost if it ran after them.
    map.Restore();
    GGameMode = s.mode;
    GVREME = s.turn;
    GScenarioRecNo = s.recordNo;
    GDifficulty = s.difficulty;
    GScenarioCode = s.scenarioCode;
    GPlayerPP = s.playerPP;
    GComputerPP = s.computerPP;
    GMapNumber = s.mapNumber;
    GPlayerNation = s.playerNation;
    GComputerNation = s.computerNation;
    GNOBROD = s.playerCount;
    GComputerUnitCount = s.computerCount;
    GGroupCount = s.groupCount;

    GComputerSpentPP = s.computerSpent;
    GBOD = s.score;
    GObjectives[1].Counter = s.counter;

    GLosses[0].UnitType = s.losses[0];
    GLosses[0].Side = s.losses[1];
    for (int k = 1; k <= kMaxLosses; ++k) {
        GLosses[k].UnitType = s.losses[2 * k];
        GLosses[k].Side = s.losses[2 * k + 1];
    }
    GCampaign = s.campaign;

    for (int k = 1; k <= kMaxPorts; ++k) {
        const TSavedState::Port& saved = s.ports[k];
        if (!saved.saved) continue;
        TPortRec& p = GPorts[k];
        p.Owner = saved.owner;
        p.StartOwner = saved.startOwner;
        p.Class = saved.cls;
        p.TakenBySide1 = saved.taken;
        // The port's tile follows class and owner: 3700 and 3800 for a major port of the player
        // and the computer, 3900 and 4000 for the other class. Units are written later, so one
        // standing on the cell covers it again.
        GMap(p.X, p.Y) = p.Class == 1 ? (p.Owner == 1 ? 3700 : 3800) : (p.Owner == 1 ? 3900 : 4000);
    }

    // Element 0 holds only the count; its other bytes and the marks past the
    // count are not marks and go nowhere near the map.
    const int marks = s.marks[0].x;
    GLastSeenMarks.Fill(TLastSeenMark{});
    GLastSeenMarks[0].X = static_cast<std::uint8_t>(marks);
    for (int j = 1; j <= marks; ++j) {
        const TSavedState::Mark& m = s.marks[j];
        GLastSeenMarks[j] = TLastSeenMark{m.x, m.y, m.savedTile};
        GMap(m.x, m.y) = m.mapValue;
    }

    bool aircraftWaiting = false;
    const TUnitRec* bow = nullptr;
    for (const TUnitRec& slot : s.units) {
        const bool stern = bow != nullptr && slot.Id == bow->Id + 100;
        // A stern is known by its id, 100 above the bow just handled. Bow points into GUnits, so
        // the stern below reads what was taken over.
        TUnitRec& u = GUnits[slot.Id];
        if (!stern) {
            u = slot;
            bow = &u;
            if (u.Alive != 1) continue;
            if (u.X == 0) {
                aircraftWaiting = true;  // bought, not yet placed: it has no cell
                continue;
            }
            // The id is written directly and not through WriteUnitOnto, which would replace the
            // background from the file with whatever the map holds now.
            GMap(u.X, u.Y) = u.Id;
            continue;
        }
        // Only the fields a stern slot carries are copied; assigning the whole record would bring
        // in its zero bytes as values.
        u.Heading = slot.Heading;
        u.VID = slot.VID;
        u.TIP = slot.TIP;
        u.POZADINA = slot.POZADINA;
        u.BMP = slot.BMP;
        u.ISPOD = slot.ISPOD;
        // A stern lives and dies with its bow.
        u.Alive = bow->Alive;
        if (bow->Alive == 1) {
            u.X = slot.X;
            u.Y = slot.Y;
            GMap(u.X, u.Y) = slot.Id;
        } else {
            // X = 0 marks a unit off the map, so lifting this stern later leaves the map alone.
            u.X = 0;
            u.Y = 0;
        }
    }
    // A unit standing on a last-seen mark was saved with the terrain under the
    // mark; give it the mark back, so the mark shows again once it moves on.
    for (int j = 1; j <= marks; ++j) {
        const TSavedState::Mark& m = s.marks[j];
        const std::uint16_t v = GMap(m.x, m.y);
        // The mark's map value was overwritten on the map by the unit's id in the loop above, so
        // it is taken from the saved mark. This pass must follow the units.
        if (IsUnitId(v)) GUnits[v].POZADINA = m.mapValue;
    }
    if (aircraftWaiting) {
        GAirPlacement = 1;
        // The hook may be unset, in which case GAirPlacement alone records that aircraft are
        // waiting.
        if (SetUpHooks().setAirPlacementTimer) SetUpHooks().setAirPlacementTimer(true);
    }
}

std::string SaveFolder() { return plat::GamePath(GGameDir, "\\SAVE"); }

}  // namespace

void ClearSaveRecord(TSaveSlot& slot) { slot.fill(0); }

// Gives the terrain code a unit's cell would have without a last-seen mark, or kNoMark when no
// mark lies on it. Encoding calls it so that the drawn mark is not saved as the terrain under the
// unit.
std::uint16_t GetUnmarkedCellCode(std::uint16_t id) {
    const TUnitRec& u = GUnits[id];
    std::uint16_t result = kNoMark;
    const int count = std::min<int>(GLastSeenMarks[0].X, kMaxLastSeenMarks);
    for (int j = 1; j <= count; ++j) {
        const TLastSeenMark& m = GLastSeenMarks[j];
        // Swaps the tile and keeps the last two digits: with tile 55 in code 5530 and a saved tile
        // of 12, the result is 1230. If several marks share the cell, the last one counts.
        if (m.X == u.X && m.Y == u.Y)
            result = static_cast<std::uint16_t>(u.POZADINA - 100 * CellTile(u.POZADINA) + 100 * m.SavedTile);
    }
    return result;
}

// The order of these writes is the file format, and DecodeUnitRecord must read the same fields in
// the same order. Unused fields are written too, since leaving one out would shift those after it.
// EncodeSavedGame places stern fields by fixed offset into this layout, such as VID at 25, TIP at
// 38 and POZADINA at 40.
TSaveSlot EncodeUnitRecord(const TUnitRec& u) {
    plat::ByteWriter w;
    w.U16(u.Id);
    w.U8(u.X);
    w.U8(u.Y);
    w.U8(u.Heading);
    w.U8(u.PieceSet);
    w.Str(u.IME);
    w.U8(u.STANJE);
    w.U8(u.X2);
    w.U8(u.Y2);
    w.U8(u.VID);
    w.U16(u.Reserved26);
    w.U8(u.X3);
    w.U8(u.Y3);
    w.U8(u.ZONA);
    w.U8(u.SEKTOR);
    w.U8(u.SINA);
    w.U8(u.GRUPA);
    w.U8(u.Speed);
    w.U8(u.Range);
    w.U8(u.oklop);
    w.U8(u.PALJBA);
    w.U8(u.TIP);
    w.U8(u.Spare39);
    w.U16(u.POZADINA);
    w.U16(u.BMP);
    w.U16(u.Reserved44);
    w.U8(u.Marked);
    w.U8(u.Acted);
    w.U8(u.SweepCount);
    w.U8(u.Spare49);
    w.U16(u.ISPOD);
    w.U8(u.Alive);
    w.U8(u.HitKinds);
    w.U8(u.PortHit);
    w.U8(u.Spare55);
    TSaveSlot slot{};
    // The copy has no bound of its own, so the record must not grow beyond a slot; a shorter one
    // leaves zeros at the end.
    std::copy(w.Bytes().begin(), w.Bytes().end(), slot.begin());
    return slot;
}

// Undoes EncodeUnitRecord without judging the values; ReadUnitSlots checks the id and CheckUnits
// the rest. A stern slot can be read the same way, with zeros in the fields it does not carry.
TUnitRec DecodeUnitRecord(const TSaveSlot& slot) {
    plat::ByteReader r(slot.data(), slot.size(), "unit record");
    TUnitRec u;
    u.Id = r.U16();
    u.X = r.U8();
    u.Y = r.U8();
    u.Heading = r.U8();
    u.PieceSet = r.U8();
    r.Str(u.IME);
    u.STANJE = r.U8();
    u.X2 = r.U8();
    u.Y2 = r.U8();
    u.VID = r.U8();
    u.Reserved26 = r.U16();
    u.X3 = r.U8();
    u.Y3 = r.U8();
    u.ZONA = r.U8();
    u.SEKTOR = r.U8();
    u.SINA = r.U8();
    u.GRUPA = r.U8();
    u.Speed = r.U8();
    u.Range = r.U8();
    u.oklop = r.U8();
    u.PALJBA = r.U8();
    u.TIP = r.U8();
    u.Spare39 = r.U8();
    u.POZADINA = r.U16();
    u.BMP = r.U16();
    u.Reserved44 = r.U16();
    u.Marked = r.U8();
    u.Acted = r.U8();
    u.SweepCount = r.U8();
    u.Spare49 = r.U8();
    u.ISPOD = r.U16();
    u.Alive = r.U8();
    u.HitKinds = r.U8();
    u.PortHit = r.U8();
    u.Spare55 = r.U8();
    return u;
}

// Builds the whole file in memory and leaves the game as it is. One slot variable is reused, so it
// is cleared before each new slot; otherwise bytes of the previous one would stay in the gaps.
std::vector<std::uint8_t> EncodeSavedGame() {
    std::vector<TSaveSlot> slots;
    TSaveSlot s;

    ClearSaveRecord(s);
    Put8(s, 2, GGameMode);
    Put8(s, 3, static_cast<std::uint8_t>(GVREME & 0xFF));
    Put8(s, 22, GGroupCount);
    Put8(s, 23, GScenarioRecNo);
    Put8(s, 24, GPlayerPP < 0 ? 1 : 0);
    Put8(s, 28, GDifficulty);
    Put8(s, 29, GScenarioCode);
    Put8(s, 36, GPlayerNation);
    Put8(s, 37, GComputerNation);
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const std::int64_t magnitude = GPlayerPP < 0 ? -static_cast<std::int64_t>(GPlayerPP) : GPlayerPP;
    Put16(s, 40, static_cast<std::uint16_t>(magnitude & 0xFFFF));
    Put16(s, 42, GComputerPP);
    Put16(s, 50, GMapNumber);
    Put8(s, 53, GNOBROD);
    Put8(s, 54, GComputerUnitCount);
    slots.push_back(s);

    ClearSaveRecord(s);
    Put8(s, 3, GObjectives[1].Counter);
    Put16(s, 40, GBOD);
    Put16(s, 42, GComputerSpentPP);
    slots.push_back(s);

    std::array<std::uint8_t, kLossBytes> losses{};
    for (int k = 0; k <= kMaxLosses; ++k) {
        // Entry 0 goes along as the count, which puts loss k at bytes 2k and 2k + 1.
        losses[2 * k] = GLosses[k].UnitType;
        losses[2 * k + 1] = GLosses[k].Side;
    }
    for (int i = 0; i < kLossSlots; ++i) {
        ClearSaveRecord(s);
        for (int k = 0; k < 12; ++k) {
            const int off = kLossChunkOffsets[k];
            const std::uint8_t v = losses[12 * i + k];
            // These three offsets are word fields in the slot, so the byte is stored as a word
            // with a zero high byte.
            if (off == 40 || off == 42 || off == 50) {
                Put16(s, off, v);
            } else {
                Put8(s, off, v);
            }
        }
        slots.push_back(s);
    }

    ClearSaveRecord(s);
    Put16(s, 0, GCampaign.Code);
    Put8(s, 2, GCampaign.RecordNo);
    Put8(s, 3, GCampaign.MissionNo);
    Put8(s, 6, GCampaign.Name.length);
    for (int k = 0; k < 15; ++k) Put8(s, 7 + k, static_cast<std::uint8_t>(GCampaign.Name.chars[k]));
    Put16(s, 40, GCampaign.CarriedPP);
    Put16(s, 42, GCampaign.Score);
    Put8(s, 47, GCampaign.Finished);
    Put16(s, 50, GCampaign.Spare);
    slots.push_back(s);
    for (int k = 1; k <= 16; ++k) {
        ClearSaveRecord(s);
        Put8(s, 2, GCampaign.Missions[k].Result);
        Put16(s, 40, GCampaign.Missions[k].Score);
        Put16(s, 50, GCampaign.Missions[k].MaxScore);
        slots.push_back(s);
    }

    for (int i = 0; i < kPortSlots; ++i) {
        ClearSaveRecord(s);
        const TPortRec& first = GPorts[2 * i + 1];
        // A port without a position leaves its owner at 0, which the parser reads as not saved.
        if (first.X != 0) {
            Put8(s, 38, first.Owner);
            Put16(s, 40, first.StartOwner);
            Put8(s, 2, first.Class);
            Put8(s, 47, first.TakenBySide1);
        }
        if (2 * i + 2 <= kMaxPorts) {
            const TPortRec& second = GPorts[2 * i + 2];
            if (second.X != 0) {
                Put16(s, 42, second.Owner);
                Put8(s, 44, second.StartOwner);
                Put8(s, 3, second.Class);
                Put8(s, 52, second.TakenBySide1);
            }
        }
        slots.push_back(s);
    }

    const int marks = std::min<int>(GLastSeenMarks[0].X, kMaxLastSeenMarks);
    for (int j = 0; j < kMarkSlots; ++j) {
        ClearSaveRecord(s);
        // Marks past the count are stale and element 0 holds only the count.
        if (j == 0) {
            Put8(s, 2, static_cast<std::uint8_t>(marks));
        } else if (j <= marks) {
            const TLastSeenMark& m = GLastSeenMarks[j];
            Put8(s, 2, m.X);
            Put8(s, 3, m.Y);
            Put16(s, 40, m.SavedTile);
            std::uint16_t under = 0;
            if (m.X * m.Y != 0 && OnPlayedMap(m.X, m.Y)) {
                const std::uint16_t v = GMap(m.X, m.Y);
                // When a unit stands on the mark the map holds its id, so the code under it is
                // taken from the unit. Apply uses this value for the cell and for the unit's
                // background.
                under = IsUnitId(v) ? GUnits[v].POZADINA : v;
            }
            Put16(s, 42, StoredCellCode(under));
        }
        slots.push_back(s);
    }

    // Appends one unit and, for a two-cell ship, its stern right behind it, as ReadUnitSlots
    // expects. It works on a copy, so the cleaned background does not reach the running game.
    auto unit = [&](std::uint16_t id) {
        TUnitRec u = GUnits[id];
        // Taken from the slot number, because the parser refuses a unit whose id does not match
        // its place.
        u.Id = id;
        const std::uint16_t unmarked = GetUnmarkedCellCode(id);
        u.POZADINA = StoredCellCode(unmarked != kNoMark ? unmarked : u.POZADINA);
        slots.push_back(EncodeUnitRecord(u));
        if (!IsTwoCellTypeId(u.TIP)) return;
        const std::uint16_t sternId = static_cast<std::uint16_t>(id + 100);
        const TUnitRec& stern = GUnits[sternId];
        // The stern slot is filled by hand with the few fields that matter. Its alive byte stays
        // 0, which does no harm because Apply copies the bow's.
        ClearSaveRecord(s);
        Put16(s, 0, sternId);
        Put8(s, 2, stern.X);
        Put8(s, 3, stern.Y);
        Put8(s, 4, stern.Heading);
        Put8(s, 25, stern.VID);
        Put8(s, 38, stern.TIP);
        const std::uint16_t sternUnmarked = GetUnmarkedCellCode(sternId);
        Put16(s, 40, StoredCellCode(sternUnmarked != kNoMark ? sternUnmarked : stern.POZADINA));
        Put16(s, 42, stern.BMP);
        Put16(s, 50, stern.ISPOD);
        slots.push_back(s);
    };
    // Units that are no longer alive are written too; leaving them out would break the gapless
    // ids.
    for (int k = 1; k <= GNOBROD; ++k) unit(static_cast<std::uint16_t>(PlayerUnitBase + k));
    for (int k = 1; k <= GComputerUnitCount; ++k) unit(static_cast<std::uint16_t>(ComputerUnitBase + k));

    std::vector<std::uint8_t> bytes;
    bytes.reserve(slots.size() * kSaveSlotBytes);
    for (const TSaveSlot& slot : slots) bytes.insert(bytes.end(), slot.begin(), slot.end());
    return bytes;
}

// Proposes the scenario's name and the turn, with a prefix for three navies in a campaign: turn 7
// of a US campaign scenario named Coral gives "Cm_US_Coral T7".
std::string DefaultSaveName() {
    std::string name;
    if (GGameMode == gmCampaign) {
        switch (GPlayerNation) {
            case naUSA: name = "Cm_US_"; break;
            case naGermany: name = "Cm_GER_"; break;
            case naBritain: name = "Cm_UK_"; break;
            default: break;
        }
    }
    name += GScenario.Name.Str();
    // The name proposes a file, never a folder.
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    // Shortened before the turn is added, so a long name cannot push the turn number off: 33
    // characters and " T" make 35, and the digits follow.
    if (name.size() > 33) name.resize(33);
    name += " T";
    if (name.size() > 35) name.resize(35);
    return name + std::to_string(GVREME);
}

// Lowercases the file name and leaves the folders as chosen: "C:\SAVE\Night T7" becomes
// "C:\SAVE\night t7.sav". Without a separator the whole text counts as the name.
std::string SaveFilePath(const std::string& chosen) {
    const std::size_t cut = chosen.find_last_of("/\\");
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    std::string path = chosen;
    std::transform(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), path.begin() + static_cast<std::ptrdiff_t>(start),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path + ".sav";
}

void WriteSavedGame(const std::string& path) { plat::WriteFileBytes(path, EncodeSavedGame()); }

// Returns false when the dialog is cancelled, before anything is encoded or written.
bool SaveGame() {
    plat::SaveDialog dialog;
    dialog.title = "Varnholt  Save game";
    dialog.initialDir = SaveFolder();
    dialog.fileName = DefaultSaveName();
    if (!dialog.Execute()) return false;
    WriteSavedGame(SaveFilePath(dialog.fileName));
    return true;
}

// Loads in stages so that a refusal leaves the current battle as it was: parse, read the map
// aside, compare, then reset and apply. Errors are thrown, and the caller has to report them.
void LoadGameFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(path);
    if (bytes.size() % kSaveSlotBytes != 0) Refuse("its size is not a whole number of slots");
    // ReadFixedSlots indexes its slots without a check of its own, so this has to come before it.
    if (bytes.size() < static_cast<std::size_t>(kSaveFixedSlots) * kSaveSlotBytes) Refuse("it is shorter than the fixed slots");
    std::vector<TSaveSlot> slots(bytes.size() / kSaveSlotBytes);
    for (std::size_t i = 0; i < slots.size(); ++i)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kSaveSlotBytes), kSaveSlotBytes, slots[i].begin());

    TSavedState saved = ReadFixedSlots(slots);
    ReadUnitSlots(slots, saved);

    // The scenario record and its map are read aside and checked before the
    // game takes anything over; whatever happens, the game's own state comes back.
    const TMapSnapshot before = TMapSnapshot::Take();
    std::optional<TMapSnapshot> loaded;
    try {
        GDifficulty = saved.difficulty;  // the record's objectives follow the saved difficulty
        LoadScenarioRecord(saved.recordNo);
        // Tested before the map is read, so that a wrong record is refused without loading its
        // map. CheckAgainstMap later compares the scenario code as well.
        if (GScenario.MapNo != saved.mapNumber) Refuse("scenario record " + std::to_string(saved.recordNo) + " is another battle");
        InitMapLayers();
        if (!LoadMapFile(saved.mapNumber)) Refuse("its map " + std::to_string(saved.mapNumber) + " cannot be read");
        CheckAgainstMap(saved);
        LoadTheatreTextures(GScenario.Theatre);
        // Taken last, so loaded is filled only when all checks have passed.
        loaded = TMapSnapshot::Take();
    } catch (...) {
        // Catches errors of any type, those of the loaders included, and passes the same one on
        // after the old scenario and map are back.
        before.Restore();
        throw;
    }
    // The saved game alone: a battle set up but never begun (its briefing
    // closed by the desktop) must leave no units or groups in it.
    ResetBattleState();
    // The reset may touch globals the map reading has set; Apply restores them from loaded before
    // it adds the saved values.
    Apply(saved, *loaded);
}

// False means that the dialog was cancelled. A file that is refused does not return false but
// throws out of LoadGameFile.
bool LoadGame() {
    plat::OpenDialog dialog;
    dialog.title = "Varnholt  load game";
    dialog.initialDir = SaveFolder();
    dialog.fileMustExist = true;
    if (!dialog.Execute()) return false;
    LoadGameFile(dialog.fileName);
    return true;
}
