#pragma once
// The cells where a hidden enemy was last seen, with the tile each mark covers.
#include <cstdint>

#include "platform/checked_array.h"

constexpr int kMaxLastSeenMarks = 29;

struct TLastSeenMark {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint16_t SavedTile = 0;  // the tile (hundreds of the cell code) the mark replaced
};
// Element 0's X byte is the count.
extern plat::CheckedArray<TLastSeenMark, 0, 29> GLastSeenMarks;

void ResetLastSeenMarks();
