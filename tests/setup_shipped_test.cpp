// Every shipped scenario sets up into a consistent battle.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/force_setup.h"
#include "data/placement.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "setup_fixture.h"

TEST(ShippedScenarios, SetUpKeepsTheBattleInvariants) {
    InitUnitTypes();
    GGameDir = TALLORN_GAME_DIR;
    const std::string db = ScenarioDatabasePath();
    if (!std::filesystem::exists(db)) GTEST_SKIP() << "no scenario database in " << TALLORN_GAME_DIR;
    if (!std::filesystem::exists(plat::GamePath(GGameDir, ShipNameFile(naUSA)))) {
        GTEST_SKIP() << "no ship-name files in " << TALLORN_GAME_DIR;
    }
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(db);
    const int count = static_cast<int>(bytes.size() / kScenarioRecBytes);
    ASSERT_GT(count, 0);
    int played = 0;
    for (int n = 1; n <= count; ++n) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.MapNo == 0) continue;  // a campaign's heading, no battle of its own
        plat::TestClock clock{36000000, 1};
        plat::SetClock(&clock);
        plat::RandSeed = 20240;
        GDifficulty = dfCaptain;
        const std::string name = "record " + std::to_string(n) + " (" + rec.Name.Str() + ")";
        bool ok = false;
        EXPECT_NO_THROW(ok = StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) << name;
        EXPECT_TRUE(ok) << name;
        EXPECT_GT(GNOBROD, 0) << name;
        EXPECT_EQ(GSetUpReport.unitsNotCreated, 0) << name;
        EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "") << name;
        plat::SetClock(nullptr);
        ++played;
    }
    EXPECT_GT(played, 0);
    GGameMode = 0;
    ResetBattleState();
}
