// The random-input soak: a seeded player at every window of the game, with
// the faults it found kept as seeds. SOAK_SEED and SOAK_EVENTS run a long one
// (scripts/soak).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform_ui_fixture.h"
#include "screens/end_of_mission.h"
#include "screens/loading_window.h"
#include "support/replay/replay.h"
#include "support/replay/soak.h"

namespace {

// The sanitizer build reads and decodes every picture some fifty times slower,
// and the windows load theirs on each paint: its short soak is shorter.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLORN_SOAK_SANITIZED 1
#endif
#endif
#ifdef TALLORN_SOAK_SANITIZED
constexpr std::size_t kShortSoakEvents = 30;
const std::vector<std::uint32_t> kShortSoakSeeds{1};
#else
constexpr std::size_t kShortSoakEvents = 1500;
const std::vector<std::uint32_t> kShortSoakSeeds{1, 2};
#endif

class SoakTest : public UiTest {
protected:
    void TearDown() override { UiTest::TearDown(); }
    replay::SoakReport Run(std::uint32_t seed, std::size_t events, const std::string& trace = "") {
        GModeChanged = 0;
        GLoadingPainted = 0;
        GNextMissionName.clear();
        replay::SoakOptions o;
        o.seed = seed;
        o.events = events;
        o.sourceDir = TALLORN_GAME_DIR;
        o.traceFile = trace;
        return replay::Soak(o, clock);
    }
    static std::string Describe(const replay::SoakReport& r) {
        std::string s = std::to_string(r.events) + " events, " + std::to_string(r.programStarts) + " starts, " +
                        std::to_string(r.saves) + " saves, " + std::to_string(r.loads) + " loads, " +
                        std::to_string(r.expectedErrors) + " damaged-file boxes; windows:";
        for (const auto& [w, n] : r.windows) s += " " + (w.empty() ? std::string("none") : w) + "=" + std::to_string(n);
        for (const std::string& f : r.faults) s += "\n" + f;
        return s;
    }
};

TEST_F(SoakTest, AShortSoakFindsNothing) {
    for (std::uint32_t seed : kShortSoakSeeds) {
        const replay::SoakReport r = Run(seed, kShortSoakEvents);
        EXPECT_TRUE(r.faults.empty()) << Describe(r);
        EXPECT_EQ(r.events, kShortSoakEvents);
        std::printf("seed %u: %s\n", seed, Describe(r).c_str());
    }
}

// The seeds that found faults, each run up to the event where it found one.
// The random player's path changes with the game, so these are kept as they
// were found; the replays in tests/replays pin each fault itself.
struct FaultSeed {
    std::uint32_t seed;
    std::size_t events;
};

class SoakFaultSeed : public SoakTest, public ::testing::WithParamInterface<FaultSeed> {};

TEST_P(SoakFaultSeed, FindsNothingNow) {
#ifdef TALLORN_SOAK_SANITIZED
    GTEST_SKIP() << "too long for the sanitizer build";
#endif
    const FaultSeed c = GetParam();
    if (c.events > 5000 && !std::getenv("SOAK_LONG")) GTEST_SKIP() << "a long seed: SOAK_LONG=1 runs it";
    const replay::SoakReport r = Run(c.seed, c.events);
    EXPECT_TRUE(r.faults.empty()) << Describe(r);
}

// 21, 23 and 26 found the soak's own first checks too strict (a map picked
// between battles, ships on diagonals); 22, 24, 25, 26 a battle set up by a
// briefing the desktop closed, carried onto the next pick's map; 201..206 a
// game loaded over such a battle, and a new game after a loaded game's
// briefing was closed. The long ones run with SOAK_LONG=1 (scripts/soak --found).
INSTANTIATE_TEST_SUITE_P(Found, SoakFaultSeed,
                         ::testing::Values(FaultSeed{21, 833}, FaultSeed{22, 1864}, FaultSeed{23, 252},
                                           FaultSeed{24, 2569}, FaultSeed{25, 3490}, FaultSeed{26, 1171},
                                           FaultSeed{201, 11756}, FaultSeed{202, 56738}, FaultSeed{203, 9387},
                                           FaultSeed{204, 38123}, FaultSeed{205, 39377}, FaultSeed{206, 57073}),
                         [](const ::testing::TestParamInfo<FaultSeed>& i) { return "Seed" + std::to_string(i.param.seed); });

// scripts/soak: SOAK_SEED and SOAK_EVENTS from the environment.
TEST_F(SoakTest, FromTheEnvironment) {
    const char* seed = std::getenv("SOAK_SEED");
    const char* events = std::getenv("SOAK_EVENTS");
    if (!seed || !events) GTEST_SKIP() << "SOAK_SEED and SOAK_EVENTS are not set";
    const replay::SoakReport r = Run(static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)),
                                     static_cast<std::size_t>(std::strtoull(events, nullptr, 10)),
                                     std::string("soak-") + seed + ".trace");
    std::printf("seed %s: %s\n", seed, Describe(r).c_str());
    EXPECT_TRUE(r.faults.empty());
}

}  // namespace
