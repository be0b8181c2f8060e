// The scenario database over arbitrary bytes: records decode and encode back
// byte for byte, and the file readers fail cleanly on anything short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/game_state.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/error.h"
#include "fuzz/fuzz_scratch.h"

// Checks the codec in memory first, then the same bytes as a database file. A trap is not an
// exception, so the FileError handlers cannot hide a failed check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        const std::filesystem::path root = FuzzScratchPath("scen");
        std::filesystem::create_directories(root / "BAZE" / "SCEN");
        return root.string();
    }();
    GGameDir = dir;

    // Takes whole records only; left-over bytes at the end are not compared.
    for (std::size_t at = 0; at + kScenarioRecBytes <= size; at += kScenarioRecBytes) {
        const TScenarioRec rec = DecodeScenarioRecord(data + at, kScenarioRecBytes);
        const std::vector<std::uint8_t> back = EncodeScenarioRecord(rec);
        if (back.size() != static_cast<std::size_t>(kScenarioRecBytes)) __builtin_trap();
        for (int i = 0; i < kScenarioRecBytes; ++i)
            if (back[static_cast<std::size_t>(i)] != data[at + static_cast<std::size_t>(i)]) __builtin_trap();
    }
    try {
        // An input shorter than one record may be refused here, but only with FileError: any other
        // exception escapes and ends the run.
        DecodeScenarioRecord(data, size < kScenarioRecBytes ? size : kScenarioRecBytes);
    } catch (const plat::FileError&) {
    }

    plat::WriteFileBytes(ScenarioDatabasePath(), std::vector<std::uint8_t>(data, data + size));
    const std::size_t count = size / kScenarioRecBytes;
    const std::uint8_t code = size > 2 ? data[2] : 0;
    const std::uint16_t found = FindScenarioRecord(code);
    // Record numbers start at 1 and 0 means not found, so a file without one whole record must
    // give 0.
    if (found != 0 && count == 0) __builtin_trap();
    // Goes one past each end: with two records, 1 and 2 must load while 0 and 3 must throw. The
    // cap of 255 keeps n within the byte it is cast to.
    for (std::size_t n = 0; n <= count + 1 && n <= 255; ++n) {
        GDifficulty = static_cast<std::uint8_t>(1 + n % 3);
        try {
            LoadScenarioRecord(static_cast<std::uint8_t>(n));
            if (n == 0 || n > count) __builtin_trap();
        } catch (const plat::FileError&) {
            if (n >= 1 && n <= count) __builtin_trap();
        }
    }
    return 0;
}
