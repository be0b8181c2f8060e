// A mission as the player goes through it, driven by input events on the
// headless application: the briefing, the mission picture, the battle (played
// by calls to the rules), the end window, the name entry and the hall of fame;
// and the first two missions of a campaign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "data/campaign_record.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/losses.h"
#include "data/map_file.h"
#include "data/map_model.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "game_dir_fixture.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/battle_start.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/combat.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/modal_windows.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "screens/briefing.h"
#include "screens/end_of_mission.h"
#include "screens/message_state.h"
#include "screens/message_window.h"
#include "screens/mission_picture.h"
#include "screens/program.h"
#include "screens/purchase_window.h"
#include "screens/scenario_list.h"
#include "screens/score_tables.h"
#include "screens/startup.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"

namespace fs = std::filesystem;

namespace {

// The message window as the rules and the end window open it: recorded.
class RecordedModals : public TModalWindows {
public:
    std::vector<int> messages;
    int closes = 0;
    void ShowMessageWindowModal() override { messages.push_back(GMessageCode); }
    void CloseMessageWindow() override { ++closes; }
    void ShowEndOfMissionWindow() override { F85_KRAJ->ShowModal(); }
};

class MissionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        plat::App().ResetForTests();
        plat::App().title = "Tallorn";
        plat::App().messageBoxHook = [this](const plat::MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return plat::mrOk;
        };
        plat::RandSeed = 4242;
        plat::SetSoundOutputEnabled(false);
        InitUnitTypes();
        if (GPlayerSprites.Count() == 0) {
            GGameDir = TALLORN_GAME_DIR;
            LoadGameBitmaps();
            GGameDir = dir.Root().string();
        }
        // The shipped data, with score tables of the test's own.
        const fs::path game = TALLORN_GAME_DIR;
        for (const auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "BAZE") fs::create_directory_symlink(e.path(), dir.Root() / e.path().filename());
        fs::create_directories(dir.Root() / "BAZE");
        for (const auto& e : fs::directory_iterator(game / "BAZE")) {
            const std::string name = e.path().filename().string();
            if (name.rfind("SK", 0) == 0) continue;
            if (e.is_directory()) fs::create_directory_symlink(e.path(), dir.Root() / "BAZE" / name);
            else fs::create_symlink(e.path(), dir.Root() / "BAZE" / name);
        }
        GFINALE = 1;
        GQuickHelp = 1;
        GBriefingAfterLoad = 0;
        ResetBattleState();
        ResetGameProgress();
        GDifficulty = dfCaptain;
        CreateGameWindows();
        SetModalWindows(&modals);
    }
    void TearDown() override {
        for (plat::Form* f : std::vector<plat::Form*>(plat::App().ZOrder())) f->Hide();
        DestroyGameWindows();
        InstallRecordingModals();
        InstallRecordingDisplay();
        plat::App().ResetForTests();
        plat::SetClock(nullptr);
        ResetBattleState();
        ResetGameProgress();
        GBriefingAfterLoad = 0;
    }

    // Runs the main loop through the script: each step runs once what the one
    // before posted has been handled and the screen painted, in whatever loop
    // is running then; after the last step the program ends.
    void Play() {
        PostNext();
        plat::App().Run();
        plat::App().ClearTerminated();
    }
    void PostNext() {
        // Two turns of the loop: the events of the last step, then a paint.
        plat::App().PostCall([this] { plat::App().PostCall([this] { RunNext(); }); });
    }
    void RunNext() {
        if (script.empty()) {
            plat::App().Terminate();
            return;
        }
        auto step = std::move(script.front());
        script.pop_front();
        step();
        PostNext();
    }
    static plat::Point Centre(const plat::Control& c) {
        const plat::Point o = c.ScreenOrigin();
        return {o.x + c.Width() / 2, o.y + c.Height() / 2};
    }
    static void ClickOn(const plat::Control& c) {
        const plat::Point p = Centre(c);
        plat::App().PostClick(p.x, p.y);
    }
    void Then(std::function<void()> step) { script.push_back(std::move(step)); }

    // The scenario list's pick of record n of the database.
    static void PickRecord(std::uint8_t n, std::uint8_t mode) {
        GGameMode = mode;
        const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
        const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        TakeScenarioRow(rec, n);
        if (mode != gmCampaign) {
            ASSERT_TRUE(LoadPickedScenario());
        }
    }
    // The steps from the briefing's OK to the battle window.
    void BriefingToBattle() {
        Then([] { ClickOn(F08_UVOD->SBTok); });
        Then([this] {
            ASSERT_TRUE(F_JPG->Visible());
            pictureCaptions.push_back(F_JPG->Label1.Caption());
            plat::App().PostClick(400, 300);
        });
        Then([this] {
            EXPECT_FALSE(F08_UVOD->Visible());
            EXPECT_FALSE(F_JPG->Visible());
            // The battle window in front, its battle set up once and its first turn begun.
            EXPECT_TRUE(Form1->Visible());
            EXPECT_EQ(plat::App().ActiveForm(), Form1);
            EXPECT_EQ(Form1->BattleSetUps(), ++battleSetUps);
            EXPECT_EQ(GVREME, 1);
        });
    }
    static std::vector<std::uint16_t> LiveUnits(int side, int type = -1) {
        std::vector<std::uint16_t> ids;
        const int count = side == 1 ? GNOBROD : GComputerUnitCount;
        const std::uint16_t base = side == 1 ? PlayerUnitBase : ComputerUnitBase;
        for (int i = 1; i <= count; ++i) {
            const std::uint16_t id = static_cast<std::uint16_t>(base + i);
            if (GUnits[id].Alive == 1 && (type < 0 || GUnits[id].TIP == type) && !IsPortArtilleryType(GUnits[id].TIP))
                ids.push_back(id);
        }
        return ids;
    }
    std::vector<std::uint8_t> TableBytes(int kind) const {
        const std::string p = plat::ResolvePath((dir.Root() / "BAZE" / ("SK" + std::to_string(kind) + ".OBJ")).string());
        if (!fs::exists(p)) return {};
        return plat::ReadFileBytes(p);
    }

    plat::TestClock clock{1000, 1};
    TempGameDir dir;
    RecordedModals modals;
    std::deque<std::function<void()>> script;
    std::vector<std::string> boxes;
    std::vector<std::string> pictureCaptions;
    int battleSetUps = 0;
    int BattleWindowCloses() const { return Form1->Closes(); }
    std::uint16_t scoreBeforeEnd = 0;
};

TEST_F(MissionScreens, AMissionFromTheBriefingToTheHallOfFame) {
    PickRecord(5, gmMission);  // Midway: eliminate 4 enemy carriers (type 73)
    GMissionOver = 1;          // what the last battle left
    GMissionEnded = 1;
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Then([this] {
        ASSERT_TRUE(F08_UVOD->Visible());
        EXPECT_EQ(GSetUpDone, 1);
        EXPECT_FALSE(MissionHasEnded());
        EXPECT_EQ(GMissionOver, 0);
        EXPECT_EQ(F08_UVOD->LbIMEsc.Caption(), "Midway");
        EXPECT_EQ(F08_UVOD->LBtextOBJ1.Caption(), "OBJECTIVE: ");
        EXPECT_EQ(F08_UVOD->lbCILJ1.Caption(), "Eliminate 4 enemy " + GUnitTypes[73].Name.Str() + "s");
        EXPECT_EQ(F08_UVOD->lbT1.Caption(), std::to_string(GObjectives[1].MajorLimit) + " TURNS");
        EXPECT_EQ(F08_UVOD->lbPP.Caption(), "450 PP");
        EXPECT_EQ(F08_UVOD->lbLEV.Caption(), "CAPTAIN");
        EXPECT_EQ(F08_UVOD->LBvreme.Caption(), "1. TURN");
        EXPECT_FALSE(F08_UVOD->LbIMEkamp.Visible());
        EXPECT_FALSE(F08_UVOD->lbKSC.Visible());
        EXPECT_TRUE(F08_UVOD->pnHELP.Visible());
        EXPECT_TRUE(F08_UVOD->SBTproduct.Visible());
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        // The quick help closes for the rest of the run.
        ClickOn(F08_UVOD->Label19);
    });
    Then([] {
        EXPECT_FALSE(F08_UVOD->pnHELP.Visible());
        EXPECT_EQ(GQuickHelp, 0);
    });
    BriefingToBattle();
    Then([this] {
        plat::App().PostCall([this] {
            const auto carriers = LiveUnits(2, 73);
            ASSERT_GE(carriers.size(), 4u);
            GVREME = 7;  // sunk in the seventh turn: a major victory (limits 9 / 13 / 18)
            for (int i = 0; i < 4; ++i) DestroyUnit(carriers[static_cast<std::size_t>(i)]);
            scoreBeforeEnd = GBOD;
            CheckMissionEnd();
            ASSERT_EQ(GMissionOver, 1);
            EXPECT_EQ(GMissionResult, mrMajorVictory);
            EndMission();
            // Back here once the player has left the end window.
            EXPECT_FALSE(F85_KRAJ->Visible());
        });
    });
    Then([this] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        EXPECT_EQ(F85_KRAJ->lbTEXT.Caption(), "MAJOR VICTORY");
        // 500 for the major victory and 25 for each of the 2 turns to spare.
        EXPECT_EQ(GBOD, scoreBeforeEnd + 550);
        EXPECT_EQ(F85_KRAJ->lbmisSCORE.Caption(), "SCORE: " + std::to_string(GBOD));
        EXPECT_EQ(F85_KRAJ->lbRANK.Caption(), "RANK: " + GetRankTitle(naUSA, ComputeMissionRank()));
        EXPECT_FALSE(F85_KRAJ->LBcamSCORE.Visible());
        EXPECT_EQ(BattleWindowCloses(), 1);  // by the end of the mission
        EXPECT_FALSE(Form1->Visible());
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([] {
        EXPECT_TRUE(F85_KRAJ->edIME.Visible());
        EXPECT_FALSE(F85_KRAJ->SBtOK.Visible());
        plat::App().PostText("ABCDEFGHIJKLMNOP");
        plat::App().PostKey(plat::key::Return);
    });
    Then([this] {
        // Sixteen characters are refused and the entry stays open.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Maximum 15 characters");
        EXPECT_TRUE(F85_KRAJ->edIME.Visible());
        F85_KRAJ->edIME.SetText("");
        plat::App().PostText("SPRUANCE");
        plat::App().PostKey(plat::key::Return);
    });
    Then([this] {
        ASSERT_TRUE(F88_SKOR->Visible());
        EXPECT_EQ(GScoreTableKind, gmMission);
        EXPECT_EQ(F88_SKOR->lbIME.Caption(), "MISSION");
        EXPECT_EQ(GEndDetailsShown, 0);
        LoadScoreTable(gmMission);
        EXPECT_EQ(GScoreTable[0].PlayerName, "SPRUANCE");
        EXPECT_EQ(GScoreTable[0].Score, GBOD);
        EXPECT_EQ(GScoreTable[0].MajorCount, 1);
        EXPECT_EQ(GScoreTable[0].ScenarioName, "Midway");
        EXPECT_EQ(TableBytes(gmMission).size(), 780u);
        ClickOn(F88_SKOR->btCAM);
    });
    Then([] {
        EXPECT_EQ(GScoreTableKind, gmCampaign);
        EXPECT_EQ(F88_SKOR->lbIME.Caption(), "CAMPAIGN");
        ClickOn(F88_SKOR->btOK);
    });
    Then([] {
        // The end window is active again with its details and the second OK.
        ASSERT_TRUE(F85_KRAJ->Visible());
        EXPECT_FALSE(F88_SKOR->Visible());
        EXPECT_EQ(GEndDetailsShown, 1);
        EXPECT_TRUE(F85_KRAJ->SBttOK2.Visible());
        EXPECT_TRUE(F85_KRAJ->lbRANK.Visible());
        ClickOn(F85_KRAJ->SBttOK2);
    });
    Then([this] {
        EXPECT_FALSE(F85_KRAJ->Visible());
        EXPECT_EQ(BattleWindowCloses(), 2);
        EXPECT_EQ(GVREME, 0);
        EXPECT_EQ(GSetUpDone, 0);
        EXPECT_EQ(GBOD, 0);
        EXPECT_EQ(GGameMode, gmMission);
        EXPECT_TRUE(F85_KRAJ->SBtOK.Visible());
        EXPECT_TRUE(F85_KRAJ->lbTEXT.Visible());
        EXPECT_EQ(plat::App().QueuedEvents(), 0u);
    });
    Play();
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(pictureCaptions.size(), 1u);
    EXPECT_EQ(pictureCaptions[0], "MISSION: Midway");
    EXPECT_EQ(modals.messages, std::vector<int>{1});  // the first turn's message
}

TEST_F(MissionScreens, TheFirstTwoMissionsOfACampaign) {
    PickRecord(50, gmCampaign);  // Road to Tokyo: Pearl Harbor, then Drumbeat Coast
    ASSERT_EQ(GScenarioCode, 10);
    std::uint16_t firstScore = 0;
    std::uint16_t firstMax = 0;
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Then([] {
        ASSERT_EQ(GSetUpDone, 1);
        EXPECT_EQ(GScenarioRecNo, 1);
        EXPECT_EQ(F08_UVOD->LbIMEkamp.Caption(), "Road to Tokyo");
        EXPECT_EQ(F08_UVOD->lbKSC.Caption(), "Current Campaign Score: 0");
        EXPECT_EQ(F08_UVOD->lbPP.Caption(), "250 PP");
        EXPECT_EQ(F08_UVOD->lbT1.Caption(), "2 FRIENDLY PORTS");
    });
    BriefingToBattle();
    Then([&] {
        plat::App().PostCall([&] {
            // The last turn of the defence, every computer unit has moved: the
            // player holds both major ports.
            GVREME = GObjectives[1].TurnLimit;
            for (std::uint16_t id : LiveUnits(2)) GUnits[id].Acted = 1;
            GPlayerPP = 70000;  // more than the record can carry
            CheckMissionEndOfTurn();
            ASSERT_EQ(GMissionOver, 1);
            ASSERT_EQ(GMissionResult, mrMajorVictory);
            EndMission();
            // The next briefing is not opened inside the ended battle's calls.
            EXPECT_FALSE(F08_UVOD->Visible());
            EXPECT_EQ(plat::App().LoopDepth(), 1);
        });
    });
    Then([&] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        EXPECT_EQ(GCampaign.Finished, 0);
        EXPECT_EQ(GCampaign.CarriedPP, 65535);
        firstScore = GBOD;
        firstMax = GCampaign.Missions[1].MaxScore;
        EXPECT_EQ(GCampaign.Missions[1].Result, mrMajorVictory);
        EXPECT_EQ(GCampaign.Score, firstScore);
        EXPECT_EQ(F85_KRAJ->lbRANK.Caption(), "");
        EXPECT_EQ(F85_KRAJ->lbmisSCORE.Caption(), "MISSION SCORE: " + std::to_string(firstScore));
        EXPECT_EQ(F85_KRAJ->LBcamSCORE.Caption(), "CURRENT CAMPAIGN SCORE: " + std::to_string(firstScore));
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([&, this] {
        // The briefing of the second mission, opened from the main loop.
        ASSERT_TRUE(F08_UVOD->Visible());
        EXPECT_EQ(plat::App().LoopDepth(), 2);
        EXPECT_EQ(modals.messages.back(), 55);
        EXPECT_EQ(F70_PORUKA->Caption(), "Drumbeat Coast");
        EXPECT_EQ(GCampaign.MissionNo, 2);
        EXPECT_EQ(GScenarioCode, 13);
        EXPECT_EQ(GGameMode, gmCampaign);
        ASSERT_EQ(GSetUpDone, 1);
        EXPECT_EQ(GPlayerPP, 300 + 65535);
        EXPECT_EQ(F08_UVOD->LbIMEsc.Caption(), "Drumbeat Coast");
        EXPECT_EQ(F08_UVOD->lbKSC.Caption(), "Current Campaign Score: " + std::to_string(firstScore));
        EXPECT_EQ(BattleWindowCloses(), 2);
    });
    BriefingToBattle();
    Then([] {
        plat::App().PostCall([] {
            GVREME = 3;
            for (std::uint16_t id : LiveUnits(1)) DestroyUnit(id);
            CheckMissionEnd();
            ASSERT_EQ(GMissionOver, 1);
            ASSERT_EQ(GMissionResult, mrDefeat);
            EndMission();
        });
    });
    Then([&] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        EXPECT_EQ(GCampaign.Finished, 1);
        EXPECT_EQ(F85_KRAJ->lbTEXT.Caption(), "DEFEAT");
        const std::uint8_t rank = CampaignRankFor(firstMax, firstScore);
        // Pinned: S = 615, a total of 500 lies between T[22] = 483 and T[23] = 505.
        EXPECT_EQ(firstMax, 615);
        EXPECT_EQ(rank, 6);
        EXPECT_EQ(ComputeCampaignRank(), rank);
        EXPECT_EQ(F85_KRAJ->lbRANK.Caption(), "FINAL RANK: " + GetRankTitle(naUSA, rank));
        // A defeat never offers the name entry.
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([this] {
        EXPECT_FALSE(F85_KRAJ->Visible());
        EXPECT_FALSE(F08_UVOD->Visible());
        EXPECT_EQ(GGameMode, gmMission);
        EXPECT_EQ(GCampaign.Code, 0);
        EXPECT_EQ(GCampaign.MissionNo, 0);
        EXPECT_EQ(GCampaign.Score, 0);
        EXPECT_TRUE(TableBytes(gmCampaign).empty());
        EXPECT_EQ(plat::App().QueuedEvents(), 0u);
    });
    Play();
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(pictureCaptions, (std::vector<std::string>{"CAMPAIGN MISSION: Pearl Harbor", "CAMPAIGN MISSION: Drumbeat Coast"}));
    // Pinned: Pearl Harbor won at its turn limit with nothing destroyed.
    EXPECT_EQ(firstScore, 500);
}

// A campaign left at its second briefing, by the desktop's close or by a
// set-up that fails, is gone when the player picks a campaign again.
TEST_F(MissionScreens, ANewCampaignStartsFromAClearedRecord) {
    // What the end of a won first mission leaves in the record.
    auto wonFirstMission = [](std::uint16_t nextCode) {
        PickRecord(50, gmCampaign);
        GCampaign.Score = 500;
        GCampaign.CarriedPP = 250;
        GCampaign.Missions[1] = {mrMajorVictory, 500, 615};
        GCampaign.MissionNo = 2;
        GScenarioCode = nextCode;
    };
    auto pickedAgainStartsClean = [this] {
        Then([] {
            PickRecord(50, gmCampaign);
            plat::App().PostCall([] { F08_UVOD->ShowModal(); });
        });
        Then([] {
            ASSERT_TRUE(F08_UVOD->Visible());
            ASSERT_EQ(GSetUpDone, 1);
            EXPECT_EQ(F08_UVOD->LbIMEsc.Caption(), "Pearl Harbor");
            EXPECT_EQ(F08_UVOD->lbKSC.Caption(), "Current Campaign Score: 0");
            EXPECT_EQ(F08_UVOD->lbPP.Caption(), "250 PP");
            EXPECT_EQ(GUpgradeBudget, 0);
            EXPECT_EQ(GCampaign.CarriedPP, 0);
            EXPECT_EQ(GCampaign.MissionNo, 1);
            for (int k = 1; k <= 16; ++k) EXPECT_EQ(GCampaign.Missions[k].Result, 0) << "mission " << k;
            plat::App().PostCloseRequest(F08_UVOD);
        });
        Then([] { EXPECT_FALSE(F08_UVOD->Visible()); });
    };

    Then([&] {
        wonFirstMission(13);  // Drumbeat Coast
        plat::App().PostCall([] { F08_UVOD->ShowModal(); });
    });
    Then([] {
        ASSERT_TRUE(F08_UVOD->Visible());
        EXPECT_EQ(F08_UVOD->lbKSC.Caption(), "Current Campaign Score: 500");
        EXPECT_EQ(F08_UVOD->lbPP.Caption(), "550 PP");
        plat::App().PostCloseRequest(F08_UVOD);
    });
    Then([] { EXPECT_FALSE(F08_UVOD->Visible()); });
    pickedAgainStartsClean();

    Then([&] {
        wonFirstMission(3);  // no record has it: the set-up fails
        plat::App().PostCall([] { F08_UVOD->ShowModal(); });
    });
    Then([this] {
        ASSERT_TRUE(F08_UVOD->SetUpFailed());
        EXPECT_EQ(boxes.size(), 1u);
        ClickOn(F08_UVOD->SBTok);
    });
    Then([] { EXPECT_FALSE(F08_UVOD->Visible()); });
    pickedAgainStartsClean();
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(MissionScreens, AFailedSetUpShowsItsErrorAndStartsNoBattle) {
    GGameMode = gmCampaign;
    GCampaign.Code = 201;
    GCampaign.Name = "Road to Tokyo";
    GCampaign.MissionNo = 1;
    GScenarioCode = 3;  // no record has it
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Then([this] {
        ASSERT_TRUE(F08_UVOD->Visible());
        EXPECT_EQ(GSetUpDone, 0);
        EXPECT_TRUE(F08_UVOD->SetUpFailed());
        EXPECT_FALSE(F08_UVOD->SBTproduct.Visible());
        // One error, though the briefing was activated again after its box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "This mission cannot be set up. Choose another one.");
        ClickOn(F08_UVOD->SBTok);
    });
    Then([this] {
        EXPECT_FALSE(F08_UVOD->Visible());
        EXPECT_FALSE(F_JPG->Visible());
        EXPECT_FALSE(Form1->Visible());
        EXPECT_EQ(Form1->BattleSetUps(), 0);
        EXPECT_TRUE(pictureCaptions.empty());
        EXPECT_EQ(GNOBROD, 0);
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(MissionScreens, ShownAgainMidBattleTheBriefingOnlyCloses) {
    PickRecord(4, gmMission);  // Coral Sea
    ASSERT_TRUE(SetUpNewBattle());
    PrepareBattleRules();
    GVREME = 3;
    const int units = GComputerUnitCount;
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Then([] {
        EXPECT_EQ(F08_UVOD->LBvreme.Caption(), "3. TURN");
        EXPECT_TRUE(F08_UVOD->SBTproduct.Visible());
        ClickOn(F08_UVOD->SBTok);
    });
    Then([&, this] {
        EXPECT_FALSE(F08_UVOD->Visible());
        EXPECT_TRUE(pictureCaptions.empty());
        EXPECT_FALSE(Form1->Visible());
        EXPECT_EQ(Form1->BattleSetUps(), 0);
        EXPECT_EQ(GComputerUnitCount, units);
        EXPECT_EQ(modals.closes, 1);
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(MissionScreens, BackFromThePurchaseTheBriefingShowsThePointsLeft) {
    PickRecord(5, gmMission);  // Midway, 450 PP
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Then([] {
        EXPECT_EQ(F08_UVOD->lbPP.Caption(), "450 PP");
        ClickOn(F08_UVOD->SBTproduct);
    });
    Then([] {
        ASSERT_TRUE(F6_KUPI->Visible());
        GPlayerPP = 75;  // what the purchase left
        ClickOn(F6_KUPI->BTfinish);
    });
    Then([] {
        ASSERT_TRUE(F08_UVOD->Visible());
        EXPECT_EQ(GSetUpDone, 1);
        EXPECT_EQ(F08_UVOD->lbPP.Caption(), "75 PP");
        EXPECT_EQ(F08_UVOD->LbIMEsc.Caption(), "Midway");
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST(BattleStart, PortArtilleryOnlyForASetUpThatRan) {
    plat::TestClock clock{1000, 1};
    plat::SetClock(&clock);
    const std::string saved = GGameDir;
    GGameDir = TALLORN_GAME_DIR;
    InitUnitTypes();
    ResetBattleState();
    GGameMode = gmMission;
    GDifficulty = dfCaptain;
    // Fall of Singapore: ports with artillery.
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
    TakeScenarioRow(DecodeScenarioRecord(db.data() + 43 * kScenarioRecBytes, kScenarioRecBytes), 44);
    ASSERT_TRUE(LoadPickedScenario());
    ASSERT_TRUE(SetUpNewBattle());
    const int units = GComputerUnitCount;
    ASSERT_GT(GScenario.PortDefence, 0);
    ASSERT_NE(GUnits[PlayerUnitBase + 1].X, 0);
    // The battle stands on the map: a second set-up adds nothing.
    GSetUpDone = 0;
    ASSERT_TRUE(SetUpNewBattle());
    EXPECT_EQ(GComputerUnitCount, units);
    EXPECT_EQ(GSetUpDone, 1);
    ResetBattleState();
    GGameDir = saved;
    plat::SetClock(nullptr);
}

class EndWindow : public MissionScreens {
protected:
    // A won mission, ended by the rules, the end window open.
    void EndWonMission(std::uint8_t result) {
        PickRecord(4, gmMission);  // Coral Sea
        BeginMission();
        ASSERT_TRUE(SetUpNewBattle());
        PrepareBattleRules();
        GVREME = 5;
        GMissionOver = 1;
        GMissionResult = result;
        plat::App().PostCall([] { EndMission(); });
    }
};

TEST_F(EndWindow, ClosedByTheDesktopItFinishesTheMission) {
    EndWonMission(mrVictory);
    Then([] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        plat::App().PostKey(plat::key::F4, plat::ssAlt);
    });
    Then([this] {
        EXPECT_FALSE(F85_KRAJ->Visible());
        EXPECT_EQ(BattleWindowCloses(), 2);
        EXPECT_EQ(GVREME, 0);
        EXPECT_EQ(GBOD, 0);
        EXPECT_TRUE(F85_KRAJ->SBtOK.Visible());
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(EndWindow, AVictoryBelowEveryRowLeavesAtOnceAndAClickDoesNothing) {
    TScoreTable full{};
    for (int i = 0; i < ScoreRowCount; ++i) {
        full[static_cast<std::size_t>(i)].Mode = gmMission;
        full[static_cast<std::size_t>(i)].Nation = naUSA;
        full[static_cast<std::size_t>(i)].Rank = 16;
        full[static_cast<std::size_t>(i)].Score = 60000;
    }
    plat::WriteFileBytes(dir.Path("BAZE/SK2.OBJ"), EncodeScoreTable(full));
    EndWonMission(mrMinorVictory);
    Then([] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        plat::App().PostClick(100, 450);  // on the window: nothing for a victory
    });
    Then([] {
        EXPECT_TRUE(F85_KRAJ->Visible());
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([] {
        EXPECT_FALSE(F85_KRAJ->Visible());
        EXPECT_FALSE(F85_KRAJ->edIME.Visible());
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(EndWindow, TheMedalStandsOnThePictureWithoutABox) {
    EndWonMission(mrMajorVictory);
    Then([] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        ASSERT_EQ(GPlayerNation, naUSA);
        const plat::Bitmap back = plat::LoadJpeg(plat::GamePath(GGameDir, "\\BMP\\MENI\\POBusa.JPG"));
        // The medal's corners show the picture behind it (drawn at 3, 3); its middle is the medal.
        for (const auto& [x, y] : {std::pair{363, 191}, std::pair{430, 191}, std::pair{363, 288}, std::pair{430, 288}})
            EXPECT_EQ(plat::App().ScreenPixel(x, y), back.Pixel(x - 3, y - 3)) << x << "," << y;
        EXPECT_NE(plat::App().ScreenPixel(397, 260), back.Pixel(394, 257));
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(EndWindow, ATableThatCannotBeWrittenNeverKeepsThePlayer) {
    // The temporary file's place is taken by a folder: the write fails.
    fs::create_directories(dir.Root() / "BAZE" / "sk2.OBJ.tmp");
    EndWonMission(mrVictory);
    Then([] { ClickOn(F85_KRAJ->SBtOK); });
    Then([] {
        ASSERT_TRUE(F85_KRAJ->edIME.Visible());
        plat::App().PostText("HALSEY");
        plat::App().PostKey(plat::key::Return);
    });
    Then([this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("sk2.OBJ"), std::string::npos) << boxes[0];
        ASSERT_TRUE(F88_SKOR->Visible());
        ClickOn(F88_SKOR->btOK);
    });
    Then([] {
        ASSERT_TRUE(F85_KRAJ->SBttOK2.Visible());
        ClickOn(F85_KRAJ->SBttOK2);
    });
    Then([] { EXPECT_FALSE(F85_KRAJ->Visible()); });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(EndWindow, ALostMissionLeavesOnAClick) {
    EndWonMission(mrDefeat);
    Then([] {
        EXPECT_EQ(F85_KRAJ->lbTEXT.Caption(), "DEFEAT");
        EXPECT_FALSE(F85_KRAJ->SBttOK2.Visible());
        plat::App().PostClick(100, 450);
    });
    Then([] { EXPECT_FALSE(F85_KRAJ->Visible()); });
    Play();
    EXPECT_TRUE(script.empty());
}

// Clicks the player made during the last enemy phase wait in the queue until
// the DEFEAT window shows; they are not for it, and it stays up.
TEST_F(EndWindow, ClicksMadeBeforeTheDefeatWindowShowedLeaveItUp) {
    EndWonMission(mrDefeat);
    for (int i = 0; i < 3; ++i)
        for (plat::InputEvent::Kind k : {plat::InputEvent::Kind::MouseDown, plat::InputEvent::Kind::MouseUp}) {
            plat::InputEvent e;
            e.kind = k;
            e.x = 100;
            e.y = 450;
            e.time = clock.Now();
            plat::App().Post(e);
        }
    Then([] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        EXPECT_EQ(F85_KRAJ->lbTEXT.Caption(), "DEFEAT");
        plat::App().PostClick(100, 450);
    });
    Then([] { EXPECT_FALSE(F85_KRAJ->Visible()); });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST_F(EndWindow, AnErrorReadingTheNextMissionSkipsNoMission) {
    // A campaign whose first mission was won; the database then goes missing.
    PickRecord(50, gmCampaign);
    plat::App().PostCall([this] {
        BeginMission();
        ASSERT_TRUE(SetUpNewBattle());
        PrepareBattleRules();
        GVREME = 12;
        GMissionOver = 1;
        GMissionResult = mrVictory;
        fs::remove(dir.Root() / "BAZE" / "SCEN");
        EndMission();
    });
    Then([this] {
        ASSERT_TRUE(F85_KRAJ->Visible());
        boxes.clear();
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([this] {
        // The error is shown, the campaign stands where it stood.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(F85_KRAJ->Visible());
        EXPECT_EQ(GCampaign.MissionNo, 1);
        EXPECT_EQ(GGameMode, gmCampaign);
        EXPECT_GT(GNOBROD, 0);  // the battle is not reset either
        // The database is back: OK goes on to mission 2.
        fs::create_directory_symlink(fs::path(TALLORN_GAME_DIR) / "BAZE" / "SCEN", dir.Root() / "BAZE" / "SCEN");
        ClickOn(F85_KRAJ->SBtOK);
    });
    Then([] {
        EXPECT_EQ(GCampaign.MissionNo, 2);
        EXPECT_TRUE(F08_UVOD->Visible());
        F08_UVOD->Close();
    });
    Play();
    EXPECT_TRUE(script.empty());
}

TEST(NextScenarioName, RecordZeroReadsNothing) {
    const std::string saved = GGameDir;
    TempGameDir empty;  // no database at all
    GNextMissionName = "old";
    EXPECT_NO_THROW(LoadNextScenarioName(0));
    EXPECT_EQ(GNextMissionName, "");
    EXPECT_THROW(LoadNextScenarioName(1), plat::FileError);
    GGameDir = TALLORN_GAME_DIR;
    LoadNextScenarioName(2);
    EXPECT_EQ(GNextMissionName, "Drumbeat Coast");
    EXPECT_THROW(LoadNextScenarioName(250), plat::FileError);
    GGameDir = saved;
}

}  // namespace

namespace {

// Screenshots of the windows of a mission, for looking at them: written when
// TALLORN_SHOTS names a folder, in a real SDL window when one can be opened
// (run under xvfb-run), else from the headless screen.
class MissionShots : public EndWindow {
protected:
    void SetUp() override {
        const char* d = std::getenv("TALLORN_SHOTS");
        if (!d) GTEST_SKIP() << "TALLORN_SHOTS not set";
        out = d;
        EndWindow::SetUp();
        sdl = plat::App().StartSdl("Tallorn - mission screens");
    }
    void TearDown() override {
        if (out.empty()) return;
        EndWindow::TearDown();
        if (sdl) plat::App().StopSdl();
    }
    void Shot(const std::string& name) {
        Then([this, name] { plat::App().SaveScreenshot(out + "/" + name + ".png"); });
    }
    std::string out;
    bool sdl = false;
};

TEST_F(MissionShots, Windows) {
    // A campaign briefing with medals of earlier missions.
    PickRecord(50, gmCampaign);
    const std::uint8_t won[] = {3, 2, 1, 3, 2, 2, 1};
    for (int k = 0; k < 7; ++k) GCampaign.Missions[k + 1] = {won[k], 600, 700};
    GCampaign.Missions[8] = {100, 0, 0};  // no medal for anything but a win
    GCampaign.Score = 4200;
    Then([] { plat::App().PostCall([] { F08_UVOD->ShowModal(); }); });
    Shot("briefing_campaign");
    Then([] { ClickOn(F08_UVOD->Label19); });
    Shot("briefing_no_help");
    Then([] { ClickOn(F08_UVOD->SBTok); });
    Shot("mission_picture");
    Then([] { plat::App().PostClick(400, 300); });
    Shot("battle_window");
    Play();
}

TEST_F(MissionShots, ScenarioList) {
    GGameMode = gmMission;
    FillScenarioGrid();
    Then([] { plat::App().PostCall([] { F04_SIDE->ShowModal(); }); });
    Shot("scenario_list_no_pick");
    Then([] { F04_SIDE->dg1.SetRow(std::min(12, F04_SIDE->dg1.RowCount() - 1)); });
    Shot("scenario_list_row_12");
    Then([] { ClickOn(F04_SIDE->SBtBACK); });
    Play();
}

TEST_F(MissionShots, EndWindowsAndHallOfFame) {
    // A won mission with losses on both sides.
    PickRecord(5, gmMission);
    BeginMission();
    ASSERT_TRUE(SetUpNewBattle());
    PrepareBattleRules();
    GVREME = 4;
    plat::App().PostCall([] {
        const auto enemies = LiveUnits(2);
        for (std::size_t i = 0; i < enemies.size() && i < 12; ++i) DestroyUnit(enemies[i]);
        const auto own = LiveUnits(1);
        for (std::size_t i = 0; i < own.size() && i < 5; ++i) DestroyUnit(own[i]);
        GMissionOver = 1;
        GMissionResult = mrMajorVictory;
        EndMission();
    });
    Shot("end_victory");
    Then([] { ClickOn(F85_KRAJ->SBtOK); });
    Then([] { plat::App().PostText("R. SPRUANCE"); });
    Shot("end_name_entry");
    Then([] { plat::App().PostKey(plat::key::Return); });
    Shot("hall_of_fame_mission");
    Then([] {
        // A campaign row of fifteen medals and a long title beside the mission rows.
        TScoreTable t{};
        for (int i = 0; i < 6; ++i) {
            TScoreRec& r = t[static_cast<std::size_t>(i)];
            r.PlayerName = i == 0 ? "ABCDEFGHIJKLMNO" : "CAPTAIN " + std::to_string(i);
            r.Nation = static_cast<std::uint8_t>(1 + i % 4);
            r.ScenarioName = i == 0 ? "Road to Tokyo" : "Kriegsmarine";
            r.Mode = gmCampaign;
            r.Score = static_cast<std::uint16_t>(9000 - 1000 * i);
            r.MajorCount = static_cast<std::uint8_t>(i == 0 ? 8 : 2);
            r.VictoryCount = static_cast<std::uint8_t>(i == 0 ? 4 : 1);
            r.MinorCount = static_cast<std::uint8_t>(i == 0 ? 3 : 1);
            r.Rank = static_cast<std::uint8_t>(1 + 4 * i);
        }
        plat::WriteFileBytes(ScoreTablePath(gmCampaign), EncodeScoreTable(t));
        ClickOn(F88_SKOR->btCAM);
    });
    Shot("hall_of_fame_campaign");
    Then([] { ClickOn(F88_SKOR->btOK); });
    Then([] { ClickOn(F85_KRAJ->SBttOK2); });
    Then([] {
        // A lost mission.
        PickRecord(4, gmMission);
        BeginMission();
        ASSERT_TRUE(SetUpNewBattle());
        PrepareBattleRules();
        GVREME = 6;
        plat::App().PostCall([] {
            const auto own = MissionShots::LiveUnits(1);
            for (std::size_t i = 0; i < own.size() && i < 9; ++i) DestroyUnit(own[i]);
            const auto enemies = MissionShots::LiveUnits(2);
            for (std::size_t i = 0; i < enemies.size() && i < 3; ++i) DestroyUnit(enemies[i]);
            GMissionOver = 1;
            GMissionResult = mrDefeat;
            EndMission();
        });
    });
    Shot("end_defeat");
    Then([] { plat::App().PostClick(100, 450); });
    Play();
}

}  // namespace

namespace {

// The briefing's medals with a sheet of the test's own: medal 0 a red block in
// the top half, medal 2 a blue block in the bottom half, medal 3 (the second
// row's major victory) a green block in the top half, pure white around.
class BriefingMedals : public MissionScreens {
protected:
    void SetUp() override {
        MissionScreens::SetUp();
        const fs::path bmp = dir.Root() / "BMP";
        fs::remove(bmp);
        fs::create_directories(bmp);
        for (const auto& e : fs::directory_iterator(fs::path(TALLORN_GAME_DIR) / "BMP"))
            if (e.path().filename() != "MR_MED.BMP") fs::create_symlink(e.path(), bmp / e.path().filename());
        plat::Bitmap sheet(213, 202, plat::clWhite);
        sheet.Canvas().brush.color = plat::clRed;
        sheet.Canvas().FillRect(plat::Rect{10, 5, 60, 45});
        sheet.Canvas().brush.color = plat::clBlue;
        sheet.Canvas().FillRect(plat::Rect{142 + 10, 55, 142 + 60, 95});
        sheet.Canvas().brush.color = plat::clLime;
        sheet.Canvas().FillRect(plat::Rect{10, 101 + 5, 60, 101 + 45});
        sheet.SaveToFile((bmp / "MR_MED.BMP").string());
    }
    // The pixels of mission k's place on the briefing, painted for these results.
    std::vector<plat::Color> MedalPlace(int k, const std::vector<std::uint8_t>& results) {
        ClearCampaignRecord();
        for (std::size_t i = 0; i < results.size(); ++i) GCampaign.Missions[static_cast<int>(i) + 1].Result = results[i];
        F08_UVOD->Invalidate();
        plat::App().ProcessMessages();
        const int i = (k - 1) % 5 + 1, j = (k - 1) / 5 + 1;
        std::vector<plat::Color> px;
        for (int y = 160 + 33 * (j - 1); y < 160 + 33 * (j - 1) + 31; ++y)
            for (int x = 37 + 24 * (i - 1); x < 37 + 24 * (i - 1) + 22; ++x) px.push_back(plat::App().ScreenPixel(x, y));
        return px;
    }
};

TEST_F(BriefingMedals, EachMedalOnAClearPictureAndNoneButForAWin) {
    PickRecord(50, gmCampaign);
    GVREME = 2;  // shown in the middle of a battle: nothing is set up
    GPlayerNation = naUSA;
    F08_UVOD->Show();
    plat::App().ProcessMessages();
    // Mission 2's minor-victory medal looks the same whatever medal mission 1 has.
    const auto alone = MedalPlace(2, {0, mrMinorVictory});
    const auto afterMajor = MedalPlace(2, {mrMajorVictory, mrMinorVictory});
    EXPECT_EQ(alone, afterMajor);
    EXPECT_NE(std::count(alone.begin(), alone.end(), plat::clBlue), 0);
    EXPECT_EQ(std::count(afterMajor.begin(), afterMajor.end(), plat::clRed), 0);
    // A result that is no win shows no medal.
    const auto none = MedalPlace(3, {0, 0, 0});
    for (int r : {4, 100, 255}) EXPECT_EQ(MedalPlace(3, {0, 0, static_cast<std::uint8_t>(r)}), none) << r;
    EXPECT_NE(MedalPlace(3, {0, 0, mrVictory}), none);
    F08_UVOD->Hide();
}

TEST_F(BriefingMedals, GermanAndJapaneseCampaignsTakeTheSecondRow) {
    PickRecord(50, gmCampaign);
    GVREME = 2;
    F08_UVOD->Show();
    plat::App().ProcessMessages();
    struct Case {
        std::uint8_t nation;
        plat::Color medal, other;
    };
    const Case cases[] = {{naUSA, plat::clRed, plat::clLime},
                          {naBritain, plat::clRed, plat::clLime},
                          {naGermany, plat::clLime, plat::clRed},
                          {naJapan, plat::clLime, plat::clRed}};
    for (const Case& c : cases) {
        GPlayerNation = c.nation;
        const auto px = MedalPlace(1, {mrMajorVictory});
        EXPECT_NE(std::count(px.begin(), px.end(), c.medal), 0) << "navy " << int(c.nation);
        EXPECT_EQ(std::count(px.begin(), px.end(), c.other), 0) << "navy " << int(c.nation);
    }
    F08_UVOD->Hide();
}

}  // namespace
