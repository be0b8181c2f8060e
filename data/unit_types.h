#pragma once
// The built-in unit-type table, the type sets, the range masks and the ring offsets.
#include <bitset>
#include <cstdint>

#include "platform/checked_array.h"
#include "platform/short_string.h"

struct TUnitType {
    plat::ShortString<20> Name;
    std::uint8_t Speed = 0;
    std::uint8_t RangeClass = 0;
    std::uint8_t Armour = 0;
    std::uint8_t Fire = 0;
    std::uint8_t Price = 0;
    std::uint8_t CornerSet = 0;
    plat::ShortString<3> Code;
    std::uint8_t SpriteRow = 0;
    std::uint8_t IconIndex = 0;
    float CircleRadius = 0.0f;
    std::uint8_t SpecialGroup = 0;

    // A type id is defined exactly when its code is not empty.
    bool Defined() const { return !Code.Empty(); }
};

// A set of type ids 0..255.
using TTypeSet = std::bitset<256>;

extern plat::CheckedArray<TUnitType, 0, 150> GUnitTypes;
extern TTypeSet GAntiSubTypes;
extern TTypeSet GAntiAirTypes;
extern TTypeSet GSpecialShipTypes;
extern std::uint8_t GSpecialShipGroups;
extern std::uint8_t GExtraSpecialTypes;

// [dx + 3][dy + 3]: true where a cell at offset (dx, dy) lies in range.
struct TRangeMask {
    bool cell[7][7] = {};
    bool At(int dx, int dy) const {
        if (dx < -3 || dx > 3 || dy < -3 || dy > 3) return false;
        return cell[dx + 3][dy + 3];
    }
};
extern plat::CheckedArray<TRangeMask, 0, 5> GRangeMasks;

struct TRingOffset {
    std::int8_t dx = 0;
    std::int8_t dy = 0;
};
extern plat::CheckedArray<TRingOffset, 1, 37> GRingOffsets;

// The type class of an id, by its range.
constexpr bool IsTransportType(int t) { return t >= 1 && t <= 9; }
constexpr bool IsSubmarineType(int t) { return t >= 10 && t <= 19; }
constexpr bool IsTwoCellType(int t) { return t >= 50 && t <= 79; }
constexpr bool IsCarrierType(int t) { return t >= 70 && t <= 79; }
constexpr bool IsAircraftType(int t) { return t >= 80 && t <= 89; }
constexpr bool IsAuxiliaryType(int t) { return t >= 90 && t <= 99; }
constexpr bool IsPortArtilleryType(int t) { return t >= 100 && t <= 109; }

void InitUnitTypes();
void BuildRangeMasks();

// The side view of a type among the 120 x 33 unit pictures; -1 for a type without one.
int GetUnitTypePictureIndex(std::uint8_t type);
