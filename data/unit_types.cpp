/*
 * Fills the global unit tables from constants compiled into the program. InitUnitTypes copies the
 * type rows into GUnitTypes by id, then sets the type sets, the ring offsets and the picture
 * groups, so it has to run before any of these is read. BuildRangeMasks works out its six masks
 * from geometry alone and needs no earlier call. GetUnitTypePictureIndex searches a table of its
 * own and works at any time.
 */
#include "data/unit_types.h"

#include <cstdlib>
#include <initializer_list>

#include "data/game_state.h"

// Indexed by type id with gaps: an id without a row in kTypes keeps an empty Code and so counts as
// undefined.
plat::CheckedArray<TUnitType, 0, 150> GUnitTypes;
TTypeSet GAntiSubTypes;
TTypeSet GAntiAirTypes;
TTypeSet GSpecialShipTypes;
std::uint8_t GSpecialShipGroups = 0;
std::uint8_t GExtraSpecialTypes = 0;
plat::CheckedArray<TRangeMask, 0, 5> GRangeMasks;
plat::CheckedArray<TRingOffset, 1, 37> GRingOffsets;

namespace {

// One row of the built-in table. The numbers are plain ints here but are narrowed to bytes when
// copied, so each must stay within 0..255; the highest price now is 165.
struct TypeRow {
    int id;
    const char* code;
    const char* name;
    int speed, rangeClass, armour, fire, price, cornerSet, spriteRow, iconIndex;
    float radius;
};

// The captions are the game's own, "Figher" included.
constexpr TypeRow kTypes[] = {
    {2, "TL", "Light Transporter", 3, 0, 3, 0, 25, 0, 29, 23, 0},
    {3, "TR", "Transporter", 3, 0, 4, 0, 25, 0, 29, 22, 0},
    {6, "TH", "Heavy Transporter", 2, 0, 5, 0, 25, 0, 29, 21, 0},
    {10, "SL", "Light Submarine", 3, 1, 3, 2, 50, 0, 28, 14, 1},
    {13, "SU", "Submarine", 2, 1, 4, 3, 55, 0, 11, 13, 1},
    {16, "SH", "Heavy Submarine", 2, 1, 5, 3, 60, 0, 11, 12, 1},
    {18, "SF", "Fleet Submarine", 3, 1, 5, 3, 70, 0, 37, 17, 1},
    {20, "CO", "Corvette", 2, 0, 3, 2, 30, 0, 10, 16, 0.6f},
    {23, "PB", "Patrol Boat", 2, 0, 3, 1, 20, 0, 30, 32, 0.6f},
    {26, "TB", "Torpedo Boat", 3, 0, 3, 2, 25, 0, 30, 29, 0.6f},
    {30, "FR", "Frigate", 2, 0, 4, 2, 35, 0, 10, 15, 0.6f},
    {40, "DL", "Light Destroyer", 4, 1, 4, 2, 45, 0, 4, 11, 1},
    {43, "DE", "Destroyer", 3, 1, 5, 2, 50, 0, 4, 10, 1},
    {46, "DH", "Heavy Destroyer", 3, 1, 6, 3, 55, 0, 4, 9, 1},
    {48, "DF", "Fleet Destroyer", 4, 1, 5, 3, 62, 0, 34, 36, 1},
    {50, "CL", "Light Cruiser", 4, 2, 6, 2, 75, 2, 16, 8, 1.6f},
    {51, "CE", "Escort Cruiser", 2, 2, 5, 2, 55, 2, 43, 27, 1.6f},
    {52, "CA", "AntiSub Cruiser", 3, 2, 6, 2, 65, 2, 45, 28, 1.6f},
    {53, "CR", "Cruiser", 3, 2, 7, 3, 80, 2, 14, 7, 1.6f},
    {54, "CS", "Hvy AntiSub Cruiser", 3, 2, 7, 3, 85, 2, 21, 42, 1.6f},
    {56, "CH", "Heavy Cruiser", 3, 2, 8, 4, 90, 2, 5, 6, 1.6f},
    {58, "CF", "Fleet Cruiser", 4, 2, 6, 5, 100, 2, 41, 37, 1.6f},
    {60, "BC", "BattleCruiser", 4, 3, 8, 3, 105, 1, 12, 5, 2},
    {63, "BB", "Battleship", 3, 3, 10, 4, 105, 1, 2, 4, 2},
    {66, "BH", "Heavy Battleship", 3, 3, 10, 5, 120, 1, 23, 3, 2},
    {68, "BF", "Fleet Battleship", 4, 3, 9, 5, 135, 1, 38, 38, 2},
    {70, "AL", "Light Air. Carrier", 4, 5, 6, 2, 125, 3, 26, 2, 3},
    {71, "AE", "Escort Air.Carrier", 2, 5, 5, 2, 95, 3, 51, 25, 3},
    {72, "AA", "AntiSub Air.Carrier", 3, 5, 6, 2, 118, 3, 31, 26, 3},
    {73, "AC", "Air. Carrier", 3, 5, 8, 3, 140, 3, 18, 1, 3},
    {74, "AV", "Fast Air. Carrier", 5, 5, 6, 2, 130, 3, 49, 43, 3},
    {76, "AH", "Heavy Air.Carrier", 3, 5, 8, 4, 150, 0, 0, 0, 3},
    {78, "AF", "Fleet Air.Carrier", 3, 5, 7, 5, 165, 0, 47, 24, 3},
    {80, "FT", "Figher", 5, 1, 5, 2, 75, 0, 7, 20, 1},
    {81, "FL", "Long Range Figher", 7, 1, 5, 2, 82, 0, 35, 40, 1},
    {82, "NA", "AntiSub Naval", 5, 1, 5, 2, 80, 0, 9, 31, 1},
    {83, "NV", "Naval", 6, 1, 6, 3, 85, 0, 9, 19, 1},
    {84, "NL", "Long Range Naval", 7, 1, 6, 3, 90, 0, 36, 39, 1},
    {86, "BO", "Bomber", 7, 2, 8, 3, 95, 0, 20, 18, 1.6f},
    {87, "BH", "Heavy Bomber", 7, 2, 7, 4, 105, 0, 40, 41, 1.6f},
    {88, "BS", "Strategic Bomber", 7, 3, 8, 4, 113, 0, 8, 30, 2},
    {90, "XL", "Light Auxiliary", 4, 0, 4, 0, 70, 0, 33, 35, 0},
    {93, "XS", "Auxiliary ship", 3, 0, 6, 0, 90, 0, 33, 34, 0},
    {96, "XH", "Heavy Auxiliary", 3, 0, 8, 0, 110, 0, 33, 33, 0},
    {100, "PL", "Light Port Artillery", 0, 3, 3, 2, 25, 0, 25, 0, 2},
    {103, "PA", "Port Artillery", 0, 4, 4, 3, 30, 0, 25, 0, 2},
    {106, "PH", "Heavy Port Artillery", 0, 5, 5, 3, 35, 0, 25, 0, 2},
};

// The two-cell types in the order of their picture groups 0..17.
constexpr int kSpecialGroupOrder[] = {68, 66, 63, 60, 78, 58, 56, 53, 50, 54, 52, 51, 76, 73, 72, 74, 70, 71};

// Ordered in rings so that a prefix of the list covers exactly one range mask: the first 5, 9, 13,
// 21, 25 and 37 offsets are the cells of masks 0 to 5. Moving an entry across a ring border breaks
// that match. Inside the last ring the order is not by distance: (-1,-3) stands before the nearer
// (0,-3).
constexpr TRingOffset kRings[37] = {
    {0, 0},
    {0, -1}, {1, 0}, {0, 1}, {-1, 0},
    {-1, -1}, {1, -1}, {1, 1}, {-1, 1},
    {0, -2}, {2, 0}, {0, 2}, {-2, 0},
    {-1, -2}, {1, -2}, {2, -1}, {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1},
    {-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-1, -3}, {0, -3}, {1, -3}, {3, -1},
    {3, 0}, {3, 1}, {-1, 3}, {0, 3}, {1, 3}, {-3, -1}, {-3, 0}, {-3, 1},
};

// A repeated id does no harm, but one outside 0..255 makes bitset::set throw std::out_of_range.
TTypeSet MakeSet(std::initializer_list<int> ids) {
    TTypeSet s;
    for (int id : ids) s.set(static_cast<std::size_t>(id));
    return s;
}

}  // namespace

void InitUnitTypes() {
    GAntiSubTypes = MakeSet({20, 30, 40, 43, 46, 48, 52, 54, 72, 82});
    GAntiAirTypes = MakeSet({70, 71, 73, 74, 76, 78, 80, 81, 83, 86, 87, 88});

    // Defined() looks at Code alone, so emptying it first leaves just the ids that get a row below
    // as defined types.
    for (int id = 1; id <= MaxUnitTypeId; ++id) {
        GUnitTypes[id].SpriteRow = 0;
        GUnitTypes[id].Code.Clear();
    }
    for (const TypeRow& r : kTypes) {
        TUnitType& t = GUnitTypes[r.id];
        t.Fire = static_cast<std::uint8_t>(r.fire);
        t.CircleRadius = r.radius;
        // Port artillery keeps badge 0: its picture row has no badge of its own.
        if (r.id != 100 && r.id != 103 && r.id != 106) t.IconIndex = static_cast<std::uint8_t>(r.iconIndex);
        // Codes are not unique: 66 and 87 are both "BH", so a type has to be identified by its id.
        t.Code = r.code;
        // "Light Port Artillery" has 20 characters, the full size given to Name, so a new name
        // must not be longer.
        t.Name = r.name;
        t.Speed = static_cast<std::uint8_t>(r.speed);
        t.RangeClass = static_cast<std::uint8_t>(r.rangeClass);
        t.Armour = static_cast<std::uint8_t>(r.armour);
        t.Price = static_cast<std::uint8_t>(r.price);
        t.SpriteRow = static_cast<std::uint8_t>(r.spriteRow);
        t.CornerSet = static_cast<std::uint8_t>(r.cornerSet);
    }
    // Runs over the whole transport id range, including ids that have no row.
    for (int id = 1; id <= 9; ++id) GUnitTypes[id].CircleRadius = 0;

    // kRings counts from 0 and GRingOffsets from 1, so entry 1 is the centre cell itself.
    for (int i = 0; i < 37; ++i) GRingOffsets[i + 1] = kRings[i];

    // The same eighteen ids as in kSpecialGroupOrder; a new two-cell type belongs in both lists.
    GSpecialShipTypes = MakeSet({50, 51, 52, 53, 54, 56, 58, 60, 63, 66, 68, 70, 71, 72, 73, 74, 76, 78});

    GExtraSpecialTypes = 0;
    for (int id = 1; id <= MaxUnitTypeId; ++id) GUnitTypes[id].SpecialGroup = 0;
    // Groups are numbered from 100 in list order, so type 68 gets 100 and type 71 gets 117, while
    // 0 means that a type has no group.
    int group = 100;
    for (int t : kSpecialGroupOrder) {
        GUnitTypes[t].SpecialGroup = static_cast<std::uint8_t>(group++);
        if (t == 78 || t == 58 || t == 52 || t == 51 || t == 74 || t == 71) ++GExtraSpecialTypes;
    }
    // Kept by hand equal to the length of kSpecialGroupOrder.
    GSpecialShipGroups = 18;
}

// Tests every offset of the 7 x 7 square against all six range shapes. Each shape contains the one
// before it, so a higher range class never loses a cell.
void BuildRangeMasks() {
    for (TRangeMask& m : GRangeMasks) m = TRangeMask{};
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            const int ax = std::abs(dx), ay = std::abs(dy);
            // Offset (2,1) has a sum of 3: it fails the first three tests and passes the last
            // three. (3,1) lies in mask 5 only, and (3,2), with a sum of 5, in none.
            const bool in[6] = {
                ax + ay <= 1,
                ax <= 1 && ay <= 1,
                ax + ay <= 2,
                ax <= 2 && ay <= 2 && !(ax == 2 && ay == 2),
                ax <= 2 && ay <= 2,
                ax + ay < 5,
            };
            // Adding 3 turns an offset of -3..3 into an index of 0..6, the same shift
            // TRangeMask::At uses.
            for (int c = 0; c < 6; ++c) GRangeMasks[c].cell[dx + 3][dy + 3] = in[c];
        }
    }
}

// The side view of each type in the 120 x 33 pictures; -1 for a type without one.
int GetUnitTypePictureIndex(std::uint8_t type) {
    // Pairs of type id and picture number. Types may share a picture, as 23 and 26 do, and these
    // numbers are unrelated to SpriteRow and IconIndex.
    static constexpr int kPictures[][2] = {
        {2, 23},  {3, 22},  {6, 21},  {10, 5},  {13, 4},  {16, 3},  {18, 34}, {20, 16}, {23, 17}, {26, 17},
        {30, 15}, {40, 11}, {43, 10}, {46, 9},  {48, 30}, {50, 8},  {51, 28}, {52, 28}, {53, 7},  {54, 8},
        {56, 6},  {58, 35}, {60, 20}, {63, 19}, {66, 18}, {68, 37}, {70, 2},  {71, 27}, {72, 27}, {73, 1},
        {74, 2},  {76, 0},  {78, 33}, {80, 12}, {81, 36}, {82, 13}, {83, 13}, {84, 31}, {86, 14}, {87, 29},
        {88, 32}, {90, 23}, {93, 22}, {96, 21}, {100, 26}, {103, 25}, {106, 24}};
    for (const auto& p : kPictures)
        if (p[0] == type) return p[1];
    return -1;
}
