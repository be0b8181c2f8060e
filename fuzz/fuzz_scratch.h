#pragma once
// A file or folder of the fuzz run's own in the temporary directory, named by
// the process so parallel runs never share it, and removed when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline std::string FuzzScratchPath(const std::string& name) {
    static std::string kept;  // one scratch place per fuzz target
    kept = (std::filesystem::temp_directory_path() / ("tallorn_fuzz_" + std::to_string(::getpid()) + "_" + name))
               .string();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(kept, ec);
    });
    return kept;
}
