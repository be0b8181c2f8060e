#pragma once
// Contact lists and last-seen marks of the sensors.
#include <cstdint>

#include "platform/checked_array.h"

constexpr int kMaxContacts = 20;
constexpr int kSpottedSlots = 30;
constexpr int kMaxLastSeenMarks = 29;

// [0] count, [1..20] the bow ids met by the last scan, in the order met.
extern plat::CheckedArray<std::uint16_t, 0, 20> AODSTREL;
// [0] count, [1..30] the computer's spotted player units, 0 = free slot.
extern plat::CheckedArray<std::uint16_t, 0, 30> AGONIC;

struct TLastSeenMark {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint16_t SavedTile = 0;  // the tile (hundreds of the cell code) the mark replaced
};
// Element 0's X byte is the count.
extern plat::CheckedArray<TLastSeenMark, 0, 29> GLastSeenMarks;

void ResetLastSeenMarks();
