// The game's main program.
#include <cstdio>
#include <exception>

#include "platform/error.h"

int main() {
    try {
        std::puts("tallorn: nothing to show yet");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
