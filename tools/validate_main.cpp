// Checks a data folder against the formats and limits the game relies on:
// validate DATA_DIR. Prints one line per problem; exits 1 when there is any.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/builders.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: validate DATA_DIR\n");
        return 2;
    }
    std::vector<std::string> problems;
    try {
        tools::ValidateBattleContent(argv[1], problems);
        tools::ValidateSpriteContent(argv[1], problems);
        tools::ValidateScreenContent(argv[1], problems);
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu problems\n", problems.size());
    return problems.empty() ? 0 : 1;
}
