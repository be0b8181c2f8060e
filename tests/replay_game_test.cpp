// Whole play-throughs replayed from tests/replays: the program started as main
// starts it, headless, on a set clock and seed, driven by the input of a file.
// Each pins the windows passed, where the game ends up and a digest of its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/campaign_record.h"
#include "data/game_state.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "screens/end_of_mission.h"
#include "screens/loading_window.h"
#include "screens/scenario_list.h"
#include "support/replay/replay.h"

namespace {

class ReplayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::RandSeed = 1;
        plat::SetSoundOutputEnabled(false);
        plat::SetSpawnHook([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        });
        GModeChanged = 0;
        GLoadingPainted = 0;
        GNextMissionName.clear();
    }
    void TearDown() override {
        replay::StopProgram();
        plat::SetSpawnHook({});
        UiTest::TearDown();
    }
    replay::Result PlayFile(const std::string& name, const std::string& gameDir = TALLORN_GAME_DIR) {
        const std::vector<replay::Event> events = replay::ParseFile(std::string(TALLORN_REPLAY_DIR) + "/" + name);
        replay::StartProgram(gameDir);
        return replay::Play(events, clock);
    }
    static std::string Lines(const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& l : v) s += l + "\n";
        return s;
    }
    std::vector<std::vector<std::string>> spawned;
};

using Windows = std::vector<std::string>;

TEST_F(ReplayTest, DeathMatchFromTheStartOfTheProgram) {
    const replay::Result r = PlayFile("death_match_start.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_FALSE(r.programEnded);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F2_MENI"}));
    EXPECT_TRUE(r.boxes.empty()) << Lines(r.boxes);
    EXPECT_EQ(GGameMode, gmDeathMatch);
    EXPECT_EQ(GDifficulty, dfAdmiral);
    // The list's second row: the death matches' second record.
    EXPECT_EQ(F04_SIDE->dg1.Row(), 2);
    EXPECT_EQ(GScenarioRecNo, 55);
    EXPECT_EQ(r.turn, 0);
    EXPECT_EQ(replay::Hex(r.fingerprint), "4eb72197b70ae4e7");
}

TEST_F(ReplayTest, CampaignFromTheStartOfTheProgram) {
    const replay::Result r = PlayFile("campaign_start.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F130_TEKST", "F2_MENI"}));
    EXPECT_EQ(GGameMode, gmCampaign);
    EXPECT_EQ(F04_SIDE->dg1.Row(), 3);
    EXPECT_EQ(GCampaign.MissionNo, 1);
    EXPECT_EQ(replay::Hex(r.fingerprint), "bbdcd53e60a27431");
}

// A checkpoint that does not hold is reported with its line, and the replay goes on.
TEST_F(ReplayTest, AFailedCheckpointNamesItsLine) {
    replay::StartProgram(TALLORN_GAME_DIR);
    const replay::Result r = replay::Play(replay::Parse("expect F04_SIDE\nclick \"NO SUCH BUTTON\"\nexpect turn 2\n"), clock);
    EXPECT_EQ(r.failures, (Windows{"line 1: expected F04_SIDE on top, found F2_MENI",
                                   "line 2: no control \"NO SUCH BUTTON\" on F2_MENI",
                                   "line 3: expected turn 2, found 0"}));
    EXPECT_EQ(r.eventsRun, 3u);
}

// EXIT GAME ends the program in the middle of a replay: what is left is reported.
TEST_F(ReplayTest, TheProgramEndingBeforeTheReplayIsReported) {
    replay::StartProgram(TALLORN_GAME_DIR);
    const replay::Result r = replay::Play(replay::Parse("click \"EXIT GAME\"\nclick \"DEATH MATCH\"\n"), clock);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.failures, (Windows{"line 2: the program ended before this event"}));
    EXPECT_TRUE(spawned.empty());
}

}  // namespace
