// The random-input soak: a seeded player at every window of the game, with
// the faults it found kept as seeds. SOAK_SEED and SOAK_EVENTS run a long one
// (scripts/soak).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
#else
constexpr std::size_t kShortSoakEvents = 1500;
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
    for (std::uint32_t seed : {1u, 2u}) {
        const replay::SoakReport r = Run(seed, kShortSoakEvents);
        EXPECT_TRUE(r.faults.empty()) << Describe(r);
        EXPECT_EQ(r.events, kShortSoakEvents);
        std::printf("seed %u: %s\n", seed, Describe(r).c_str());
    }
}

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
