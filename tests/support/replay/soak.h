#pragma once
// The random-input soak: a seeded player that clicks, drags and types at
// whatever window is on top (mostly inside its controls, sometimes anywhere),
// answers message boxes and file dialogs at random, saves and loads in the
// folder's SAVE, and starts the program again whenever it ends. It runs on a
// copy of the data folder and checks, after every event, that no error
// escaped and that the battle invariants hold, and at the end that nothing
// outside SAVE and the score tables changed in the folder.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace replay {

struct SoakOptions {
    std::uint32_t seed = 1;
    std::size_t events = 1000;
    // The data folder copied for the run.
    std::string sourceDir;
    // Stop at the first fault (with the last events in its report).
    bool stopAtFault = true;
    // When set, the first fault writes every event since the program last started here.
    std::string traceFile;
};

struct SoakReport {
    std::size_t events = 0;
    std::size_t programStarts = 0;
    // How many times each window came on top.
    std::map<std::string, std::size_t> windows;
    // "event N: what" for each fault, with the events that led to it.
    std::vector<std::string> faults;
    // Error boxes the game raised on purpose (damaged saved games).
    std::size_t expectedErrors = 0;
    std::size_t saves = 0, loads = 0;
};

SoakReport Soak(const SoakOptions& options, plat::TestClock& clock);

}  // namespace replay
