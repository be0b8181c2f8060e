// Whole play-throughs replayed from tests/replays: the program started as main
// starts it, headless, on a set clock and seed, driven by the input of a file.
// Each pins the windows passed, where the game ends up and a digest of its state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/random.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "setup_fixture.h"
#include "screens/briefing.h"
#include "screens/end_of_mission.h"
#include "screens/loading_window.h"
#include "screens/scenario_list.h"
#include "screens/score_tables.h"
#include "screens/startup.h"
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
    void PlayLostBattle(const char* file, std::uint8_t mode, int turnMessages, const char* fingerprint);
    std::vector<std::vector<std::string>> spawned;
};

// A data folder of its own, for the replays that save games or enter scores.
class ScratchGameDir {
public:
    ScratchGameDir() {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("treplay_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(TALLORN_GAME_DIR, root_, fs::copy_options::recursive);
        fs::create_directories(root_ / "SAVE");
    }
    ~ScratchGameDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Dir() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

using Windows = std::vector<std::string>;

TEST_F(ReplayTest, ADeathMatchFromTheStartOfTheProgramThroughThreeTurns) {
    const replay::Result r = PlayFile("death_match_turns.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_FALSE(r.programEnded);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA",
                                  "Form1", "F70_PORUKA", "Form1", "F70_PORUKA", "Form1", "F70_PORUKA"}));
    EXPECT_TRUE(r.boxes.empty()) << Lines(r.boxes);
    EXPECT_EQ(GGameMode, gmDeathMatch);
    EXPECT_EQ(GDifficulty, dfAdmiral);
    // The list's second row: the death matches' second record.
    EXPECT_EQ(F04_SIDE->dg1.Row(), 2);
    EXPECT_EQ(GScenarioRecNo, 55);
    EXPECT_EQ(r.turn, 4);
    EXPECT_EQ(GMissionOver, 0);
    EXPECT_EQ(replay::Hex(r.fingerprint), "ecefdca73e41a046");
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(ReplayTest, AMissionToAltF4InTheWaitForFireTargets) {
    const replay::Result r = PlayFile("mission_alt_f4_in_fire_wait.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA",
                                  "Form1", ""}));
    EXPECT_EQ(r.boxes, (Windows{"GAME OVER. NEXT TIME USE EXIT BUTTON"}));
    EXPECT_EQ(GGameMode, gmMission);
    EXPECT_EQ(GDifficulty, dfCadet);
    EXPECT_EQ(F04_SIDE->dg1.Row(), 1);
    EXPECT_EQ(GQuickHelp, 0) << "the briefing's help was closed";
    EXPECT_EQ(r.turn, 1);
    // The wait let go of the unit once the program ended; nothing was written.
    EXPECT_EQ(GInputMode, 1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(replay::Hex(r.fingerprint), "d5d6f883927e784a");
}

// The wait for fire targets left as a player leaves it: a right click on the
// enemy for each attack the unit has.
TEST_F(ReplayTest, AMissionFoughtThroughItsFirstTurn) {
    const replay::Result r = PlayFile("mission_fire_in_first_turn.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA", "Form1",
                                  "F70_PORUKA"}));
    EXPECT_TRUE(r.boxes.empty()) << Lines(r.boxes);
    EXPECT_EQ(r.turn, 2);
    EXPECT_EQ(GUnits[60002].TIP, 63);
    EXPECT_EQ(GUnits[60207].TIP, 63);
    EXPECT_EQ(GUnits[60207].Alive, 1);
    EXPECT_EQ(GUnits[60207].oklop, GUnitTypes[63].Armour - 4) << "four hits, one armour point each";
    EXPECT_EQ(replay::Hex(r.fingerprint), "dfa6d09aceee2316");
}

TEST_F(ReplayTest, ACampaignFromTheStartOfTheProgramThroughItsNavysPageIntoTheFirstMission) {
    const replay::Result r = PlayFile("campaign_start.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F130_TEKST", "F08_UVOD", "F_JPG",
                                  "F70_PORUKA", "Form1", "F70_PORUKA"}));
    EXPECT_EQ(GGameMode, gmCampaign);
    EXPECT_EQ(F04_SIDE->dg1.Row(), 3);
    EXPECT_EQ(GCampaign.MissionNo, 1);
    EXPECT_EQ(r.turn, 2);
    EXPECT_EQ(replay::Hex(r.fingerprint), "1a7dbb9df655d602");
}

TEST_F(ReplayTest, AltF4InTheBattleEndsTheProgramAfterItsBox) {
    const replay::Result r = PlayFile("alt_f4_in_battle.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA",
                                  "Form1", ""}));
    EXPECT_EQ(r.boxes, (Windows{"GAME OVER. NEXT TIME USE EXIT BUTTON"}));
    EXPECT_EQ(r.turn, 1);
    EXPECT_TRUE(spawned.empty()) << "the display mode was never changed";
    EXPECT_EQ(replay::Hex(r.fingerprint), "e20510b6af0456e8");
}

// A briefing closed by the desktop leaves its set-up behind; the next pick
// starts a battle of its own on its own map.
TEST_F(ReplayTest, ABattleSetUpAndLeftByTheDesktopsCloseDoesNotCarryOntoTheNextPick) {
    const replay::Result r = PlayFile("briefing_closed_by_the_desktop.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F2_MENI", "F130_TEKST",
                                  "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA"}));
    EXPECT_EQ(GGameMode, gmMission);
    EXPECT_EQ(setup_test::Joined(setup_test::BattleInvariantProblems()), "");
    EXPECT_EQ(replay::Hex(r.fingerprint), "114a7f0d5e6a6896");
}

// Saved from a turn's message and loaded from the menu, the game is the one
// that was saved. Played on, it parts from the uninterrupted game: a load
// rebuilds the computer's groups in its home zone, and its units' orders follow.
TEST_F(ReplayTest, AGameSavedFromTheTurnMessageAndLoadedFromTheMenu) {
    ScratchGameDir dir;
    const replay::Result saved = PlayFile("save_game.replay", dir.Dir());
    EXPECT_TRUE(saved.failures.empty()) << Lines(saved.failures);
    EXPECT_EQ(saved.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA", "Form1",
                                      "F70_PORUKA", "Form1", "F70_PORUKA"}));
    EXPECT_TRUE(std::filesystem::exists(dir.Dir() + "/SAVE/game one.sav"));
    EXPECT_EQ(saved.turn, 3);
    replay::StopProgram();

    const replay::Result loaded = PlayFile("load_game.replay", dir.Dir());
    EXPECT_TRUE(loaded.failures.empty()) << Lines(loaded.failures);
    EXPECT_EQ(loaded.windows, (Windows{"F2_MENI", "F08_UVOD", "F70_PORUKA", "Form1", "F70_PORUKA"}));
    EXPECT_FALSE(F08_UVOD->SBTproduct.Visible()) << "no purchase after a load";
    EXPECT_EQ(loaded.turn, 3);
    ASSERT_EQ(saved.snapshots.size(), 1u);
    ASSERT_EQ(loaded.snapshots.size(), 1u);
    // The same game but for the sterns of two-cell ships: a load marks each
    // alive with its bow, the running game leaves the record's flag at 0.
    const std::vector<std::string> diff = replay::StateDifferences(saved.snapshots[0], loaded.snapshots[0]);
    ASSERT_EQ(diff.size() % 2, 0u) << Lines(diff);
    for (std::size_t i = 0; i < diff.size(); i += 2) {
        std::istringstream a(diff[i].substr(1)), b(diff[i + 1].substr(1));
        std::vector<std::string> ta{std::istream_iterator<std::string>(a), {}}, tb{std::istream_iterator<std::string>(b), {}};
        ASSERT_EQ(ta.size(), tb.size()) << diff[i];
        ASSERT_EQ(ta[0], "unit") << diff[i];
        const int id = std::stoi(ta[1]);
        EXPECT_TRUE((id > 60100 && id <= 60200) || id > 60300) << diff[i];
        for (std::size_t k = 2; k < ta.size(); ++k) {
            const bool alive = k == 2 + 50;  // record byte 52, the first two (the id) left out
            if (alive) EXPECT_EQ(ta[k] + tb[k], "0001") << diff[i];
            else EXPECT_EQ(ta[k], tb[k]) << diff[i] << " byte " << k;
        }
    }
    EXPECT_EQ(Lines(replay::BattleProblems()), "");
    EXPECT_NE(loaded.fingerprint, saved.fingerprint) << "the computer's groups were rebuilt";
    EXPECT_EQ(replay::Hex(saved.fingerprint), "5326ad9cb3b51e70");
    EXPECT_EQ(replay::Hex(loaded.fingerprint), "5e158773c2731f83");
}

// A game loaded after a briefing was closed by the desktop is the saved game
// alone: the set-up left behind does not mix into it.
TEST_F(ReplayTest, AGameLoadedOverASetUpLeftBehindIsTheSavedGameAlone) {
    ScratchGameDir dir;
    ASSERT_TRUE(PlayFile("save_game.replay", dir.Dir()).failures.empty());
    replay::StopProgram();
    // The same game loaded straight after the program's start.
    replay::StartProgram(dir.Dir());
    const replay::Result plain = replay::Play(
        replay::Parse("dialog \"game one.sav\"\nclick \"LOAD GAME\"\nclick \"OK\"\nexpect F70_PORUKA\n"), clock);
    ASSERT_TRUE(plain.failures.empty()) << Lines(plain.failures);
    replay::StopProgram();

    const replay::Result r = PlayFile("load_after_a_briefing_closed_by_the_desktop.replay", dir.Dir());
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F2_MENI", "F08_UVOD", "F70_PORUKA"}));
    EXPECT_EQ(Lines(replay::BattleProblems()), "");
    EXPECT_EQ(GGameMode, gmDeathMatch);
    EXPECT_EQ(Lines(replay::StateDifferences(plain.state, r.state)), "");
}

// A loaded game's briefing closed by the desktop: the next new game is new.
TEST_F(ReplayTest, ANewGameAfterALoadedGamesBriefingWasClosedStartsAfresh) {
    ScratchGameDir dir;
    ASSERT_TRUE(PlayFile("save_game.replay", dir.Dir()).failures.empty());
    replay::StopProgram();
    const replay::Result r = PlayFile("new_game_after_a_loaded_briefing_closed.replay", dir.Dir());
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F08_UVOD", "F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG",
                                  "F70_PORUKA"}));
    EXPECT_EQ(GGameMode, gmMission);
    EXPECT_EQ(r.turn, 1);
    EXPECT_EQ(Lines(replay::BattleProblems()), "");
}

// A battle played to its end by AutoPlay's patient player, who never moves:
// the enemy wins, the end-of-mission window's OK leads back to the menu, and
// a defeat enters no score table.
void ReplayTest::PlayLostBattle(const char* file, std::uint8_t mode, int turnMessages, const char* fingerprint) {
    ScratchGameDir dir;
    std::vector<std::vector<std::uint8_t>> tables;
    for (const char* t : {"/BAZE/SK1.OBJ", "/BAZE/SK2.OBJ", "/BAZE/SK3.OBJ"}) tables.push_back(plat::ReadFileBytes(dir.Dir() + t));
    const replay::Result r = PlayFile(file, dir.Dir());
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_FALSE(r.programEnded);
    ASSERT_GE(r.windows.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(r.windows.begin(), r.windows.begin() + 5),
              (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG"}));
    EXPECT_EQ(std::vector<std::string>(r.windows.end() - 3, r.windows.end()), (Windows{"Form1", "F85_KRAJ", "F2_MENI"}));
    EXPECT_EQ(std::count(r.windows.begin(), r.windows.end(), "F70_PORUKA"), turnMessages);
    EXPECT_TRUE(r.boxes.empty()) << Lines(r.boxes);
    EXPECT_EQ(GGameMode, mode);
    EXPECT_EQ(GVREME, 0) << "the battle was cleared";
    EXPECT_FALSE(Form1->Visible());
    int k = 0;
    for (const char* t : {"/BAZE/SK1.OBJ", "/BAZE/SK2.OBJ", "/BAZE/SK3.OBJ"})
        EXPECT_EQ(plat::ReadFileBytes(dir.Dir() + t), tables[k++]) << t << ": a defeat enters no score";
    EXPECT_EQ(replay::Hex(r.fingerprint), fingerprint);
}

// Battles played to their end by AutoPlay's patient player, who never moves:
// the enemy wins, the end-of-mission window's OK leads back to the menu.
TEST_F(ReplayTest, AMissionLostToTheEnd) { PlayLostBattle("mission_lost.replay", gmMission, 15, "6dfca1df795c664a"); }

TEST_F(ReplayTest, ADeathMatchLostToTheEnd) {
    PlayLostBattle("death_match_lost.replay", gmDeathMatch, 14, "e6dc31cca38763d5");
}

// The headquarters' two ways of quitting, each behind its question.
TEST_F(ReplayTest, TheHeadquartersExitToMenuGivesTheMissionUp) {
    const replay::Result r = PlayFile("headquarters_exit_to_menu.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA", "Form1",
                                  "F95_HQ", "F85_KRAJ", "F2_MENI"}));
    EXPECT_EQ(r.boxes, (Windows{"Are you sure you want to quit the mission?", "Are you sure you want to quit the mission?"}));
    EXPECT_FALSE(r.programEnded);
    EXPECT_EQ(GVREME, 0) << "the battle was cleared";
    EXPECT_EQ(replay::Hex(r.fingerprint), "e6dc31cca38763d5");
}

TEST_F(ReplayTest, TheHeadquartersExitToWindowsEndsTheProgram) {
    const replay::Result r = PlayFile("headquarters_exit_to_windows.replay");
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.windows, (Windows{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG", "F70_PORUKA", "Form1",
                                  "F95_HQ", ""}));
    EXPECT_EQ(r.boxes, (Windows{"Are you sure you want to quit the game?"}));
    EXPECT_TRUE(spawned.empty()) << "the display mode was never changed";
    EXPECT_EQ(replay::Hex(r.fingerprint), "0fdad4f7158d12bf");
}

// Battles won as a player wins them: the scripted player's orders given by
// right clicks on the view and clicks on the mini-map, the end of each
// mission checked by the replay's own checkpoints.
struct WonPlayThrough {
    const char* file;
    std::uint8_t mode;
    // A lost campaign mission goes on as a mission game.
    std::uint8_t endMode;
    int battles;
    // The score table's new row ("" for none: a campaign enters its row at its end).
    const char* scoreRow;
    // The campaign's record after its two missions: result and score of each.
    const char* campaign;
    const char* lastWindow;
    const char* fingerprint;
};

std::string ScoreRows(const TScoreTable& t) {
    std::string s;
    for (const TScoreRec& r : t)
        if (r.Mode != 0 && r.PlayerName.Str() == "REPLAY")
            s += std::string(s.empty() ? "" : "\n") + r.PlayerName.Str() + " navy " + std::to_string(r.Nation) + " code " + std::to_string(r.ScenarioCode) +
                 " " + r.ScenarioName.Str() + " score " + std::to_string(r.Score) + " rank " + std::to_string(r.Rank) +
                 " wins " + std::to_string(r.MajorCount) + "/" + std::to_string(r.VictoryCount) + "/" +
                 std::to_string(r.MinorCount);
    return s;
}

std::string CampaignState() {
    std::string s = "navy " + std::to_string(GPlayerNation) + " mission " + std::to_string(GCampaign.MissionNo);
    for (int m = 1; m <= 2; ++m)
        s += " | " + std::to_string(GCampaign.Missions[m].Result) + " " + std::to_string(GCampaign.Missions[m].Score) +
             "/" + std::to_string(GCampaign.Missions[m].MaxScore);
    return s;
}

// Each from the program's start on the fixture's own clock (the game seeds its
// random numbers from the time of day).
class WonReplayTest : public ReplayTest, public ::testing::WithParamInterface<WonPlayThrough> {};

TEST_P(WonReplayTest, PlaysToItsPinnedEnd) {
    const WonPlayThrough& c = GetParam();
    ScratchGameDir dir;
    auto table = [&](int kind) { return plat::ReadFileBytes(dir.Dir() + "/BAZE/SK" + std::to_string(kind) + ".OBJ"); };
    std::vector<std::vector<std::uint8_t>> before;
    for (int kind = 1; kind <= 3; ++kind) before.push_back(table(kind));
    const replay::Result r = PlayFile(c.file, dir.Dir());
    EXPECT_TRUE(r.failures.empty()) << Lines(r.failures);
    EXPECT_FALSE(r.programEnded);
    EXPECT_TRUE(r.boxes.empty()) << Lines(r.boxes);
    EXPECT_EQ(Lines(replay::BattleProblems()), "");
    EXPECT_EQ(GGameMode, c.endMode);
    // The battles fought: the end window of each (it shows again after the hall of fame).
    int ends = 0;
    for (std::size_t i = 1; i < r.windows.size(); ++i)
        if (r.windows[i] == "F85_KRAJ" && r.windows[i - 1] != "F88_SKOR") ++ends;
    EXPECT_EQ(ends, c.battles);
    ASSERT_FALSE(r.windows.empty());
    EXPECT_EQ(r.windows.back(), c.lastWindow);
    for (int kind = 1; kind <= 3; ++kind) {
        const std::vector<std::uint8_t> after = table(kind);
        if (kind != c.mode || c.scoreRow[0] == '\0') {
            EXPECT_EQ(after, before[kind - 1]) << "table " << kind << " changed";
            continue;
        }
        EXPECT_EQ(ScoreRows(DecodeScoreTable(after)), c.scoreRow);
    }
    if (c.mode == gmCampaign) {
        EXPECT_EQ(CampaignState(), c.campaign);
    }
    EXPECT_EQ(replay::Hex(r.fingerprint), c.fingerprint);
}

INSTANTIATE_TEST_SUITE_P(
    Replays, WonReplayTest,
    ::testing::Values(
        WonPlayThrough{"death_match_won.replay", gmDeathMatch, gmDeathMatch, 1,
                       "REPLAY navy 1 code 198 Wake Carrier Raid score 375 rank 20 wins 0/1/0", "", "F2_MENI",
                       "e6dc31cca38763d5"},
        WonPlayThrough{"mission_won.replay", gmMission, gmMission, 1,
                       "REPLAY navy 1 code 10 Pearl Harbor score 575 rank 16 wins 1/0/0", "", "F2_MENI",
                       "6dfca1df795c664a"},
        WonPlayThrough{"campaign_1_two_missions.replay", gmCampaign, gmCampaign, 2, "",
                       "navy 1 mission 3 | 3 561/615 | 1 204/586", "F08_UVOD", "e6ca7f3fb527080c"},
        // The second mission lost: the campaign is over, back at the menu.
        WonPlayThrough{"campaign_2_two_missions.replay", gmCampaign, gmMission, 2, "",
                       "navy 0 mission 0 | 0 0/0 | 0 0/0", "F2_MENI", "6dfca1df795c664a"},
        WonPlayThrough{"campaign_3_two_missions.replay", gmCampaign, gmCampaign, 2, "",
                       "navy 3 mission 3 | 3 534/560 | 1 156/599", "F08_UVOD", "f3c0aeafdb94871a"},
        WonPlayThrough{"campaign_4_two_missions.replay", gmCampaign, gmCampaign, 2, "",
                       "navy 4 mission 3 | 2 352/659 | 3 725/636", "F08_UVOD", "d93da5eb7ce2c885"},
        // Six missions won, the seventh lost.
        WonPlayThrough{"campaign_1_to_its_end.replay", gmCampaign, gmMission, 7, "", "navy 0 mission 0 | 0 0/0 | 0 0/0",
                       "F2_MENI", "6dfca1df795c664a"}),
    [](const ::testing::TestParamInfo<WonPlayThrough>& info) {
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        std::erase(n, '_');
        return n;
    });

// A battle saved from a turn message, the program started again and the game
// loaded from the menu and played on: it comes to the uninterrupted battle's
// end, in the same turn with the same result and score. (Not the same moves:
// a load rebuilds the computer's groups and forgets its last sightings.)
TEST_F(ReplayTest, ABattleSavedMidwayAndLoadedInANewStartComesToTheSameEnd) {
    ScratchGameDir dir;
    const replay::Result saved = PlayFile("save_mid_battle.replay", dir.Dir());
    EXPECT_TRUE(saved.failures.empty()) << Lines(saved.failures);
    EXPECT_TRUE(std::filesystem::exists(dir.Dir() + "/SAVE/mid battle.sav"));
    const std::string table = dir.Dir() + "/BAZE/SK2.OBJ";
    const std::string uninterrupted = "REPLAY navy 1 code 10 Pearl Harbor score 575 rank 16 wins 1/0/0";
    EXPECT_EQ(ScoreRows(DecodeScoreTable(plat::ReadFileBytes(table))), uninterrupted)
        << "saving changed the battle (mission_won.replay plays it without the save)";
    replay::StopProgram();

    const replay::Result loaded = PlayFile("load_mid_battle.replay", dir.Dir());
    EXPECT_TRUE(loaded.failures.empty()) << Lines(loaded.failures);
    EXPECT_TRUE(loaded.boxes.empty()) << Lines(loaded.boxes);
    EXPECT_EQ(loaded.windows.front(), "F2_MENI");
    EXPECT_EQ(loaded.windows[1], "F08_UVOD");
    EXPECT_EQ(loaded.windows.back(), "F2_MENI");
    EXPECT_EQ(std::count(loaded.windows.begin(), loaded.windows.end(), "F70_PORUKA"), 7) << "turns 6 to 12";
    EXPECT_EQ(ScoreRows(DecodeScoreTable(plat::ReadFileBytes(table))), uninterrupted + "\n" + uninterrupted);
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

// For writing a replay: REPLAY_FILE plays that file and prints what happened
// (REPLAY_STATE_OUT: a file for the state's lines).
TEST_F(ReplayTest, FromTheEnvironment) {
    const char* file = std::getenv("REPLAY_FILE");
    if (!file) GTEST_SKIP() << "REPLAY_FILE is not set";
    replay::StartProgram(TALLORN_GAME_DIR);
    const replay::Result r = replay::Play(replay::ParseFile(file), clock);
    if (const char* out = std::getenv("REPLAY_STATE_OUT")) {
        std::ofstream o(out);
        for (const std::string& l : r.state) o << l << "\n";
    }
    if (plat::App().HoverControl()) std::printf("hover: \"%s\" %d,%d\n", plat::App().HoverControl()->Caption().c_str(), plat::App().MousePos().x, plat::App().MousePos().y);
    if (Form1) {
        const plat::Point o = Form1->EKR.ScreenOrigin();
        std::printf("map view at %d,%d scroll %d,%d\n", o.x, o.y, GScrollX, GScrollY);
        std::printf("contacts:");
        for (int k = 1; k <= AODSTREL[0] && k <= 20; ++k) {
            const TUnitRec& u = GUnits[AODSTREL[k]];
            std::printf(" %d@%d,%d(screen %d,%d alive %d type %d seen %d attackable %d)", AODSTREL[k], u.X, u.Y,
                        o.x + (u.X - GScrollX - 1) * 42 + 21, o.y + (u.Y - GScrollY - 1) * 42 + 21, u.Alive, u.TIP,
                        u.VID, IsUnitId(GMARKobj) && CanAttack(GMARKobj, AODSTREL[k]));
        }
        std::printf("\nselected %d type %d attacks %d\n", GMARKobj, IsUnitId(GMARKobj) ? GUnits[GMARKobj].TIP : 0,
                    IsUnitId(GMARKobj) ? GUnits[GMARKobj].PALJBA : 0);
    }
    const TObjectiveRec& o = GObjectives[1];
    std::printf("scenario %d code %d objective kind %d type %d count %d port %d counter %d limits %d/%d/%d turns %d\n",
                GScenarioRecNo, GScenarioCode, o.Kind, o.UnitType, o.UnitCount, o.PortNo, o.Counter, o.MajorLimit,
                o.VictoryLimit, o.MinorLimit, o.TurnLimit);
    std::printf("list rows at y:");
    for (int row = 1; row < F04_SIDE->dg1.RowCount() && row <= 8; ++row) {
        const plat::Rect c = F04_SIDE->dg1.CellRect(3, row);
        std::printf(" %d..%d", F04_SIDE->dg1.ScreenOrigin().y + c.top, F04_SIDE->dg1.ScreenOrigin().y + c.bottom - 1);
    }
    std::printf("\nwindows:");
    for (const std::string& w : r.windows) std::printf(" %s", w.empty() ? "none" : w.c_str());
    std::printf("\nboxes:\n%sfailures:\n%sended: %d  turn: %d  mode %d result %d over %d  PP %d score %d\n"
                "input %d selected %d acted %d alive %d air %d group %d stand %d\nfingerprint: %s\n",
                Lines(r.boxes).c_str(), Lines(r.failures).c_str(), r.programEnded, r.turn, GGameMode, GMissionResult,
                GMissionOver, GPlayerPP, GBOD, GInputMode, GMARKobj, GMARKobj ? GUnits[GMARKobj].Acted : -1,
                GMARKobj ? GUnits[GMARKobj].Alive : -1, GAirPlacement, GGroupMode, Form1 && Form1->btSTAND.Enabled(), replay::Hex(r.fingerprint).c_str());
}

// For writing a replay: REPLAY_PREFIX played, then AutoPlay's player (the
// scripted one with REPLAY_FIGHT; REPLAY_MISSIONS, REPLAY_MAX_EVENTS); the
// whole replay goes to REPLAY_OUT. REPLAY_BEFORE is played first, in a run of
// the program of its own, on the same data folder and clock.
TEST_F(ReplayTest, AutoPlayFromTheEnvironment) {
    const char* prefix = std::getenv("REPLAY_PREFIX");
    const char* out = std::getenv("REPLAY_OUT");
    if (!prefix || !out) GTEST_SKIP() << "REPLAY_PREFIX and REPLAY_OUT are not set";
    ScratchGameDir dir;
    if (const char* before = std::getenv("REPLAY_BEFORE")) {
        replay::StartProgram(dir.Dir());
        const replay::Result b = replay::Play(replay::ParseFile(before), clock);
        std::printf("before: %zu events, %zu failures\n", b.eventsRun, b.failures.size());
        replay::StopProgram();
    }
    replay::StartProgram(dir.Dir());
    replay::Result r;
    replay::AutoPlayOptions options;
    options.fight = std::getenv("REPLAY_FIGHT") != nullptr;
    if (const char* n = std::getenv("REPLAY_MAX_EVENTS")) options.maxEvents = std::atoi(n);
    if (const char* n = std::getenv("REPLAY_MISSIONS")) options.missions = std::atoi(n);
    const std::vector<std::string> lines = replay::AutoPlay(replay::ParseFile(prefix), clock, options, &r);
    std::ifstream in(prefix);
    std::ofstream o(out);
    o << in.rdbuf();
    for (const std::string& l : lines) o << l << "\n";
    std::printf("windows:");
    for (const std::string& w : r.windows) std::printf(" %s", w.empty() ? "none" : w.c_str());
    std::printf("\nboxes:\n%sfailures:\n%s%zu lines, turn %d, result %d over %d, score %d\n", Lines(r.boxes).c_str(),
                Lines(r.failures).c_str(), lines.size(), GVREME, GMissionResult, GMissionOver, GBOD);
}

}  // namespace
