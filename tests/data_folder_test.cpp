#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/builders.h"

// The shipped data folder, as the build wrote it, passes every check.
TEST(DataFolder, ShippedFolderValidates) {
    std::vector<std::string> problems;
    tools::ValidateBattleContent(TALLORN_GAME_DIR, problems);
    tools::ValidateSpriteContent(TALLORN_GAME_DIR, problems);
    tools::ValidateScreenContent(TALLORN_GAME_DIR, problems);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}
