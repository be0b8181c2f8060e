// A navy's ship-name file over arbitrary text: a unit gets a name of at most
// 15 characters or FileError says what is wrong, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/game_state.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::TestClock clock;
    // Two folders in turn, so the name-file cache never sees a same-size file
    // written within one timestamp tick.
    static const std::string root = [] {
        InitUnitTypes();
        plat::SetClock(&clock);
        const std::filesystem::path r = FuzzScratchPath("names");
        std::filesystem::create_directories(r / "a" / "BAZE" / "IME");
        std::filesystem::create_directories(r / "b" / "BAZE" / "IME");
        return r.string();
    }();
    static bool flip = false;
    flip = !flip;
    GGameDir = root + (flip ? "/a" : "/b");
    GPlayerNation = naUSA;
    GComputerNation = naJapan;
    const std::vector<std::uint8_t> bytes(data, data + size);
    plat::WriteFileBytes(plat::GamePath(GGameDir, ShipNameFile(naUSA)), bytes);
    plat::WriteFileBytes(plat::GamePath(GGameDir, ShipNameFile(naJapan)), bytes);
    plat::RandSeed = static_cast<std::uint32_t>(size);

    for (int i = 1; i <= 100; ++i) {
        GUnits[PlayerUnitBase + i] = TUnitRec{};
        GUnits[ComputerUnitBase + i] = TUnitRec{};
    }
    // Types of a few name classes, several units each so names run out.
    const std::uint8_t types[] = {40, 56, 58, 20, 78, 10, 1};
    int n = 0;
    for (std::uint8_t t : types) {
        for (int k = 0; k < 4; ++k) {
            ++n;
            for (std::uint16_t id : {static_cast<std::uint16_t>(PlayerUnitBase + n),
                                     static_cast<std::uint16_t>(ComputerUnitBase + n)}) {
                TUnitRec& u = GUnits[id];
                u.Alive = 1;
                u.TIP = t;
                try {
                    GenerateUnitName(id);
                } catch (const plat::FileError&) {
                    u.IME = "";
                }
                if (u.IME.View().size() > 15) __builtin_trap();
            }
        }
    }
    return 0;
}
