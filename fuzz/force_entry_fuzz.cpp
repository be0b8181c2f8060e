// The force file "TAKT.TXT" over arbitrary text: an entry is read and checked
// or refused with FileError, never a crash, and a force that passes keeps the
// limits the unit creation relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        InitUnitTypes();
        const std::filesystem::path root = FuzzScratchPath("force");
        std::filesystem::create_directories(root / "BAZE");
        return root.string();
    }();
    GGameDir = dir;
    plat::WriteFileBytes(plat::GamePath(dir, kForceFile), std::vector<std::uint8_t>(data, data + size));

    // The first number of the text is the likeliest key; a few fixed ones too.
    long first = 0;
    std::size_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\n' || data[i] == '\r' || data[i] == '\t')) ++i;
    for (int digits = 0; i < size && data[i] >= '0' && data[i] <= '9' && digits < 6; ++i, ++digits)
        first = first * 10 + (data[i] - '0');
    const long keys[] = {first, first + 1, 0, 10, 11, 65535};
    for (long key : keys) {
        for (std::uint8_t side = 0; side <= 1; ++side) {
            try {
                const TForceLine f = ReadForceEntry(static_cast<std::uint16_t>(key), side);
                int total = 0;
                for (int g = 1; g <= kForceGroups; ++g) {
                    const TForceGroup& grp = f.Groups[g];
                    if (grp.Type1 == 0) continue;
                    if (!GUnitTypes[grp.Type1].Defined()) __builtin_trap();
                    if (grp.Count2 > 0 && !GUnitTypes[grp.Type2].Defined()) __builtin_trap();
                    if (side == 1 && grp.Count1 + grp.Count2 > kMaxGroupMembers) __builtin_trap();
                    total += grp.Count1 + grp.Count2;
                }
                if (total > (side == 0 ? kPlayerBowSlots : kComputerBowSlots)) __builtin_trap();
            } catch (const plat::FileError&) {
            }
        }
    }
    return 0;
}
