#pragma once
// The purchase list's rows: which unit type each row sells, and how many units
// of each row the player has bought in the current visit.
#include <cstdint>

#include "platform/checked_array.h"

// Entry r: units of row r bought in this visit (entry 0 unused).
extern plat::CheckedArray<std::uint8_t, 0, 41> GPurchaseCounts;

// The unit type of row 1..41; 0 for any other row.
std::uint8_t PurchaseRowToUnitType(std::uint8_t row);
// The row of a purchasable type; 0 for a type no row sells.
std::uint8_t UnitTypeToPurchaseRow(std::uint8_t type);
