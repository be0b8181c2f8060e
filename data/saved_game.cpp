/*
 * Turns the running battle into a file of equal-sized slots and back. Both directions use the same
 * TSaveField descriptions, so an offset or width is stated in one place. Saving collects the
 * globals into fixed slots followed by the units of both sides. Loading first decodes into a
 * TSavedState, then reads the named scenario and map into the globals and checks the units, ports
 * and marks against them. Apply runs after all checks have passed, and a refusal before that puts
 * the previous scenario and map back from a TMapSnapshot.
 */
#include "data/saved_game.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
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

// Lies above the highest cell code, 59999, so GetUnmarkedCellCode can return it without being
// mistaken for terrain.
constexpr std::uint16_t kNoMark = 65000;
// The losses table is 204 bytes (count byte and 101 entries) in 17 chunks of 12.
constexpr int kLossSlots = 17;
constexpr int kLossBytes = 204;
// Thirteen slots of two give 26 places for 25 ports; the second place of the last slot stays
// empty.
constexpr int kPortSlots = 13;
constexpr int kMarkSlots = 30;
// The most a file can hold: the fixed slots and every unit of both sides a two-cell ship.
constexpr std::size_t kMaxSaveBytes = static_cast<std::size_t>(kSaveFixedSlots + 2 * (89 + 100)) * kSaveSlotBytes;

// One value of a slot: where it lies, a byte or a word, and the values the
// game writes there. The writer puts and the reader takes every value through
// these, and the reader refuses a value outside its range.
struct TSaveField {
    // Appears in the refusal text, so a bad value can be named to the player.
    const char* name;
    int offset;
    // One or two bytes. A word is stored low byte first and also occupies offset + 1, which must
    // not belong to another field of the same slot.
    int width;
    // Both bounds are inclusive. Fields that leave them out accept any value here; some of those
    // are tested later against the unit type or the map.
    std::uint16_t lo = 0;
    std::uint16_t hi = 0xFFFF;
};
constexpr std::uint16_t kMaxCellCode = 59999;

// Slot 1, the game state.
constexpr TSaveField kGameMode{"game mode", 2, 1, gmDeathMatch, gmCampaign};
constexpr TSaveField kTurn{"turn", 3, 1, 0, 255};
constexpr TSaveField kGroupCount{"computer groups", 22, 1, 0, 20};
constexpr TSaveField kRecordNo{"scenario record", 23, 1, 1, 255};
// The points can be negative but are stored as an unsigned word, so the sign has a byte of its
// own: -300 is saved as 1 here and 300 in kPointsMagnitude.
constexpr TSaveField kPointsNegative{"sign of the production points", 24, 1, 0, 1};
constexpr TSaveField kDifficulty{"difficulty", 28, 1, dfCadet, dfAdmiral};
constexpr TSaveField kScenarioCode{"scenario code", 29, 1, 0, 255};
constexpr TSaveField kPlayerNation{"player's navy", 36, 1, naUSA, naJapan};
constexpr TSaveField kComputerNation{"computer's navy", 37, 1, naUSA, naJapan};
constexpr TSaveField kPointsMagnitude{"production points", 40, 2};
constexpr TSaveField kComputerPoints{"computer's points", 42, 2};
constexpr TSaveField kMapNumber{"map", 50, 2, 1, 0xFFFF};
// The limits on both unit counts also fix kMaxSaveBytes, so raising one means raising the other.
constexpr TSaveField kPlayerCount{"player units", 53, 1, 0, 89};
constexpr TSaveField kComputerCount{"computer units", 54, 1, 0, 100};
// Slot 2, progress.
constexpr TSaveField kObjectiveCounter{"objective counter", 3, 1, 0, 255};
constexpr TSaveField kMissionScore{"mission score", 40, 2};
constexpr TSaveField kComputerSpent{"computer's spent points", 42, 2};
// Slots 3..19: each holds 12 bytes of the losses table, three of them as words.
constexpr std::array<TSaveField, 12> kLossChunk = {{{"losses table", 2, 1, 0, 255},
                                                    {"losses table", 3, 1, 0, 255},
                                                    {"losses table", 23, 1, 0, 255},
                                                    {"losses table", 29, 1, 0, 255},
                                                    {"losses table", 40, 2, 0, 255},
                                                    {"losses table", 42, 2, 0, 255},
                                                    {"losses table", 50, 2, 0, 255},
                                                    {"losses table", 36, 1, 0, 255},
                                                    {"losses table", 37, 1, 0, 255},
                                                    {"losses table", 53, 1, 0, 255},
                                                    {"losses table", 54, 1, 0, 255},
                                                    {"losses table", 22, 1, 0, 255}}};
// Slot 20, the campaign header; the name's 15 characters follow its length byte.
constexpr TSaveField kCampaignCode{"campaign code", 0, 2};
constexpr TSaveField kCampaignRecordNo{"campaign record", 2, 1, 0, 255};
constexpr TSaveField kCampaignMissionNo{"campaign mission number", 3, 1, 0, 16};
constexpr TSaveField kCampaignNameLength{"campaign name", 6, 1, 0, 15};
constexpr int kCampaignNameChars = 7;
constexpr TSaveField kCampaignCarried{"campaign points", 40, 2};
constexpr TSaveField kCampaignScore{"campaign score", 42, 2};
constexpr TSaveField kCampaignFinished{"campaign finished flag", 47, 1, 0, 1};
constexpr TSaveField kCampaignSpare{"campaign spare word", 50, 2};
// Slots 21..36, one campaign mission each.
constexpr TSaveField kMissionResult{"campaign mission result", 2, 1, 0, 255};
constexpr TSaveField kMissionScoreOf{"campaign mission score", 40, 2};
constexpr TSaveField kMissionMaxScore{"campaign mission maximum", 50, 2};
// Slots 37..49, two ports each.
struct TPortFields {
    // The two ports of a slot use different offsets and widths: the first owner is a byte at 38,
    // the second a word at 42. Passing the whole set lets one routine handle either place.
    TSaveField owner, startOwner, cls, taken;
};
constexpr TPortFields kFirstPort{{"port owner", 38, 1, 0, 2},
                                 {"port's first owner", 40, 2, 0, 2},
                                 {"port class", 2, 1, 1, 2},
                                 {"port taken flag", 47, 1, 0, 1}};
constexpr TPortFields kSecondPort{{"port owner", 42, 2, 0, 2},
                                  {"port's first owner", 44, 1, 0, 2},
                                  {"port class", 3, 1, 1, 2},
                                  {"port taken flag", 52, 1, 0, 1}};
// Slots 50..79, the last-seen marks; element 0's column is the mark count.
constexpr TSaveField kMarkX{"last-seen mark", 2, 1, 0, 255};
constexpr TSaveField kMarkY{"last-seen mark", 3, 1, 0, 255};
constexpr TSaveField kMarkTile{"last-seen mark", 40, 2, 0, 599};
constexpr TSaveField kMarkMapValue{"last-seen mark", 42, 2, 0, kMaxCellCode};
// Shares byte 2 with kMarkX. In the slot of element 0 that byte is the count, in the others it is
// a column.
constexpr TSaveField kMarkCount{"last-seen marks", 2, 1, 0, kMaxLastSeenMarks};

// The unit record, every byte of its 56; the name's 15 characters follow its length byte.
constexpr TSaveField kUnitId{"unit id", 0, 2};
// Column and row accept any byte at this stage, since the map size is not yet known. CheckUnits
// tests them later and lets a waiting aircraft keep 0, 0.
constexpr TSaveField kUnitX{"column", 2, 1};
constexpr TSaveField kUnitY{"row", 3, 1};
// The bound matters beyond the display: SternCellBehind uses the heading as an index into tables
// of eight.
constexpr TSaveField kUnitHeading{"heading", 4, 1, 0, 7};
constexpr TSaveField kUnitPieceSet{"corner set", 5, 1};
constexpr TSaveField kUnitNameLength{"name", 6, 1, 0, 15};
// The 15 characters fill bytes 7 to 21, right up to the order at 22.
constexpr int kUnitNameChars = 7;
constexpr TSaveField kUnitOrder{"order", 22, 1};
constexpr TSaveField kUnitX2{"destination column", 23, 1};
constexpr TSaveField kUnitY2{"destination row", 24, 1};
constexpr TSaveField kUnitVisible{"visibility", 25, 1, 0, 1};
constexpr TSaveField kUnitReserved26{"reserved word", 26, 2};
constexpr TSaveField kUnitX3{"waypoint column", 28, 1};
constexpr TSaveField kUnitY3{"waypoint row", 29, 1};
constexpr TSaveField kUnitZone{"zone", 30, 1};
constexpr TSaveField kUnitSector{"sector", 31, 1};
constexpr TSaveField kUnitLane{"lane", 32, 1};
constexpr TSaveField kUnitGroup{"group", 33, 1};
constexpr TSaveField kUnitSpeed{"speed", 34, 1};
// A first, coarse limit; CheckUnits narrows it to the sensor class of the unit's type.
constexpr TSaveField kUnitRange{"sensor class", 35, 1, 0, 5};
constexpr TSaveField kUnitArmour{"armour", 36, 1};
constexpr TSaveField kUnitAttacks{"attacks", 37, 1};
constexpr TSaveField kUnitType{"type", 38, 1};
constexpr TSaveField kUnitSpare39{"spare byte", 39, 1};
constexpr TSaveField kUnitCellCode{"code of its cell", 40, 2, 0, kMaxCellCode};
constexpr TSaveField kUnitPicture{"picture row", 42, 2};
constexpr TSaveField kUnitReserved44{"reserved word", 44, 2};
constexpr TSaveField kUnitMarked{"selection flag", 46, 1, 0, 1};
constexpr TSaveField kUnitActed{"acted flag", 47, 1, 0, 1};
constexpr TSaveField kUnitSweeps{"sweep count", 48, 1};
constexpr TSaveField kUnitSpare49{"spare byte", 49, 1};
constexpr TSaveField kUnitUnder{"unit under it", 50, 2};
constexpr TSaveField kUnitAlive{"alive flag", 52, 1, 0, 1};
constexpr TSaveField kUnitHitKinds{"kinds of hits", 53, 1};
constexpr TSaveField kUnitPortHit{"port hit", 54, 1};
constexpr TSaveField kUnitSpare55{"spare byte", 55, 1};

// The unit record's fields with their members, in record order.
struct TUnitField {
    TSaveField field;
    // An entry sets either byte or word, matching the width of its field. The other pointer stays
    // null, which is how PutFields and TakeFields tell them apart.
    std::uint8_t TUnitRec::*byte = nullptr;
    std::uint16_t TUnitRec::*word = nullptr;
};
// One table drives both encoding and decoding. The unit's name is missing here because it is
// neither a byte nor a word; PutString and TakeString handle it.
const std::array<TUnitField, 34> kUnitFields = {{
    {kUnitId, nullptr, &TUnitRec::Id},
    {kUnitX, &TUnitRec::X},
    {kUnitY, &TUnitRec::Y},
    {kUnitHeading, &TUnitRec::Heading},
    {kUnitPieceSet, &TUnitRec::PieceSet},
    {kUnitOrder, &TUnitRec::STANJE},
    {kUnitX2, &TUnitRec::X2},
    {kUnitY2, &TUnitRec::Y2},
    {kUnitVisible, &TUnitRec::VID},
    {kUnitReserved26, nullptr, &TUnitRec::Reserved26},
    {kUnitX3, &TUnitRec::X3},
    {kUnitY3, &TUnitRec::Y3},
    {kUnitZone, &TUnitRec::ZONA},
    {kUnitSector, &TUnitRec::SEKTOR},
    {kUnitLane, &TUnitRec::SINA},
    {kUnitGroup, &TUnitRec::GRUPA},
    {kUnitSpeed, &TUnitRec::Speed},
    {kUnitRange, &TUnitRec::Range},
    {kUnitArmour, &TUnitRec::oklop},
    {kUnitAttacks, &TUnitRec::PALJBA},
    {kUnitType, &TUnitRec::TIP},
    {kUnitSpare39, &TUnitRec::Spare39},
    {kUnitCellCode, nullptr, &TUnitRec::POZADINA},
    {kUnitPicture, nullptr, &TUnitRec::BMP},
    {kUnitReserved44, nullptr, &TUnitRec::Reserved44},
    {kUnitMarked, &TUnitRec::Marked},
    {kUnitActed, &TUnitRec::Acted},
    {kUnitSweeps, &TUnitRec::SweepCount},
    {kUnitSpare49, &TUnitRec::Spare49},
    {kUnitUnder, nullptr, &TUnitRec::ISPOD},
    {kUnitAlive, &TUnitRec::Alive},
    {kUnitHitKinds, &TUnitRec::HitKinds},
    {kUnitPortHit, &TUnitRec::PortHit},
    {kUnitSpare55, &TUnitRec::Spare55},
}};
// What a stern's slot holds of its record; every other byte is 0.
const std::array<TUnitField, 9> kSternFields = {{
    {kUnitId, nullptr, &TUnitRec::Id},
    {kUnitX, &TUnitRec::X},
    {kUnitY, &TUnitRec::Y},
    {kUnitHeading, &TUnitRec::Heading},
    {kUnitVisible, &TUnitRec::VID},
    {kUnitType, &TUnitRec::TIP},
    {kUnitCellCode, nullptr, &TUnitRec::POZADINA},
    {kUnitPicture, nullptr, &TUnitRec::BMP},
    {kUnitUnder, nullptr, &TUnitRec::ISPOD},
}};

// Ends the load by throwing. Inside the guarded part of LoadGameFile this also brings the previous
// scenario and map back.
[[noreturn]] void Refuse(const std::string& why) { throw plat::GameError("This saved game cannot be loaded: " + why); }

// Writes the low byte first: 0x1234 becomes 0x34, 0x12. For a field one byte wide the upper half
// of the value is dropped. The range is not tested here, only when reading.
void Put(TSaveSlot& s, const TSaveField& f, std::uint16_t v) {
    s[f.offset] = static_cast<std::uint8_t>(v & 0xFF);
    if (f.width == 2) s[f.offset + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The value as it stands, for the reader's own checks.
std::uint16_t Raw(const TSaveSlot& s, const TSaveField& f) {
    // Mirrors Put: bytes 0x34, 0x12 give 0x1234 again.
    return f.width == 2 ? static_cast<std::uint16_t>(s[f.offset] | (s[f.offset + 1] << 8)) : s[f.offset];
}
// The value, refused when the game never writes it.
std::uint16_t Take(const TSaveSlot& s, const TSaveField& f, const std::string& whose = "") {
    // A failed range test names the owner and the field, for example "unit" with its id, then
    // "heading 9". Without an owner the text starts with the field.
    const std::uint16_t v = Raw(s, f);
    if (v < f.lo || v > f.hi) Refuse((whose.empty() ? "" : whose + ": ") + f.name + " " + std::to_string(v));
    return v;
}
// Some single bytes are stored as words, such as parts of the losses table. Their upper bound is
// at most 255, so once Take has passed them the cast loses nothing.
std::uint8_t Take8(const TSaveSlot& s, const TSaveField& f, const std::string& whose = "") {
    return static_cast<std::uint8_t>(Take(s, f, whose));
}

template <int N>
void PutString(TSaveSlot& s, const TSaveField& length, int chars, const plat::ShortString<N>& text) {
    // All N characters are written, including those past the length, so the text buffer comes back
    // byte for byte.
    Put(s, length, text.length);
    for (int k = 0; k < N; ++k) s[chars + k] = static_cast<std::uint8_t>(text.chars[k]);
}
template <int N>
void TakeString(const TSaveSlot& s, const TSaveField& length, int chars, plat::ShortString<N>& text,
                const std::string& whose = "", bool checked = true) {
    // Unchecked decoding takes the length as it stands; the checked form refuses one above 15.
    text.length = static_cast<std::uint8_t>(checked ? Take(s, length, whose) : Raw(s, length));
    for (int k = 0; k < N; ++k) text.chars[k] = static_cast<char>(s[chars + k]);
}

void PutFields(TSaveSlot& s, std::span<const TUnitField> fields, const TUnitRec& u) {
    for (const TUnitField& f : fields) {
        if (f.byte != nullptr) Put(s, f.field, u.*(f.byte));
        if (f.word != nullptr) Put(s, f.field, u.*(f.word));
    }
}
// The unit's fields, each refused outside its range when `checked`.
void TakeFields(const TSaveSlot& s, std::span<const TUnitField> fields, TUnitRec& u, bool checked) {
    // The id is read directly from the slot because the record has not been filled yet and the
    // messages need it.
    const std::string whose = checked ? "unit " + std::to_string(Raw(s, kUnitId)) : "";
    for (const TUnitField& f : fields) {
        const std::uint16_t v = checked ? Take(s, f.field, whose) : Raw(s, f.field);
        if (f.byte != nullptr) u.*(f.byte) = static_cast<std::uint8_t>(v);
        if (f.word != nullptr) u.*(f.word) = v;
    }
}

// Depends on the type number alone. The writer uses it to decide whether a stern slot follows and
// the reader to decide whether to expect one, so both must keep the same rule.
bool IsTwoCellTypeId(std::uint8_t type) { return type >= 50 && type <= 79; }
// The bound is tested first because the type comes from the file and would otherwise index
// GUnitTypes unchecked.
bool KnownType(std::uint8_t type) { return type <= 150 && GUnitTypes[type].Defined(); }
bool IsPortTile(int tile) { return tile >= kTileMajorPortPlayer && tile <= kTilePortComputer; }

// Cell codes keep no move-range mark and no corner pieces in a file: both are
// drawn again when the battle window sets the loaded battle up, so a saved one
// would count twice.
std::uint16_t StoredCellCode(std::uint16_t code) {
    // Values from 60000 up are unit ids rather than terrain and have no digits to strip.
    if (code >= 60000) return code;
    // The code 1273 splits into tile 12, tens 7 and units 3. Tens of 5 or more lose 5 and the
    // units digit is dropped, which leaves 1220.
    int tens = CellTens(code);
    if (tens >= 5) tens -= 5;
    return static_cast<std::uint16_t>(CellTile(code) * 100 + tens * 10);
}

// The values of the fixed slots, read but not yet taken over.
struct TSavedState {
    std::uint8_t mode = 0, turn = 0, groupCount = 0, recordNo = 0, difficulty = 0, scenarioCode = 0;
    std::uint8_t playerNation = 0, computerNation = 0, playerCount = 0, computerCount = 0;
    std::int32_t playerPP = 0;
    std::uint16_t computerPP = 0, mapNumber = 0;
    std::uint8_t counter = 0;
    std::uint16_t score = 0, computerSpent = 0;
    // A flat copy of the table: bytes 0 and 1 are entry 0, and loss k has its type at 2k and its
    // side at 2k + 1.
    std::array<std::uint8_t, kLossBytes> losses{};
    TCampaignRec campaign;
    struct Port {
        // Stays false for a port the file leaves out; Apply then keeps what the map file says
        // about it.
        bool saved = false;
        std::uint8_t owner = 0, startOwner = 0, cls = 0, taken = 0;
    };
    std::array<Port, kMaxPorts + 1> ports{};
    struct Mark {
        std::uint8_t x = 0, y = 0;
        std::uint16_t savedTile = 0, mapValue = 0;
    };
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
    // The difficulty belongs here because LoadGameFile changes it before the scenario record is
    // read.
    std::uint8_t zoneCount = 0, objectCount = 0, fileSizeX = 0, fileSizeY = 0, difficulty = 0;
    std::int32_t sizeX = 0, sizeY = 0, scrollX = 0, scrollY = 0;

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
    // Serves both ways: it puts the old state back after a refusal, and it installs the newly read
    // scenario and map at the start of Apply.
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

// Decodes and range-checks the fixed slots without touching any global. The caller must have made
// sure that all of them are present. The slot numbers in the comments above start at 1, the
// vector's at 0, so slot 20 is slots[19].
TSavedState ReadFixedSlots(const std::vector<TSaveSlot>& slots) {
    TSavedState s;
    const TSaveSlot& g = slots[0];
    s.mode = Take8(g, kGameMode);
    s.turn = Take8(g, kTurn);
    s.groupCount = Take8(g, kGroupCount);
    s.recordNo = Take8(g, kRecordNo);
    s.difficulty = Take8(g, kDifficulty);
    s.scenarioCode = Take8(g, kScenarioCode);
    s.playerNation = Take8(g, kPlayerNation);
    s.computerNation = Take8(g, kComputerNation);
    if (s.playerNation == s.computerNation) Refuse("both sides are one navy");
    const bool negative = Take(g, kPointsNegative) != 0;
    const std::uint16_t magnitude = Take(g, kPointsMagnitude);
    // Joins the separate sign and magnitude: 1 and 300 give -300.
    s.playerPP = negative ? -static_cast<std::int32_t>(magnitude) : magnitude;
    s.computerPP = Take(g, kComputerPoints);
    s.mapNumber = Take(g, kMapNumber);
    s.playerCount = Take8(g, kPlayerCount);
    s.computerCount = Take8(g, kComputerCount);

    const TSaveSlot& p = slots[1];
    s.counter = Take8(p, kObjectiveCounter);
    s.score = Take(p, kMissionScore);
    s.computerSpent = Take(p, kComputerSpent);

    // Byte k of chunk i is byte 12 * i + k of the table. In the second chunk, k = 5 is byte 17,
    // the side of loss 8.
    for (int i = 0; i < kLossSlots; ++i)
        for (int k = 0; k < 12; ++k) s.losses[12 * i + k] = Take8(slots[2 + i], kLossChunk[k]);
    const int lossCount = s.losses[0];
    // The count is tested before the loop uses it, which keeps 2 * k + 1 inside the 204 bytes.
    if (lossCount > kMaxLosses) Refuse(std::to_string(lossCount) + " losses");
    for (int k = 1; k <= lossCount; ++k) {
        const std::uint8_t type = s.losses[2 * k];
        const std::uint8_t side = s.losses[2 * k + 1];
        if (side < 1 || side > 2 || !KnownType(type)) Refuse("loss " + std::to_string(k));
    }

    const TSaveSlot& c = slots[19];
    s.campaign.Code = Take(c, kCampaignCode);
    s.campaign.RecordNo = Take8(c, kCampaignRecordNo);
    s.campaign.MissionNo = Take8(c, kCampaignMissionNo);
    TakeString(c, kCampaignNameLength, kCampaignNameChars, s.campaign.Name);
    s.campaign.CarriedPP = Take(c, kCampaignCarried);
    s.campaign.Score = Take(c, kCampaignScore);
    s.campaign.Finished = Take8(c, kCampaignFinished);
    s.campaign.Spare = Take(c, kCampaignSpare);
    for (int k = 1; k <= 16; ++k) {
        const TSaveSlot& m = slots[19 + k];
        TCampaignMission& mission = s.campaign.Missions[k];
        const std::string whose = "campaign mission " + std::to_string(k);
        mission.Result = Take8(m, kMissionResult, whose);
        mission.Score = Take(m, kMissionScoreOf, whose);
        mission.MaxScore = Take(m, kMissionMaxScore, whose);
        // Results up to mrMajorVictory are accepted, plus mrAborted, which is tested separately.
        // The byte range of the field alone would let others through.
        if (mission.Result > mrMajorVictory && mission.Result != mrAborted) Refuse(whose);
    }

    auto port = [&](const TSaveSlot& slot, const TPortFields& f, int k) {
        TSavedState::Port& p = s.ports[k];
        const std::string whose = "port " + std::to_string(k);
        // Recorded before the values are taken, so CheckAgainstMap also tests whether the map has
        // this port.
        p.saved = true;
        p.owner = Take8(slot, f.owner, whose);
        p.startOwner = Take8(slot, f.startOwner, whose);
        p.cls = Take8(slot, f.cls, whose);
        p.taken = Take8(slot, f.taken, whose);
    };
    for (int i = 0; i < kPortSlots; ++i) {
        const TSaveSlot& slot = slots[36 + i];
        // An empty first port skips the whole slot.
        if (Raw(slot, kFirstPort.owner) == 0) continue;
        port(slot, kFirstPort, 2 * i + 1);
        // Slot i holds ports 2i + 1 and 2i + 2, so i = 3 gives 7 and 8. For i = 12 the second
        // would be 26, past the last port. An owner of 0 marks an empty place.
        if (2 * i + 2 <= kMaxPorts && Raw(slot, kSecondPort.owner) != 0) port(slot, kSecondPort, 2 * i + 2);
    }

    // Values are read raw at this point, because the count is not known yet and slots past it may
    // hold anything.
    for (int j = 0; j < kMarkSlots; ++j) {
        const TSaveSlot& slot = slots[49 + j];
        TSavedState::Mark& m = s.marks[j];
        m.x = static_cast<std::uint8_t>(Raw(slot, kMarkX));
        m.y = static_cast<std::uint8_t>(Raw(slot, kMarkY));
        m.savedTile = Raw(slot, kMarkTile);
        m.mapValue = Raw(slot, kMarkMapValue);
    }
    const int marks = Take(slots[49], kMarkCount);
    // Just the marks within the count are range-checked. Their positions wait for CheckAgainstMap,
    // which knows the map size.
    for (int j = 1; j <= marks; ++j) {
        const std::string whose = "mark " + std::to_string(j);
        Take(slots[49 + j], kMarkTile, whose);
        Take(slots[49 + j], kMarkMapValue, whose);
    }
    return s;
}

// A unit record, each value refused outside its range when `checked`.
TUnitRec DecodeUnit(const TSaveSlot& slot, bool checked) {
    TUnitRec u;
    // The fields come first because the check of the name uses u.Id in its message.
    TakeFields(slot, kUnitFields, u, checked);
    TakeString(slot, kUnitNameLength, kUnitNameChars, u.IME, checked ? "unit " + std::to_string(u.Id) : "", checked);
    return u;
}

// The unit slots must be the units the counts name, in order, each two-cell
// ship followed by its stern.
void ReadUnitSlots(const std::vector<TSaveSlot>& slots, TSavedState& s) {
    // Index of the next unread slot, starting after the fixed ones. Both calls of the lambda below
    // advance it.
    std::size_t next = kSaveFixedSlots;
    auto side = [&](std::uint16_t base, int count) {
        for (int k = 1; k <= count; ++k) {
            // The counts come from the file and may promise more units than there are slots, so
            // the end is tested before a slot is read.
            if (next >= slots.size()) Refuse("the file ends before unit " + std::to_string(base + k));
            const std::uint16_t id = Raw(slots[next], kUnitId);
            // Ids must run without gaps from base + 1, which also rules out duplicates and a bow
            // in a stern's place.
            if (id != base + k) Refuse("unit slot " + std::to_string(next + 1) + " holds id " + std::to_string(id));
            const TUnitRec bow = DecodeUnit(slots[next++], true);
            s.units.push_back(bow);
            if (!IsTwoCellTypeId(bow.TIP)) continue;
            if (next >= slots.size()) Refuse("the file ends before the stern of unit " + std::to_string(bow.Id));
            TUnitRec stern;
            // A stern slot is read through the shorter field list. Armour, group and the rest are
            // not looked at.
            TakeFields(slots[next++], kSternFields, stern, true);
            if (stern.Id != bow.Id + 100) Refuse("the stern of unit " + std::to_string(bow.Id));
            s.units.push_back(stern);
        }
    };
    side(PlayerUnitBase, s.playerCount);
    side(ComputerUnitBase, s.computerCount);
    // After both sides nothing may be left over; a longer file does not agree with its own counts.
    if (next != slots.size()) Refuse(std::to_string(slots.size() - next) + " slots past the last unit");
}

// The cell a two-cell ship's stern takes behind its bow.
void SternCellBehind(const TUnitRec& bow, int& x, int& y) {
    // Steps forward for headings 0 to 7, with 2 facing south and 6 north. The stern lies one step
    // backward: a bow at (10, 10) with heading 2 has its stern at (10, 9), as MoveMemberTo places
    // it.
    static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    x = bow.X - kDx[bow.Heading];
    y = bow.Y - kDy[bow.Heading];
}

// Checks the units against their types and the map read aside.
void CheckUnits(const TSavedState& s) {
    // One entry per cell, indexed by X * 101 + Y. With both at 100 the index is 10200, the last
    // entry, so occupy may be called just for positions that OnMap has accepted.
    std::vector<std::uint16_t> taken(static_cast<std::size_t>(101 * 101), 0);
    auto occupy = [&](const TUnitRec& u) {
        std::uint16_t& cell = taken[static_cast<std::size_t>(u.X * 101 + u.Y)];
        if (cell != 0) Refuse("units " + std::to_string(cell) + " and " + std::to_string(u.Id) + " share a cell");
        cell = u.Id;
    };
    const TUnitRec* bow = nullptr;
    for (const TUnitRec& u : s.units) {
        const std::string what = "unit " + std::to_string(u.Id);
        // ReadUnitSlots has put a stern directly after its bow, so the id 100 above the last bow
        // identifies it.
        const bool stern = bow != nullptr && u.Id == bow->Id + 100;
        if (!stern) bow = &u;
        const TUnitRec& b = *bow;
        if (u.TIP != b.TIP) Refuse(what + ": its stern is of another type");
        if (!KnownType(u.TIP)) Refuse(what + ": type " + std::to_string(u.TIP));
        const TUnitType& t = GUnitTypes[u.TIP];
        if (!stern) {
            // The saved values may be lower than those of the type but not higher. A stern's slot
            // does not carry them, so the bow alone is tested.
            if (u.Range > t.RangeClass) Refuse(what + ": sensor class " + std::to_string(u.Range));
            if (u.Speed > t.Speed) Refuse(what + ": speed " + std::to_string(u.Speed));
            if (u.oklop > t.Armour) Refuse(what + ": armour " + std::to_string(u.oklop));
            if (u.PALJBA > t.Fire) Refuse(what + ": attacks " + std::to_string(u.PALJBA));
        }
        // Units out of the battle have no cell to check. The bow's flag is used for both halves
        // because a stern's slot has no alive flag.
        if (b.Alive != 1) continue;
        // The player always sees his own units; an enemy ship is seen whole or not at all.
        if (IsPlayerSideId(u.Id) && u.VID != 1) Refuse(what + ": a unit of the player's that he does not see");
        if (stern && u.VID != b.VID) Refuse(what + ": its stern is seen apart from its bow");
        // One of the player's aircraft may be alive without a cell while it waits to be placed. A
        // computer aircraft at (0, 0) gets no such exception and fails the OnMap test below.
        const bool waitingAircraft = !stern && u.X == 0 && u.Y == 0 && IsAircraftType(u.TIP) && u.Id < ComputerUnitBase;
        if (waitingAircraft) continue;
        // Must come before the lookups below, since the coordinates index GMap and the table of
        // taken cells.
        if (!OnMap(u.X, u.Y)) Refuse(what + ": cell " + std::to_string(u.X) + "-" + std::to_string(u.Y));
        if (stern) {
            int x = 0, y = 0;
            SternCellBehind(b, x, y);
            if (u.X != x || u.Y != y) Refuse(what + ": its stern is not behind its bow");
        }
        // Only aircraft and port artillery stand on land; every unit stands on
        // the terrain the map has there, a port on a port of either owner.
        const int tile = CellTile(u.POZADINA);
        // GMap holds the freshly read map here, without any saved units on it, so the cell gives
        // plain terrain.
        const int mapTile = CellTile(GMap(u.X, u.Y));
        if (IsLandTile(tile) && !IsAircraftType(u.TIP) && !IsPortArtilleryType(u.TIP)) Refuse(what + ": it stands on land");
        // The four port tiles count as equal, because a port's tile follows its owner: a saved
        // 3700 is accepted where the map has 3800. Other tiles must match exactly, while coverage
        // digits are not compared.
        if (IsPortTile(mapTile) ? !IsPortTile(tile) : tile != mapTile)
            Refuse(what + ": the code of its cell is not the map's");
        occupy(u);
    }
}

// The record the file names must be a battle of the file's own mode and navies.
void CheckScenarioRecord(const TSavedState& s) {
    // Works from the record read by number, before the scenario or map in the globals is replaced,
    // so a mismatch here needs no restoring.
    const std::optional<TScenarioRec> read = ReadScenarioRecord(s.recordNo);
    if (!read) Refuse("the scenario database has no record " + std::to_string(s.recordNo));
    const TScenarioRec& rec = *read;
    const std::string which = "scenario record " + std::to_string(s.recordNo);
    if (rec.Mode == gmCampaign || rec.MapNo == 0) Refuse(which + " heads a campaign and has no battle");
    // A campaign plays the mission and death-match records of its list.
    if (s.mode != gmCampaign && rec.Mode != s.mode) Refuse(which + " is not of the game's mode");
    if (rec.Code != s.scenarioCode || rec.MapNo != s.mapNumber) Refuse(which + " is another battle");
    if (rec.PlayerNation != s.playerNation || rec.EnemyNation != s.computerNation) Refuse(which + " is fought by other navies");
}

// Expects the scenario and map of the saved game to be in the globals already, since PortCount,
// OnMap and GMap all refer to them.
void CheckAgainstMap(const TSavedState& s) {
    if (GScenario.Code != s.scenarioCode || GScenario.MapNo != s.mapNumber)
        Refuse("scenario record " + std::to_string(s.recordNo) + " is another battle");
    for (int k = 1; k <= kMaxPorts; ++k) {
        // Apply writes a port's tile at its map position, so a saved port without one has to be
        // refused here.
        if (s.ports[k].saved && (k > PortCount() || GPorts[k].X == 0)) Refuse("port " + std::to_string(k) + " is not on the map");
    }
    const int marks = s.marks[0].x;
    for (int j = 1; j <= marks; ++j) {
        const TSavedState::Mark& m = s.marks[j];
        if (!OnMap(m.x, m.y)) Refuse("last-seen mark " + std::to_string(j));
    }
    CheckUnits(s);
}

// Takes the checked file over: `map` is the scenario record and map read aside.
void Apply(const TSavedState& s, const TMapSnapshot& map, plat::ImageList& textures) {
    // Comes first because it replaces the objectives, ports, map layers and difficulty. The
    // assignments below put the progress of the saved game on top and would be lost if the order
    // were reversed.
    map.Restore();
    // Moved rather than copied; the caller's list must not be used afterwards.
    GSeaTextures = std::move(textures);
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

    // Entry 0 carries the number of losses in its UnitType; the losses themselves start at 1.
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
        // The tile follows class and owner, with no coverage and no corner pieces: a major port of
        // the player becomes 37 * 100 = 3700, a minor one of the computer 4000. Marks and units
        // are written later and may cover it.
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
        // Marks go onto the map before the units, so a unit standing on a marked cell ends up with
        // its id there.
        GMap(m.x, m.y) = m.mapValue;
    }

    bool aircraftWaiting = false;
    const TUnitRec* bow = nullptr;
    for (const TUnitRec& slot : s.units) {
        const bool stern = bow != nullptr && slot.Id == bow->Id + 100;
        TUnitRec& u = GUnits[slot.Id];
        if (!stern) {
            u = slot;
            bow = &u;
            if (u.Alive != 1) continue;
            if (u.X == 0) {
                aircraftWaiting = true;  // bought, not yet placed: it has no cell
                continue;
            }
            // The id is written directly instead of through WriteUnitOnto, which would replace the
            // saved POZADINA with the current cell value.
            GMap(u.X, u.Y) = u.Id;
            continue;
        }
        // Fields are copied one by one because the slot holds just part of a stern's record; the
        // rest of the GUnits entry is left as ResetBattleState leaves it.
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
            // A sunk ship's stern gets column 0, which LiftUnitOffMap takes as being off the map.
            u.X = 0;
            u.Y = 0;
        }
    }
    // A unit standing on a last-seen mark was saved with the terrain under the
    // mark; give it the mark back, so the mark shows again once it moves on.
    for (int j = 1; j <= marks; ++j) {
        const TSavedState::Mark& m = s.marks[j];
        const std::uint16_t v = GMap(m.x, m.y);
        if (IsUnitId(v)) GUnits[v].POZADINA = m.mapValue;
    }
    if (aircraftWaiting) {
        // Resumes the placing of bought aircraft. The timer hook may not be installed, so it is
        // tested before the call.
        GAirPlacement = 1;
        if (SetUpHooks().setAirPlacementTimer) SetUpHooks().setAirPlacementTimer(true);
    }
}

std::string SaveFolder() { return plat::GamePath(GGameDir, "\\SAVE"); }

}  // namespace

void ClearSaveRecord(TSaveSlot& slot) { slot.fill(0); }

// Gives the code under a unit as it would be without a last-seen mark, or kNoMark when no mark
// shares the unit's cell. The tile is exchanged and the lower two digits stay: 4520 with a saved
// tile of 12 becomes 4520 - 4500 + 1200 = 1220. With several marks on one cell the last one
// counts.
std::uint16_t GetUnmarkedCellCode(std::uint16_t id) {
    const TUnitRec& u = GUnits[id];
    std::uint16_t result = kNoMark;
    const int count = std::min<int>(GLastSeenMarks[0].X, kMaxLastSeenMarks);
    for (int j = 1; j <= count; ++j) {
        const TLastSeenMark& m = GLastSeenMarks[j];
        if (m.X == u.X && m.Y == u.Y)
            result = static_cast<std::uint16_t>(u.POZADINA - 100 * CellTile(u.POZADINA) + 100 * m.SavedTile);
    }
    return result;
}

TSaveSlot EncodeUnitRecord(const TUnitRec& u) {
    TSaveSlot slot{};
    PutFields(slot, kUnitFields, u);
    PutString(slot, kUnitNameLength, kUnitNameChars, u.IME);
    return slot;
}

// Accepts any slot content, unlike the loading path, which passes true and refuses values out of
// range.
TUnitRec DecodeUnitRecord(const TSaveSlot& slot) { return DecodeUnit(slot, false); }

std::vector<std::uint8_t> EncodeSavedGame() {
    // The order of the push_back calls is the file layout, for slots carry no tag. The fixed part
    // comes to 1 + 1 + 17 + 1 + 16 + 13 + 30 = 79 slots.
    std::vector<TSaveSlot> slots;
    TSaveSlot s;

    // One buffer serves slot after slot, so it is cleared before each use; otherwise bytes of the
    // previous slot would remain between the fields.
    ClearSaveRecord(s);
    Put(s, kGameMode, GGameMode);
    Put(s, kTurn, static_cast<std::uint8_t>(GVREME & 0xFF));
    Put(s, kGroupCount, GGroupCount);
    Put(s, kRecordNo, GScenarioRecNo);
    Put(s, kPointsNegative, GPlayerPP < 0 ? 1 : 0);
    Put(s, kDifficulty, GDifficulty);
    Put(s, kScenarioCode, GScenarioCode);
    Put(s, kPlayerNation, GPlayerNation);
    Put(s, kComputerNation, GComputerNation);
    // The negation is done in 64 bits, because the lowest 32-bit value has no positive
    // counterpart.
    const std::int64_t magnitude = GPlayerPP < 0 ? -static_cast<std::int64_t>(GPlayerPP) : GPlayerPP;
    Put(s, kPointsMagnitude, static_cast<std::uint16_t>(magnitude & 0xFFFF));
    Put(s, kComputerPoints, GComputerPP);
    Put(s, kMapNumber, GMapNumber);
    Put(s, kPlayerCount, GNOBROD);
    Put(s, kComputerCount, GComputerUnitCount);
    slots.push_back(s);

    ClearSaveRecord(s);
    Put(s, kObjectiveCounter, GObjectives[1].Counter);
    Put(s, kMissionScore, GBOD);
    Put(s, kComputerSpent, GComputerSpentPP);
    slots.push_back(s);

    std::array<std::uint8_t, kLossBytes> losses{};
    // Flattens the entries to type and side pairs, so that they can be cut into chunks of 12
    // regardless of where an entry ends.
    for (int k = 0; k <= kMaxLosses; ++k) {
        losses[2 * k] = GLosses[k].UnitType;
        losses[2 * k + 1] = GLosses[k].Side;
    }
    for (int i = 0; i < kLossSlots; ++i) {
        ClearSaveRecord(s);
        for (int k = 0; k < 12; ++k) Put(s, kLossChunk[k], losses[12 * i + k]);
        slots.push_back(s);
    }

    ClearSaveRecord(s);
    Put(s, kCampaignCode, GCampaign.Code);
    Put(s, kCampaignRecordNo, GCampaign.RecordNo);
    Put(s, kCampaignMissionNo, GCampaign.MissionNo);
    PutString(s, kCampaignNameLength, kCampaignNameChars, GCampaign.Name);
    Put(s, kCampaignCarried, GCampaign.CarriedPP);
    Put(s, kCampaignScore, GCampaign.Score);
    Put(s, kCampaignFinished, GCampaign.Finished);
    Put(s, kCampaignSpare, GCampaign.Spare);
    slots.push_back(s);
    for (int k = 1; k <= 16; ++k) {
        ClearSaveRecord(s);
        Put(s, kMissionResult, GCampaign.Missions[k].Result);
        Put(s, kMissionScoreOf, GCampaign.Missions[k].Score);
        Put(s, kMissionMaxScore, GCampaign.Missions[k].MaxScore);
        slots.push_back(s);
    }

    auto port = [&](const TPortRec& p, const TPortFields& f) {
        // A port without a position leaves its place all zero, and the reader takes the owner of 0
        // as absent.
        if (p.X == 0) return;
        Put(s, f.owner, p.Owner);
        Put(s, f.startOwner, p.StartOwner);
        Put(s, f.cls, p.Class);
        Put(s, f.taken, p.TakenBySide1);
    };
    for (int i = 0; i < kPortSlots; ++i) {
        ClearSaveRecord(s);
        port(GPorts[2 * i + 1], kFirstPort);
        if (2 * i + 2 <= kMaxPorts) port(GPorts[2 * i + 2], kSecondPort);
        slots.push_back(s);
    }

    const int marks = std::min<int>(GLastSeenMarks[0].X, kMaxLastSeenMarks);
    for (int j = 0; j < kMarkSlots; ++j) {
        ClearSaveRecord(s);
        // Marks past the count are stale and element 0 holds only the count.
        if (j == 0) {
            Put(s, kMarkCount, static_cast<std::uint8_t>(marks));
        } else if (j <= marks) {
            const TLastSeenMark& m = GLastSeenMarks[j];
            Put(s, kMarkX, m.X);
            Put(s, kMarkY, m.Y);
            Put(s, kMarkTile, m.SavedTile);
            std::uint16_t under = 0;
            if (m.X * m.Y != 0 && OnMap(m.X, m.Y)) {
                const std::uint16_t v = GMap(m.X, m.Y);
                // When a unit stands on the mark, the map cell holds its id, so the code comes
                // from the unit's POZADINA. Apply later gives that code back to the unit.
                under = IsUnitId(v) ? GUnits[v].POZADINA : v;
            }
            Put(s, kMarkMapValue, StoredCellCode(under));
        }
        slots.push_back(s);
    }

    auto unit = [&](std::uint16_t id) {
        // Works on a copy: the id and the cleaned cell code go into the file while the running
        // battle keeps its marks and range display.
        TUnitRec u = GUnits[id];
        u.Id = id;
        const std::uint16_t unmarked = GetUnmarkedCellCode(id);
        // The code without a last-seen mark is preferred, because CheckUnits compares the saved
        // tile with the plain map.
        u.POZADINA = StoredCellCode(unmarked != kNoMark ? unmarked : u.POZADINA);
        slots.push_back(EncodeUnitRecord(u));
        if (!IsTwoCellTypeId(u.TIP)) return;
        const std::uint16_t sternId = static_cast<std::uint16_t>(id + 100);
        TUnitRec stern = GUnits[sternId];
        stern.Id = sternId;
        const std::uint16_t sternUnmarked = GetUnmarkedCellCode(sternId);
        stern.POZADINA = StoredCellCode(sternUnmarked != kNoMark ? sternUnmarked : stern.POZADINA);
        ClearSaveRecord(s);
        // Only the nine stern fields are stored. On loading, the alive flag is taken from the bow.
        PutFields(s, kSternFields, stern);
        slots.push_back(s);
    };
    // The player's units come before the computer's, each side in id order, as ReadUnitSlots
    // demands.
    for (int k = 1; k <= GNOBROD; ++k) unit(static_cast<std::uint16_t>(PlayerUnitBase + k));
    for (int k = 1; k <= GComputerUnitCount; ++k) unit(static_cast<std::uint16_t>(ComputerUnitBase + k));

    std::vector<std::uint8_t> bytes;
    bytes.reserve(slots.size() * kSaveSlotBytes);
    for (const TSaveSlot& slot : slots) bytes.insert(bytes.end(), slot.begin(), slot.end());
    return bytes;
}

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
    // The limit includes the campaign prefix. A longer name is cut to 33 characters, " T" brings
    // it to 35, and the turn number follows uncut, so turn 12 gives 37.
    if (name.size() > 33) name.resize(33);
    name += " T";
    if (name.size() > 35) name.resize(35);
    return name + std::to_string(GVREME);
}

std::string SaveFilePath(const std::string& chosen) {
    // Separates the folder from the file name, since the name alone is turned to lower case:
    // "Games\My Save" becomes "Games\my save.sav".
    const std::size_t cut = chosen.find_last_of("/\\");
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    std::string path = chosen;
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can have.
    std::transform(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), path.begin() + static_cast<std::ptrdiff_t>(start),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path + ".sav";
}

void WriteSavedGame(const std::string& path) { plat::WriteFileBytes(path, EncodeSavedGame()); }

// Returns false when the player cancels the dialog, in which case nothing is written.
bool SaveGame() {
    plat::SaveDialog dialog;
    dialog.title = "Varnholt  Save game";
    dialog.initialDir = SaveFolder();
    dialog.fileName = DefaultSaveName();
    if (!dialog.Execute()) return false;
    WriteSavedGame(SaveFilePath(dialog.fileName));
    return true;
}

void LoadGameFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        // The size limit keeps an oversized file from being read into memory.
        bytes = plat::ReadFileBytes(path, kMaxSaveBytes);
    } catch (const plat::FileTooLargeError&) {
        Refuse("it is larger than any saved game");
    }
    if (bytes.size() % kSaveSlotBytes != 0) Refuse("its size is not a whole number of slots");
    // ReadFixedSlots indexes the fixed slots without testing, so their presence is settled here.
    if (bytes.size() < static_cast<std::size_t>(kSaveFixedSlots) * kSaveSlotBytes) Refuse("it is shorter than the fixed slots");
    std::vector<TSaveSlot> slots(bytes.size() / kSaveSlotBytes);
    for (std::size_t i = 0; i < slots.size(); ++i)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kSaveSlotBytes), kSaveSlotBytes, slots[i].begin());

    // The checks that need nothing but the file and its scenario record run first, while the
    // current scenario and map are still in place.
    TSavedState saved = ReadFixedSlots(slots);
    ReadUnitSlots(slots, saved);
    CheckScenarioRecord(saved);

    // The scenario record, its map and its sea textures are read aside and
    // checked before the game takes anything over; whatever happens, the
    // game's own state comes back.
    const TMapSnapshot before = TMapSnapshot::Take();
    std::optional<TMapSnapshot> loaded;
    plat::ImageList textures;
    try {
        GDifficulty = saved.difficulty;  // the record's objectives follow the saved difficulty
        LoadScenarioRecord(saved.recordNo);
        // Clears the layers first, so that cells of the current battle do not remain under the map
        // about to be read.
        InitMapLayers();
        if (!LoadMapFile(saved.mapNumber)) Refuse("its map " + std::to_string(saved.mapNumber) + " cannot be read");
        CheckAgainstMap(saved);
        textures = CutTheatreTextures(GScenario.Theatre);
        // Taken after the last step that can refuse, so a filled `loaded` holds a scenario and map
        // that the saved game has been checked against.
        loaded = TMapSnapshot::Take();
    } catch (...) {
        before.Restore();
        // Rethrown unchanged, so the caller still receives the reason after the old state is back.
        throw;
    }
    // The saved game alone: a battle set up but never begun (its briefing
    // closed by the desktop) must leave no units or groups in it.
    ResetBattleState();
    // Must follow the reset, which would otherwise wipe the units and groups just loaded.
    Apply(saved, *loaded, textures);
}

// Returns false on cancel. A refused file is not reported through the result but leaves as an
// exception from LoadGameFile.
bool LoadGame() {
    plat::OpenDialog dialog;
    dialog.title = "Varnholt  load game";
    dialog.initialDir = SaveFolder();
    dialog.fileMustExist = true;
    if (!dialog.Execute()) return false;
    LoadGameFile(dialog.fileName);
    return true;
}
