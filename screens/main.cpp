// The game: the start-up step, then the windows and their message loop.
#include <cstdio>
#include <exception>

#include "platform/app.h"
#include "screens/program.h"
#include "screens/startup.h"

int main() {
    try {
        InitializeStartupState();
        if (!plat::App().StartSdl("Tallorn")) {
            std::fprintf(stderr,
                         "Tallorn: no display found (no X11 or Wayland display here; set DISPLAY or "
                         "WAYLAND_DISPLAY, or choose a video driver with SDL_VIDEODRIVER)\n");
            return 1;
        }
        RunProgram();
        plat::App().StopSdl();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tallorn: %s\n", e.what());
        // Started from the desktop, the player sees no terminal: the window says it too.
        if (!plat::App().Headless()) plat::App().ShowError(e.what());
        return 1;
    }
    // A start-up that could not go on has shown its box; the status says so too.
    if (!GStartupFault.empty()) {
        std::fprintf(stderr, "Tallorn: %s\n", GStartupFault.c_str());
        return 1;
    }
    return 0;
}
