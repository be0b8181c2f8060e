/*
 * Translates between purchase rows and unit types through one table whose order is the row order.
 * Rows count from 1, so row r is entry r - 1: row 9 sells type 10.
 */
#include "data/purchase_rows.h"

#include <array>

plat::CheckedArray<std::uint8_t, 0, 41> GPurchaseCounts;

namespace {

constexpr std::array<std::uint8_t, 41> kRowTypes = {
    23, 26, 20, 30, 40, 43, 46, 48,      // rows 1-8
    10, 13, 16, 18,                      // 9-12
    51, 50, 52, 54, 53, 56, 58,          // 13-19
    90, 93, 96,                          // 20-22
    60, 63, 66, 68,                      // 23-26
    80, 81, 82, 83, 84, 86, 87, 88,      // 27-34
    71, 70, 72, 74, 73, 76, 78,          // 35-41
};

}  // namespace

std::uint8_t PurchaseRowToUnitType(std::uint8_t row) {
    // Row 0 must be refused before 1 is subtracted.
    if (row < 1 || row > kRowTypes.size()) return 0;
    return kRowTypes[row - 1];
}

std::uint8_t UnitTypeToPurchaseRow(std::uint8_t type) {
    for (std::size_t r = 0; r < kRowTypes.size(); ++r) {
        if (kRowTypes[r] == type) return static_cast<std::uint8_t>(r + 1);
    }
    return 0;
}
