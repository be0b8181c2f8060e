#pragma once
// Contact lists of the sensors (the last-seen marks are kept with the battle records).
#include <cstdint>

#include "data/last_seen_marks.h"
#include "platform/checked_array.h"

constexpr int kMaxContacts = 20;
constexpr int kSpottedSlots = 30;

// [0] count, [1..20] the bow ids met by the last scan, in the order met.
extern plat::CheckedArray<std::uint16_t, 0, 20> AODSTREL;
// [0] count, [1..30] the computer's spotted player units, 0 = free slot.
extern plat::CheckedArray<std::uint16_t, 0, 30> AGONIC;
