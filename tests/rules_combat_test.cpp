/*
 * Sets up small battles by hand in the game's global state, runs one combat rule on them and
 * checks what it leaves behind: armour, attacks left, map cells, losses, groups and the battle
 * log. A ship of two cells has its bow record at its id and its stern record at id + 100, and a
 * hit on either costs the bow's armour. The log holds its newest line first, so the expected lists
 * run backwards in time. The fire-wait tests play the player through the processMessages hook,
 * which the waiting code calls on every pass; their scripts must fire or end the wait, or the scan
 * would not return.
 */
#include <functional>

#include "tests/rules_fixture.h"

namespace {

class CombatTest : public RulesFixture {};

TEST_F(CombatTest, ComputerScannerFinishesEachContactBeforeTheNext) {
    RecordPauses();
    Place(C(1), 56, 8, 8, 0);  // heavy cruiser: 4 attacks, range class 2
    GUnits[C(1)].PALJBA = 3;
    Place(P(1), 43, 9, 9, 0, 1, "Alpha");
    Place(P(2), 43, 6, 8, 0, 1, "Bravo");
    // One armour point each, so one attack sinks each of them and the scanner's three attacks come
    // down to 1.
    GUnits[P(1)].oklop = GUnits[P(2)].oklop = 1;
    ScanSensorRange(C(1), ScanMode::Mark);
    EXPECT_EQ(GUnits[P(1)].Alive, 0);
    EXPECT_EQ(GUnits[P(2)].Alive, 0);
    EXPECT_EQ(GUnits[C(1)].PALJBA, 1);
    // Read from the bottom: Bravo sinks and is reported before Alpha is touched. The two
    // under-attack lines stand above the sinking because the report is made after the attack.
    const std::vector<std::string> log = {"DE Alpha", "          -under artillery attack", "DE Alpha     sank at 9-9",
                                          "DE Bravo", "          -under artillery attack", "DE Bravo     sank at 6-8"};
    EXPECT_EQ(BattleView().log, log);
    ASSERT_EQ(LossCount(), 2);
    EXPECT_EQ(GLosses[1].UnitType, 43);
    EXPECT_EQ(GLosses[1].Side, 1);
    EXPECT_EQ(GMap(9, 9), 0);
    EXPECT_EQ(AGONIC[0], 0);  // nobody left to remember
    // Each kill: four frames of 45 ms, then the pause for a lost unit.
    std::vector<std::uint32_t> ms;
    for (const Pause& p : pauses) ms.push_back(p.ms);
    EXPECT_EQ(ms, (std::vector<std::uint32_t>{45, 45, 45, 45, 1545, 45, 45, 45, 45, 1545}));
}

// Both attacks go to the battleship, so the destroyer keeps its full armour. The spotted list
// still takes both ids, with its count in slot 0.
TEST_F(CombatTest, AttacksRunningOutStopTheListButTheSpottedAreRemembered) {
    GFINALE = 0;
    Place(C(1), 13, 8, 8);  // submarine with two of its three attacks left
    GUnits[C(1)].PALJBA = 2;
    Place(P(1), 63, 9, 9, 2);  // battleship, stern (9, 8)
    Place(P(2), 43, 7, 8);
    ScanSensorRange(C(1), ScanMode::Mark);
    EXPECT_EQ(GUnits[P(1)].oklop, GUnitTypes[63].Armour - 2);  // biggest type first
    EXPECT_EQ(GUnits[P(2)].oklop, GUnitTypes[43].Armour);
    // Two torpedo hits leave 3 and not 6: a kind of damage is marked once, not added up per hit.
    EXPECT_EQ(GUnits[P(1)].HitKinds, 3);
    EXPECT_EQ(GUnits[P(1)].SweepCount, 100);
    EXPECT_EQ(AGONIC[0], 2);
    EXPECT_EQ(AGONIC[1], P(1));
    EXPECT_EQ(AGONIC[2], P(2));
    EXPECT_EQ(BattleView().log[1], "          -under torpedo attack");
}

TEST_F(CombatTest, HittingTheSternCostsTheBowAndAKillClearsBothCells) {
    // Both cells are filled before the ship is placed over them, so the kill has known values to
    // put back.
    GMap(10, 10) = Code(7, 1);
    GMap(9, 10) = Code(8, 2);
    Place(C(1), 53, 10, 10, 0, 1);  // stern on (9, 10)
    // Two armour points make the first attack a plain hit (2 to 1) and the second the kill.
    GUnits[C(1)].oklop = 2;
    GUnits[C(1)].GRUPA = 3;
    GGroups[3].ShipCount = 1;
    GGroups[3].Zone = 6;
    GGroups[3].BRODOVI[1] = C(1);
    Place(P(1), 63, 9, 12, 0);
    BattleView().explosions.clear();
    AttackUnit(P(1), C(1) + 100);
    EXPECT_EQ(GUnits[C(1)].oklop, 1);
    // A hit that leaves the ship afloat plays frames 0 to 3 on the attacked cell alone.
    const std::vector<std::pair<std::uint16_t, int>> hit = {{C(1) + 100, 0}, {C(1) + 100, 1}, {C(1) + 100, 2},
                                                           {C(1) + 100, 3}};
    EXPECT_EQ(BattleView().explosions, hit);
    EXPECT_EQ(GUnits[P(1)].PALJBA, GUnitTypes[63].Fire - 1);
    EXPECT_EQ(GUnits[C(1)].HitKinds, 20);

    BattleView().explosions.clear();
    AttackUnit(P(1), C(1) + 100);
    // A kill plays frames 4 to 7 on both cells in step, the attacked one first in each pair.
    const std::vector<std::pair<std::uint16_t, int>> kill = {
        {C(1) + 100, 4}, {C(1), 4}, {C(1) + 100, 5}, {C(1), 5}, {C(1) + 100, 6}, {C(1), 6}, {C(1) + 100, 7}, {C(1), 7}};
    EXPECT_EQ(BattleView().explosions, kill);
    EXPECT_EQ(GUnits[C(1)].Alive, 0);
    EXPECT_EQ(GUnits[C(1) + 100].Alive, 0);
    EXPECT_EQ(GMap(10, 10), Code(7, 1));
    EXPECT_EQ(GMap(9, 10), Code(8, 2));
    EXPECT_EQ(GUnits[C(1)].X, 0);
    EXPECT_TRUE(BattleView().log.empty());  // the computer's losses are not logged
    EXPECT_EQ(LossCount(), 1);
    EXPECT_EQ(GLosses[1].Side, 2);
    // The group lost its last member.
    EXPECT_EQ(GGroups[3].ShipCount, 0);
    EXPECT_EQ(GGroups[3].Zone, 0);
    EXPECT_EQ(GGroups[3].SectorKind, 'H');
    EXPECT_EQ(GGroups[3].BRODOVI[1], 0);
    // The emptied group is reset, yet Number still equals its own index.
    EXPECT_EQ(GGroups[3].Number, 3);
}

TEST_F(CombatTest, DiagonalShipKilledTakesItsCornerPiecesWithIt) {
    Place(C(1), 63, 6, 6, 1, 1);
    GUnits[C(1)].oklop = 1;
    Place(P(1), 63, 9, 9, 0);
    // Bow (6, 6) and stern (5, 5) leave two corners of their square, (5, 6) and (6, 5), which hold
    // pieces of the picture. This makes sure a piece was drawn, so that finding zero after the
    // kill means something.
    ASSERT_NE(GpM(5, 6), 0);
    AttackUnit(P(1), C(1));
    EXPECT_EQ(GpM(5, 6), 0);
    EXPECT_EQ(GpM(6, 5), 0);
    EXPECT_EQ(GMap(5, 6), 0);
    EXPECT_EQ(GMap(6, 5), 0);
}

TEST_F(CombatTest, LossLinesSayDestroyedForAircraftAndPortArtilleryIsNoLoss) {
    GFINALE = 0;
    Place(C(1), 103, 8, 8);
    Place(P(1), 80, 9, 8, 0, 1, "  Hawk ");
    Place(P(2), 53, 8, 10, 0, 1, "Kent");  // stern (7, 10)
    GUnits[P(1)].oklop = 1;
    GUnits[P(2)].oklop = 1;
    AttackUnit(C(1), P(1));
    AttackUnit(C(1), P(2) + 100);
    // Hawk was shot first and so stands below Kent. Kent was hit on its stern at (7, 10), but the
    // line gives the bow's position. The spaces around a name are trimmed.
    const std::vector<std::string> log = {"CR Kent     sank at 8-10", "FT Hawk     destroyed at 9-8"};
    EXPECT_EQ(BattleView().log, log);
    EXPECT_EQ(GUnits[P(2)].PortHit, 4);
    EXPECT_EQ(LossCount(), 2);

    GUnits[C(1)].oklop = 1;
    Place(P(3), 63, 12, 12, 0);
    AttackUnit(P(3), C(1));
    EXPECT_EQ(GUnits[C(1)].Alive, 0);
    EXPECT_EQ(LossCount(), 2);
}

TEST_F(CombatTest, DestroyingAPlayerUnitFreesItsSpottedSlot) {
    Place(P(1), 43, 8, 8);
    GUnits[P(1)].oklop = 1;
    Place(C(1), 43, 9, 8);
    // Used slots may lie apart: the count is 2 while the ids sit in slots 5 and 9. A loss zeroes
    // its slot and lowers the count without moving the others up.
    AGONIC[0] = 2;
    AGONIC[5] = P(1);
    AGONIC[9] = P(2);
    AttackUnit(C(1), P(1));
    EXPECT_EQ(AGONIC[5], 0);
    EXPECT_EQ(AGONIC[9], P(2));
    EXPECT_EQ(AGONIC[0], 1);
}

TEST_F(CombatTest, LossListHoldsAHundredAndOne) {
    // Entry 0 keeps the count in its UnitType. From 100, the first loss fills entry 101 and the
    // second finds the list full; its unit dies all the same.
    GLosses[0].UnitType = 100;
    Place(P(1), 43, 8, 8);
    Place(P(2), 43, 10, 8);
    GUnits[P(1)].oklop = GUnits[P(2)].oklop = 1;
    Place(C(1), 43, 9, 8);
    GUnits[C(1)].PALJBA = 9;
    AttackUnit(C(1), P(1));
    AttackUnit(C(1), P(2));
    EXPECT_EQ(LossCount(), 101);
    EXPECT_EQ(GLosses[101].UnitType, 43);
    EXPECT_EQ(GUnits[P(2)].Alive, 0);
}

TEST_F(CombatTest, DamageKindsByAttackerClass) {
    struct Case {
        int attackerType;
        std::uint16_t target;
        int hitKinds, portHit;
    };
    // Port artillery, type 103, marks PortHit instead of HitKinds, and does so on the player's
    // unit but not on the computer's. Type 96 marks neither.
    const Case cases[] = {
        {13, P(1), 3, 0}, {43, P(1), 20, 0}, {63, P(1), 20, 0}, {73, P(1), 100, 0},
        {86, P(1), 100, 0}, {103, P(1), 0, 4}, {103, C(2), 0, 0}, {96, P(1), 0, 0},
    };
    for (const Case& c : cases) {
        // Marks build up in a record, so both targets start blank for each case.
        GUnits[P(1)] = TUnitRec{};
        GUnits[C(2)] = TUnitRec{};
        GUnits[C(1)].TIP = static_cast<std::uint8_t>(c.attackerType);
        RecordDamageKind(C(1), c.target);
        EXPECT_EQ(GUnits[c.target].HitKinds, c.hitKinds) << c.attackerType;
        EXPECT_EQ(GUnits[c.target].PortHit, c.portHit) << c.attackerType;
    }
    // 103 already holds the marks 100 and 3; the destroyer's artillery adds its 20, giving 123.
    GUnits[P(1)].HitKinds = 103;
    GUnits[C(1)].TIP = 43;
    RecordDamageKind(C(1), P(1));
    EXPECT_EQ(GUnits[P(1)].HitKinds, 123);
}

TEST_F(CombatTest, CanAttackUsesTheAttackersOwnRangeMask) {
    Place(P(1), 43, 8, 8);
    Place(C(1), 13, 9, 9);
    Place(C(2), 13, 10, 8);
    Place(P(2), 53, 12, 12);
    Place(C(3), 13, 12, 13);
    EXPECT_TRUE(CanAttack(P(1), C(1)));
    EXPECT_FALSE(CanAttack(P(1), C(2)));
    // The cruiser is refused a submarine one cell away, while the destroyer above may attack one
    // at that distance, so distance alone does not decide.
    EXPECT_FALSE(CanAttack(P(2), C(3)));
    // C(2) lies two cells off, out of reach until the unit's own Range is raised to 2.
    GUnits[P(1)].Range = 2;
    EXPECT_TRUE(CanAttack(P(1), C(2)));
    GUnits[P(1)].Range = 9;  // a broken record attacks nothing
    EXPECT_FALSE(CanAttack(P(1), C(1)));
}

class FireWaitTest : public CombatTest {
protected:
    int passes = 0;
    // The script is copied into the hook, which runs long after this call has returned. The passes
    // counted show how often the wait went round.
    void Player(std::function<void()> script) {
        BattleView().processMessages = [this, script] {
            ++passes;
            script();
        };
    }
    void SetUpBattle() {
        Place(P(1), 46, 8, 8, 0, 1, "Sentinel");  // heavy destroyer, 3 attacks, range class 1
        GMARKobj = P(1);
        Place(C(1), 43, 9, 8, 0, 0, " Kaze ");
        Place(C(2), 26, 8, 9, 0, 0, "Oka");
        // Kaze falls to one hit while Oka has its full armour, so three attacks can be spent
        // without running out of targets.
        GUnits[C(1)].oklop = 1;
    }
};

TEST_F(FireWaitTest, PlayerFiresEveryAttackThenTheMoveGoesOn) {
    SetUpBattle();
    // A second unit, far from the fight, for the selection to pass to once the first has finished.
    Place(P(2), 43, 14, 14);
    Player([] {
        // FireAt returns false for a sunk target, so the first pass sinks Kaze and the other two
        // hit Oka.
        if (!FireAt(C(1)) && !FireAt(C(2))) FAIL() << "no target";
    });
    GUnits[P(1)].X2 = 8;
    GUnits[P(1)].Y2 = 8;
    MoveUnit(P(1));  // a stand that scans
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(GUnits[P(1)].PALJBA, 0);
    EXPECT_EQ(GUnits[C(1)].Alive, 0);
    EXPECT_EQ(GUnits[C(2)].oklop, GUnitTypes[26].Armour - 2);
    EXPECT_EQ(GInputMode, 1);
    EXPECT_TRUE(BattleView().hqEnabled);
    EXPECT_EQ(GMARKobj, P(2));
    const std::vector<std::string> log = {"New contact: TB Oka", "New contact: DE Kaze"};
    EXPECT_EQ(BattleView().log, log);
}

TEST_F(FireWaitTest, AContactIsSeenAsTheFireClickSeesIt) {
    // Seen is 1 and nothing else: a contact holding any other value is
    // revealed like a hidden one, so the wait always has a target to click.
    SetUpBattle();
    GUnits[C(1)].VID = 2;
    GUnits[C(2)].oklop = 1;
    Player([] {
        if (!FireAt(GUnits[C(1)].Alive ? C(1) : C(2))) {
            ADD_FAILURE() << "a wait with nothing to click";
            // Ends the wait after the failure is noted; without a target it would go round
            // forever.
            BattleView().terminated = [] { return true; };
        }
    });
    ScanSensorRange(P(1), ScanMode::Mark);
    EXPECT_EQ(GUnits[C(1)].Alive, 0);
    EXPECT_EQ(passes, 2);
    const std::vector<std::string> log = {"New contact: TB Oka", "New contact: DE Kaze"};
    EXPECT_EQ(BattleView().log, log);
}

TEST_F(FireWaitTest, WaitEndsWhenNoContactIsLeft) {
    SetUpBattle();
    GUnits[C(2)].oklop = 1;
    Player([] { FireAt(GUnits[C(1)].Alive ? C(1) : C(2)); });
    ScanSensorRange(P(1), ScanMode::Mark);
    EXPECT_EQ(passes, 2);
    // Two of three attacks sank both contacts, so the wait ended for lack of targets with one
    // attack unspent.
    EXPECT_EQ(GUnits[P(1)].PALJBA, 1);
    EXPECT_EQ(GInputMode, 1);
}

TEST_F(FireWaitTest, WaitEndsWhenTheProgramOrTheBattleEnds) {
    for (int way = 0; way < 3; ++way) {
        // Run by hand for a fresh battle per way, on top of the framework's own calls, so SetUp
        // and TearDown must both bear running twice in a row.
        SetUp();
        passes = 0;
        SetUpBattle();
        bool closing = false;
        BattleView().terminated = [&closing] { return closing; };
        // The script does not fire, so a single pass shows that the wait checks for an end after
        // each one.
        Player([&closing, way] {
            if (way == 0) closing = true;
            if (way == 1) GMissionOver = 1;
            if (way == 2) ResetBattleState();  // the battle it belonged to is gone
        });
        ScanSensorRange(P(1), ScanMode::Mark);
        EXPECT_EQ(passes, 1) << way;
        EXPECT_EQ(GInputMode, way == 2 ? 0 : 1) << way;  // a reset battle keeps its reset state
        EXPECT_TRUE(BattleView().hqEnabled) << way;
        EXPECT_FALSE(IsFireTargetWaitActive());
        TearDown();
    }
}

TEST_F(FireWaitTest, UnitWithoutAttacksNeverWaits) {
    SetUpBattle();
    GUnits[P(1)].PALJBA = 0;
    Player([] { FAIL() << "waited"; });
    ScanSensorRange(P(1), ScanMode::Mark);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(GUnits[C(1)].VID, 1);  // still reported
    EXPECT_EQ(GInputMode, 1);
}

TEST_F(FireWaitTest, OrdersDuringTheWaitAreRefused) {
    SetUpBattle();
    Place(P(2), 43, 14, 14);
    int round = 0;
    Player([&round] {
        ++round;
        EXPECT_TRUE(IsFireTargetWaitActive());
        // A real move of two cells, not a stand, so a refused order shows in the unchanged
        // position.
        GUnits[P(2)].X2 = 12;
        GUnits[P(2)].Y2 = 14;
        MoveUnit(P(2));
        SelectNextUnit();
        EXPECT_EQ(GUnits[P(2)].Acted, 0);
        EXPECT_EQ(GUnits[P(2)].X, 14);
        EXPECT_EQ(GMARKobj, P(1));
        FireAt(GUnits[C(1)].Alive ? C(1) : C(2));
    });
    ScanSensorRange(P(1), ScanMode::Mark);
    // One shot for Kaze and two for Oka: the refused orders cost the waiting unit none of its
    // three attacks.
    EXPECT_EQ(round, 3);
    EXPECT_FALSE(IsFireTargetWaitActive());
}

TEST_F(CombatTest, UnderAttackReportNamesTheWeapon) {
    struct Case {
        int attacker;
        const char* line;
    };
    const Case cases[] = {{13, "          -under torpedo attack"},
                          {43, "          -under artillery attack"},
                          {80, "          -under air attack"},
                          {103, "          -under port artillery attack"}};
    for (const Case& c : cases) {
        SetUp();
        GFINALE = 0;
        Place(P(1), 43, 8, 8, 0, 1, " Sentinel ");
        Place(C(1), c.attacker, 9, 8);
        AttackUnit(C(1), P(1));
        ReportUnderAttack(C(1), P(1));
        // The attack itself logs nothing while the destroyer survives it; both lines come from the
        // report.
        const std::vector<std::string> log = {"DE Sentinel", c.line};
        EXPECT_EQ(BattleView().log, log) << c.attacker;
        TearDown();
    }
}

TEST_F(CombatTest, NewContactIsReportedOnce) {
    Place(P(1), 43, 8, 8);
    Place(C(1), 53, 10, 10, 1, 0, "Hood");  // stern (9, 9)
    ReportNewContact(C(1));
    ReportNewContact(C(1));
    EXPECT_EQ(BattleView().log, std::vector<std::string>{"New contact: CR Hood"});
    EXPECT_EQ(GUnits[C(1) + 100].VID, 1);
    // (9, 10) is neither bow nor stern but a corner of the diagonal ship, and it has to be
    // revealed along with them.
    DecodeOverlayCell(9, 10);
    EXPECT_EQ(GOverlayInfo[1].Hidden, 0);
}

}  // namespace
