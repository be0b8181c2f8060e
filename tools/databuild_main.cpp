// Writes the game's data folder: databuild <content folder> <data folder>.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/error.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: databuild CONTENT_DIR DATA_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out / "SAVE");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "databuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
