// Whole battles played by calls: every shipped scenario set up with a fixed
// clock and seed, a simple scripted player against the computer opponent,
// until the mission ends or 60 turns have passed. The battle's records are
// checked after every order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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
#include "data/placement.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_creation.h"
#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/enemy_phase.h"
#include "rules/mission_state.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/turn.h"
#include "rules/zones.h"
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
    int losses = 0;
    bool ended = false;
    std::string fingerprint;  // where every unit stood at the end
    std::vector<std::string> problems;

    std::string Summary() const {
        std::ostringstream s;
        s << "turn " << turn << " result " << result << " score " << score << " pp " << pp << " losses " << losses
          << (ended ? "" : " (turn limit)");
        return s.str();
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

// The scripted player's goal for a unit: the nearest computer unit, or, for the
// objective's own ships, the objective's port; a port to take counts as a goal.
bool PickGoal(std::uint16_t id, int& gx, int& gy) {
    const TUnitRec& u = GUnits[id];
    const TObjectiveRec& o = GObjectives[1];
    if (o.Kind == okEscort && u.TIP == o.UnitType && o.PortNo >= 1 && o.PortNo <= PortCount()) {
        gx = GPorts[o.PortNo].X;
        gy = GPorts[o.PortNo].Y;
        return true;
    }
    long best = -1;
    auto consider = [&](int x, int y) {
        const long d = static_cast<long>(x - u.X) * (x - u.X) + static_cast<long>(y - u.Y) * (y - u.Y);
        if (d > 0 && (best < 0 || d < best)) {
            best = d;
            gx = x;
            gy = y;
        }
    };
    for (int k = 1; k <= GComputerUnitCount && k <= 100; ++k) {
        const TUnitRec& c = GUnits[ComputerUnitBase + k];
        if (c.Alive == 1 && c.X != 0) consider(c.X, c.Y);
    }
    if (!IsTransportType(u.TIP) && !IsAuxiliaryType(u.TIP) && !IsAircraftType(u.TIP)) {
        for (int p = 1; p <= PortCount() && p <= kMaxPorts; ++p)
            if (GPorts[p].Owner == 2) consider(GPorts[p].X, GPorts[p].Y);
    }
    return best >= 0;
}

// The fire-target wait: the player fires at the first contact it may attack.
int gStuckWaits = 0;
bool gEscapeWait = false;

void FireAtSomething() {
    if (GInputMode != 2) return;
    const std::uint16_t shooter = GMARKobj;
    const int n = std::min<int>(AODSTREL[0], kMaxContacts);
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t c = AODSTREL[k];
        if (!IsUnitId(c) || GUnits[c].Alive != 1 || GUnits[c].VID != 1) continue;
        for (std::uint16_t piece : {c, static_cast<std::uint16_t>(c + 100)}) {
            if (piece != c && (!IsTwoCellType(GUnits[c].TIP) || c > ComputerUnitBase + 100)) continue;
            if (!CanAttack(shooter, piece)) continue;
            AttackUnit(shooter, piece);
            GInputMode = 1;
            BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, true);
            return;
        }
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

// Sets scenario record n up as the game does when the player picks it in the
// list of game mode `mode`, then plays it out.
Outcome PlayScenario(int n, std::uint8_t mode) {
    Outcome out;
    plat::TestClock clock{36000000, 1};
    plat::SetClock(&clock);
    plat::SetWaitHook(nullptr);
    plat::RandSeed = 20240601;
    BattleView() = BattleViewState{};
    BattleView().processMessages = FireAtSomething;
    BattleView().terminated = [] { return gEscapeWait; };
    ModalHooks() = ModalHookState{};
    DataMessageLog().clear();
    for (int z = 1; z <= kMaxZones; ++z) GZones[z] = TZoneRec{};
    AODSTREL.Fill(0);
    AGONIC.Fill(0);

    ResetGameProgress();
    GDifficulty = dfCaptain;
    GFINALE = 1;
    if (!StartChosenBattle(static_cast<std::uint8_t>(n), mode)) {
        out.problems.push_back("set-up failed");
        plat::SetClock(nullptr);
        return out;
    }
    BattleView().windowActive = true;
    BattleView().windowVisible = true;
    CheckBattle(out.problems, "set-up");
    StartTurn();
    BattleDisplay().BattleLogClear();

    int orders = 0;
    while (!MissionHasEnded() && GVREME <= kTurnLimit && out.problems.empty()) {
        const std::uint16_t id = GMARKobj;
        if (!IsUnitId(id) || GUnits[id].Alive != 1 || GUnits[id].Acted != 0) {
            out.problems.push_back("turn " + std::to_string(GVREME) + ": no unit selected to order");
            break;
        }
        TUnitRec& u = GUnits[id];
        int gx = u.X;
        int gy = u.Y;
        if (u.Speed == 0 || !PickGoal(id, gx, gy)) {
            gx = u.X;
            gy = u.Y;
        }
        u.X2 = static_cast<std::uint8_t>(gx);
        u.Y2 = static_cast<std::uint8_t>(gy);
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
    out.losses = LossCount();
    out.fingerprint = Fingerprint();
    if (out.ended && ModalHooks().endOfMissionShows != 1)
        out.problems.push_back("end-of-mission window shown " + std::to_string(ModalHooks().endOfMissionShows) + " times");
    if (gStuckWaits > 0) out.problems.push_back(std::to_string(gStuckWaits) + " fire waits without a target");
    gStuckWaits = 0;
    plat::SetClock(nullptr);
    return out;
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
    int ended = 0;
    for (int n : battles) {
        const std::string name = "record " + std::to_string(n) + " (" + records[n - 1].Name.Str() + ")";
        const Outcome first = PlayScenario(n, records[n - 1].Mode);
        EXPECT_TRUE(first.problems.empty()) << name << ":\n" << [&] {
            std::string s;
            for (const auto& p : first.problems) s += "  " + p + "\n";
            return s;
        }();
        EXPECT_TRUE(first.ended || first.turn > kTurnLimit) << name << ": " << first.Summary();
        if (first.ended) ++ended;
        if (std::getenv("TALLORN_BATTLE_LOG")) std::printf("%s: %s\n", name.c_str(), first.Summary().c_str());
        if (!kSanitized) {
            const Outcome again = PlayScenario(n, records[n - 1].Mode);
            EXPECT_EQ(again.Summary(), first.Summary()) << name;
            EXPECT_EQ(again.fingerprint, first.fingerprint) << name;
        }
    }
    EXPECT_GT(ended, 0);
}

TEST_F(WholeBattles, GoldenOutcomes) {
    struct Golden {
        int code;
        const char* summary;
    };
    // A change here is a change of the game's behaviour: look at it before updating.
    const Golden golden[] = {
        {10, "turn 12 result 3 score 580 pp 366 losses 9"},   // defend the ports
        {50, "turn 12 result 0 score 36 pp 343 losses 6"},    // eliminate a type
        {20, "turn 14 result 3 score 612 pp 296 losses 2"},   // escort a convoy
        {65, "turn 14 result 0 score 0 pp 350 losses 0"},     // conquer the ports
        {198, "turn 10 result 2 score 350 pp 704 losses 11"},  // death match
    };
    for (const Golden& g : golden) {
        const int n = RecordOfCode(g.code);
        if (n == 0) {
            ADD_FAILURE() << "no scenario with code " << g.code;
            continue;
        }
        const Outcome o = PlayScenario(n, records[n - 1].Mode);
        EXPECT_TRUE(o.problems.empty()) << g.code;
        EXPECT_EQ(o.Summary(), g.summary) << "scenario code " << g.code << " (" << records[n - 1].Name.Str() << ")";
    }
}

}  // namespace
