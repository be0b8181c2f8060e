// Writes the game's data folder: databuild CONTENT_DIR DATA_DIR
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/builders.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: databuild CONTENT_DIR DATA_DIR\n");
        return 2;
    }
    try {
        // Also creates DATA_DIR itself as the parent of SAVE; folders that already exist are no
        // error.
        std::filesystem::create_directories(std::filesystem::path(argv[2]) / "SAVE");
        tools::BuildBattleContent(argv[1], argv[2]);
        tools::BuildSpriteContent(argv[1], argv[2]);
        tools::BuildScreenContent(argv[1], argv[2]);
    } catch (const std::exception& e) {
        // An exception skips the remaining builders and gives exit code 1, while 2 is kept for
        // wrong usage.
        std::fprintf(stderr, "databuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
