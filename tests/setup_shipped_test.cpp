// Every shipped scenario sets up into a consistent battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "data/force_setup.h"
#include "data/map_model.h"
#include "data/placement.h"
#include "data/scenario.h"
#include "platform/binary_io.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "setup_fixture.h"

namespace {

// The ships of each side that share no stretch of sea with a ship of the
// other: they could never meet. The sea joins cells by sides and corners.
std::string ShipsCutOffBySea() {
    const int w = GMapSizeX, h = GMapSizeY;
    // One label per cell, -1 meaning not reached yet. The spare ring lets 1-based coordinates
    // index directly: on a map 40 wide, cell (3, 2) is 3 + 2 * 42 = 87.
    std::vector<int> sea((w + 2) * (h + 2), -1);
    auto at = [&](int x, int y) -> int& { return sea[static_cast<std::size_t>(x + y * (w + 2))]; };
    // The bounds test must come first, since the decode is only asked about cells on the map. Each
    // call overwrites the global GCellInfo.
    auto open = [&](int x, int y) {
        if (x < 1 || y < 1 || x > w || y > h) return false;
        DecodeMapCell(x, y);
        return GCellInfo.Land == 0;
    };
    int stretches = 0;
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y) {
            if (!open(x, y) || at(x, y) >= 0) continue;
            std::vector<std::pair<int, int>> todo{{x, y}};
            // Cells are labelled when pushed, not when popped, so none enters the stack twice and
            // the fill ends.
            at(x, y) = stretches;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (open(cx + dx, cy + dy) && at(cx + dx, cy + dy) < 0) {
                            at(cx + dx, cy + dy) = stretches;
                            todo.push_back({cx + dx, cy + dy});
                        }
            }
            ++stretches;
        }
    // Labels of the seas holding a side's live, placed ships that can move. Guns with speed 0 and
    // aircraft don't count. Slots above 100 hold the second cells of two-cell ships, hence the
    // cap.
    auto stretchesOf = [&](int base, int count) {
        std::set<int> out;
        for (int k = 1; k <= count && k <= 100; ++k) {
            const TUnitRec& u = GUnits[base + k];
            if (u.Alive == 1 && u.X != 0 && u.Speed > 0 && !IsAircraftType(u.TIP)) out.insert(at(u.X, u.Y));
        }
        return out;
    };
    const std::set<int> player = stretchesOf(PlayerUnitBase, GNOBROD);
    const std::set<int> computer = stretchesOf(ComputerUnitBase, GComputerUnitCount);
    std::string out;
    // With player {0, 1} and computer {0}, stretch 1 is reported once here and the loop below adds
    // nothing. A side without ships yields no complaint.
    for (int s : player)
        if (!computer.empty() && !computer.count(s)) out += "player ships on a sea without the enemy; ";
    for (int s : computer)
        if (!player.empty() && !player.count(s)) out += "computer ships on a sea without the player; ";
    return out;
}

}  // namespace

TEST(ShippedScenarios, SetUpKeepsTheBattleInvariants) {
    InitUnitTypes();
    GGameDir = TALLORN_GAME_DIR;
    const std::string db = ScenarioDatabasePath();
    if (!std::filesystem::exists(db)) GTEST_SKIP() << "no scenario database in " << TALLORN_GAME_DIR;
    if (!std::filesystem::exists(plat::GamePath(GGameDir, ShipNameFile(naUSA)))) {
        GTEST_SKIP() << "no ship-name files in " << TALLORN_GAME_DIR;
    }
    const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(db);
    // Integer division drops an incomplete record at the end.
    const int count = static_cast<int>(bytes.size() / kScenarioRecBytes);
    ASSERT_GT(count, 0);
    int played = 0;
    for (int n = 1; n <= count; ++n) {
        const TScenarioRec rec = DecodeScenarioRecord(bytes.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (rec.MapNo == 0) continue;  // a campaign's heading, no battle of its own
        // Clock and seed start afresh for each record, so a battle's draws don't depend on the
        // records set up before it.
        plat::TestClock clock{36000000, 1};
        plat::SetClock(&clock);
        plat::RandSeed = 20240;
        GDifficulty = dfCaptain;
        const std::string name = "record " + std::to_string(n) + " (" + rec.Name.Str() + ")";
        // Stays false if the set-up throws. The checks don't abort, so one bad record doesn't hide
        // the later ones.
        bool ok = false;
        EXPECT_NO_THROW(ok = StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) << name;
        EXPECT_TRUE(ok) << name;
        EXPECT_GT(GNOBROD, 0) << name;
        EXPECT_EQ(GSetUpReport.unitsNotCreated, 0) << name;
        EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "") << name;
        EXPECT_EQ(ShipsCutOffBySea(), "") << name;
        // The clock is local to this pass of the loop, so it is detached before it goes out of
        // scope.
        plat::SetClock(nullptr);
        ++played;
    }
    // Fails if every record was skipped as a heading, which would otherwise pass with nothing
    // tested.
    EXPECT_GT(played, 0);
    GGameMode = 0;
    ResetBattleState();
}
