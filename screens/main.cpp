// The game: the start-up step, then the windows and their message loop.
#include <cstdio>
#include <exception>

#include "platform/app.h"
#include "screens/program.h"
#include "screens/startup.h"

int main() {
    try {
        InitializeStartupState();
        if (!plat::App().StartSdl("Tallorn")) std::fprintf(stderr, "Tallorn: no display, running without a window\n");
        RunProgram();
        plat::App().StopSdl();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tallorn: %s\n", e.what());
        return 1;
    }
    return 0;
}
