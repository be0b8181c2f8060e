/*
 * Empties the computer's group table, leaving each record its index as Number.
 */
#include "data/groups.h"

plat::CheckedArray<TGroupRec, 1, 20> GGroups;

void ResetGroups() {
    for (int k = 1; k <= kMaxGroups; ++k) {
        GGroups[k] = TGroupRec{};
        GGroups[k].Number = static_cast<std::uint8_t>(k);
        GGroups[k].SectorKind = ' ';
    }
}
