// Whole battles played by calls: every shipped scenario set up with a fixed
// clock and seed, the scripted player against the computer opponent, until
// the mission ends or 60 turns have passed. The battle's records are checked
// after every order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/battle_window_state.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/message_box.h"
#include "data/ports_zones.h"
#include "data/saved_game.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "battle/ship_overlay.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "scripted_player.h"
#include "support/recording_display.h"
#include "support/recording_modals.h"
#include "unit_slots.h"

#ifndef __has_feature
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

constexpr int kTurnLimit = 60;

struct Outcome {
    int turn = 0;  // the turn in which the battle ended (or the last one played)
    int result = -1;
    int score = 0;
    int pp = 0;
    int playerLosses = 0;
    int computerLosses = 0;
    bool ended = false;
    std::string fingerprint;  // where every unit stood at the end, with its armour
    std::vector<std::string> problems;
    // What the battle came to, for the goldens to show they pin real play.
    int gameMode = 0;
    int kind = 0;
    int arrived = 0;          // escorted ships in their port
    int portsTaken = 0;       // computer ports the player holds at the end
    int enemyMajorPorts = 0;  // major ports the computer still holds
    int playerMajorPorts = 0;
    int objectiveTypeLosses = 0;  // computer losses of the objective's unit type
    int playerAlive = 0;
    int computerAlive = 0;
    int minorLimit = 0;
    int turnLimit = 0;

    // FNV-1a of the fingerprint, short enough for a golden line.
    std::string PositionsHash() const {
        std::uint32_t h = 2166136261u;
        for (const unsigned char c : fingerprint) h = (h ^ c) * 16777619u;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", h);
        return buf;
    }
    std::string Summary() const {
        std::ostringstream s;
        s << "turn " << turn << " result " << result << " score " << score << " pp " << pp << " losses "
          << playerLosses << " own " << computerLosses << " enemy" << (ended ? "" : " (turn limit)");
        return s.str();
    }
    bool Won() const { return ended && result >= 1 && result <= 3; }
    // A death match closed by its own rule: every enemy destroyed, or its
    // last turn played with own units left.
    bool EndedByDeathMatchRule() const {
        return ended && kind == okDestroyAll && playerAlive > 0 && (computerAlive == 0 || turn >= minorLimit);
    }
};

bool OnPlayedMap(int x, int y) { return x >= 1 && y >= 1 && x <= GMapSizeX && y <= GMapSizeY; }

// The records of a running battle agree with the map and stay within their caps.
void CheckBattle(std::vector<std::string>& out, const std::string& when) {
    auto bad = [&](const std::string& what) {
        if (out.size() < 20) out.push_back(when + ": " + what);
    };
    if (GNOBROD > 100) bad("GNOBROD " + std::to_string(GNOBROD));
    if (GComputerUnitCount > 100) bad("GComputerUnitCount " + std::to_string(GComputerUnitCount));
    if (LossCount() > kMaxLosses) bad("losses " + std::to_string(LossCount()));
    if (AGONIC[0] > kSpottedSlots) bad("AGONIC count " + std::to_string(AGONIC[0]));
    if (AODSTREL[0] > kMaxContacts) bad("AODSTREL count " + std::to_string(AODSTREL[0]));
    if (GLastSeenMarks[0].X > kMaxLastSeenMarks) bad("last-seen marks " + std::to_string(GLastSeenMarks[0].X));
    if (GGroupCount > kMaxGroups) bad("groups " + std::to_string(GGroupCount));
    if (GMapSizeX < 1 || GMapSizeX > 100 || GMapSizeY < 1 || GMapSizeY > 100) bad("map size");
    if (GMissionOver > 1) bad("GMissionOver " + std::to_string(GMissionOver));

    ForEachUnitSlot([&](int side, int i, std::uint16_t id) {
        const TUnitRec& u = GUnits[id];
        const std::string name = "unit " + std::to_string(id);
        if (u.Alive == 0) {
            if (u.X != 0 && OnPlayedMap(u.X, u.Y) && GMap(u.X, u.Y) == id) bad(name + " is dead but on the map");
            return;
        }
        if (!OnPlayedMap(u.X, u.Y)) {
            bad(name + " alive off the map");
            return;
        }
        if (GMap(u.X, u.Y) != id) bad(name + "'s cell holds " + std::to_string(GMap(u.X, u.Y)));
        if (IsUnitId(u.POZADINA)) bad(name + " stands on another unit");
        const TUnitType& t = GUnitTypes[u.TIP];
        if (!t.Defined()) bad(name + " has type " + std::to_string(u.TIP));
        if (u.oklop == 0 || u.oklop > t.Armour) bad(name + " armour " + std::to_string(u.oklop));
        if (u.PALJBA > t.Fire) bad(name + " attacks " + std::to_string(u.PALJBA));
        if (u.Heading > 7) bad(name + " heading");
        if (side == 1 && u.GRUPA > kMaxGroups) bad(name + " group " + std::to_string(u.GRUPA));
        if (side == 1 && u.ZONA > kMaxZones) bad(name + " zone " + std::to_string(u.ZONA));
        if (IsTwoCellType(u.TIP) && i <= 100) {
            const TUnitRec& s = GUnits[id + 100];
            if (!OnPlayedMap(s.X, s.Y) || GMap(s.X, s.Y) != id + 100) {
                bad(name + "'s stern is not on its cell");
            } else if (std::abs(s.X - u.X) > 1 || std::abs(s.Y - u.Y) > 1 || (s.X == u.X && s.Y == u.Y)) {
                bad(name + "'s stern is not beside it");
            }
        }
    });
    // Each unit id stands on one cell only, and only a live unit's own cell holds it.
    std::set<std::uint16_t> seen;
    for (int x = 1; x <= GMapSizeX; ++x) {
        for (int y = 1; y <= GMapSizeY; ++y) {
            const std::uint16_t v = GMap(x, y);
            if (v >= PlayerUnitBase && !IsUnitId(v)) bad("cell " + std::to_string(x) + "," + std::to_string(y) + " = " + std::to_string(v));
            if (!IsUnitId(v)) continue;
            if (!seen.insert(v).second) bad("unit " + std::to_string(v) + " on two cells");
            const TUnitRec& u = GUnits[v];
            // A stern lives and dies with its bow.
            const bool stern = (v > PlayerUnitBase + 100 && v <= ComputerUnitBase) || v > ComputerUnitBase + 100;
            if (u.X != x || u.Y != y || GUnits[stern ? v - 100 : v].Alive != 1)
                bad("cell " + std::to_string(x) + "," + std::to_string(y) + " holds stale " + std::to_string(v));
        }
    }
    for (int g = 1; g <= GGroupCount && g <= kMaxGroups; ++g) {
        const TGroupRec& group = GGroups[g];
        if (group.ShipCount > 4) bad("group " + std::to_string(g) + " ship count " + std::to_string(group.ShipCount));
        if (group.Zone > kMaxZones) bad("group " + std::to_string(g) + " zone " + std::to_string(group.Zone));
        int live = 0;
        for (int m = 1; m <= 4; ++m) {
            const std::uint16_t id = group.BRODOVI[m];
            if (IsUnitId(id) && GUnits[id].Alive == 1) ++live;
        }
        if (live != group.ShipCount) bad("group " + std::to_string(g) + " counts " + std::to_string(group.ShipCount) + " of " + std::to_string(live));
    }
    for (int z = 1; z <= kMaxZones; ++z)
        if (GZones[z].SectorCount > 30) bad("zone " + std::to_string(z) + " sectors");
}

// The fire-target wait: the player clicks the contact it most wants gone.
int gStuckWaits = 0;
bool gEscapeWait = false;
whole_battle::ScriptedPlayer gPlayer;

void FireAtSomething() {
    if (GInputMode != 2) return;
    const std::uint16_t target = whole_battle::ChooseFireTarget(GMARKobj);
    if (target != 0) {
        AttackUnit(GMARKobj, target);
        GInputMode = 1;
        BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, true);
        return;
    }
    // Nothing the player could click: a real player would be stuck here.
    ++gStuckWaits;
    gEscapeWait = true;
}

std::string Fingerprint() {
    std::ostringstream s;
    ForEachUnitSlot([&](int, int, std::uint16_t id) {
        const TUnitRec& u = GUnits[id];
        s << int(u.X) << ',' << int(u.Y) << ',' << int(u.oklop) << ';';
    });
    return s.str();
}

void Tally(Outcome& out) {
    const TObjectiveRec& o = GObjectives[1];
    out.kind = o.Kind;
    out.arrived = o.Counter;
    out.minorLimit = o.MinorLimit;
    out.turnLimit = o.TurnLimit;
    for (int k = 1; k <= LossCount() && k <= kMaxLosses; ++k) {
        if (GLosses[k].Side == 1) {
            ++out.playerLosses;
        } else {
            ++out.computerLosses;
            if (GLosses[k].UnitType == o.UnitType) ++out.objectiveTypeLosses;
        }
    }
    for (int p = 1; p <= PortCount() && p <= kMaxPorts; ++p) {
        const TPortRec& port = GPorts[p];
        if (port.StartOwner == 2 && port.Owner == 1) ++out.portsTaken;
        if (port.Class == 1 && port.Owner == 2) ++out.enemyMajorPorts;
        if (port.Class == 1 && port.Owner == 1) ++out.playerMajorPorts;
    }
    ForEachUnitSlot([&](int side, int, std::uint16_t id) {
        if (GUnits[id].Alive == 1) ++(side == 0 ? out.playerAlive : out.computerAlive);
    });
}

// Sets scenario record n up as the game does when the player picks it in the
// list of game mode `mode`, then plays it out.
// The scripted player's orders until the mission ends or the turn limit passes.
void PlayOut(Outcome& out) {
    int orders = 0;
    while (!MissionHasEnded() && GVREME <= kTurnLimit && out.problems.empty()) {
        const std::uint16_t id = GMARKobj;
        if (!IsUnitId(id) || GUnits[id].Alive != 1 || GUnits[id].Acted != 0) {
            out.problems.push_back("turn " + std::to_string(GVREME) + ": no unit selected to order");
            break;
        }
        gPlayer.Order(id);
        const int turn = GVREME;
        gEscapeWait = false;
        try {
            MoveUnit(id);
        } catch (const std::exception& e) {
            out.problems.push_back("turn " + std::to_string(turn) + ", unit " + std::to_string(id) + ": " + e.what());
            break;
        }
        ++orders;
        if (!MissionHasEnded()) CheckBattle(out.problems, "turn " + std::to_string(turn) + " order " + std::to_string(orders));
        if (orders > 100000) {
            out.problems.push_back("too many orders");
            break;
        }
    }
    out.ended = MissionHasEnded();
    out.turn = GVREME;
    out.result = out.ended ? GMissionResult : -1;
    out.score = GBOD;
    out.pp = GPlayerPP;
    out.fingerprint = Fingerprint();
    Tally(out);
    if (out.ended && ModalHooks().endOfMissionShows != 1)
        out.problems.push_back("end-of-mission window shown " + std::to_string(ModalHooks().endOfMissionShows) + " times");
    if (gStuckWaits > 0) out.problems.push_back(std::to_string(gStuckWaits) + " fire waits without a target");
    gStuckWaits = 0;
}

// A fresh recording window and no memory of the last battle.
void ResetRecorders() {
    BattleView() = BattleViewState{};
    BattleView().processMessages = FireAtSomething;
    BattleView().terminated = [] { return gEscapeWait; };
    ModalHooks() = ModalHookState{};
    DataMessageLog().clear();
    for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
    AODSTREL.Fill(0);
    AGONIC.Fill(0);
}

// Saves the game as SAVE GAME of the turn message does: one turn lower.
void SaveAtTurnMessage(const std::string& path) {
    --GVREME;
    WriteSavedGame(path);
    ++GVREME;
}

// Sets scenario record n up as the game does when the player picks it in the
// list of game mode `mode`, then plays it out. With `savePath`, the game is
// saved at the turn message of turn `saveTurn`, as the player would.
Outcome PlayScenario(int n, std::uint8_t mode, const std::string& savePath = "", int saveTurn = 0) {
    Outcome out;
    plat::TestClock clock{36000000, 1};
    plat::SetClock(&clock);
    plat::SetWaitHook(nullptr);
    plat::RandSeed = 20240601;
    ResetRecorders();
    if (!savePath.empty()) {
        ModalHooks().onMessage = [savePath, saveTurn](std::uint16_t code) {
            if (code == 1 && GVREME == saveTurn) SaveAtTurnMessage(savePath);
        };
    }

    ResetGameProgress();
    GDifficulty = dfCaptain;
    GFINALE = 1;
    if (!StartChosenBattle(static_cast<std::uint8_t>(n), mode)) {
        out.problems.push_back("set-up failed");
        plat::SetClock(nullptr);
        return out;
    }
    out.gameMode = GGameMode;
    BattleView().windowActive = true;
    BattleView().windowVisible = true;
    CheckBattle(out.problems, "set-up");
    gPlayer.Begin();
    StartTurn();
    BattleDisplay().BattleLogClear();
    PlayOut(out);
    plat::SetClock(nullptr);
    return out;
}

// LOAD GAME from the menu and the battle window's set-up after a load, then
// the rest of the battle.
Outcome PlayLoadedGame(const std::string& path) {
    Outcome out;
    plat::TestClock clock{36000000, 1};
    plat::SetClock(&clock);
    plat::SetWaitHook(nullptr);
    plat::RandSeed = 20240601;
    ResetRecorders();
    GGameMode = 0;
    ResetBattleState();
    ResetGameProgress();
    GFINALE = 1;
    try {
        LoadGameFile(path);
    } catch (const std::exception& e) {
        out.problems.push_back(std::string("load: ") + e.what());
        plat::SetClock(nullptr);
        return out;
    }
    BeginMission();
    GGameLoaded = 1;
    BuildEnemyGroups();
    if (GVREME != 3) out.problems.push_back("the file holds turn " + std::to_string(GVREME));
    out.gameMode = GGameMode;
    PrepareBattleRules();
    for (int k = 1; k <= GNOBROD; ++k) {
        const TUnitRec& u = GUnits[PlayerUnitBase + k];
        if (u.Alive == 1 && u.Heading % 2 == 1 && IsTwoCellType(u.TIP)) UpdateShipOverlay(static_cast<std::uint16_t>(PlayerUnitBase + k), 0);
    }
    for (int k = 1; k <= GComputerUnitCount; ++k) {
        const TUnitRec& u = GUnits[ComputerUnitBase + k];
        if (u.Alive == 1 && u.Heading % 2 == 1 && IsTwoCellType(u.TIP)) UpdateShipOverlay(static_cast<std::uint16_t>(ComputerUnitBase + k), 0);
    }
    GGameLoaded = 0;
    BattleView().windowActive = true;
    BattleView().windowVisible = true;
    CheckBattle(out.problems, "load");
    gPlayer.Begin();
    StartTurn();
    BattleDisplay().BattleLogClear();
    PlayOut(out);
    plat::SetClock(nullptr);
    return out;
}

std::string Problems(const Outcome& o) {
    std::string s;
    for (const auto& p : o.problems) s += "  " + p + "\n";
    return s;
}

class WholeBattles : public ::testing::Test {
protected:
    std::vector<TScenarioRec> records;

    void SetUp() override {
        InitUnitTypes();
        BuildRangeMasks();
        plat::SetSoundOutputEnabled(false);
        GGameDir = TALLORN_GAME_DIR;
        const std::string db = ScenarioDatabasePath();
        if (!std::filesystem::exists(db)) GTEST_SKIP() << "no scenario database in " << TALLORN_GAME_DIR;
        const std::vector<std::uint8_t> bytes = plat::ReadFileBytes(db);
        for (std::size_t i = 0; i + kScenarioRecBytes <= bytes.size(); i += kScenarioRecBytes)
            records.push_back(DecodeScenarioRecord(bytes.data() + i, kScenarioRecBytes));
    }
    void TearDown() override {
        BattleView() = BattleViewState{};
        ModalHooks() = ModalHookState{};
        BeginMission();
        GGameMode = 0;
        ResetBattleState();
        ResetGameProgress();
        plat::SetClock(nullptr);
    }

    // The record numbers of the battles (campaign headings have no map).
    std::vector<int> Battles() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].MapNo != 0 && records[i].Mode != gmCampaign) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    int RecordOfCode(int code) const {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].Code == code && records[i].Mode != gmCampaign) return static_cast<int>(i) + 1;
        return 0;
    }
    std::string Name(int n) const {
        const TScenarioRec& rec = records[static_cast<std::size_t>(n - 1)];
        return "record " + std::to_string(n) + " (" + rec.Name.Str() + ", code " + std::to_string(rec.Code) +
               ", mode " + std::to_string(rec.Mode) + ", kind " + std::to_string(rec.Objective1.Kind) + ")";
    }
};

TEST_F(WholeBattles, EveryScenarioEndsConsistentlyAndTheSameSeedGivesTheSameBattle) {
    std::vector<int> battles = Battles();
    ASSERT_FALSE(battles.empty());
    if (kSanitized) {
        // Every fourth battle keeps the sanitizer run short.
        std::vector<int> some;
        for (std::size_t i = 0; i < battles.size(); i += 4) some.push_back(battles[i]);
        battles = some;
    }
    int ended = 0, won = 0, lost = 0, deathMatches = 0, byDeathMatchRule = 0;
    for (int n : battles) {
        const std::string name = Name(n);
        const std::uint8_t mode = records[static_cast<std::size_t>(n - 1)].Mode;
        const Outcome first = PlayScenario(n, mode);
        EXPECT_TRUE(first.problems.empty()) << name << ":\n" << Problems(first);
        EXPECT_TRUE(first.ended || first.turn > kTurnLimit) << name << ": " << first.Summary();
        // Each battle is played in the mode of the list it is picked from.
        EXPECT_EQ(first.gameMode, mode) << name;
        if (first.ended) ++ended;
        if (first.Won()) ++won;
        if (first.ended && first.result == 0) ++lost;
        if (mode == gmDeathMatch) {
            ++deathMatches;
            if (first.EndedByDeathMatchRule()) ++byDeathMatchRule;
        }
        if (std::getenv("TALLORN_BATTLE_LOG")) std::printf("%s: %s\n", name.c_str(), first.Summary().c_str());
        if (!kSanitized) {
            const Outcome again = PlayScenario(n, mode);
            EXPECT_EQ(again.Summary(), first.Summary()) << name;
            EXPECT_EQ(again.fingerprint, first.fingerprint) << name;
        }
    }
    if (std::getenv("TALLORN_BATTLE_LOG"))
        std::printf("%zu battles: %d won, %d lost, %d unfinished\n", battles.size(), won, lost,
                    static_cast<int>(battles.size()) - ended);
    EXPECT_GT(ended, 0);
    if (deathMatches > 0) {
        EXPECT_GT(byDeathMatchRule, 0) << "no death match ended by the death-match rule";
    }
}

// What a golden battle must have come to: the behaviour its values pin.
enum class Pins { PortsTaken, ConvoyArrived, TypeEliminated, PortsDefended, DeathMatchFought };

std::string Unreached(Pins pins, const Outcome& o) {
    switch (pins) {
        case Pins::PortsTaken:
            if (o.kind != okConquerPorts || !o.Won() || o.portsTaken == 0 || o.enemyMajorPorts != 0)
                return "no conquest won by taking the ports";
            break;
        case Pins::ConvoyArrived:
            if (o.kind != okEscort || !o.Won() || o.arrived == 0) return "no escort won by ships that arrived";
            break;
        case Pins::TypeEliminated:
            if (o.kind != okEliminateType || !o.Won() || o.objectiveTypeLosses == 0) return "no elimination won";
            break;
        case Pins::PortsDefended:
            if (o.kind != okDefendPorts || !o.ended || o.turn != o.turnLimit || o.computerLosses == 0)
                return "no defence fought to its last turn";
            break;
        case Pins::DeathMatchFought:
            if (o.gameMode != gmDeathMatch || !o.EndedByDeathMatchRule() || o.playerLosses == 0 ||
                o.computerLosses == 0)
                return "no death match with losses on both sides ended by its rule";
            break;
    }
    return "";
}

TEST_F(WholeBattles, GoldenOutcomes) {
    struct Golden {
        int code;
        Pins pins;
        const char* summary;
        const char* positions;
    };
    // A change here is a change of the game's behaviour: look at it before updating.
    const Golden golden[] = {
        // Hailstone Raid: the warships sail into the enemy's major ports and take them under fire.
        {115, Pins::PortsTaken, "turn 9 result 3 score 525 pp 446 losses 2 own 3 enemy", "2d88aa6a"},
        // Iceland Convoy: the transports reach their port with the escorts alongside.
        {20, Pins::ConvoyArrived, "turn 15 result 3 score 575 pp 280 losses 0 own 0 enemy", "37e15627"},
        // Surigao Strait: the ships the objective counts are hunted down first.
        {147, Pins::TypeEliminated, "turn 5 result 3 score 551 pp 338 losses 0 own 3 enemy", "b8c63630"},
        // Pearl Harbor: the defenders meet the attacks on their major ports until the last turn.
        {10, Pins::PortsDefended, "turn 12 result 3 score 575 pp 359 losses 0 own 8 enemy", "4ed6ea2d"},
        // Wake Carrier Raid, a death match: both sides lose ships and the last enemy goes down.
        {198, Pins::DeathMatchFought, "turn 11 result 2 score 325 pp 691 losses 1 own 11 enemy", "e31af950"},
    };
    for (const Golden& g : golden) {
        const int n = RecordOfCode(g.code);
        if (n == 0) {
            ADD_FAILURE() << "no scenario with code " << g.code;
            continue;
        }
        const Outcome o = PlayScenario(n, records[static_cast<std::size_t>(n - 1)].Mode);
        const std::string name = Name(n);
        EXPECT_TRUE(o.problems.empty()) << name << ":\n" << Problems(o);
        EXPECT_EQ(Unreached(g.pins, o), "") << name << ": " << o.Summary();
        EXPECT_EQ(o.Summary(), g.summary) << name;
        EXPECT_EQ(o.PositionsHash(), g.positions) << name;
    }
}

}  // namespace

namespace {

TEST_F(WholeBattles, AGameSavedAtATurnMessageLoadsAndPlaysOnToItsEnd) {
    const int n = RecordOfCode(115);
    ASSERT_NE(n, 0);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tallorn_midbattle_" + std::to_string(::getpid()) + ".sav")).string();
    // Saving changes nothing of the battle.
    const Outcome straight = PlayScenario(n, records[n - 1].Mode);
    const Outcome saved = PlayScenario(n, records[n - 1].Mode, path, 4);
    ASSERT_TRUE(saved.problems.empty()) << Problems(saved);
    EXPECT_EQ(saved.Summary(), straight.Summary());
    EXPECT_EQ(saved.fingerprint, straight.fingerprint);

    const Outcome loaded = PlayLoadedGame(path);
    EXPECT_TRUE(loaded.problems.empty()) << Problems(loaded);
    EXPECT_TRUE(loaded.ended);
    EXPECT_EQ(loaded.gameMode, records[n - 1].Mode);
    // A loaded battle is not the same battle: the computer's groups start again
    // from its home zone and its memory of spotted units is gone, as a load
    // restores neither. The rest of this one is pinned.
    EXPECT_EQ(loaded.Summary(), "turn 8 result 3 score 535 pp 431 losses 1 own 1 enemy");
    std::filesystem::remove(path);
}

}  // namespace
